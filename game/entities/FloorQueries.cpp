/*
 * The character code's floor queries. The floor's polygon queries are not there yet: until
 * they are, nothing is hit.
 */
#include "entities/FloorQueries.h"

CPolygon* SweepWalls(CScenario* pFloor, const CVector3D& from, const CVector3D& to, float radius,
                     CVector3D* pContact, CVector3D* pNormal)
{
    return nullptr;
}

CPolygon* RayWalls(CScenario* pFloor, const CVector3D& from, const CVector3D& to,
                   CBaseEntity* pIgnored)
{
    return nullptr;
}

CPolygon* RayFloors(CScenario* pFloor, const CVector3D& from, const CVector3D& to, CVector3D* pHit)
{
    return nullptr;
}
