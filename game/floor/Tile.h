/*
 * CTile: one 16-unit cell of a floor's 42 x 42 grid and a node of the path search. Entities
 * standing on it register as occupants; their kinds decide whether the tile is closed, blocked,
 * costly or stairs. Triggers and the story write blocker bits, which block the tile for a
 * search whose searchBlockerMask shares one of them.
 */
#pragma once

#include "floor/AStarNode.h"

#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CBaseEntity;
class CFireZone;
class CLift;

// The {name, type name} pair of an occupant, kept beside it.
struct STIDModel
{
    CKvoString name;
    CKvoString type;
};

// The blocker bits of the running search; the searcher writes it before every search.
extern uint16_t searchBlockerMask;

class CTile : public IAStarNode
{
  public:
    // The grid: 42 x 42 cells of 16 units from -336 to 336 in x (columns) and z (rows).
    static constexpr int GRID_SIZE = 42;
    static constexpr int COUNT = GRID_SIZE * GRID_SIZE;
    static constexpr float SIZE = 16.0f;
    static constexpr float GRID_ORIGIN = -336.0f;

    explicit CTile(const CVector3D& cellCentre);

    // (occupants + 1) x the squared distance of the centres (doubled when costly) + baseCost.
    float GetCost(const IAStarNode* pOther) const override;
    // Not closed, blocked or reserved, and no blocker bit of the running search.
    bool IsPassable() const override;

    void UpdateFlags();
    // An entity already on the tile changes nothing.
    void AddOccupant(CBaseEntity* pEntity);
    void RemoveOccupant(CBaseEntity* pEntity);
    // The highest occupant (position y); null when there is none.
    CBaseEntity* GetTopOccupant() const;
    // Occupants other than pEntity that are not smart points.
    int CountOccupantsExcept(const CBaseEntity* pEntity) const;
    CBaseEntity* FindOccupantExcept(const CBaseEntity* pEntity) const;

    CKvoList<CBaseEntity*> occupants;
    CKvoList<STIDModel> occupantNames; // in step with occupants
    CVector3D centre;
    CLift* lift = nullptr; // written by the lift with liftTile
    bool reserved = false; // a path destination claimed by an AI
    bool closed = false;   // a wall or door frame stands here, and it is no lift tile
    bool blocked = false;  // a door or dynamic collision object stands here
    bool costly = false;   // a smart point stands here
    bool stairs = false;
    bool stairWell = false;   // in a stair well; kept by the stairs, so stairs survives
    bool covered = false;     // under a collision object's footprint; kept by that object
    bool liftTile = false;    // inside the lift; kept by the lift
    bool maskRelease = false; // a path planned from here drops the errand blocker bit for good
    float baseCost = 0.0f;    // extra cost of stepping off this tile
    uint16_t blockerMask = 0;
    // The zone bits of blockerMask. A controller's blockerMask holds the bits of the zones its
    // character keeps out of; the hostile filters beside them are CScenario::FILTER_....
    // Office workers keep off stair wells, floor 3's closed passage and burning floor.
    static constexpr uint16_t WORKERS_ZONE_BIT = 1;
    static constexpr uint16_t ZOMBIES_ZONE_BIT = 2;
    // Around the player: his followers keep off his cells; burning floor too.
    static constexpr uint16_t FOLLOWERS_ZONE_BIT = 4;
    // A toilet room's cells: workers on an errand keep out while another is inside; a
    // mask-release tile clears it for the search.
    static constexpr uint16_t ERRAND_ZONE_BIT = 8;
    // Around the player: the agents following him keep off his cells; burning floor too.
    static constexpr uint16_t AGENTS_ZONE_BIT = 16;
    // The masks of the controllers.
    static constexpr uint16_t WORKER_MASK = WORKERS_ZONE_BIT | ERRAND_ZONE_BIT;
    static constexpr uint16_t ZOMBIE_MASK = ZOMBIES_ZONE_BIT;
    static constexpr uint16_t FOLLOWER_MASK = FOLLOWERS_ZONE_BIT;
    static constexpr uint16_t AGENT_MASK = AGENTS_ZONE_BIT;
    // A burning patch of floor, kept by the fire zone that owns it.
    bool onFire = false;
    CFireZone* fireZone = nullptr;
};
