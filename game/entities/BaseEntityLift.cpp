/*
 * CBaseEntity::GetLift: the lift whose cabin covers the tile under an entity.
 */
#include "entities/BaseEntity.h"

#include "props/Building.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

CBaseEntity* CBaseEntity::GetLift(CBaseEntity* pEntity)
{
    if (!pEntity || !pEntity->floor)
        return nullptr;
    const int index = GetCellIndex(pEntity->position);
    CTile* pCell = index >= 0 ? pEntity->floor->GetTile(index) : nullptr;
    return (pCell && pCell->liftTile) ? pCell->lift : nullptr;
}
