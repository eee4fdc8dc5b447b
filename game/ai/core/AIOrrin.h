/*
 * CAIOrrin, the player's own controller, which serves only scripted walks (AIOrrin.cpp).
 */
#pragma once

#include "ai/core/AIBase.h"

// The player's controller: hostile filter 6, himself as owner, no tile blocker bits. Its only
// behaviour is the scripted walk (AIOrrin.cpp).
class CAIOrrin : public CAIBase
{
  public:
    static constexpr int32_t PLAYER_FACTION = 6;

    explicit CAIOrrin(CBaseEntity* pOwner) : CAIBase(pOwner) { hostileFilter = PLAYER_FACTION; }
    void Init() override;
};
