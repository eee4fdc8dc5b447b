/*
 * Walls and the building's shell: plain and roof walls, glass walls, the closable walls
 * (exterior windows and doors, the blockable window, the server entrance) with their moving
 * leaves, the exterior corner and pieces, the roof air-conditioning units and the company
 * banner. Their base class, kind and starting values, and the closable walls' leaves; the
 * walls' own behaviour comes with the props code.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"
#include "shared/KvoList.h"

#include <cstdint>
#include "story/StoryStates.h"

class CPolygon;
class CTile;
class CCharacterEntity;
struct STKnockBack;

class CWall : public CDynamicCollisionEntity
{
  public:
    // Emergency overlay of an exterior piece: two triangles over its face.
    static constexpr float OVERLAY_DEPTH = 8.009f;
    static constexpr float OVERLAY_COLOUR[4] = {0.5f, 0.0f, 0.0f, 0.75f};

    CWall();

    // Model, meshes and shading; a type name containing "exterior" marks an exterior piece,
    // which the engine's emergency tint leaves alone (it draws its own overlay).
    void Init(const char* pszTypeName) override;
    // The base frame, then the emergency overlay.
    void Update(float dt) override;
    void Draw(float dt) override;
    // Frames take no cells, so that paths lead through door and window openings.
    void OccupyCurrentTile() override;
    // Into the scene; the first activation makes the cover rails of its type.
    void Activate() override;

    // The translucent red face of an exterior piece while the emergency lights are on.
    virtual void DrawExteriorOverlay();

    bool exteriorPiece = false;

  protected:
    // The triangle of three model-local points, in the world, into the device's cache.
    void AddLocalTriangle(const CVector3D& a, const CVector3D& b, const CVector3D& c,
                          const float* colour);

  private:
    void CreateRails();
};

// A low wall of the roof that knocked characters are thrown over.
class CRoofWall : public CWall
{
  public:
    CRoofWall();

    bool CanVaultOver(CCharacterEntity* pCharacter, const CVector3D& direction) override;
    bool GetVaultPath(CCharacterEntity* pCharacter, const CVector3D& direction, STKnockBack& path,
                      float& eventTime) override;
};

// An office glass partition: a translucent pane over two collision sets, the intact wall and
// the frame left when the glass is gone ("<type>_col2.obj"). Blows wear it down to a burst.
class CCrystalWall : public CDynamicCollisionEntity
{
  public:
    static constexpr float FULL_HEALTH = 10.0f;

    CCrystalWall();

    // Only re-applies the pose, then draws the pane.
    void UpdateMovement() override;
    void Init(const char* pszTypeName) override;
    void Draw(float dt) override;
    void BreakIntoPieces() override;
    // Blows closer together than the hit cooldown count once; a broken wall ignores them.
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    // At 0 the wall breaks silently: no shards, no sound.
    void SetHealth(float value) override;
    // Into the scene, and two cover rails unless it has them.
    void Activate() override;
    void RestoreSpawnState() override;
    bool CanVaultOver(CCharacterEntity* pCharacter, const CVector3D& direction) override;
    bool GetVaultPath(CCharacterEntity* pCharacter, const CVector3D& direction, STKnockBack& path,
                      float& eventTime) override;
    void Smash() override;

    // Switches between the intact and the broken polygon sets, only when the value changes.
    virtual void SetBroken(bool value);
    // Bursts the glass into shards flying along the direction.
    virtual void Shatter(const CVector3D& direction);

    bool broken = false;
    CKvoList<CPolygon*> brokenWallPolygons; // also in collisionPolygons, which owns them

  private:
    void DrawPane();
};

// What a closable wall is doing; the blockable window and the server entrance add their own.
// Sequences read it.
enum class EClosableWallState : int32_t
{
    Open = 0,
    Opening = 1,
    Closing = 2,
    Closed = 3,
    Forced = 4,   // blockable window only
    Blocked = 5,  // blockable window only
    Scanning = 6, // server entrance only
};

// A wall whose opening two sliding leaves shut. It asks the factory for the leaves by type
// name and keeps them; an invisible lock mesh blocks the opening while they are shut.
class CClosableWall : public CWall
{
  public:
    static constexpr float LEAF_OPEN_OFFSET = 19.0f;
    static constexpr float DEFAULT_LEAF_OFFSET = 20.0f;
    // Where the leaves wait while the wall enters or leaves the scene.
    static constexpr float LEAF_PARKED_OFFSET = 20.0f;
    // A closing moves this many times faster than an opening.
    static constexpr float CLOSING_SPEED_FACTOR = 3.0f;

    // Deletes its leaves: the world does not know them.
    ~CClosableWall() override;

    // The wall's set-up, then its leaves and lock mesh (SetupLeaves).
    void Init(const char* pszTypeName) override;
    void Update(float dt) override;
    // The wall's activation, the leaves parked, then open or shut by the sealed rule.
    void Activate() override;
    void Deactivate() override;
    void AddToScene() override;
    void RemoveFromScene() override;

    // The closing movement has finished.
    virtual void OnClosed();
    // Start a movement; nothing when already moving that way or there.
    virtual void Open();
    virtual void Close();

    // Both leaves at the wall's position, at once.
    virtual void SetClosed();
    // The leaves LEAF_OPEN_OFFSET to either side, at once.
    virtual void SetOpen();

    // Switches the lock polygons' collision, only when the value changes.
    void SetLockCollision(bool on);
    // Seconds a closing waits before it moves: floors shut one after another from the bottom
    // while Orrin warns Dick.
    float GetCloseDelay() const;

    CBaseEntity* firstLeaf = nullptr; // owned; not registered with the world
    CBaseEntity* secondLeaf = nullptr;
    CKvoList<CPolygon*> lockPolygons; // also in collisionPolygons, which owns them
    EClosableWallState state = EClosableWallState::Open;
    bool lockCollisionOn = true;
    float movementDuration = 0.8f;   // an opening; a closing takes a third of it
    float collisionThreshold = 1.0f; // an opening's lock collides while its fraction is below
    bool hideLeavesWhenOpen = true;
    CVector3D firstLeafStart, secondLeafStart; // where the leaves were when the movement began
    float movementTimer = 0.0f;
    float closingWait = 0.0f; // not reset between closings

  protected:
    // What each kind of closable wall sets in its constructor: the leaves' type names, how far
    // to either side they are made and how they move.
    const char* firstLeafType = nullptr;
    const char* secondLeafType = nullptr;
    float leafCreationOffset = DEFAULT_LEAF_OFFSET;

    // A doorway wall's two doorway cells: freed (and relinked for the path search) while it
    // stands open, taken again when it closes.
    void FreeDoorway();
    void TakeDoorway();

    // Loads "models/<type>/<file>" into `out` and into the wall's own polygons, owned by the
    // wall and added to its floor.
    void LoadOwnPolygons(const char* pszFile, CKvoList<CPolygon*>& out);
    // The world point `along` units on the wall's own x axis from its origin.
    CVector3D WallPoint(float along);
    bool HasLeaves() const { return firstLeaf && secondLeaf; }

  private:
    // The cells under the two doorway points, those that exist.
    int DoorwayCells(CTile* out[2]);
    void SetupLeaves();
    // The leaf at the local point (side x offset, 0, 0), with the wall's rotation.
    void PlaceLeaf(CBaseEntity* pLeaf, float side, float offset);
    void ParkLeaves();
    void ShowLeaves(bool visible);
    // Both leaves from their start positions toward the given offsets, by the fraction t.
    void MoveLeaves(float offset, float t);
};

// An exterior window: lockdown shutters over a glass pane that shatters early in the story
// and that knocked characters crash through.
class CExteriorWindow : public CClosableWall
{
  public:
    CExteriorWindow();

    void Init(const char* pszTypeName) override;
    // The shutters, then the translucent pane.
    void Update(float dt) override;
    // A blow from close by breaks the pane; the damage does not matter.
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    void Activate() override;
    void RestoreSpawnState() override;
    bool IsMeleeTarget() override;
    bool CanVaultOver(CCharacterEntity* pCharacter, const CVector3D& direction) override;
    bool GetVaultPath(CCharacterEntity* pCharacter, const CVector3D& direction, STKnockBack& path,
                      float& eventTime) override;
    // A character crashes through: the pane bursts but its polygons keep colliding (beyond
    // lies the outside of the building).
    void Smash() override;
    void DrawExteriorOverlay() override;
    // Dust and the shutters' bang; the pane is gone.
    void OnClosed() override;
    void Close() override;

    // True when the glass shattered.
    virtual bool ShatterGlass(const CVector3D& direction);

    bool glassIntact = true;
    CKvoList<CPolygon*> glassPolygons; // also in collisionPolygons, which owns them

  private:
    // Pane polygons, mesh and outlines after activation or a restore.
    void ApplyGlassState();
    void HidePane();
    void DrawPane();
};

// An entrance door in the outer wall: sliding leaves that slam shut when the building is
// sealed, and a doorway whose two cells it frees while open.
class CExteriorDoor : public CClosableWall
{
  public:
    CExteriorDoor();

    // The leaves and lock mesh, then the keys' material.
    void Init(const char* pszTypeName) override;
    // The arriving agents are seen through the open leaves.
    void Update(float dt) override;
    void Activate() override;
    void OnClosed() override;
    // Frees the doorway cells (and relinks them) after starting to open.
    void Open() override;
    // Takes the doorway cells back.
    void Close() override;
};

// The exterior window that zombies force from outside: while nothing holds them its shutters
// burst open and bang shut; a desk leg jammed between them holds for a while.
class CExteriorBlockableWindow : public CExteriorWindow
{
  public:
    // A jammed leg gives way after this many seconds.
    static constexpr float LEG_HOLD_SECONDS = 8.0f;

    CExteriorBlockableWindow();

    // The window's set-up, then the hidden leg meshes.
    void Init(const char* pszTypeName) override;
    // The shutters, then the forced swing or the rattle against a jammed leg.
    void Update(float dt) override;
    // Forced, no sequence, the player close with a desk leg, no zombie near, shutters gaping.
    bool CanInteract() override;
    // Starts the leg-jamming scene with the player at the place point.
    void BeginInteract() override;
    CKvoString GetInteractAction(CBaseEntity* pUser) override;
    // No cover at it during the window lock-down.
    void Activate() override;

    // Shows the leg mesh and the window becomes blocked.
    virtual void PlaceBlockingLeg(const char* pszLegMeshName);
    // The leg gives way: forced shutters, the leg in pieces.
    virtual void BreakBlockingLeg();
    // |sin(swing timer) + 1| x 2: shut at 1 and above, gaping below.
    virtual float GetShutterSwing() const;

    float swingTimer = 0.0f;
    float legTimer = 0.0f;
    bool swingRising = false; // the sequence reads it
    CKvoString legMeshName;   // empty while no leg is in
    CVector3D placePoint;     // where the player stands to jam a leg
    CVector3D placeFacing;    // the way he faces there

  private:
    void UpdateForced(float dt);
    void UpdateBlocked(float dt);
    bool ZombieNear() const;
};

// The laboratory door in front of a server room: status lights, and a two-second scan of
// whoever uses it before it opens or refuses.
class CServerEntrance : public CClosableWall
{
  public:
    // How long a scan lasts.
    static constexpr float SCAN_SECONDS = 2.0f;

    CServerEntrance();
    // Stops the scan loop.
    ~CServerEntrance() override;

    void Init(const char* pszTypeName) override;
    // The scan while scanning, else the leaves (a closing twice as fast); the use hint.
    void Update(float dt) override;
    // Closed, the player close, facing toward negative x, no sequence holding him.
    bool CanInteract() override;
    void BeginInteract() override;
    // Starts the scan of the player.
    void Interact() override;
    CKvoString GetInteractAction(CBaseEntity* pUser) override;
    // Open or shut by floor and story state; rails on floor 4.
    void Activate() override;
    void RestoreSpawnState() override;
    // Lights, sounds and the doorway cells as well.
    void Open() override;
    void Close() override;

    // Begins a scan of the named entity; an empty name means the player.
    virtual void StartScan(const char* pszUserName);

    CKvoString scanUserName;      // empty: the player
    int32_t scanSoundSource = -1; // the looping scan sound, -1 when none
    CVector3D placePoint;         // where a user stands for the scan
    CVector3D placeFacing;        // the way he faces there

  private:
    enum class ELights
    {
        Red,
        Yellow,
        Green
    };
    void SetLights(ELights lights);
    void UpdateScan(float dt);
    void DrawBeam(float height, float sweep, float halfWidth);
    void StopScanSound();
    bool OnFloor(int floorNumber) const; // by its file name
};

// A decorative corner of the outer wall, without collision.
class CExteriorWallCorner : public CBaseEntity
{
  public:
    CExteriorWallCorner();

    void Init(const char* pszTypeName) override;
};

// The outer shell of a floor: a large collision mesh kept on the building's vertical axis.
// Entities pass through it as entities; its polygons still collide.
class CExterior : public CDynamicCollisionEntity
{
  public:
    CExterior();

    void Init(const char* pszTypeName) override;
    // Only keeps the shell at x = z = 0 at its own height.
    void Update(float dt) override;
    bool CanOccupyCurrentTile() override;
    // The shell takes no cells.
    void OccupyArea(const CVector3D& minimum, const CVector3D& maximum, bool footprint) override;
};

// A roof air-conditioning unit: animated, four rails around it and its corner cells closed
// (RoofUnits.cpp).
class CRoofAAC : public CDynamicCollisionEntity
{
  public:
    CRoofAAC();

    void Init(const char* pszTypeName) override;
    void OccupyCurrentTile() override;
    // Adds the rails the first time only.
    void Activate() override;
};

// The company banner, with one rail along its side (RoofUnits.cpp).
class CHalvornBanner : public CDynamicCollisionEntity
{
  public:
    CHalvornBanner();

    void Init(const char* pszTypeName) override;
    void Activate() override;
};
