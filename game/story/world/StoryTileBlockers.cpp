// Passages the story closes with tile blockers and opens again (see GameStateManager.h).
#include "story/GameStateManager.h"

#include "floor/FloorFiles.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "world/GameWorld.h"

namespace
{
// The cells floor 3 closes off: one column over rows 17..24 and rows 17 and 24 over columns
// 1..17.
constexpr int FLOOR3 = 3;
constexpr int FLOOR3_COLUMN = 12;
constexpr int FLOOR3_FIRST_ROW = 17;
constexpr int FLOOR3_LAST_ROW = 24;
constexpr int FLOOR3_FIRST_COLUMN = 1;
constexpr int FLOOR3_LAST_COLUMN = 17;
} // namespace

void CGameStateManager::ClearTileBlockers()
{
    for (auto* pNode = m_blockedTiles.GetHead(); pNode; pNode = pNode->next)
        if (pNode->value)
            pNode->value->blockerMask = 0;
    m_blockedTiles.Clear();
}

void CGameStateManager::SetFloor3TileBlockers(uint16_t blocker)
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor || !(pFloor->name == FloorFileName(FLOOR3).GetText()))
        return;
    auto set = [pFloor, blocker](int column, int row)
    {
        if (CTile* pTile = pFloor->GetTile(row, column))
            pTile->blockerMask = blocker;
    };
    for (int row = FLOOR3_FIRST_ROW; row <= FLOOR3_LAST_ROW; ++row)
        set(FLOOR3_COLUMN, row);
    for (int column = FLOOR3_FIRST_COLUMN; column <= FLOOR3_LAST_COLUMN; ++column)
    {
        set(column, FLOOR3_FIRST_ROW);
        set(column, FLOOR3_LAST_ROW);
    }
}
