/*
 * The character code's floor queries, on the floor's own polygon queries.
 */
#include "entities/FloorQueries.h"

#include "floor/Scenario.h"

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
