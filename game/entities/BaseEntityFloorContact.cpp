// The entity base's floor contact and pushing: grounding a position, being pushed aside, and
// the pass-through state (see BaseEntity.h). Stand-in bodies until the floor queries exist:
// nothing is grounded and nothing gives way.
#include "entities/BaseEntity.h"

void CBaseEntity::UpdatePassThrough() {}

bool CBaseEntity::Push(CBaseEntity* pPusher, const CVector3D& pusherPosition)
{
    return false;
}

void CBaseEntity::AdjustToFloor(const CVector3D& in, CVector3D& out)
{
    out = in;
}

void CBaseEntity::ClearPushedEntities() {}

bool CBaseEntity::FindSlidePosition(const CVector3D& normal, CVector3D& out, CBaseEntity* pEntity,
                                    const CVector3D& contact)
{
    return false;
}

bool CBaseEntity::FindWayAround(CBaseEntity* pObstacle, CBaseEntity* pEntity,
                                const CVector3D& position, CVector3D& out)
{
    return false;
}

bool CBaseEntity::ResolveEntityOverlaps(CBaseEntity* pEntity, const CVector3D& wanted,
                                        CVector3D& out, CBaseEntity* pExcluded)
{
    out = wanted;
    return true;
}
