// The world's four entity pools: floor splats, wall splats, shots and foam (see GameWorld.h,
// EntityPool.h).
#include "entities/BaseEntity.h"
#include "supply/EntityPool.h"
#include "world/GameWorld.h"

// Builds, updates, releases and destroys four entity pools as one set. Creation runs the deletion
// path first, so a second call replaces the old pools instead of leaking them. The other passes
// skip a null pool, so they may run before creation or after deletion. An entity goes back through
// its own pool pointer, not through the world's four members.
void CGameWorld::CreatePools()
{
    DeletePools();
    floorSplatPool = new CEntityPool(FLOOR_SPLAT_COUNT);
    floorSplatPool->FillFloorSplats(renderDevice);
    wallSplatPool = new CEntityPool(WALL_SPLAT_COUNT);
    wallSplatPool->FillWallSplats(renderDevice);
    shotPool = new CEntityPool(SHOT_COUNT);
    shotPool->FillShots(renderDevice);
    foamPool = new CEntityPool(FOAM_COUNT);
    foamPool->FillFoam(renderDevice);
}

void CGameWorld::DeletePools()
{
    // The pooled entities go with their pools: nothing else owns them.
    for (CEntityPool** ppPool : {&floorSplatPool, &wallSplatPool, &shotPool, &foamPool})
    {
        // Entities go first, while the pool that lists them still exists.
        if (*ppPool)
            (*ppPool)->DeleteEntities();
        delete *ppPool;
        *ppPool = nullptr;
    }
}

CBaseEntity* CGameWorld::TakeFromPool(CEntityPool* pPool)
{
    return pPool ? pPool->Take() : nullptr;
}

void CGameWorld::ReturnToPool(CBaseEntity* pEntity)
{
    if (pEntity && pEntity->pool)
        pEntity->pool->GiveBack(pEntity);
}

void CGameWorld::UpdatePools(float dt)
{
    for (CEntityPool* pPool : {floorSplatPool, wallSplatPool, shotPool, foamPool})
        if (pPool)
            pPool->UpdateInUse(dt);
}

void CGameWorld::ReleasePools(bool liftRide)
{
    for (CEntityPool* pPool : {floorSplatPool, wallSplatPool, shotPool, foamPool})
    {
        if (!pPool)
            continue;
        if (liftRide)
            pPool->ReleaseForLiftRide();
        else
            pPool->ReleaseAll();
    }
}
