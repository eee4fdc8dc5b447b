/*
 * The controllers of the character kinds: office workers, agents, zombies, zombie Brad, Dick
 * after the finale and the player's own (which serves only scripted walks). Each registers its
 * behaviours in Init and overrides the commands it supports; the others keep the base's empty
 * bodies. Bodies: AIPawn.cpp, AIAgent.cpp, AIZombie.cpp (with zombie Brad and Dick after the
 * finale), AIOrrin.cpp.
 */
#pragma once

#include "ai/core/AIBase.h"
#include "shared/KvoString.h"
#include "shared/KvoVector.h"

#include <cstdint>

class CVector3D;

class CAIAgent : public CAIBase
{
  public:
    static constexpr int32_t HOSTILE_FILTER = 6;
    static constexpr uint16_t BLOCKER_MASK = 16;

    explicit CAIAgent(CBaseEntity* pOwner = nullptr) : CAIBase(pOwner)
    {
        hostileFilter = HOSTILE_FILTER;
    }

    void Init() override;
    void Wander(int nMode) override;
    void ChaseAndAttack(const char* pszTargetName) override;
    void TakeDecision() override;
    void OnAttackActionEnd() override;
    void OnEnemySeen(CBaseEntity* pEntity) override;

    // Switches to the alerted behaviour toward the noise (and the player, when he made it).
    virtual void GetAlerted(const CVector3D& noisePosition, CBaseEntity* pSource);
    void FollowPlayer();
    // Walks the route; the callback (owned from now on, may be null) runs instead of a chase
    // when the patrol spots someone.
    void Patrol(const CKvoVector<CVector3D>& points, IFunctor* pOnSpotted);
    // Walks to where the player was last seen.
    void GoToLastKnownPosition(const CVector3D& position);
};

class CAIPawn : public CAIBase
{
  public:
    static constexpr int32_t HOSTILE_FILTER = 7;
    // Office workers keep off the errand and the agents' zones; story characters go anywhere.
    static constexpr uint16_t WORKER_BLOCKER_MASK = 9;
    // Reaction modes: 0 and 1 flee from what they see, 2 fights.
    static constexpr int32_t ATTACK_MODE_FIGHT = 2;

    // Draws the reaction mode: 1 or 0 by an even or odd draw.
    explicit CAIPawn(CBaseEntity* pOwner = nullptr);

    void Init() override;
    void GoToWork() override;
    void GoToDrink() override;
    void GoToPee() override;
    void Work(const char* pszChairName, const char* pszWorkplaceName) override;
    void Wander(int nMode) override;
    void ChasePlayerForItem() override;
    void ChaseAndAttack(const char* pszTargetName) override;
    void Flee(const CVector3D& dangerPosition, int nMode) override;
    void GoToThrowDrink() override;
    void TakeDecision() override;
    void GoToFixWasteBin(const char* pszWasteBinName) override;
    void GoToFixComputer(const char* pszComputerName) override;
    void TeamFollowPlayer() override;
    void OnAttackActionEnd() override;
    void StopAttack(bool bUnarmed) override;
    void OnUseActionEnd() override;
    void OnEnemySeen(CBaseEntity* pEntity) override;

    void TalkTo(CBaseEntity* pPartner);
    // The conversation is over: back to the default action, then decide again.
    void EndTalk();
    // A follower whose floor comes back takes up following the player afresh.
    void RestartTeamFollow();
    bool IsOwnerFollower() const;

    int32_t attackMode = 0;           // the reaction mode
    float lastConversationEnd = 0.0f; // clock value
    CKvoString wasteBinName;
    CKvoString brokenComputerName;
};

class CAIZombie : public CAIBase
{
  public:
    static constexpr int32_t HOSTILE_FILTER = 5;
    static constexpr uint16_t BLOCKER_MASK = 2;

    explicit CAIZombie(CBaseEntity* pOwner = nullptr) : CAIBase(pOwner)
    {
        hostileFilter = HOSTILE_FILTER;
    }

    void Init() override;
    void Wander(int nMode) override;
    void ChaseAndAttack(const char* pszTargetName) override;
    void Flee(const CVector3D& dangerPosition, int nMode) override;
    void TakeDecision() override;
    void OnEnemySeen(CBaseEntity* pEntity) override;

    void FakeWork(CBaseEntity* pChair, CBaseEntity* pWorkplace);
    // The player first when he is in reach, else the nearest worker, then agent.
    CBaseEntity* FindNearestVictim(float fRadius);
};

class CAIBradZombie : public CAIBase
{
  public:
    static constexpr int32_t HOSTILE_FILTER = 4;

    explicit CAIBradZombie(CBaseEntity* pOwner = nullptr) : CAIBase(pOwner)
    {
        hostileFilter = HOSTILE_FILTER;
    }

    void Init() override;
    void ChaseAndAttack(const char* pszTargetName) override;
    void TakeDecision() override;
    void OnAttackActionEnd() override;
    void OnEnemySeen(CBaseEntity* pEntity) override;
};

// Dick after the finale never attacks: every chase and sighting becomes a flight.
class CAIDickAfterFinal : public CAIZombie
{
  public:
    static constexpr int32_t HOSTILE_FILTER = 4;

    explicit CAIDickAfterFinal(CBaseEntity* pOwner = nullptr) : CAIZombie(pOwner)
    {
        hostileFilter = HOSTILE_FILTER;
    }

    void Init() override;
    void Wander(int nMode) override;
    void ChaseAndAttack(const char* pszTargetName) override;
    void OnEnemySeen(CBaseEntity* pEntity) override;
};

// The player's controller: hostile filter 6, himself as owner, no tile blocker bits. Its only
// behaviour is the scripted walk (AIOrrin.cpp).
class CAIOrrin : public CAIBase
{
  public:
    static constexpr int32_t PLAYER_FACTION = 6;

    explicit CAIOrrin(CBaseEntity* pOwner) : CAIBase(pOwner) { hostileFilter = PLAYER_FACTION; }
    void Init() override;
};
