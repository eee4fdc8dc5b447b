// The floor's entity registry (see Scenario.h).
#include "world/Scenario.h"

#include "entities/BaseEntity.h"

CScenario::CScenario() : entitiesByName(1001) {}

void CScenario::AddEntity(CBaseEntity* pEntity)
{
    if (!pEntity)
        return;
    entitiesByName.Add(pEntity->name.GetText(), pEntity);
}
