// The ring pool of reusable entities (see EntityPool.h). The four fillers are in
// EntityPoolFills.cpp, beside the pooled classes.
#include "supply/EntityPool.h"

#include "entities/BaseEntity.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include "V7R/IModel.h"

#include <cmath>

namespace
{
constexpr unsigned int SLOT_GROW_STEP = 10;
// Cell coordinates beyond this are off the grid whatever the other one is (and still fit an
// int).
constexpr float FAR_OFF_GRID = 1.0e6f;
} // namespace

CEntityPool::CEntityPool(uint32_t nCapacity)
    : slots(nCapacity ? nCapacity : 1, SLOT_GROW_STEP, true), capacity(nCapacity)
{
    for (uint32_t i = 0; i < capacity; ++i)
        slots.At(i) = nullptr;
}

CEntityPool::~CEntityPool() = default;

void CEntityPool::Place(uint32_t slot, CBaseEntity* pEntity, IRenderDevice* pDevice)
{
    pEntity->device = pDevice;
    pEntity->Init("");
    if (pEntity->model)
        pEntity->model->SetVisible(false);
    slots.At(slot) = pEntity;
    pEntity->poolSlot = static_cast<int32_t>(slot);
    pEntity->pool = this;
}

CBaseEntity* CEntityPool::Take()
{
    if (capacity == 0)
        return nullptr;
    uint32_t slot = cursor % capacity;
    for (uint32_t step = 0; step < capacity && !slots.At(slot); ++step)
        slot = (slot + 1) % capacity;
    CBaseEntity* pEntity = slots.At(slot);
    if (!pEntity)
        return nullptr;
    pEntity->poolFree = false;
    if (pEntity->model)
        pEntity->model->SetVisible(true);
    slots.At(slot) = nullptr;
    cursor = (slot + 1) % capacity;
    inUse.PushBack(pEntity);
    return pEntity;
}

void CEntityPool::GiveBack(CBaseEntity* pEntity)
{
    if (!pEntity || pEntity->pool != this || pEntity->poolFree)
        return;
    inUse.RemoveFirst(pEntity);
    const uint32_t slot = static_cast<uint32_t>(pEntity->poolSlot);
    if (slot < capacity)
        slots.At(slot) = pEntity;
    // Ready to be taken and killed again.
    pEntity->killed = false;
    pEntity->lifetime = -1.0f;
    pEntity->ResetForPool();
    if (pEntity->model)
        pEntity->model->SetVisible(false);
    pEntity->poolFree = true;
}

void CEntityPool::ReleaseAll()
{
    // Kill does not unlink here (the deletion step does), so the walk is safe.
    for (auto* p = inUse.GetHead(); p; p = p->next)
        if (!p->value->poolFree)
            p->value->Kill();
}

void CEntityPool::ReleaseForLiftRide()
{
    const CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
    {
        ReleaseAll();
        return;
    }
    for (auto* p = inUse.GetHead(); p; p = p->next)
    {
        CBaseEntity* pEntity = p->value;
        if (pEntity->poolFree)
            continue;
        // Only the index as a whole is checked: a column off the grid wraps into the row
        // next to it.
        const float column = (pEntity->position.x - CTile::GRID_ORIGIN) / CTile::SIZE;
        const float row = (pEntity->position.z - CTile::GRID_ORIGIN) / CTile::SIZE;
        const CTile* pTile = nullptr;
        if (std::fabs(column) < FAR_OFF_GRID && std::fabs(row) < FAR_OFF_GRID)
        {
            const long index = long(column) + long(CTile::GRID_SIZE) * long(row);
            if (index >= 0 && index < CTile::COUNT)
                pTile = pFloor->tiles[index];
        }
        if (!pTile)
        {
            pEntity->Kill();
            continue;
        }
        if (pTile->liftTile)
            continue;
        for (auto* pNext = pTile->neighbours.GetHead(); pNext; pNext = pNext->next)
        {
            if (static_cast<const CTile*>(pNext->value)->liftTile)
            {
                pEntity->Kill();
                break;
            }
        }
    }
}

void CEntityPool::UpdateInUse(float dt)
{
    for (auto* p = inUse.GetHead(); p; p = p->next)
        p->value->Update(dt);
}

void CEntityPool::DeleteEntities()
{
    for (auto* p = inUse.GetHead(); p; p = p->next)
        delete p->value;
    inUse.Clear();
    for (uint32_t i = 0; i < capacity; ++i)
    {
        delete slots.At(i);
        slots.At(i) = nullptr;
    }
}
