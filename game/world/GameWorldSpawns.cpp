// The world's pooled effects (floor and wall splats, shots, foam; see GameWorld.h); the blood
// splashed on the walls is in GameWorldWallBlood.cpp. The pooled classes come with the pools; until
// then nothing is spawned.
#include "entities/BaseEntity.h"
#include "world/GameWorld.h"
#include "world/Scenario.h"

CFloorSplat* CGameWorld::SpawnFloorSplat(const CVector3D& position)
{
    return nullptr;
}

CWallSplat* CGameWorld::SpawnWallSplat(const CVector3D& position, const CVector3D& direction)
{
    return nullptr;
}

CShot* CGameWorld::FireShot(CBaseEntity* pShooter, const CVector3D& from, const CVector3D& to)
{
    return nullptr;
}

CFoam* CGameWorld::SprayFoam(const CVector3D& from, const CVector3D& to, CBaseEntity* pValue)
{
    return nullptr;
}

void CGameWorld::LaunchProjectile(const CVector3D& from, CBaseEntity* pProjectile,
                                  const CVector3D& to)
{
}
