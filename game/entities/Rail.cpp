/*
 * CRail: a cover edge's direction and normal.
 */
#include "entities/Rail.h"

CRail::CRail(const CVector3D& a, const CVector3D& b, CBaseEntity* pOwner)
    : start(a), end(b), owner(pOwner)
{
    direction = b - a;
    direction.y = 0.0f;
    direction.Normalize();
    normal = CVector3D(-direction.z, 0.0f, direction.x);
}
