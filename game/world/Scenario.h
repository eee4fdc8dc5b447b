/*
 * CScenario: one floor of the building. So far it holds the registry of every entity put on
 * it, in the order they were added, which the menus walk to keep the floor drawn behind them.
 */
#pragma once

#include "shared/KvoHash.h"

class CBaseEntity;

class CScenario
{
public:
    CScenario();
    CScenario(const CScenario&) = delete;
    CScenario& operator=(const CScenario&) = delete;

    // Registers the entity on this floor under its name (it must have one).
    void AddEntity(CBaseEntity* pEntity);

    CKvoHash<CBaseEntity*> entitiesByName; // every entity of the floor, walked from head to tail
};
