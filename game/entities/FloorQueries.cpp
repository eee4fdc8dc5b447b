/*
 * The character code's floor queries, on the floor's own polygon queries.
 */
#include "entities/FloorQueries.h"

#include "floor/Scenario.h"
#include "shared/maths/Polygon.h"

#include <vector>

namespace
{
// Steps shorter than this, and approaches smaller than this, are none.
constexpr float kNoStep = 1e-6f;
// A step along a wall keeps its distance to it but for the rounding of the sums.
constexpr float kDeeperTolerance = 1e-3f;
// Each pass takes the step off the walls it goes toward; a third pass settles what the second
// turned back toward the first.
constexpr int kProjectionPasses = 3;

CVector3D Flat(const CVector3D& v)
{
    return CVector3D(v.x, 0.0f, v.z);
}

// The way out of a touched wall: from its foot toward the centre, or its plane's normal for a
// centre lying in the plane.
CVector3D AwayFrom(const CScenario::STWallTouch& touch, const CVector3D& centre)
{
    CVector3D away = Flat(centre - touch.foot);
    if (away.GetSqrMagnitude() < kNoStep)
        away = Flat(touch.polygon->GetPlane().normal);
    away.Normalize();
    return away;
}
} // namespace

CPolygon* SweepWalls(CScenario* pFloor, const CVector3D& from, const CVector3D& to, float radius,
                     CVector3D* pContact, CVector3D* pNormal)
{
    return pFloor ? pFloor->SweepSphere(from, to, radius, pContact, pNormal, true,
                                        CScenario::SURFACE_WALLS, nullptr)
                  : nullptr;
}

CPolygon* RayWalls(CScenario* pFloor, const CVector3D& from, const CVector3D& to,
                   CBaseEntity* pIgnored)
{
    return pFloor ? pFloor->RayCast(from, to, nullptr, nullptr, false, CScenario::SURFACE_WALLS,
                                    pIgnored)
                  : nullptr;
}

CPolygon* RayFloors(CScenario* pFloor, const CVector3D& from, const CVector3D& to, CVector3D* pHit)
{
    return pFloor
               ? pFloor->RayCast(from, to, pHit, nullptr, true, CScenario::SURFACE_FLOORS, nullptr)
               : nullptr;
}

bool StepOutOfWalls(CScenario* pFloor, const CVector3D& from, const CVector3D& wanted, float radius,
                    CVector3D* pOut)
{
    if (!pFloor)
        return false;
    std::vector<CScenario::STWallTouch> before;
    pFloor->CollectTouchingWalls(from, radius, before);
    if (before.empty())
        return false;
    CVector3D step = Flat(wanted - from);
    for (int pass = 0; pass < kProjectionPasses; ++pass)
    {
        bool changed = false;
        for (const CScenario::STWallTouch& touch : before)
        {
            const CVector3D away = AwayFrom(touch, from);
            const float toward = step * away;
            if (toward < -kNoStep)
            {
                step = step - away * toward;
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    if (step.GetSqrMagnitude() < kNoStep)
        return false;
    const CVector3D candidate = from + step;
    std::vector<CScenario::STWallTouch> after;
    pFloor->CollectTouchingWalls(candidate, radius, after);
    for (const CScenario::STWallTouch& touch : after)
    {
        // A wall touched only at the end is met anew: the step goes into it.
        float distanceBefore = radius;
        for (const CScenario::STWallTouch& old : before)
            if (old.polygon == touch.polygon)
                distanceBefore = (from - old.foot).GetMagnitude();
        if ((candidate - touch.foot).GetMagnitude() < distanceBefore - kDeeperTolerance)
            return false;
    }
    *pOut = candidate;
    return true;
}
