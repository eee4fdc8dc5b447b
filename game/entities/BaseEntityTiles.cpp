// The entity base's tile cells: which cells it may take, takes and leaves (see BaseEntity.h).
// Stand-in bodies until the tile grid exists: no cell can be taken.
#include "entities/BaseEntity.h"

bool CBaseEntity::CanOccupyTile(CTile* pCell)
{
    return false;
}

bool CBaseEntity::CanOccupyCurrentTile()
{
    return false;
}

void CBaseEntity::OccupyTile(CTile* pCell)
{
    if (pCell && !cells.Contains(pCell))
        cells.PushBack(pCell);
}

void CBaseEntity::OccupyCurrentTile() {}

void CBaseEntity::LeaveTiles()
{
    cells.Clear();
}

bool CBaseEntity::CheckCurrentTile()
{
    const bool bFree = CanOccupyCurrentTile();
    DrawDebugTiles(!bFree);
    return bFree;
}
