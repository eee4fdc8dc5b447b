/*
 * The helicopter with its tail and the van. Stand-ins that carry their base class, kind and
 * starting values.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"

#include <cstdint>

class CHelicopter : public CDynamicCollisionEntity
{
  public:
    // The state the player sets when he jumps onto it.
    static constexpr int32_t STATE_PLAYER_JUMPED = 4;

    CHelicopter();

    // Starts the leaving flight unless it already leaves.
    virtual void FlyAway();
    // The player's explosive shot has hit it (HelicopterShotHit.cpp).
    virtual void OnShotHit();

    uint8_t approaching = 0;        // set by the landing steps
    float approachCountdown = 0.0f; // seconds; counted down by its update
    int32_t state = 0;
};

class CHeliTail : public CBaseEntity
{
};

class CVan : public CBaseEntity
{
  public:
    CVan();
};
