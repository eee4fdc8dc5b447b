/*
 * CAIGoToAndCallbackBehaviour: the scripted move. The owner walks (or runs) to a point, waits
 * for a companion who falls behind, and runs the callback the sequence handed over when it
 * arrives. It never perceives, so nothing distracts a character on a scripted move.
 */
#pragma once

#include "ai/core/AIBehaviour.h"

#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"
#include "entities/Gaits.h"

#include <cstdint>

class IFunctor;

class CAIGoToAndCallbackBehaviour : public CAIBehaviour
{
  public:
    // Arrival is tested in x and z within this squared distance, then the owner is snapped.
    static constexpr float ARRIVAL_SQUARED = 4.0f;
    // Seconds between two plans to a point no path reaches.
    static constexpr float RETRY_SECONDS = 2.0f;
    // Play-clock seconds before waiting for the companion may start again.
    static constexpr float WAIT_RESTART_CLOCK = 1.0f;

    explicit CAIGoToAndCallbackBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::GoToAndCallback)
    {
    }
    ~CAIGoToAndCallbackBehaviour() override;

    // The parameters of a new move; deletes the callback still held and keeps the new one.
    void SetMove(const CVector3D& to, IFunctor* pCallback, const char* pszCompanionName,
                 float fWaitDistance, int nMode);

    void Update(float dt) override;
    void Enter() override;
    void Exit() override;
    void OnArrived() override;
    const char* GetName() const override { return "GOTOANDCALLBACK"; }
    void OnStuck() override;
    bool CanPerceive() const override { return false; }

    CKvoString companionName; // "" for none
    CVector3D destination = CVector3D(0, 0, 0);
    float retryTimer = 0.0f;      // seconds; above 0 while waiting to plan again
    float waitDistance = 0.0f;    // how far the companion may fall behind
    float lastWaitStart = 0.0f;   // play clock when waiting last began
    IFunctor* callback = nullptr; // owned
    bool waiting = false;
    int32_t movementMode = GAIT_WALK; // a gait (entities/Gaits.h)

  private:
    void StartWaiting(CBaseEntity* pCompanion);
    // Counts the moves handed over, so that arrival sees a move its callback started.
    unsigned int m_nMoves = 0;
};
