/*
 * CBaseEntity: the root of every object placed on a floor (furniture, doors, walls, splats,
 * shots, items, characters, the player). It owns its model object (made and freed through the
 * device), its action controller and, for characters, its AI controller. Game logic sets a
 * logical position, rotation and facing; the rendered copies follow them smoothly. It counts
 * down its timers, knows its floor and the tile cells it occupies, can fly as a thrown object,
 * burn, be highlighted for use, play sounds at its place, and is killed, hidden and restored
 * for checkpoint restarts.
 *
 * The virtual operations keep one fixed order that the subclasses override. Their base bodies
 * live in this class's files by topic: BaseEntity.cpp (life, frame, pose, sound, fire,
 * attachment), BaseEntityFloorContact.cpp (grounding and pushing), BaseEntityTiles.cpp (tile
 * cells), BaseEntityUse.cpp (usable objects) and BaseEntityFlight.cpp (thrown-object flight).
 */
#pragma once

#include "entities/EntityKind.h"
#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CActionController;
class CAIBase;
class CEntityPool;
class CPolygon;
class CScenario;
class CTile;
class IModel;
class IRenderDevice;

class CBaseEntity
{
  public:
    // Model files are found as MODEL_PATH_FORMAT with the type name twice.
    static constexpr const char* MODEL_PATH_FORMAT = "models/%s/%s.cds";
    // Sounds are heard up to this distance from the player (squared), fading linearly.
    static constexpr float SOUND_RANGE_SQUARED = 4000000.0f;
    // Height of a burning entity's flames above the model's origin.
    static constexpr float FIRE_EFFECT_HEIGHT = 8.0f;

    CBaseEntity();
    CBaseEntity(const CBaseEntity&) = delete;
    CBaseEntity& operator=(const CBaseEntity&) = delete;

    // Deletes the model through the device, the action controller and the AI controller.
    virtual ~CBaseEntity();

    // --- Virtual operations, in their fixed order ---------------------------------------
    // Seconds between full updates of a throttled entity; -1: every frame.
    virtual float GetUpdateInterval();
    virtual void UpdateBurning(float dt);
    virtual void UpdateHighlight(float dt);
    virtual void UpdatePassThrough();
    // Counts timer, lifetime and useSuspension down by frameTime.
    virtual void UpdateTimers();
    virtual void UpdateMovement();
    virtual void UpdateModelRotation();
    virtual void UpdateModelPosition();
    virtual void Think();
    virtual void LateUpdate();
    virtual void StopEffects();
    virtual void OnBlockedByDoor(CBaseEntity* pDoor);
    virtual void OnPushedBy(CBaseEntity* pPusher);
    virtual void OnPushing(CBaseEntity* pPushed);
    // A flight hit a polygon; false lets the object fly on through it.
    virtual bool OnHitPolygon(CPolygon* pPolygon, const CVector3D& hit, const CVector3D& normal);
    virtual void OnHitEntity(CBaseEntity* pEntity);
    // Be pushed aside by a walking entity; false when it cannot give way.
    virtual bool Push(CBaseEntity* pPusher, const CVector3D& pusherPosition);
    // A point of model space in the world; (0, 0, 0) without a model.
    virtual void LocalToWorld(CVector3D& out, const CVector3D& local);
    // Grounds `in` on the floor under it.
    virtual void AdjustToFloor(const CVector3D& in, CVector3D& out);
    virtual void Init(const char* pszTypeName);
    // Loads `path` as the model when the type name gave none, and prepares it (a prop whose
    // model file is not named after its type).
    void LoadModelFile(const char* path);
    virtual void Kill();
    virtual void SetLifetime(float seconds);
    virtual void Update(float dt);
    // The entity's own immediate-mode geometry, queued once per frame. Empty here.
    virtual void Draw(float dt);
    virtual bool IsPushableBy(CBaseEntity* pEntity);
    virtual bool IgnoresCollisionWith(CBaseEntity* pEntity);
    virtual bool IsActionLocked();
    virtual float GetActionSpeedFactor();
    virtual bool IsActionMoving();
    virtual bool CanInteract();
    virtual void BeginInteract();
    virtual void Interact();
    virtual void InteractBy(CBaseEntity* pUser);
    virtual CKvoString GetInteractAction(CBaseEntity* pUser);
    virtual void SetPhysicsEnabled(bool on);
    virtual void BreakIntoPieces();
    virtual void SetForce(const CVector3D& value);
    virtual void SetDirection(const CVector3D& value);
    virtual void FaceDirection(const CVector3D& value);
    virtual void SetPosition(const CVector3D& value);
    virtual void SetPositionNow(const CVector3D& value);
    virtual void SetRotation(const CVector3D& value);
    virtual void SetRotationNow(const CVector3D& value);
    virtual float GetRadius();
    virtual void OnActionFrame(const char* pszAction, int frame);
    virtual void OnActionChanged(const char* pszOldAction, const char* pszNewAction);
    // Plays `name`, or one of its variants "%s%02i" numbered first .. first + count - 1.
    virtual void PlaySound(const char* pszName, int first, int count, bool loop);
    virtual void OnDealtHit(CBaseEntity* pVictim, float damage);
    virtual void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from);
    virtual void SetHealth(float value);
    virtual void UpdateNoiseLevel();
    // Restores the class's own state when a pooled entity is given back.
    virtual void ResetForPool();
    virtual bool CanOccupyTile(CTile* pCell);
    virtual bool CanOccupyCurrentTile();
    virtual void OccupyTile(CTile* pCell);
    virtual void OccupyCurrentTile();
    virtual void ApplyWeaponDefinition();
    virtual void ReleaseLinks();
    virtual void LeaveTiles();
    virtual bool CheckCurrentTile();
    virtual void DrawDebugTiles(bool blocked);
    virtual void AlignToTile();
    virtual bool CanBeUsedBy(CBaseEntity* pUser, const char* pszFilter);
    virtual void StartUsing(CBaseEntity* pObject, const char* pszFilter);
    virtual void PickUpTarget();
    virtual void OnDropped(CBaseEntity* pHolder);
    virtual void Activate();
    virtual void Deactivate();
    virtual void AddToScene();
    virtual void RemoveFromScene();
    virtual void RestoreSpawnState();
    virtual void OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point,
                           const CVector3D& direction);

    // --- Plain operations ---------------------------------------------------------------
    bool IsAlive() const { return health > 0.0f; }
    bool IsKilledOrExpiring() const { return killed || lifetime > -1.0f; }
    // Saves the pose and floor once (retried while a facing-driven entity has no facing yet).
    void SaveSpawnState();
    // The game camera shakes when this entity is in view.
    void ShakeCamera(float amplitude, float seconds);
    void SetOnFire(bool on, float initialLevel);
    // The entity named by the thrower name or lookAtName (not hidden); null without a floor.
    CBaseEntity* GetThrower() const;
    CBaseEntity* GetLookAtEntity() const;
    // Drops the entity onto the current floor's polygons under it.
    void DropToFloor();
    // Rides on the dynamic-collision entity of that name; "" or a missing one detaches.
    void AttachTo(const char* pszName);
    void Detach();
    // The cell index under a point; -1 off the 42 x 42 grid or for a point that is not finite.
    static int GetCellIndex(const CVector3D& point);
    // The lift whose cabin covers the tile under the entity; null elsewhere
    // (BaseEntityLift.cpp).
    static CBaseEntity* GetLift(CBaseEntity* pEntity);
    // The model shake step of Update.
    void UpdateShake();
    // What PlaySound plays for a listener at `listener`: false when out of hearing; else the
    // name, or one of its numbered variants, and the gain.
    bool ChooseSound(const char* pszName, int first, int count, const CVector3D& listener,
                     CKvoString& played, float& gain) const;

    // Floor contact and pushing (BaseEntityFloorContact.cpp).
    static void ClearPushedEntities();
    bool FindSlidePosition(const CVector3D& normal, CVector3D& out, CBaseEntity* pEntity,
                           const CVector3D& contact);
    bool FindWayAround(CBaseEntity* pObstacle, CBaseEntity* pEntity, const CVector3D& position,
                       CVector3D& out);
    bool ResolveEntityOverlaps(CBaseEntity* pEntity, const CVector3D& wanted, CVector3D& out,
                               CBaseEntity* pExcluded);

    // Usable objects (BaseEntityUse.cpp).
    void SetUsable(bool value);
    void SuspendUse(float seconds);
    CBaseEntity* GetUser() const;
    bool ClaimTarget(const char* pszName);
    CKvoString FindUseAction(CBaseEntity* pObject, const char* pszFilter);
    bool LoadWeaponDefinition(const char* pszName);

    // Thrown-object flight (BaseEntityFlight.cpp).
    void SetFlightParameters(int maxBounceCount, int spin, const CVector3D& spinRate,
                             float radiusInFlight, float bounce, int settle,
                             const CVector3D& settleTo, int settleAfter, bool hitEntities,
                             bool splatsOnFloor);
    void UpdateFlight();
    void IntegrateForce(const CVector3D& value, CVector3D& out, float dt, float cap);
    bool CanSettle(CPolygon* pPolygon);
    void PlayImpactSound();
    // Off the surface at the contact, with the force turned about its normal and damped.
    void Bounce(const CVector3D& contact, const CVector3D& normal, CVector3D& candidate);
    // The entity of this floor that a flight from `from` to `to` runs into, nearest the start.
    CBaseEntity* FindEntityInFlight(const CVector3D& from, const CVector3D& to, CVector3D* pContact,
                                    CVector3D* pNormal);

    // --- Fields, in their fixed order ---------------------------------------------------
    EEntityKind kind = EEntityKind::Plain;
    CKvoString typeName;                      // model and type name ("chair1", "orrin_final")
    CKvoString name;                          // unique registry name
    IModel* model = nullptr;                  // owned through the device
    IRenderDevice* device = nullptr;          // set by the creator
    CActionController* actions = nullptr;     // owned
    int32_t renderedPositionSnaps = 0;        // 1: the rendered position copies the logical one
    int32_t rotationMode = 2;                 // 0 smooth facing, 1 face at once, 2 lerp, 3 at once
    CVector3D moveInput = CVector3D(0, 0, 0); // characters: wanted movement this frame
    float currentSpeed = 0.0f;                // characters: speed of the last step
    float moveSpeed = 350.0f;                 // characters: walking speed
    CVector3D stepDisplacement = CVector3D(0, 0, 0);
    CVector3D velocity = CVector3D(0, 0, 0);
    CVector3D force = CVector3D(0, 0, 0);
    float mass = 1.0f;
    bool killed = false;
    float lifetime = -1.0f; // seconds left before Kill; -1 none
    CVector3D position = CVector3D(0, 0, 0);
    CVector3D rotation = CVector3D(0, 0, 0); // Euler angles, radians; y is the yaw
    CVector3D heading = CVector3D(0, 0, 1);
    CVector3D facing = CVector3D(0, 0, 0);
    float radius = 4.0f;
    float heightOffset = 0.0f;
    float health = 0.0f;
    float maxHealth = 0.0f;
    float shakeTime = 0.0f;
    float shakeAmplitude = 0.0f;
    CAIBase* ai = nullptr; // owned
    float timer = 0.0f;    // general countdown for subclasses
    float frameTime = 0.0f;
    CVector3D renderedPosition = CVector3D(0, 0, 0);
    CVector3D renderedFacing = CVector3D(0, 0, 0);
    CVector3D renderedRotation = CVector3D(0, 0, 0);
    float smoothingReference = -1.0f; // > 0: smoothing steps scaled by dt / this
    float updateAccumulator = 0.0f;
    float animationAccumulator = 0.0f;
    float positionSpeed = 10.0f;
    bool noCollision = false;
    bool passThrough = false;
    float animationSpeed = 1.0f;
    float turnSpeed = 10.0f;
    float lastHitTime = 0.0f; // play clock of the last hit taken
    bool fromFloorFile = false;
    bool hidden = false;
    CVector3D spawnPosition = CVector3D(0, 0, 0);
    CVector3D spawnRotation = CVector3D(0, 0, 0);
    CVector3D spawnFacing = CVector3D(0, 0, 0);
    CScenario* spawnFloor = nullptr;
    bool spawnSaved = false;
    bool usable = false;
    CKvoString userName;      // who reserved or carries it
    CKvoString useTargetName; // a character's object about to be used
    CKvoString useActions;    // "|"-separated action names a user plays with it
    float useReach = 10.0f;
    CKvoString itemClass;
    bool targetLocked = false;
    float lastUseTime = -100.0f; // play clock of the last use
    // Flight.
    bool flying = false;
    float bounceFactor = 0.5f;
    float gravity = -500.0f;
    int32_t spinFlags = 3; // bits: 1 x, 2 y, 4 z
    CVector3D spinRates = CVector3D(0.05f, 0.025f, 0.05f);
    int32_t settleFlags = 5;
    int32_t hitCount = 0;
    int32_t maxBounces = 4;
    int32_t bouncesBeforeSettling = 1;
    CVector3D settleRotation = CVector3D(0, 0, 0);
    bool settling = false;
    bool killOnLanding = false;
    bool usableOnLanding = false;
    bool noSpin = false;
    bool hitsEntities = true;
    float flightRadius = 4.0f;
    bool floorSplatOnHit = false;
    CKvoString throwerName;
    bool polygonHitDone = false;
    float sampleTime1 = 0.0f;
    float sampleTime2 = 0.0f;
    CVector3D samplePosition1 = CVector3D(0, 0, 0);
    CVector3D samplePosition2 = CVector3D(0, 0, 0);
    // Tiles and attachment.
    CKvoList<CTile*> cells;
    CKvoString attachName;       // the dynamic-collision entity it rides on
    float useSuspension = -1.0f; // seconds until usable again; -1 off
    bool registryFlag = false;
    CScenario* floor = nullptr;
    bool castsShadow = true;
    bool castsStaticShadow = false;
    bool regrounding = false;
    bool lookAtFlag = false;
    CKvoString lookAtName;
    float noiseLevel = 60.0f;
    float highlightPhase = 0.0f;
    float burnLevel = 0.0f;
    bool burning = false;
    int32_t fireEffect = -1;
    CVector3D attachOffsetPosition = CVector3D(0, 0, 0);
    CVector3D attachOffsetRotation = CVector3D(0, 0, 0);
    bool poolFree = false;
    int32_t poolSlot = -1;
    CEntityPool* pool = nullptr;
    // Creation order, from 1, never reused: a stable tie-break where entities are compared.
    const uint32_t serial;
};
