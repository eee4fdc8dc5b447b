/*
 * The building's fixtures: floor pieces, stairs, the lift, doors, the floor sign, the exploding
 * floor and the fire zone. Stand-ins that carry their base class, kind and starting values.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"

class CTrigger;

// A floor piece or carpet: the ground others stand on. It takes no cells, or nothing could be
// placed on the tiles it lies under.
class CFloor : public CDynamicCollisionEntity
{
  public:
    CFloor();

    bool CanOccupyCurrentTile() override;
    void OccupyCurrentTile() override;
};

class CStairs : public CDynamicCollisionEntity
{
  public:
    CStairs();

    CTrigger* upTrigger = nullptr; // owned; leads one floor up
    CTrigger* downTrigger = nullptr;
    bool roofStairs = false; // the top stairs
};

// The lift writes itself into the tiles its cabin covers; the player's floor choice closes its
// doors soon.
class CLift : public CDynamicCollisionEntity
{
  public:
    // The doors close this many seconds after the countdown is restarted.
    static constexpr float DOOR_CLOSE_SECONDS = 5.0f;
    // What the player's floor choice sets the countdown to: the doors close at once.
    static constexpr float DOOR_CLOSE_NOW = 0.01f;

    CLift();

    // Opens the player's lift panel, under the lift's own conditions.
    virtual void Use();

    float doorCountdown = 0.0f; // seconds until the doors close
};

class CDoor : public CDynamicCollisionEntity
{
  public:
    // How fast a push swings it: a thrown item's push is harder than a walker's.
    static constexpr float PUSH_SPEED = 3.0f;
    static constexpr float THROWN_PUSH_SPEED = 10.0f;

    CDoor();

    float pushSpeed = PUSH_SPEED;
};

class CFloorSign : public CBaseEntity
{
  public:
    CFloorSign();
};

class CExplodingFloor : public CBaseEntity
{
};

class CFireZone : public CDynamicCollisionEntity
{
  public:
    static constexpr int EFFECT_COUNT = 3; // not shared: a count

    CFireZone();

    CTrigger* trigger = nullptr;                    // owned; sets the player on fire
    int effectHandles[EFFECT_COUNT] = {-1, -1, -1}; // fire effects; -1 none
    int loopSource = -1;                            // looping fire sound; -1 none
};
