/*
 * The building's fixtures: floor pieces, stairs, the lift, doors, the floor sign, the exploding
 * floor and the fire zone. Stand-ins that carry their base class, kind and starting values.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"
#include "floor/Tile.h"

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
    // Arriving by the stairs, the player steps out of this floor's boxes.
    void Activate() override;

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
    void StepOutOfBoxes(CBaseEntity* pPlayer);
};

// A lift cabin with two sliding door leaves, a call button outside and a floor panel inside
// (Lift.cpp: calls, use and the ride; LiftDoors.cpp: the door cycle and the doorway sweep).
class CLift : public CDynamicCollisionEntity
{
  public:
    // The doors close this many seconds after the countdown is restarted.
    static constexpr float DOOR_CLOSE_SECONDS = 5.0f;
    // What the player's floor choice sets the countdown to: the doors close at once.
    static constexpr float DOOR_CLOSE_NOW = 0.01f;
    // What a sequence writes into arrivalCountdown to hold the lift back.
    static constexpr float HOLD_BACK = 10000.0f;

    enum EDoorState : int32_t
    {
        DOOR_OPEN = 0,
        DOOR_CLOSED = 1,
        DOOR_OPENING = 2,
        DOOR_CLOSING = 3,
    };

    CLift();
    // Deletes both door leaves.
    ~CLift() override;

    // The model, the two door leaves and their collision polygons.
    void Init(const char* pszTypeName) override;
    void Update(float dt) override;
    bool CanInteract() override;
    void BeginInteract() override;
    void Interact() override;
    // Edge cells closed like a wall, inner cells answer GetLift; the call and panel spots.
    void OccupyCurrentTile() override;
    // The edge cells, and the inner cells' marks, so that no cell points at a moved or deleted
    // lift.
    void LeaveTiles() override;
    // A cabin stands wherever the level puts it.
    bool CanOccupyArea(const CVector3D& minimum, const CVector3D& maximum, bool strict) override;

    // What happens when an entity uses the lift at the call button or at the panel.
    virtual void Use(CBaseEntity* pEntity);
    // Opens the doors without the chime.
    void OpenDoors();
    // The arrival at the end of a ride.
    void OpenDoorsAfterRide();
    // The lift arrives: chime, doors open, maybe zombies in the cabin.
    void Arrive();
    void CloseDoors();
    // No one stands in the doorway and no one in the cabin still waits to ride.
    bool IsDoorwayClear();
    void SpawnArrivalZombies();
    void RemovePassengers();
    // The player inside with another floor chosen: the ride sequence starts.
    void StartRide();
    void UpdateDoors(float dt);
    void SetDoorCollision(bool on);
    // The lift becomes the player's use target, the hint at the spot he stands at.
    void UpdateUseHint();
    // The black quad over the cabin roof, fading toward shut-without-the-player.
    void UpdateRoofShade(float dt);
    // On the floor a ride arrives at, the cabin the player rode in opens.
    void Activate() override;
    // The model and both door leaves.
    void AddToScene() override;
    void RemoveFromScene() override;

    bool IsAtCallButton(const CBaseEntity* pEntity) const;
    bool IsAtPanel(const CBaseEntity* pEntity) const;
    bool HoldsPlayer() const;

    float doorCountdown = DOOR_CLOSE_SECONDS; // seconds until the open doors try to close
    CKvoDList<CPolygon*> doorPolygons;        // both leaves' collision polygons; not owned here
    CBaseEntity* doorLeafA = nullptr;         // owned
    CBaseEntity* doorLeafB = nullptr;         // owned
    float roofShade = 1.0f;
    float roofShadeTarget = 1.0f;
    EDoorState doorState = DOOR_CLOSED;
    bool doorCollisionOn = true;
    CVector3D callButtonSpot;
    CVector3D callButtonFacing;
    CVector3D panelSpot;
    CVector3D panelFacing;
    float arrivalCountdown = 0.0f; // seconds until the lift comes by itself; 0: none pending
    bool panelSuppressed = false;  // a sequence brings someone else: no floor buttons
    CKvoList<CKvoString> passengers;
    bool called = false;         // the button was pressed since the doors last started to move
    CKvoList<CTile*> cabinCells; // the inner cells marked as this lift's; not owned

  private:
    // Clears the marks of the inner cells that still name this lift.
    void ReleaseCabinCells();
    void LoadDoorPolygons();
    void BeginOpening();
    void PlaceLeaves(bool open);
    void SetDoorCells(bool occupied);
};

// An office door swinging on a vertical hinge at its model's origin, its leaf along local +x
// (the handle side). Latched it holds still until used; unlatched it swings when walked into
// and sweeps characters aside.
class CDoor : public CDynamicCollisionEntity
{
  public:
    // How fast a push swings it: a thrown item's push is harder than a walker's.
    static constexpr float PUSH_SPEED = 3.0f;
    static constexpr float THROWN_PUSH_SPEED = 10.0f;
    // The player's use swings it open harder still.
    static constexpr float PLAYER_OPEN_SPEED = 12.0f;
    static constexpr float DOOR_HEALTH = 40.0f;
    static constexpr float DOOR_RADIUS = 10.0f;
    // The yaw a swing-open request turns it to.
    static constexpr float SWUNG_OPEN_YAW = 3.5f;
    // Name of the basement door, which never breaks.
    static constexpr const char* UNBREAKABLE_NAME = "DOORFLOOR0";

    CDoor();

    // Swing requests, the use hint and the knock's rattle instead of the base movement.
    void UpdateMovement() override;
    // Swing away from the pusher in ten swept steps; false when latched, pushed from behind
    // the hinge or along the leaf, at its stop, or when the leaf meets someone who cannot
    // give way.
    bool Push(CBaseEntity* pPusher, const CVector3D& pushPoint) override;
    void Init(const char* pszTypeName) override;
    // The player may use a latched door from its handle side; with the power off it unlatches
    // and is never offered.
    bool CanInteract() override;
    void BeginInteract() override;
    void Interact() override;
    void InteractBy(CBaseEntity* pUser) override;
    CKvoString GetInteractAction(CBaseEntity* pUser) override;
    void BreakIntoPieces() override;
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    void OccupyCurrentTile() override;
    void RestoreSpawnState() override;

    // The knock of a sequence: a rattle while latched.
    virtual void Slam();
    // The mesh named like the type while whole, "<type>_broken" while damaged.
    void UpdateBrokenMesh();

    CVector3D restHandleDirection; // hinge to handle while latched, x-z
    CVector3D stopDirectionA;      // hinge to the local point (-2, 0, 5)
    CVector3D stopDirectionB;      // hinge to the local point (-2, 0, -5)
    CVector3D latchedRotation;
    float rattleTime = 0.0f;
    bool damaged = false;
    bool setUp = false; // the rest values have been captured
    bool latched = true;
    bool swingShutRequest = false; // written by sequences
    bool swingOpenRequest = false; // written by sequences and the floor set-up
    float pushSpeed = PUSH_SPEED;

  private:
    void CaptureRest();
    void UpdateUseHint();
    void UpdateRattle();
    // Pushes the characters and movable objects the leaf turns into; true when one could not
    // give way.
    bool SweepLeaf(CBaseEntity* pPusher, float turnSign);
    CVector3D HandlePoint(float x, float y = 0.0f);
};

// The floor-number sign: it shows the number of the floor it stands on and never moves
// (FloorSign.cpp).
class CFloorSign : public CBaseEntity
{
  public:
    static constexpr int FLOOR_MESH_COUNT = 8;

    CFloorSign();

    void Init(const char* pszTypeName) override;
    // Keeps the model where the sign stands; no movement, animation or thought.
    void Update(float dt) override;
    // Shows only the sub-mesh named after the current floor's file.
    void Activate() override;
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
    static constexpr int EFFECT_COUNT = 3; // not shared: a count
    // Zone bits a fire sets on its cells: workers, followers and agents keep off; putting it
    // out clears only the workers' and followers' bits.
    static constexpr uint16_t BURNING_BITS =
        CTile::WORKERS_ZONE_BIT | CTile::FOLLOWERS_ZONE_BIT | CTile::AGENTS_ZONE_BIT;
    static constexpr uint16_t EXTINGUISHED_BITS =
        CTile::WORKERS_ZONE_BIT | CTile::FOLLOWERS_ZONE_BIT;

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
