/*
 * Small props: the newspaper, the sparking cables and the emergency switch, the fire
 * extinguisher, wall pictures, the whisky puddle, objects on a Bezier flight and glass shards.
 * Each class's body lives in the file named beside it.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "shared/KvoList.h"
#include "shared/maths/BezierSegments.h"

#include <optional>
#include "story/StoryStates.h"

// The newspaper on a desk, read early in the story (NewsPaper.cpp).
class CNewsPaper : public CBaseEntity
{
  public:
    // Offered up to the state in which Brad turns, within this distance (squared).
    static constexpr float REACH_SQUARED = 144.0f;

    CNewsPaper();

    void Init(const char* pszTypeName) override;
    void Update(float dt) override;
    bool IsPushableBy(CBaseEntity* pEntity) override;
    bool CanInteract() override;
    void BeginInteract() override;
    void Interact() override;
    void SetPhysicsEnabled(bool on) override;
    bool CanOccupyTile(CTile* pCell) override;
    void ApplyWeaponDefinition() override;
    void OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point,
                   const CVector3D& direction) override;
};

// A bundle of cables; broken, it throws spark arcs to the floor around it (Cables.cpp).
class CCables : public CBaseEntity
{
  public:
    static constexpr int ARC_ROUNDS = 5;
    static constexpr float FIRST_ARC_COUNTDOWN = 1.0f;

    CCables();

    void Update(float dt) override;
    void Activate() override;
    void RestoreSpawnState() override;
    // Shows the broken or the whole bundle; only a broken one sparks.
    virtual void SetBroken(bool value);

    CKvoList<STBezierTrajectory> arcs;
    float arcCountdown = FIRST_ARC_COUNTDOWN; // seconds until the arcs are renewed
    bool broken = false;

  protected:
    // Broken or not from the story state, and the arcs due at once (entering, restarts).
    void ApplyStoryState();

  private:
    void RenewArcs();
    void DrawArcs(float dt);
};

// The wall switch of the emergency lighting, usable while the power is off
// (EmergencySwitch.cpp).
class CEmergencySwitch : public CCables
{
  public:
    bool CanInteract() override;
    void BeginInteract() override;
    CKvoString GetInteractAction(CBaseEntity* pUser) override;
    void Update(float dt) override;
    void Activate() override;
    void RestoreSpawnState() override;

    bool switchedOn = false; // in its on position; cannot be used then

  private:
    void ApplySwitchState();
};

// The extinguisher on its wall mount; taken down it is an item whose foam the holder sprays
// (FireExtinguisher.cpp).
class CFireExtinguisher : public CBaseEntity
{
  public:
    CFireExtinguisher();

    void Init(const char* pszTypeName) override;
    void Update(float dt) override;
    void SetPhysicsEnabled(bool on) override;
    bool CanOccupyTile(CTile* pCell) override;
    void OccupyCurrentTile() override;
    // The item's values; one on its mount stays there instead of being grounded.
    void ApplyWeaponDefinition() override;
    void OnDropped(CBaseEntity* pHolder) override;
    void RestoreSpawnState() override;
    void OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point,
                   const CVector3D& direction) override;

    bool hanging = true; // on its mount, not yet taken
    bool pushed = false; // moved by something since its last settling
    // Foam left, once the extinguisher has been in someone's hands; a fresh one is full.
    std::optional<float> charge;

  private:
    void HoldOnMount();
};

// A framed picture on a wall; taken down it is an item like any other (Picture.cpp).
class CPicture : public CBaseEntity
{
  public:
    // Hanging items are held this high on their wall, whatever the floor under them.
    static constexpr float HANGING_HEIGHT = 25.0f;

    CPicture();

    void Init(const char* pszTypeName) override;
    void Update(float dt) override;
    bool IgnoresCollisionWith(CBaseEntity* pEntity) override;
    void SetPhysicsEnabled(bool on) override;
    void BreakIntoPieces() override;
    bool CanOccupyTile(CTile* pCell) override;
    bool CanOccupyCurrentTile() override;
    void OccupyCurrentTile() override;
    // The item's values; one on its wall stays there instead of being grounded.
    void ApplyWeaponDefinition() override;
    bool CanBeUsedBy(CBaseEntity* pUser, const char* pszFilter) override;
    void OnDropped(CBaseEntity* pHolder) override;
    void RestoreSpawnState() override;

    // The wall rotation of a hanging picture, from the one component of its facing that
    // points along an axis; (0, 0, 0) for any other facing.
    static CVector3D HangingRotation(const CVector3D& facing);

    bool hanging = true; // on its wall, not yet taken

  private:
    void HoldOnWall();
};

// What the picture and the extinguisher share once they leave the wall: physics switched off
// (landing) ends the hanging, and an item set down lies flat on the floor under it, turned
// as its holder was.
void EndHangingOnLanding(bool on, bool& hanging);
void LayDownItem(CBaseEntity& item, bool& hanging, CBaseEntity* pHolder);

// Spilled whisky, the fuel of the whisky fire (WhiskySplat.cpp).
class CWhiskySplat : public CBaseEntity
{
  public:
    CWhiskySplat();

    void UpdateMovement() override;
    void Init(const char* pszTypeName) override;
    void ResetForPool() override;

    float splatLifetime = 100.0f; // kept for the family's layout; the update ignores it
    float age = 0.0f;
    float unseenTime = 0.0f; // seconds out of view
    CVector3D scale{0.3f, 1.0f, 0.3f};
};

// The player's dynamite, the detonator, the lighter, the dummy head and the thrown whisky
// bottle: they fly along a chain of Bezier segments to their flight target (BezierEntity.cpp).
class CBezierEntity : public CBaseEntity
{
  public:
    static constexpr float DEFAULT_SPEED = 5.0f;

    void Update(float dt) override;
    // Starts the flight from the entity's position to flightTarget.
    virtual void Launch();

    CKvoList<STBezierPoints> segments; // still to fly, the current one first
    CVector3D flightTarget;
    CVector3D horizontalDirection{0.0f, 0.0f, 0.0f}; // launch point to target, y = 0
    float progress = 0.0f;                           // on the current segment
    float speed = DEFAULT_SPEED;                     // segments per second
    bool launched = false;

  private:
    // The end of a segment: bounce sounds, and the dummy head's blood.
    void LandSegment();
    void UpdateBottle(float yaw);
    void SpillWhisky();
};

// A glass shard drawn with the device's triangle cache.
class CCrystalPiece : public CBaseEntity
{
  public:
    CCrystalPiece();

    // The shard's own model stays invisible: it is seen only through its triangles.
    void Init(const char* pszTypeName) override;
    void Update(float dt) override;
    void Draw(float dt) override;

    float size = 1.0f;          // scale of the corner points, 0.7 .. 1.5
    bool singleTriangle = true; // else two triangles

  private:
    void DrawShard();
};
