// Planning a path on the tile grid and following it (see AIBase.h). A planned path raises the
// search cost of its tiles so that others spread over parallel routes, and reserves its
// destination tile so that nobody else picks it; both are given back exactly once, from the
// path-tile list itself, as the tiles are passed or the path is cleared.
#include "ai/core/AIBase.h"

#include "ai/core/AIBehaviour.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/BaseEntity.h"
#include "story/TimeLineManager.h"
#include "floor/AStar.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "story/kit/StorySettings.h"
#include "shared/maths/MathHelpers.h"

namespace
{
// A turn sharper than this (dot of the unit directions in and out) blends the corner.
constexpr float CORNER_DOT = 0.8f;
// Arrival radii at a waypoint: the player's and everybody else's.
constexpr float PLAYER_ARRIVAL_RADIUS = 2.0f;
constexpr float ARRIVAL_RADIUS = 4.0f;
// Stuck limits: seconds without progress and seconds on one waypoint.
constexpr float STUCK_NO_PROGRESS = 0.75f;
constexpr float STUCK_ON_WAYPOINT = 2.0f;
constexpr float ZOMBIE_STUCK_NO_PROGRESS = 1.0f;
constexpr float ZOMBIE_STUCK_ON_WAYPOINT = 3.0f;
const char* const WALK_FRAGMENT = "walk";
const char* const IDLE_ACTION = "relax";

void GiveBackPathCost(CTile* pTile)
{
    pTile->baseCost -= CAIBase::PATH_TILE_COST;
}
} // namespace

bool CAIBase::PathTo(const CVector3D& destination, int nNodeLimit)
{
    if (!owner)
        return false;
    return PathTo(owner->position, destination, nNodeLimit);
}

bool CAIBase::PathTo(const CVector3D& from, const CVector3D& to, int nNodeLimit)
{
    ClearPath();
    CScenario* pFloor = GetFloor();
    if (!pFloor)
        return false;
    CTile* pStart = pFloor->GetTileAt(from);
    if (!pStart)
        return false;
    if (pStart->maskRelease)
        DropErrandBit();
    searchBlockerMask = blockerMask;
    if (!CanEnterTile(pStart, false))
        pStart = PickRandomFreeNeighbour(pStart);
    if (!pStart)
        return false;
    CTile* pEnd = pFloor->GetTileAt(to);
    if (pEnd && !CanEnterTile(pEnd, false))
        pEnd = PickRandomFreeNeighbour(pEnd);
    if (!pEnd)
        return false;

    CKvoDList<IAStarNode*> found;
    if (!CAStar::GetInstance().FindPath(pStart, pEnd, found, nNodeLimit))
        return false;
    ClearPath();
    pathTilesReserved = true;

    // The search's list begins after the start tile; the path begins on it.
    found.PushFront(pStart);
    for (auto* pNode = found.GetHead(); pNode && pNode->next; pNode = pNode->next)
    {
        CTile* pTile = static_cast<CTile*>(pNode->value);
        pTile->baseCost += PATH_TILE_COST;
        pathTiles.PushBack(pTile);
        STWaypoint waypoint;
        waypoint.position = pTile->centre;
        waypoint.tile = pTile;
        if (pNode->prev)
        {
            const CVector3D& before = static_cast<CTile*>(pNode->prev->value)->centre;
            const CVector3D& after = static_cast<CTile*>(pNode->next->value)->centre;
            const CVector3D in = FlatUnit(pTile->centre - before);
            const CVector3D out = FlatUnit(after - pTile->centre);
            if (CVector3D::Dot(in, out) < CORNER_DOT)
            {
                const CVector3D blended = before * 0.25f + pTile->centre * 0.5f + after * 0.25f;
                if (IsWalkable(blended))
                    waypoint.position = blended;
            }
        }
        waypoints.PushBack(waypoint);
    }
    STWaypoint last;
    last.position = to;
    waypoints.PushBack(last);

    // Another controller's reservation stays its own.
    CTile* pToTile = pFloor->GetTileAt(to);
    if (pToTile && (pToTile->blockerMask & blockerMask) == 0 && !pToTile->reserved)
    {
        pToTile->reserved = true;
        reservedTile = pToTile;
    }
    currentWaypoint = waypoints.GetHead();
    // A way on after being stopped: walking speed again.
    if (owner->moveSpeed <= 0.0f && ownerMoveSpeed > 0.0f)
        owner->moveSpeed = ownerMoveSpeed;
    return true;
}

void CAIBase::ClearPath()
{
    noProgressTime = 0.0f;
    waypointTime = 0.0f;
    currentWaypoint = nullptr;
    for (auto* pNode = pathTiles.GetHead(); pNode; pNode = pNode->next)
        GiveBackPathCost(pNode->value);
    pathTiles.Clear();
    if (reservedTile)
    {
        reservedTile->reserved = false;
        reservedTile = nullptr;
    }
    pathTilesReserved = false;
    waypoints.Clear();
}

void CAIBase::FinishPath()
{
    if (owner)
        owner->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
    ClearPath();
    if (currentBehaviour)
        currentBehaviour->OnArrived();
}

void CAIBase::DropErrandBit()
{
    if (!(blockerMask & CTile::ERRAND_ZONE_BIT))
        return;
    blockerMask &= static_cast<uint16_t>(~CTile::ERRAND_ZONE_BIT);
    errandBitDropped = true;
}

void CAIBase::TakeBackErrandBit()
{
    if (!errandBitDropped || !owner || IsBehaviour(EBehaviourType::GoToPee))
        return;
    CScenario* pFloor = GetFloor();
    const CTile* pTile = pFloor ? pFloor->GetTileAt(owner->position) : nullptr;
    if (!pTile || pTile->maskRelease)
        return;
    // Walked out of the toilet room: he keeps out of such rooms again, as the others do.
    blockerMask |= CTile::ERRAND_ZONE_BIT;
    errandBitDropped = false;
}

void CAIBase::FollowPath()
{
    if (!pathFollowingEnabled)
    {
        noProgressTime = 0.0f;
        waypointTime = 0.0f;
        return;
    }
    if (!currentWaypoint || !owner)
        return;
    STWaypoint& waypoint = currentWaypoint->value;
    CVector3D d = waypoint.position - owner->position;
    d.y = 0.0f;
    const float d2 = d.GetSqrMagnitude();
    const float r = IsOwnerPlayer() ? PLAYER_ARRIVAL_RADIUS : ARRIVAL_RADIUS;
    const float dt = GetOwnerFrameTime();

    if (d2 < r * r)
    {
        waypointTime = 0.0f;
        waypoint.reached = true;
        if (waypoint.tile && pathTiles.RemoveFirst(waypoint.tile))
            GiveBackPathCost(waypoint.tile);
        if (!currentWaypoint->next)
        {
            owner->SetPosition(
                CVector3D(waypoint.position.x, owner->position.y, waypoint.position.z));
            FinishPath();
            return;
        }
        currentWaypoint = currentWaypoint->next;
    }
    else
    {
        waypointTime += dt;
        const CAction* pAction = owner->actions ? owner->actions->current : nullptr;
        const bool moving = owner->moveSpeed > 0.0f && (!pAction || pAction->speedFactor > 0.0f);
        if (d2 < lastWaypointDistanceSquared)
            noProgressTime = 0.0f;
        else if (moving)
            noProgressTime += dt;
    }

    const bool zombie = IsOwnerZombie();
    const float noProgressLimit = zombie ? ZOMBIE_STUCK_NO_PROGRESS : STUCK_NO_PROGRESS;
    const float waypointLimit = zombie ? ZOMBIE_STUCK_ON_WAYPOINT : STUCK_ON_WAYPOINT;
    lastWaypointDistanceSquared = d2;
    if (waypoints.GetCount() > 0 &&
        (noProgressTime > noProgressLimit || waypointTime > waypointLimit))
    {
        OnStuck();
        noProgressTime = 0.0f;
        waypointTime = 0.0f;
        // The stuck handling has stopped the walker or planned anew: this frame's way to the
        // old waypoint must not set him walking again.
        return;
    }

    d.Normalize();
    if (CanAct())
    {
        owner->moveInput = d;
        owner->SetDirection(d);
    }
}

void CAIBase::OnStuck()
{
    if (StorySetting(EStorySetting::StuckStayPut))
    {
        // The search for Mike: whoever gets stuck stays where he is.
        if (owner)
        {
            owner->moveSpeed = 0.0f;
            CActionController* pActions = owner->actions;
            if (pActions && pActions->IsPlayingLike(WALK_FRAGMENT))
            {
                CAction* pIdle = pActions->GetAction(IDLE_ACTION);
                if (pIdle && pActions->current != pIdle)
                    pActions->SetAction(pIdle);
            }
        }
        SetBehaviour(EBehaviourType::None);
        return;
    }
    if (currentBehaviour)
        currentBehaviour->OnStuck();
}

bool CAIBase::RepathAvoidingCurrent(const CVector3D& destination)
{
    if (!owner)
        return false;
    CScenario* pFloor = GetFloor();
    CKvoList<CTile*> avoided;
    if (pFloor)
    {
        for (auto* pNode = currentWaypoint; pNode; pNode = pNode->next)
        {
            if (CTile* pTile = pFloor->GetTileAt(pNode->value.position))
            {
                pTile->baseCost += REPATH_TILE_COST;
                avoided.PushBack(pTile);
            }
        }
    }
    const bool ok = PathTo(owner->position, destination, SHORT_SEARCH_NODES);
    for (auto* pNode = avoided.GetHead(); pNode; pNode = pNode->next)
        pNode->value->baseCost -= REPATH_TILE_COST;
    return ok;
}
