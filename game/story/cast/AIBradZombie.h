/*
 * CAIBradZombie, the zombie Brad's controller (AIBradZombie.cpp).
 */
#pragma once

#include "ai/core/AIBase.h"

#include <cstdint>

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
