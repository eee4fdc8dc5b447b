// Destinations found by walking rings around a point (see AIBase.h): rings 16 units apart,
// 20 angles on each, the angle going on growing from ring to ring so that the rings do not
// line up. Every search is bounded to SHORT_SEARCH_NODES.
#include "ai/core/AIBase.h"

#include "entities/BaseEntity.h"
#include "shared/maths/MathHelpers.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include <cmath>

namespace
{
// Twenty steps of 0.314 radians (18 degrees) make one full turn, so the count and the step must
// change together, or a ring keeps a gap.
constexpr int RING_ANGLES = 20;
constexpr float RING_ANGLE_STEP = 0.31415927f;
constexpr float RING_STEP = 16.0f;
constexpr float FULL_TURN = 6.2831853f;
} // namespace

// The nearest ring wins, and on success the path is already planned. A range of 32 to 64 tries
// radii 32, 48 and 64, at most 60 points; a minimum above the maximum tries none. After a failure
// the old path is gone if PathTo ran even once, but stays if no tile passed the test.
template <class TTest>
static bool SearchRings(CAIBase& ai, const CVector3D& from, const CVector3D& centre, float fMinimum,
                        float fMaximum, TTest test)
{
    CScenario* pFloor = ai.GetFloor();
    if (!pFloor)
        return false;
    float angle = RandomFloat(0.0f, FULL_TURN);
    for (float radius = fMinimum; radius <= fMaximum; radius += RING_STEP)
    {
        for (int i = 0; i < RING_ANGLES; ++i, angle += RING_ANGLE_STEP)
        {
            const CVector3D point =
                centre + CVector3D(std::sin(angle), 0.0f, std::cos(angle)) * radius;
            CTile* pTile = pFloor->GetTileAt(point);
            // The test goes first because PathTo costs a search and clears the current path.
            if (pTile && test(pFloor, pTile, point) &&
                ai.PathTo(from, pTile->centre, CAIBase::SHORT_SEARCH_NODES))
                return true;
        }
    }
    return false;
}

// Plans to where the entity stands now; if it moves, the caller has to plan again.
bool CAIBase::PathToEntity(CBaseEntity* pEntity, int nNodeLimit)
{
    if (!pEntity || !owner)
        return false;
    return PathTo(owner->position, pEntity->position, nNodeLimit);
}

// The path starts at the centre, not at the owner, so callers pass a centre he can start walking
// from.
bool CAIBase::PathToFreeTileAround(const CVector3D& centre, float fMinimum, float fMaximum)
{
    return SearchRings(*this, centre, centre, fMinimum, fMaximum,
                       [this](CScenario*, CTile* pTile, const CVector3D&)
                       { return CanEnterTile(pTile, true); });
}

bool CAIBase::PathToVisiblePointAround(const CVector3D& from, const CVector3D& centre,
                                       float fMinimum, float fMaximum)
{
    const float radius = owner ? owner->GetRadius() : 0.0f;
    return SearchRings(*this, from, centre, fMinimum, fMaximum,
                       [&centre, radius](CScenario* pFloor, CTile* pTile, const CVector3D& point) {
                           // The clear line is tested to the sampled point, while the path ends at
                           // its tile's centre.
                           return pTile->occupants.GetCount() == 0 &&
                                  pFloor->IsPathClear(centre, point, radius);
                       });
}

// Asks only for a tile without occupants; zone bits and reservations are left to PathTo.
bool CAIBase::PathToRandomEmptyTileAround(const CVector3D& from, const CVector3D& centre,
                                          float fMinimum, float fMaximum)
{
    return SearchRings(*this, from, centre, fMinimum, fMaximum,
                       [](CScenario*, CTile* pTile, const CVector3D&)
                       { return pTile->occupants.GetCount() == 0; });
}
