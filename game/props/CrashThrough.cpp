/*
 * The shared half of crashing through windows, roof walls and glass walls.
 */
#include "props/CrashThrough.h"

#include "entities/CharacterEntity.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/KnockBack.h"
#include "entities/SyncedAction.h"
#include "shared/maths/Polygon.h"
#include "floor/Scenario.h"

#include <algorithm>
#include <cmath>

namespace CrashThrough
{
// These helpers keep no state: IsHeadOn judges the approach, FindHit yields the start and the wall
// hit, and WritePath turns a start and a chosen end into the flight. ForwardAxis subtracts two
// transformed points, which cancels the object's position and leaves its direction.
CVector3D ForwardAxis(CBaseEntity& object)
{
    CVector3D origin, ahead;
    object.LocalToWorld(origin, CVector3D(0.0f, 0.0f, 0.0f));
    object.LocalToWorld(ahead, CVector3D(0.0f, 0.0f, 1.0f));
    CVector3D forward = ahead - origin;
    forward.Normalize();
    return forward;
}

bool IsHeadOn(CBaseEntity& object, const CVector3D& direction)
{
    // The product is a dot product, so the direction must have unit length; 0.75 then allows about
    // 41 degrees off the axis.
    return std::fabs(ForwardAxis(object) * direction) > HEAD_ON;
}

bool FindHit(CDynamicCollisionEntity& object, CCharacterEntity* pCharacter,
             const CVector3D& direction, CVector3D& start, CVector3D& hit)
{
    if (!pCharacter || !object.floor)
        return false;
    start = pCharacter->position;
    if (pCharacter->model && pCharacter->syncedAction && pCharacter->syncedAction->active)
        start = pCharacter->syncedAction->targetPosition;
    const CPolygon* pHit = object.floor->RayCast(start, start + direction * RAY_LENGTH, &hit,
                                                 nullptr, true, CScenario::SURFACE_WALLS, nullptr);
    return pHit && pHit->GetOwner() == static_cast<CBaseEntity*>(&object);
}

void WritePath(STKnockBack& path, const CVector3D& start, float heightOffset, const CVector3D& end,
               float liftCap)
{
    path.start = start + CVector3D(0.0f, heightOffset, 0.0f);
    path.end = end;
    // With a cap of 15, a path of 40 would rise 30 and is held to 15, while one of 10 rises 7.5.
    const float lift = std::min(LIFT_SHARE * (path.end - path.start).GetMagnitude(), liftCap);
    path.control = (path.start + path.end) * 0.5f + CVector3D(0.0f, lift, 0.0f);
}
} // namespace CrashThrough
