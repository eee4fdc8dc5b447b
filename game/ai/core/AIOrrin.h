/*
 * CAIOrrin, the player's own controller, which serves only scripted walks (AIOrrin.cpp).
 */
#pragma once

#include "ai/core/AIBase.h"
#include "floor/Scenario.h"

// The player's controller: hostile to zombies and workers, himself as owner, no zone bits. Its only
// behaviour is the scripted walk (AIOrrin.cpp).
class CAIOrrin : public CAIBase
{
  public:
    explicit CAIOrrin(CBaseEntity* pOwner) : CAIBase(pOwner)
    {
        hostileFilter = CScenario::FILTER_ZOMBIES_PAWNS;
    }
    void Init() override;
};
