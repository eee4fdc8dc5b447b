// The world's four entity pools: floor splats, wall splats, shots and foam (see GameWorld.h).
// So far no pool is made: every take gives nothing and nothing is given back.
#include "entities/BaseEntity.h"
#include "world/GameWorld.h"

void CGameWorld::CreatePools() {}

void CGameWorld::DeletePools()
{
    floorSplatPool = wallSplatPool = shotPool = foamPool = nullptr;
}

CBaseEntity* CGameWorld::TakeFromPool(CEntityPool* pPool)
{
    return nullptr;
}

void CGameWorld::ReturnToPool(CBaseEntity* pEntity) {}

void CGameWorld::UpdatePools(float dt) {}

void CGameWorld::ReleasePools(bool liftRide) {}
