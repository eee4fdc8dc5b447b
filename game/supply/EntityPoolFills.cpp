// The four pool fillers, beside the pooled classes (see EntityPool.h).
#include "supply/EntityPool.h"

#include "props/PooledEffects.h"
#include "supply/EntityFactory.h"

// Walks the slots from 0 to capacity - 1 and hands a new entity of the filler's own class to
// Place, which initialises, hides and stores it. Place overwrites the slot without deleting what
// it held, so a pool is filled once.
void CEntityPool::FillFloorSplats(IRenderDevice* pDevice)
{
    CEntityFactory::GetInstance();
    for (uint32_t i = 0; i < capacity; ++i)
        Place(i, new CFloorSplat(), pDevice);
}

void CEntityPool::FillWallSplats(IRenderDevice* pDevice)
{
    CEntityFactory::GetInstance();
    for (uint32_t i = 0; i < capacity; ++i)
        Place(i, new CWallSplat(), pDevice);
}

void CEntityPool::FillShots(IRenderDevice* pDevice)
{
    CEntityFactory::GetInstance();
    for (uint32_t i = 0; i < capacity; ++i)
        Place(i, new CShot(), pDevice);
}

void CEntityPool::FillFoam(IRenderDevice* pDevice)
{
    CEntityFactory::GetInstance();
    for (uint32_t i = 0; i < capacity; ++i)
        Place(i, new CFoam(), pDevice);
}
