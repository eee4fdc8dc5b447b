/*
 * CAIAgent, the security agent's controller: its behaviours and the commands it carries out
 * (AIAgent.cpp).
 */
#pragma once

#include "ai/core/AIBase.h"
#include "shared/KvoVector.h"
#include "floor/Scenario.h"

#include <cstdint>

class CVector3D;
class IFunctor;

class CAIAgent : public CAIBase
{
  public:
    explicit CAIAgent(CBaseEntity* pOwner = nullptr) : CAIBase(pOwner)
    {
        hostileFilter = CScenario::FILTER_ZOMBIES_PAWNS;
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
