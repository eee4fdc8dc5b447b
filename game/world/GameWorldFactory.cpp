// The world's entity factory: an entity by type name (see GameWorld.h). So far there are no
// creators and nothing is made.
#include "entities/BaseEntity.h"
#include "world/GameWorld.h"

CBaseEntity* CGameWorld::CreateEntity(const char* pszTypeName, const CVector3D* pPosition,
                                      const CVector3D* pRotation, CScenario* pFloor)
{
    return nullptr;
}

bool CGameWorld::IsFixedInPlace(CBaseEntity* pEntity)
{
    return false;
}
