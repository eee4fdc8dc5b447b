/*
 * CAIDickAfterFinal, the controller of Dick after the finale (AIDickAfterFinal.cpp).
 */
#pragma once

#include "ai/zombies/AIZombie.h"
#include "floor/Scenario.h"

#include <cstdint>

// Dick after the finale never attacks: every chase and sighting becomes a flight.
class CAIDickAfterFinal : public CAIZombie
{
  public:
    explicit CAIDickAfterFinal(CBaseEntity* pOwner = nullptr) : CAIZombie(pOwner)
    {
        hostileFilter = CScenario::FILTER_PAWNS;
    }

    void Init() override;
    void Wander(int nMode) override;
    void ChaseAndAttack(const char* pszTargetName) override;
    void OnEnemySeen(CBaseEntity* pEntity) override;
};
