// Which tiles a controller may walk on and enter, and the moves back onto them (see AIBase.h).
// Walkable: the owner may stand there (doors swing aside). Enterable: a path may end there.
#include "ai/core/AIBase.h"
#include "ai/core/Nearest.h"

#include "entities/BaseEntity.h"
#include "entities/EntityKind.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

namespace
{
// The 3 x 3 block of cells around a point, x outer and z inner.
const float NEIGHBOUR_OFFSETS[] = {-CTile::SIZE, 0.0f, CTile::SIZE};
} // namespace

// Blocker bits refuse a tile as soon as one is shared: mask 9 against a tile's 8 gives 8, refused;
// against 16 it gives 0, allowed.
bool CAIBase::CanEnterTile(const CTile* pTile, bool bRequireEmpty) const
{
    // Must come before the comparison below: without a reservation reservedTile is null too, and a
    // null tile would pass as enterable.
    if (!pTile)
        return false;
    // The owner's own destination carries the reserved flag he set himself, so it skips the other
    // checks. Only the demand for an empty tile still applies to it.
    bool enterable = pTile == reservedTile;
    if (!enterable)
        enterable = (pTile->blockerMask & blockerMask) == 0 && !pTile->closed && !pTile->blocked &&
                    !pTile->reserved;
    return enterable && (!bRequireEmpty || pTile->occupants.GetCount() == 0);
}

// Looser than CanEnterTile: a tile reserved by somebody else may still be walked across.
bool CAIBase::IsWalkable(const CVector3D& position) const
{
    CScenario* pFloor = GetFloor();
    const CTile* pTile = pFloor ? pFloor->GetTileAt(position) : nullptr;
    if (!pTile)
        return false;
    if (pTile == reservedTile)
        return true;
    if ((pTile->blockerMask & blockerMask) != 0 || pTile->closed)
        return false;
    if (pTile->blocked)
    {
        // Only a door may block it: a character walks through a door.
        for (auto* pNode = pTile->occupants.GetHead(); pNode; pNode = pNode->next)
        {
            // Smart points are passed over; the first other occupant alone decides, so the order
            // of the list matters.
            if (pNode->value->kind == EEntityKind::SmartPoint)
                continue;
            return pNode->value->kind == EEntityKind::Door;
        }
    }
    return true;
}

// The random choice spreads characters sent to the same taken tile. The tile itself is left out,
// so at most eight candidates are stored; null means that none was free.
CTile* CAIBase::PickRandomFreeNeighbour(const CTile* pTile) const
{
    CScenario* pFloor = GetFloor();
    if (!pTile || !pFloor)
        return nullptr;
    CTile* candidates[9];
    int count = 0;
    for (float dx : NEIGHBOUR_OFFSETS)
    {
        for (float dz : NEIGHBOUR_OFFSETS)
        {
            CTile* pNeighbour = pFloor->GetTileAt(pTile->centre + CVector3D(dx, 0.0f, dz));
            if (pNeighbour && pNeighbour != pTile && pNeighbour->IsPassable() &&
                (pNeighbour->blockerMask & blockerMask) == 0)
                candidates[count++] = pNeighbour;
        }
    }
    return count > 0 ? candidates[KvoRand() % count] : nullptr;
}

// Only answers where to stand: nothing is reserved or planned, and out is left untouched on
// failure.
bool CAIBase::FindWalkablePoint(const CVector3D& position, CVector3D& out)
{
    CScenario* pFloor = GetFloor();
    CTile* pTile = pFloor ? pFloor->GetTileAt(position) : nullptr;
    if (!pTile)
        return false;
    if (!CanEnterTile(pTile, false))
        pTile = PickRandomFreeNeighbour(pTile);
    if (!pTile)
        return false;
    out = pTile->centre;
    return true;
}

// Moves the owner only when his present spot is not walkable, at most to an adjoining cell and at
// his own height. With no walkable cell around he stays put.
void CAIBase::SnapToWalkableTile()
{
    CScenario* pFloor = GetFloor();
    if (!owner || !pFloor || IsWalkable(owner->position))
        return;
    TNearest<const CTile> nearest;
    for (float dx : NEIGHBOUR_OFFSETS)
    {
        for (float dz : NEIGHBOUR_OFFSETS)
        {
            const CTile* pTile = pFloor->GetTileAt(owner->position + CVector3D(dx, 0.0f, dz));
            // Offers are measured from the owner's exact position, not his cell's centre, which
            // keeps the jump short.
            if (pTile && IsWalkable(pTile->centre))
                nearest.Offer(pTile, FlatSquaredDistance(pTile->centre, owner->position));
        }
    }
    if (const CTile* pBest = nearest.best)
        owner->SetPosition(CVector3D(pBest->centre.x, owner->position.y, pBest->centre.z));
}
