/*
 * CAIBradZombie, the zombie Brad's controller (AIBradZombie.cpp).
 */
#pragma once

#include "ai/core/AIBase.h"
#include "floor/Scenario.h"

#include <cstdint>

/* A sighting becomes a chase by name: OnEnemySeen hands the entity's name to ChaseAndAttack, which
   stores it before switching to Brad's own chase behaviour. */
class CAIBradZombie : public CAIBase
{
  public:
    explicit CAIBradZombie(CBaseEntity* pOwner = nullptr) : CAIBase(pOwner)
    {
        hostileFilter = CScenario::FILTER_PAWNS;
    }

    void Init() override;
    void ChaseAndAttack(const char* pszTargetName) override;
    void TakeDecision() override;
    void OnAttackActionEnd() override;
    void OnEnemySeen(CBaseEntity* pEntity) override;
};
