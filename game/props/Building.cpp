/*
 * Starting values of the building's fixtures and the stand-in bodies of their operations.
 */
#include "props/Building.h"

#include "entities/EntityKind.h"
#include "floor/Scenario.h"

CFloor::CFloor()
{
    kind = EEntityKind::Floor;
    castsShadow = false;
    castsStaticShadow = false;
}

bool CFloor::CanOccupyCurrentTile()
{
    // A tile under the position is all that is needed; what already stands on that tile is not
    // looked at. A piece without a floor answers false before any lookup is tried.
    return floor && floor->GetTileAt(position);
}

void CFloor::OccupyCurrentTile() {}

CStairs::CStairs()
{
    kind = EEntityKind::Stairs;
    castsShadow = false;
    castsStaticShadow = true;
}

CFloorSign::CFloorSign()
{
    kind = EEntityKind::FloorSign;
    radius = 5.0f;
    heightOffset = 0.0f;
    castsShadow = false;
}

CFireZone::CFireZone()
{
    castsShadow = false;
    castsStaticShadow = false;
}
