/*
 * CScenario: one storey of the building, loaded from its floor file. It owns the entities and
 * triggers placed on it, keeps them in name hashes sorted by kind, holds the 42 x 42 tile grid
 * that path search runs on, and keeps the collision polygons its objects register, indexed by
 * a tree of boxes. Exactly one floor is current; only that one is updated and drawn. Floors
 * share one coordinate frame with the ground at y = 0; storeys below the current one are shown
 * lower by STOREY_HEIGHT each.
 *
 * The operations live in files by topic: Scenario.cpp (life cycle, update, registry,
 * activation, borrowed exterior pieces, polygons), ScenarioFile.cpp (the floor file),
 * ScenarioTiles.cpp (the tile grid) and ScenarioCollisionTree.cpp (the box tree).
 */
#pragma once

#include "floor/FloorFileRecords.h"
#include "floor/Tile.h"

#include "shared/KvoDList.h"
#include "shared/KvoHash.h"
#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class CBaseEntity;
class CCharacterEntity;
class CPolygon;
class CQuad;
class CTrigger;
class IRenderDevice;

class CScenario
{
  public:
    // How much lower a storey is shown per storey below the current one.
    static constexpr float STOREY_HEIGHT = 56.0f;

    CScenario();
    // Deletes the entities and triggers, frees the leaf boxes; the polygons stay their owners'.
    ~CScenario();
    CScenario(const CScenario&) = delete;
    CScenario& operator=(const CScenario&) = delete;

    // Stores the device and index, names the floor after the file ("floor3.ssd"), builds the
    // tiles, reads the file, cuts the collision tree and links the tiles. False, with the
    // reason, when the file could not be read; the floor is then empty but its tiles are
    // built and linked.
    bool Load(int index, const char* path, IRenderDevice* pDevice, std::string* pReason);

    // Entities not hidden, enabled triggers, borrowed pieces not hidden; dt already scaled.
    void Update(float dt);
    // Registers the entity in the hashes; a name already on the floor does nothing.
    void AddEntity(CBaseEntity* pEntity);
    // Unregisters it from every hash and from borrowedPieces; the triggers keep it.
    void RemoveEntity(CBaseEntity* pEntity);
    void Activate();
    void Deactivate();
    // Lends the exterior pieces of the storeys below (1 up to this one's) to this floor.
    void BorrowExteriorPieces();
    // Gives every borrowed piece back at its own storey's height and empties the list.
    void ReleaseBorrowedPieces();

    // Appends every polygon of the list (no duplicate test; the tree is not touched).
    void AddPolygons(const CKvoDList<CPolygon*>& list);
    // Appends the list's polygons that are not yet registered; if any was new, appends every
    // polygon of the list that a leaf lacks to every leaf (no box test).
    void AddPolygonsToLeaves(const CKvoDList<CPolygon*>& list);
    // Takes each polygon out of polygons and out of every leaf that holds it.
    void RemovePolygons(const CKvoDList<CPolygon*>& list);
    // Rebuilds quadLeaves from polygons.
    void BuildCollisionTree();
    // Frees the leaf boxes (their lists only; the polygons stay).
    void FreeQuadLeaves();

    // Creates the entities and triggers of the floor file at `path` through the world's
    // factory and trigger registry. False, with the reason ("cannot be opened", "is damaged
    // (entity record 3, at byte 120: ...)"), when it cannot be read or is damaged; nothing is
    // created then.
    bool ReadSsd(const char* path, std::string* pReason);
    // The same for a floor file already in memory.
    bool ReadSsd(const unsigned char* pData, size_t nSize, std::string* pReason);
    // Writes the floor to `path` through a temporary file (the player, kind 11, killed
    // entities and running lifetimes are left out). An entity of the floor file that is still
    // exactly as loading made it is written as its record was read, so that a save changes
    // only what was edited (loading grounds items and gives them their definition's health).
    // False, with the reason naming the file, when it could not be written; the old file is
    // then untouched. Names longer than a floor file holds are cut, and each is reported on
    // stderr.
    bool Save(const char* path, std::string* pReason);

    // The tile under a world position; null off the grid.
    CTile* GetTileAt(const CVector3D& position) const;
    // Null unless row and column are both 0..41.
    CTile* GetTile(int row, int column) const;
    // The tile of grid index column + 42 x row; null off the grid.
    CTile* GetTile(int index) const;
    void BuildTiles();
    void LinkTiles();
    void RelinkTile(CTile* pTile);

    // --- Floor queries (ScenarioQueries.cpp) ---------------------------------------------
    // Surface types of the polygon queries: every polygon, walls (|normal y| <= 0.5), floors
    // and ceilings (|normal y| > 0.5). A polygon takes part only while its collision is on,
    // its normal is not zero and its owner is not the ignored one (a null owner never is).
    static constexpr int SURFACE_ALL = 0;
    static constexpr int SURFACE_WALLS = 1;
    static constexpr int SURFACE_FLOORS = 2;
    // Entity filters of the entity queries: the hashes searched, in order.
    static constexpr int FILTER_ALL = 1;            // entitiesByName
    static constexpr int FILTER_FLAGGED = 2;        // flaggedByName
    static constexpr int FILTER_ZOMBIES = 3;        // zombiesByName
    static constexpr int FILTER_PAWNS = 4;          // pawnsByName
    static constexpr int FILTER_PAWNS_AGENTS = 5;   // pawnsByName, then agentsByName
    static constexpr int FILTER_ZOMBIES_PAWNS = 6;  // zombiesByName, then pawnsByName
    static constexpr int FILTER_ZOMBIES_AGENTS = 7; // zombiesByName, then agentsByName
    static constexpr int FILTER_AGENTS = 8;         // agentsByName

    // The segment against the polygons of the leaves it crosses: with `nearest` the hit
    // closest to `from`, else the first found. Hit point and the polygon's normal go to the
    // outputs that are given. A segment lying in a polygon's plane does not hit it.
    CPolygon* RayCast(const CVector3D& from, const CVector3D& to, CVector3D* pHit,
                      CVector3D* pNormal, bool nearest, int surfaceType,
                      CBaseEntity* pIgnoredOwner);
    static CPolygon* RayCastPolygonList(const CKvoList<CPolygon*>& list, const CVector3D& from,
                                        const CVector3D& to, CVector3D* pHit, bool nearest,
                                        int surfaceType, CBaseEntity* pIgnoredOwner);
    // A sphere moved from `from` to `to`, sampled every radius (only at both ends for a
    // radius of 0 or below), against the leaves its corridor crosses (those the sphere
    // touches when it moves only up or down).
    CPolygon* SweepSphere(const CVector3D& from, const CVector3D& to, float radius,
                          CVector3D* pContact, CVector3D* pNormal, bool nearest, int surfaceType,
                          CBaseEntity* pIgnoredOwner);
    static CPolygon* SweepSpherePolygonList(const CKvoList<CPolygon*>& list, const CVector3D& from,
                                            const CVector3D& to, float radius, CVector3D* pContact,
                                            int surfaceType, CBaseEntity* pIgnoredOwner);
    // A wall polygon a sphere standing still touches, as the sweeps count a touch: the foot of
    // the centre on the polygon's plane lies inside it, closer than the radius.
    struct STWallTouch
    {
        CPolygon* polygon = nullptr;
        CVector3D foot;
    };
    // Every wall polygon the sphere at the centre touches, each once.
    void CollectTouchingWalls(const CVector3D& centre, float radius, std::vector<STWallTouch>& out);
    // No wall across three rays along the corridor of that half width from b to a.
    bool IsPathClear(const CVector3D& a, const CVector3D& b, float radius);
    // An entity of the filter reaching the point: squared distance below its radius squared
    // + `radius` squared; hidden, excluded, dead (with aliveOnly) and collision-free ones
    // are skipped.
    CBaseEntity* FindNearestEntity(const CVector3D& point, float radius, bool nearest, int filter,
                                   CBaseEntity* pExcluded, bool aliveOnly);
    void CollectEntitiesInView(CCharacterEntity* pViewer, int filter, CKvoDList<CBaseEntity*>& out,
                               bool sorted, bool aliveOnly, float angle, float range);
    void CollectEntitiesInRadius(const CVector3D& point, float radius, int filter,
                                 CKvoDList<CBaseEntity*>& out, bool sorted, CBaseEntity* pExcluded,
                                 bool aliveOnly);
    // Where an entity knocked away from `from` can end up: `distance` along the way, less one
    // radius at a time until no wall and no living zombie is in the way. False for an entity
    // without a positive radius.
    bool FindPushBackPosition(CBaseEntity* pEntity, const CVector3D& from, float distance,
                              CVector3D& out);
    // The same growing from the minimum to the maximum distance, also keeping a radius away
    // from the given points, on a place the entity's AI accepts.
    bool FindPushBackPositionAvoiding(CBaseEntity* pEntity, const CVector3D& from,
                                      float minimumDistance, float maximumDistance,
                                      const CKvoList<CVector3D>& keepClear, CVector3D& out);

    CTile* tiles[CTile::COUNT] = {}; // column + 42 x row; owned
    CKvoString name;                 // "floor3.ssd"
    IRenderDevice* renderDevice = nullptr;
    int floorIndex = -1;                   // 0 basement .. 7 roof
    CKvoDList<CPolygon*> polygons;         // every registered collision polygon; their owners'
    CKvoList<CQuad*> quadLeaves;           // the collision tree's leaves; owned
    CKvoHash<CBaseEntity*> entitiesByName; // every entity, in insertion order; owned
    CKvoHash<CBaseEntity*> zombiesByName;  // kind 2
    CKvoHash<CBaseEntity*> pawnsByName;    // kind 1
    CKvoHash<CBaseEntity*> agentsByName;   // kind 3
    CKvoHash<CBaseEntity*> flaggedByName;  // registryFlag set
    CKvoHash<CBaseEntity*> desksByName;    // kind 5 whose type name contains "desk"
    CKvoHash<CBaseEntity*> usableByName;   // usable set
    CKvoHash<CTrigger*> triggersByName;    // owned
    CKvoList<CBaseEntity*> borrowedPieces; // exterior pieces of lower storeys; not owned

  private:
    // An entity read from the floor file: the record and what loading made of it.
    struct STLoadedRecord
    {
        STFloorEntityRecord record;
        STFloorEntityRecord loaded;
    };
    // By entity name, the first record of each name (the one the floor registers).
    std::map<std::string, STLoadedRecord> m_LoadedRecords;

    // The floor-file entities still exactly as loading made them.
    std::vector<CBaseEntity*> EntitiesAsLoaded();
    // What activation made of those (items grounded on furniture that now has its polygons)
    // still counts as loaded.
    void KeepAsLoaded(const std::vector<CBaseEntity*>& entities);

    // Shows a borrowed piece at its lent height: an exterior piece's polygons join the leaves,
    // windows and doors close while the building is sealed and open otherwise.
    void ShowBorrowedPiece(CBaseEntity* pPiece, bool sealed);
    // The link rule of one tile: its passable neighbours, diagonals only past two passable
    // sides, in the fixed order.
    template <class F> void ForEachLinkable(int column, int row, F&& visit) const;
};
