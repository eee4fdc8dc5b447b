/*
 * CDynamicCollisionEntity on the tile grid: the cells its collision box occupies and its
 * footprint box covers, the tests whether it may stand where it is, and its cover rails.
 *
 * Both boxes are walked in 16-unit samples over their width and depth, centred on the
 * model's local origin (not on the box's centre), each sample half a cell into its step and
 * taken to floor coordinates through the model's world matrix.
 */
#include "entities/DynamicCollisionEntity.h"

#include "entities/Rail.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include <cmath>

namespace
{
// The grid's origin corner and its extent in cells, as the floor's cell index counts them.
constexpr float kGridOrigin = -CTile::GRID_ORIGIN;
constexpr float kCellsPerUnit = 1.0f / CTile::SIZE;
constexpr int kGridSide = CTile::GRID_SIZE;
constexpr unsigned kCellCount = kGridSide * kGridSide;
// A box wider than this many cells on one side is walked only this far: no floor is that
// large, and a damaged mesh must not make the walk endless.
constexpr int kMaxSamplesPerSide = 1024;

// The cell slot under a floor point: column + 42 x row with both truncated toward zero; null
// for an index past the grid (negative ones included) or an empty slot.
CTile* CellAt(CScenario* floor, const CVector3D& point)
{
    const float column = (point.x + kGridOrigin) * kCellsPerUnit;
    const float row = (point.z + kGridOrigin) * kCellsPerUnit;
    // Anything outside this range is off the grid whatever the other coordinate is, and
    // keeps the conversion to int defined.
    if (!(column > -float(kCellCount) && column < float(kCellCount) && row > -float(kCellCount) &&
          row < float(kCellCount)))
        return nullptr;
    const unsigned index = unsigned(int(column) + int(row) * kGridSide);
    return index < kCellCount ? floor->tiles[index] : nullptr;
}

// Distance in the x-z plane from the point to the segment, and the segment's closest point
// (an end when the foot lies beyond it).
float FlatSegmentDistance(const CVector3D& point, const CVector3D& a3, const CVector3D& b3,
                          CVector3D& closest)
{
    const CVector3D p(point.x, 0.0f, point.z);
    const CVector3D a(a3.x, 0.0f, a3.z);
    const CVector3D b(b3.x, 0.0f, b3.z);
    const CVector3D ab = b - a;
    const float lengthSquared = ab.GetSqrMagnitude();
    if (lengthSquared == 0.0f)
    {
        closest = a;
        return (p - a).GetMagnitude();
    }
    const float t = ((p - a) * ab) / lengthSquared;
    if (t < 0.0f)
        closest = a;
    else if (t > 1.0f)
        closest = b;
    else
        closest = a + ab * t;
    return (p - closest).GetMagnitude();
}
} // namespace

// Calls visit(cell or null) for every sample of the box.
template <class F>
static void WalkArea(CDynamicCollisionEntity& entity, const CVector3D& minimum,
                     const CVector3D& maximum, F&& visit)
{
    const float width = maximum.x - minimum.x;
    const float depth = maximum.z - minimum.z;
    const float step = CTile::SIZE;
    const float half = step * 0.5f;
    int columns = 0;
    for (float x = -width / 2.0f; x < width / 2.0f && columns < kMaxSamplesPerSide;
         x += step, ++columns)
    {
        int rows = 0;
        for (float z = -depth / 2.0f; z < depth / 2.0f && rows < kMaxSamplesPerSide;
             z += step, ++rows)
        {
            CVector3D world;
            entity.LocalToWorld(world, CVector3D(x + half, 0.0f, z + half));
            if (!visit(CellAt(entity.floor, world)))
                return;
        }
    }
}

bool CDynamicCollisionEntity::CanOccupyArea(const CVector3D& minimum, const CVector3D& maximum,
                                            bool strict)
{
    if (!floor)
        return false;
    bool result = true;
    bool onGrid = true;
    WalkArea(*this, minimum, maximum,
             [&](CTile* cell)
             {
                 if (!cell)
                 {
                     onGrid = false;
                     return false;
                 }
                 // Every cell is asked, also after a refusal.
                 const bool free = strict ? CanOccupyTileStrict(cell) : CanOccupyTile(cell);
                 result = result && free;
                 return true;
             });
    return onGrid && result;
}

void CDynamicCollisionEntity::OccupyArea(const CVector3D& minimum, const CVector3D& maximum,
                                         bool footprint)
{
    if (!floor)
        return;
    WalkArea(*this, minimum, maximum,
             [&](CTile* cell)
             {
                 if (!cell)
                     return true; // off the grid: skipped
                 if (footprint)
                 {
                     cell->covered = true;
                     if (!cells.Contains(cell))
                         cells.PushBack(cell);
                 }
                 else
                 {
                     OccupyTile(cell);
                 }
                 return true;
             });
}

bool CDynamicCollisionEntity::CanOccupyTile(CTile* pCell)
{
    return pCell && !pCell->closed && !pCell->covered && pCell->occupants.GetCount() == 0;
}

bool CDynamicCollisionEntity::CanOccupyTileStrict(CTile* pCell)
{
    return pCell && !pCell->closed && !pCell->covered && !pCell->blocked;
}

bool CDynamicCollisionEntity::CanOccupyCurrentTile()
{
    // Both areas are always tested.
    const bool footprintFree = footprintPolygons.GetCount() > 0
                                   ? CanOccupyArea(footprintBoxMinimum, footprintBoxMaximum, true)
                                   : true;
    const bool collisionFree = CanOccupyArea(collisionBoxMinimum, collisionBoxMaximum, false);
    return footprintFree && collisionFree;
}

bool CDynamicCollisionEntity::CheckCurrentTile()
{
    return CanOccupyCurrentTile();
}

void CDynamicCollisionEntity::OccupyCurrentTile()
{
    if (footprintPolygons.GetCount() > 0)
        OccupyArea(footprintBoxMinimum, footprintBoxMaximum, true);
    OccupyArea(collisionBoxMinimum, collisionBoxMaximum, false);
}

void CDynamicCollisionEntity::LeaveTiles()
{
    for (auto* node = cells.GetHead(); node; node = node->next)
    {
        node->value->RemoveOccupant(this);
        // A flag, not a count: a cell under two footprints loses its mark when either leaves.
        node->value->covered = false;
    }
    cells.Clear();
}

CRail* CDynamicCollisionEntity::FindNearestRail(const CVector3D& point, CVector3D& closest,
                                                bool includeAll, float maxDistance)
{
    if (hidden || !floor)
        return nullptr;
    float bestDistance = -1.0f;
    CRail* best = nullptr;
    CVector3D bestPoint;
    for (auto* node = rails.GetHead(); node; node = node->next)
    {
        CVector3D onRail;
        const float d = FlatSegmentDistance(point, node->value->start, node->value->end, onRail);
        if (d < maxDistance && (d < bestDistance || bestDistance < 0.0f))
        {
            bestDistance = d;
            best = node->value;
            bestPoint = onRail;
        }
    }
    if (!best || (!best->coverEntry && !includeAll))
        return nullptr;
    closest = CVector3D(bestPoint.x, point.y, bestPoint.z);
    return best;
}

void CDynamicCollisionEntity::ClearRails()
{
    for (auto* node = rails.GetHead(); node; node = node->next)
        delete node->value;
    rails.Clear();
}
