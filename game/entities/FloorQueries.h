/*
 * The floor queries the character code makes, in one place: a sphere swept against walls, and
 * rays against walls or floors. Each answers the polygon hit (nearest to the start for the
 * sweep and the floor ray) or null.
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
