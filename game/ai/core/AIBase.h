/*
 * CAIBase: the AI controller a character owns and deletes. It keeps the character's behaviours
 * by type, runs the current one, perceives five times a second and steers the owner along a
 * path planned on the floor's tile grid. Commands from the story, the player and the world are
 * virtual operations that store their parameters and switch the current behaviour; the six
 * controllers override the ones they support. Bodies by topic: AIBase.cpp (switching and
 * commands), AIPath*.cpp (planning and following), AIPerception.cpp.
 */
#pragma once

#include "ai/core/BehaviourType.h"

#include "shared/KvoDList.h"
#include "shared/KvoDictionary.h"
#include "shared/KvoHash.h"
#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CAIBehaviour;
class CBaseEntity;
class CScenario;
class CTile;
class IFunctor;

// One point of a planned path. `tile` is the path tile whose cost this waypoint gives back
// when reached (null for the exact destination).
struct STWaypoint
{
    CVector3D position;
    bool reached = false;
    CTile* tile = nullptr;
};

class CAIBase
{
  public:
    // A path search without a node limit; the bound of ring searches and re-plans.
    static constexpr int NO_NODE_LIMIT = -1;
    static constexpr int SHORT_SEARCH_NODES = 64;
    // Extra search cost of a tile on a planned path, and while planning around the current one.
    static constexpr float PATH_TILE_COST = 1000.0f;
    static constexpr float REPATH_TILE_COST = 2000.0f;
    static constexpr float PERCEPTION_INTERVAL = 0.2f; // seconds

    explicit CAIBase(CBaseEntity* pOwner = nullptr);
    // Gives back the path's tiles, then deletes the behaviours.
    virtual ~CAIBase();
    CAIBase(const CAIBase&) = delete;
    CAIBase& operator=(const CAIBase&) = delete;

    // --- Virtual operations, in slot order. ---
    // Registers the controller's behaviours (nothing in the base).
    virtual void Init() {}
    // One perception pass (AIPerception.cpp).
    virtual void Perceive();
    // False while the owner's action keeps it from turning and walking.
    virtual bool CanAct();
    // Once per frame: the current behaviour, perception, path following.
    virtual void Update();
    virtual void GoToWork() {}
    virtual void GoToDrink() {}
    virtual void GoToPee() {}
    virtual void Work(const char* pszChairName, const char* pszWorkplaceName) {}
    virtual void Wander(int nMode) {}
    virtual void ChasePlayerForItem() {}
    virtual void ChaseAndAttack(const char* pszTargetName) {}
    virtual void Flee(const CVector3D& dangerPosition, int nMode) {}
    virtual void GoToThrowDrink() {}
    // Back to the character's own decisions.
    virtual void TakeDecision() {}
    virtual void GoToFixWasteBin(const char* pszWasteBinName) {}
    virtual void GoToFixComputer(const char* pszComputerName) {}
    // A scripted walk to the destination; the controller owns the callback from the call on
    // and runs it on arrival. With a companion the owner waits while he is farther away than
    // the wait distance. Mode: the gait (entities/Gaits.h).
    virtual void GoToAndCallback(const CVector3D& destination, IFunctor* pOnArrival,
                                 const char* pszCompanionName = "", float fWaitDistance = 0.0f,
                                 int nMode = 0);
    // Switches to EBehaviourType::TeamFollowPlayer where the controller supports it.
    virtual void TeamFollowPlayer() {}
    virtual void OnAttackActionEnd() {}
    virtual void StopAttack(bool bUnarmed) {}
    virtual void OnUseActionEnd() {}
    virtual void OnEnemySeen(CBaseEntity* pEntity) {}
    // The owner took a blow: tell the behaviour, drop the path, decide again.
    virtual void OnHit(CBaseEntity* pAttacker);
    // The owner put down the item it held: tell the behaviour.
    void OnItemPlaced(CBaseEntity* pItem);
    // The current behaviour keeps the owner from being finished now (an agent that has chased
    // the player long enough).
    bool RefusesFinisher() const;
    // The owner is on its feet again: tell the behaviour and get it moving.
    virtual void OnHitRecovered();
    // Virtual so that tests can fence a character in.
    // The tile under a position may be walked on by this controller (AIPathTiles.cpp).
    virtual bool IsWalkable(const CVector3D& position) const;
    // Moves the owner onto the nearest walkable tile centre when it stands where it may not.
    virtual void SnapToWalkableTile();

    // --- Switching (AIBase.cpp). ---
    void SetBehaviour(EBehaviourType type);
    bool IsBehaviour(EBehaviourType type) const;
    void DoNothing();
    // Registers a behaviour the controller then owns (a type is registered once).
    void AddBehaviour(CAIBehaviour* pBehaviour);
    CAIBehaviour* GetBehaviour(EBehaviourType type) const;
    void DeleteBehaviours();
    // The entities named by the target and the talk partner name; null for none.
    CBaseEntity* GetTargetEntity() const;
    CBaseEntity* GetTalkPartner() const;
    // Perception skips the entity for that long; an entry already there keeps its time.
    void IgnoreEntity(const char* pszName, float fSeconds);
    bool IsIgnored(const char* pszName) const;

    // --- Paths (AIPath.cpp, AIPathTiles.cpp, AIPathSearches.cpp). ---
    // Plans from the owner's position.
    bool PathTo(const CVector3D& destination, int nNodeLimit);
    bool PathTo(const CVector3D& from, const CVector3D& to, int nNodeLimit);
    bool PathToEntity(CBaseEntity* pEntity, int nNodeLimit);
    bool PathToFreeTileAround(const CVector3D& centre, float fMinimum, float fMaximum);
    bool PathToVisiblePointAround(const CVector3D& from, const CVector3D& centre, float fMinimum,
                                  float fMaximum);
    bool PathToRandomEmptyTileAround(const CVector3D& from, const CVector3D& centre, float fMinimum,
                                     float fMaximum);
    // Plans again to the destination with the rest of the current route made dear.
    bool RepathAvoidingCurrent(const CVector3D& destination);
    void FollowPath();
    // Gives back the path's costs and this controller's reservation, frees the waypoints.
    void ClearPath();
    // The end of the path was reached: stop, clear, tell the behaviour.
    void FinishPath();
    void OnStuck();
    bool CanEnterTile(const CTile* pTile, bool bRequireEmpty) const;
    bool FindWalkablePoint(const CVector3D& position, CVector3D& out);
    CTile* PickRandomFreeNeighbour(const CTile* pTile) const;

    // --- Perception (AIPerception.cpp). ---
    // Seconds the player must stay in sight before he counts as seen.
    float GetAlertThreshold() const;
    // Provokes the living zombies of the current floor within the radius into chasing the
    // player.
    static void AlertZombiesAround(const CVector3D& position, float fRadius);
    // No wall polygon of the floor crosses the segment, looking only at the collision leaves
    // it crosses; true without a floor.
    static bool IsWallFree(CScenario* pFloor, const CVector3D& from, const CVector3D& to);

    // --- Helpers. ---
    CScenario* GetFloor() const;
    float GetOwnerFrameTime() const;
    void SetOwnerMovementMode(int nMode);
    bool IsOwnerPlayer() const;
    bool IsOwnerZombie() const;

    CBaseEntity* owner;              // not owned
    CKvoDList<STWaypoint> waypoints; // filled by PathTo, eaten by FollowPath
    CKvoDListNode<STWaypoint>* currentWaypoint = nullptr;
    CKvoList<CTile*> pathTiles; // tiles of the path still carrying PATH_TILE_COST
    CKvoDictionary<EBehaviourType, CAIBehaviour*> behaviours{101}; // owned
    CAIBehaviour* currentBehaviour = nullptr;
    CAIBehaviour* previousBehaviour = nullptr;
    CKvoHash<float> ignoredNames{101}; // entity name to seconds left
    CKvoString chairName;
    CKvoString workplaceName;
    CKvoString targetName;
    CKvoString talkPartnerName;
    CVector3D dangerPosition = CVector3D(0, 0, 0);
    int32_t hostileFilter = 0; // scenario filter code of the enemies
    float perceptionInterval = PERCEPTION_INTERVAL;
    float perceptionTimer = 0.0f; // random phase, set by the constructor
    float noProgressTime = 0.0f;
    float lastWaypointDistanceSquared = 0.0f;
    float waypointTime = 0.0f;
    bool pathFollowingEnabled = true;
    uint16_t blockerMask = 0; // tiles sharing one of these zone bits are avoided
    bool pathTilesReserved = false;
    CTile* reservedTile = nullptr;   // this controller's destination reservation
    float alertMeter = 0.0f;         // seconds the player has been in sight
    bool spawned = false;            // a zombie made by a generator or the story
    bool provoked = false;           // a zombie hit by the player or alerted by one
    float behaviourStartTime = 0.0f; // play clock the team-follow restart stamps
    // The owner's walking speed when the controller was made. Stuck handling stops the owner
    // with a move speed of 0; a new path gives this back, or he would never walk again.
    float ownerMoveSpeed = 0.0f;
    // The errand bit was dropped from the blocker mask (the toilet errand, or a plan from a
    // toilet room's cell); it comes back once the owner stands outside such a room, off the
    // toilet errand.
    bool errandBitDropped = false;

    // Opens the toilet rooms to this controller until TakeBackErrandBit finds him out of them.
    void DropErrandBit();

  private:
    void TakeBackErrandBit();
};

// Gives the body a fresh controller of that kind (the old one deleted), set up and keeping out of
// the zones of the mask (CTile::..._MASK; 0 goes anywhere). The body owns it.
template <class TController, class TBody>
TController* GiveController(TBody& body, uint16_t zoneMask)
{
    delete body.ai;
    auto* pAi = new TController(&body);
    body.ai = pAi;
    pAi->Init();
    pAi->blockerMask = zoneMask;
    return pAi;
}
