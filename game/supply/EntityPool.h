/*
 * CEntityPool: a fixed ring of reusable entities of one class (floor splats, wall splats,
 * shots, foam), made once at start-up so that none is allocated during play. A take hands out
 * the next free entity in ring order, or null when all are in use; a killed pooled entity is
 * given back by the world's deletion step instead of being deleted. Pooled entities are never
 * registered with the world.
 */
#pragma once

#include "shared/KvoList.h"
#include "shared/KvoVector.h"

#include <cstdint>

class CBaseEntity;
class IRenderDevice;

class CEntityPool
{
  public:
    explicit CEntityPool(uint32_t nCapacity);
    // Frees the pool's own storage; the entities go with DeleteEntities.
    ~CEntityPool();
    CEntityPool(const CEntityPool&) = delete;
    CEntityPool& operator=(const CEntityPool&) = delete;

    // One filler per pooled class, each run once right after construction: every slot gets a
    // new entity with the device, initialised without a type name and hidden.
    void FillFloorSplats(IRenderDevice* pDevice);
    void FillWallSplats(IRenderDevice* pDevice);
    void FillShots(IRenderDevice* pDevice);
    void FillFoam(IRenderDevice* pDevice);

    // The next free entity from the cursor on, shown and in use; null when none is free.
    CBaseEntity* Take();
    // Puts a killed entity of this pool back into its slot, reset and hidden (the world's
    // deletion step); an entity already free is left alone.
    void GiveBack(CBaseEntity* pEntity);
    // Kills every in-use entity; they come back at the world's next deletion step.
    void ReleaseAll();
    // Kills the in-use entities that must not ride along in the lift: those on a tile next to
    // the lift, on no tile, or off the grid of the current floor (all without one).
    void ReleaseForLiftRide();
    // Updates the in-use entities in the order they were taken.
    void UpdateInUse(float dt);
    // Deletes every entity of the pool, free or in use (the world's destructor).
    void DeleteEntities();

    CKvoVector<CBaseEntity*> slots; // a free entity, or null while it is in use
    CKvoList<CBaseEntity*> inUse;   // in the order taken
    uint32_t capacity;
    uint32_t cursor = 0; // where the next take starts looking

  private:
    // Puts the entity into slot i, initialised and hidden.
    void Place(uint32_t slot, CBaseEntity* pEntity, IRenderDevice* pDevice);
};
