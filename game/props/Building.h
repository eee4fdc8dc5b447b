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

// A stair well with a box at each end: walking into one plays the floor change one floor up or
// down (Stairs.cpp). The way up is a story gate on floors 1 and 6.
class CStairs : public CDynamicCollisionEntity
{
  public:
    CStairs();
    // Deletes both triggers.
    ~CStairs() override;

    void Init(const char* pszTypeName) override;
    // Places and tests the boxes, only while no fade runs.
    void Update(float dt) override;
    // The wall line along the well's side and the stair-well cells that paths avoid.
    void OccupyCurrentTile() override;

    void OnClimbUp(CBaseEntity* pEntity);
    void OnClimbDown(CBaseEntity* pEntity);
    // Plays the floor change by delta floors from this floor, when nothing else plays.
    void ChangeFloor(int delta);
    // While Dick is on his way to the lift the stairs only make him follow the player.
    bool LetDickFollow();

    CTrigger* upTrigger = nullptr; // owned; leads one floor up
    CTrigger* downTrigger = nullptr;
    bool roofStairs = false; // the top stairs

  private:
    // The player may take the stairs now (checkGeneralTimer: the way up also waits for it).
    bool MayClimb(CBaseEntity* pEntity, bool checkGeneralTimer) const;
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

// A floor slab that a sequence blows away: it drops out of the level once the blast is far
// enough along (ExplodingFloor.cpp).
class CExplodingFloor : public CBaseEntity
{
  public:
    // The slab falls from the frame after this one of "destroy", at this speed.
    static constexpr int LAST_STANDING_FRAME = 40;
    static constexpr float FALL_SPEED = 100.0f;
    static constexpr int FLOOR_MESH_COUNT = 20;
    static constexpr int UNIT_MESH_COUNT = 15;

    CExplodingFloor();

    void UpdateMovement() override;
    void AdjustToFloor(const CVector3D& in, CVector3D& out) override;
    void Init(const char* pszTypeName) override;
};

// A burning patch of floor: its cells burn, its sound loops, and the player walking in catches
// fire; foam puts it out for good (FireZone.cpp).
class CFireZone : public CDynamicCollisionEntity
{
  public:
    static constexpr int EFFECT_COUNT = 3;
    // Blocker bits a fire sets on its cells; putting it out clears only EXTINGUISHED_BITS.
    static constexpr uint16_t BURNING_BITS = 0x15;
    static constexpr uint16_t EXTINGUISHED_BITS = 0x05;

    CFireZone();
    ~CFireZone() override;

    void Init(const char* pszTypeName) override;
    void Kill() override;
    void Update(float dt) override;
    void Activate() override;
    void Deactivate() override;
    void OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point,
                   const CVector3D& direction) override;
    bool CanOccupyArea(const CVector3D& minimum, const CVector3D& maximum, bool strict) override;

    // Lights the fire (again, every frame: lit already, only the sound is kept going).
    void Ignite();
    // Puts it out and clears its cells.
    void Extinguish();
    // The trigger's answer to an entity walking in.
    void SetOnFire(CBaseEntity* pEntity);
    bool IsLit() const { return effectHandles[0] != -1; }

    CTrigger* trigger = nullptr;                    // owned; sets the player on fire
    int effectHandles[EFFECT_COUNT] = {-1, -1, -1}; // fire effects; -1 none
    int loopSource = -1;                            // looping fire sound; -1 none

  private:
    void StartLoopSound();
    void StopLoopSound();
    // Calls `mark` for each of the four cells the fire covers.
    template <class F> void ForEachCell(F&& mark);
};
