// The world's population services: spawn points, groups of office workers and zombies,
// corpses, first names, noise and detours (see GameWorld.h). So far only the first-name lists
// exist, and they are empty.
#include "entities/BaseEntity.h"
#include "world/GameWorld.h"
#include "world/Scenario.h"

void CGameWorld::LoadFirstNames() {}

void CGameWorld::MoveEntityToScenario(CBaseEntity* pEntity, CScenario* pFloor)
{
    if (!pEntity || !pFloor || pFloor == currentScenario || pEntity->floor == pFloor)
        return;
    if (pEntity->floor && pEntity->floor == currentScenario)
        pEntity->Deactivate();
    if (pEntity->floor)
        pEntity->floor->RemoveEntity(pEntity);
    pFloor->AddEntity(pEntity);
    pEntity->floor = pFloor;
}
