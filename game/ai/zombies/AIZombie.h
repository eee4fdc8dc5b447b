/*
 * CAIZombie, the zombies' controller: its behaviours and the commands it carries out
 * (AIZombie.cpp).
 */
#pragma once

#include "ai/core/AIBase.h"
#include "floor/Scenario.h"

#include <cstdint>

class CVector3D;

class CAIZombie : public CAIBase
{
  public:
    explicit CAIZombie(CBaseEntity* pOwner = nullptr) : CAIBase(pOwner)
    {
        hostileFilter = CScenario::FILTER_PAWNS_AGENTS;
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
