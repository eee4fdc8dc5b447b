/*
 * The story dispatcher: where a floor's trigger without an enter callback sends each entry.
 * It compares the trigger's name, ignoring case, with the fixed list of story triggers and,
 * depending on the story state, starts a scripted sequence, moves the story on, saves a
 * checkpoint, spawns enemies or ends the game. The application deletes it at shutdown.
 *
 * The story's own operations (state, checkpoints, sequences, the whisky fire) are reached
 * through IStoryServices, so that a test can record what the dispatcher asked for; the game
 * uses CStoryServices, which forwards to the story-state manager and the sequence registry.
 */
#pragma once

#include "shared/Singleton.h"
#include "story/TimeLine.h"

class CBaseEntity;
class CTrigger;
class CVector3D;

class IStoryServices
{
  public:
    virtual ~IStoryServices() = default;
    virtual void SetState(int state) = 0;
    // On the current floor; a null position is the player's.
    virtual void SaveCheckpoint(const CVector3D* pPosition) = 0;
    virtual void Play(ETimeLine id) = 0;
    virtual void SpawnBurningZombie() = 0;
    virtual void EndWhiskyFire() = 0;
};

class CStoryServices : public IStoryServices
{
  public:
    void SetState(int state) override;
    void SaveCheckpoint(const CVector3D* pPosition) override;
    void Play(ETimeLine id) override;
    void SpawnBurningZombie() override;
    void EndWhiskyFire() override;
};

class CStoryDispatcher : public ISingleton<CStoryDispatcher>
{
  public:
    // An entity walked into a trigger that has no enter callback of its own. Nothing happens
    // while a game over runs or is counting down.
    void OnTriggerEnter(CBaseEntity* pEntity, CTrigger* pTrigger);
    // Null goes back to the game's own services. Not owned.
    void SetServices(IStoryServices* pServices);

  private:
    CStoryServices m_GameServices;
    IStoryServices* m_pServices = &m_GameServices;
};
