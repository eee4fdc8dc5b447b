/*
 * The controllers of the character kinds: agents, office workers, zombies, and the player's own
 * (which serves only scripted walks). The agents', workers' and zombies' are stand-ins until
 * their behaviours arrive; each will register them in its own Init.
 */
#pragma once

#include "ai/AIBase.h"

#include <cstdint>

class CVector3D;

class CAIAgent : public CAIBase
{
  public:
    using CAIBase::CAIBase;

    // Switches to the alerted behaviour toward the noise (and the player, when he made it).
    virtual void GetAlerted(const CVector3D& noisePosition, CBaseEntity* pSource) {}
};

class CAIPawn : public CAIBase
{
  public:
    // The worker fights instead of fleeing.
    static constexpr int32_t ATTACK_MODE_FIGHT = 2;

    using CAIBase::CAIBase;

    int32_t attackMode = 0;
};

class CAIZombie : public CAIBase
{
  public:
    using CAIBase::CAIBase;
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
