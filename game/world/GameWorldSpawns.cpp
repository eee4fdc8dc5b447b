// The world's pooled effects (floor and wall splats, shots, foam; see GameWorld.h). Each spawn
// takes the next free entity of its pool and places it; a full pool spawns nothing. The blood
// splashed on the walls around a point is in GameWorldWallBlood.cpp.
#include "entities/BaseEntity.h"
#include "player/Player.h"
#include "props/PooledEffects.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <cmath>

namespace
{
// The building lies in ruins from this story state on.
// Seen through a surveillance camera, the basement shows no new blood.
constexpr int BASEMENT_FLOOR = 0;
// Floors set up by the story get bigger splats.
const CVector3D SET_UP_SPLAT_SCALE(2.0f, 0.0f, 2.0f);
} // namespace

CFloorSplat* CGameWorld::SpawnFloorSplat(const CVector3D& position)
{
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    if ((pStory->m_state == STORY_STATE_ROOF_BATTLE && pStory->IsBuildingDestroyed()) ||
        !currentScenario || !floorSplatPool || !player)
        return nullptr;
    if (player->watchingCameras && currentScenario->floorIndex == BASEMENT_FLOOR)
        return nullptr;
    auto* pSplat = static_cast<CFloorSplat*>(TakeFromPool(floorSplatPool));
    if (!pSplat)
        return nullptr;
    pSplat->SetPositionNow(position);
    if (pStory->m_settingUpFloor)
        pSplat->scale = SET_UP_SPLAT_SCALE;
    return pSplat;
}

CWallSplat* CGameWorld::SpawnWallSplat(const CVector3D& position, const CVector3D& direction)
{
    auto* pSplat = static_cast<CWallSplat*>(TakeFromPool(wallSplatPool));
    if (!pSplat)
        return nullptr;
    pSplat->SetPositionNow(position);
    pSplat->FaceDirection(direction);
    return pSplat;
}

CShot* CGameWorld::FireShot(CBaseEntity* pShooter, const CVector3D& from, const CVector3D& to)
{
    if (!pShooter)
        return nullptr;
    auto* pShot = static_cast<CShot*>(TakeFromPool(shotPool));
    if (!pShot)
        return nullptr;
    pShot->SetPositionNow(from);
    LaunchProjectile(from, pShot, to);
    pShot->shooterName = pShooter->name;
    return pShot;
}

CFoam* CGameWorld::SprayFoam(const CVector3D& from, const CVector3D& to, CBaseEntity* pValue)
{
    auto* pFoam = static_cast<CFoam*>(TakeFromPool(foamPool));
    if (!pFoam)
        return nullptr;
    pFoam->SetPositionNow(from);
    LaunchProjectile(from, pFoam, to);
    pFoam->sprayer = pValue;
    return pFoam;
}

void CGameWorld::LaunchProjectile(const CVector3D& from, CBaseEntity* pProjectile,
                                  const CVector3D& to)
{
    STProjectilePath* pPath = nullptr;
    if (auto* pShot = dynamic_cast<CShot*>(pProjectile))
        pPath = &pShot->path;
    else if (auto* pFoam = dynamic_cast<CFoam*>(pProjectile))
        pPath = &pFoam->path;
    if (!pPath)
        return;
    pPath->start = from;
    pPath->end = to;
    const CVector3D flat(to.x - from.x, 0.0f, to.z - from.z);
    pPath->length = std::sqrt(flat.x * flat.x + flat.z * flat.z);
    if (pPath->length > 0.0f)
        pProjectile->facing = flat * (1.0f / pPath->length);
    CVector3D heading = to - from;
    heading.Normalize();
    pProjectile->heading = heading;
    pProjectile->SetPositionNow(from);
}
