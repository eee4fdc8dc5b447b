// The entity base's tile cells: which cells it may take, takes and leaves (see BaseEntity.h).
// A plain entity stands on the one cell under its position.
#include "entities/BaseEntity.h"

#include "floor/Scenario.h"
#include "floor/Tile.h"

bool CBaseEntity::CanOccupyTile(CTile* pCell)
{
    return pCell && !pCell->blocked && pCell->occupants.GetCount() == 0;
}

bool CBaseEntity::CanOccupyCurrentTile()
{
    return floor && CanOccupyTile(floor->GetTileAt(position));
}

void CBaseEntity::OccupyTile(CTile* pCell)
{
    if (!pCell)
        return;
    pCell->AddOccupant(this);
    if (!cells.Contains(pCell))
        cells.PushBack(pCell);
}

void CBaseEntity::OccupyCurrentTile()
{
    if (floor)
        OccupyTile(floor->GetTileAt(position));
}

void CBaseEntity::LeaveTiles()
{
    for (auto* p = cells.GetHead(); p; p = p->next)
        p->value->RemoveOccupant(this);
    cells.Clear();
}

bool CBaseEntity::CheckCurrentTile()
{
    const bool bFree = CanOccupyCurrentTile();
    DrawDebugTiles(!bFree);
    return bFree;
}
