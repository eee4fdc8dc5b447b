/*
 * The floor queries the character code makes, in one place: a sphere swept against walls, rays
 * against walls or floors, and the way out for a sphere already standing in walls. The sweep
 * and the rays answer the polygon hit (nearest to the start for the sweep and the floor ray) or
 * null.
 */
#pragma once

#include "shared/maths/Vector3D.h"

class CBaseEntity;
class CPolygon;
class CScenario;

CPolygon* SweepWalls(CScenario* pFloor, const CVector3D& from, const CVector3D& to, float radius,
                     CVector3D* pContact, CVector3D* pNormal);
// First wall hit, skipping the polygons of `pIgnored`.
CPolygon* RayWalls(CScenario* pFloor, const CVector3D& from, const CVector3D& to,
                   CBaseEntity* pIgnored);
CPolygon* RayFloors(CScenario* pFloor, const CVector3D& from, const CVector3D& to, CVector3D* pHit);
// A sphere standing in walls (pushed there, or slid in between two that stand closer than it is
// wide) meets a wall at the very start of every sweep, so no slide takes it anywhere. Its way
// out: the flat step from `from` toward `wanted` with every part that goes toward a wall it
// touches taken off, so that it moves along or away from each. False when it touches no wall,
// when nothing of the step is left, or when the step would still take it deeper into a wall.
bool StepOutOfWalls(CScenario* pFloor, const CVector3D& from, const CVector3D& wanted, float radius,
                    CVector3D* pOut);
