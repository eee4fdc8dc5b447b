// The floor's tile grid: building, finding and linking the tiles (see Scenario.h, Tile.h).
#include "floor/Scenario.h"

#include "world/LoadingScreen.h"

namespace
{
// Turns world positions into cells of the flat `tiles` array, fills that array with tiles and
// links each passable tile to the passable ones around it. BuildTiles has to come first, as
// LinkTiles and RelinkTile work on the tiles it creates and read their flags. Both linking methods
// go through ForEachLinkable, so a single relinked tile follows the same rules as the whole grid.
constexpr int GRID = CTile::GRID_SIZE;

// The cell coordinate of a world coordinate, truncated toward zero; -1 off the grid (also for
// values no int holds).
int CellOf(float coordinate)
{
    // With the origin at -336 and cells of 16, a coordinate of -330 gives 0.375 and cell 0, and 0
    // gives cell 21. Truncation also puts values less than one cell below the origin into cell 0:
    // -340 gives -0.25. The negated test below turns away NaN too.
    const float cell = (coordinate - CTile::GRID_ORIGIN) / CTile::SIZE;
    if (!(cell > -1.0f && cell < float(GRID)))
        return -1;
    return static_cast<int>(cell);
}

// The links are the tiles' own: while they are built, no search's blocker bits count, so a
// tile of a zone some searcher avoids stays linked for the searchers that may enter it.
class CLinkingWithoutSearchMask
{
  public:
    CLinkingWithoutSearchMask() : m_Saved(searchBlockerMask) { searchBlockerMask = 0; }
    // Restoring in the destructor covers the early returns of RelinkTile as well.
    ~CLinkingWithoutSearchMask() { searchBlockerMask = m_Saved; }
    CLinkingWithoutSearchMask(const CLinkingWithoutSearchMask&) = delete;
    CLinkingWithoutSearchMask& operator=(const CLinkingWithoutSearchMask&) = delete;

  private:
    uint16_t m_Saved;
};
} // namespace

CTile* CScenario::GetTile(int row, int column) const
{
    if (row < 0 || row >= GRID || column < 0 || column >= GRID)
        return nullptr;
    return tiles[column + GRID * row];
}

CTile* CScenario::GetTile(int index) const
{
    return index >= 0 && index < CTile::COUNT ? tiles[index] : nullptr;
}

CTile* CScenario::GetTileAt(const CVector3D& position) const
{
    const int column = CellOf(position.x);
    const int row = CellOf(position.z);
    if (column < 0 || row < 0)
        return nullptr;
    return tiles[column + GRID * row];
}

void CScenario::BuildTiles()
{
    // Pointers to the old tiles, including those in neighbour lists, are dead from here on. The
    // new tiles have no links until LinkTiles runs.
    for (CTile*& pTile : tiles)
    {
        delete pTile;
        pTile = nullptr;
    }
    CIntroTitle* pScreen = GetLoadingScreen();
    // The centres run from -328 to 328 on both axes, at height 0.
    const float firstCentre = CTile::GRID_ORIGIN + CTile::SIZE / 2.0f;
    for (int column = 0; column < GRID; ++column)
    {
        for (int row = 0; row < GRID; ++row)
        {
            DrawLoadingFrame(pScreen);
            tiles[column + GRID * row] =
                new CTile(CVector3D(firstCentre + CTile::SIZE * float(column), 0.0f,
                                    firstCentre + CTile::SIZE * float(row)));
        }
    }
}

template <class F> void CScenario::ForEachLinkable(int column, int row, F&& visit) const
{
    // The lambdas take column then row, while GetTile takes row then column, hence the swap. Cells
    // off the grid give null and count as impassable.
    auto passable = [this](int i, int j)
    {
        const CTile* pTile = GetTile(j, i);
        return pTile && pTile->IsPassable();
    };
    auto offer = [&](int i, int j)
    {
        if (passable(i, j))
            visit(GetTile(j, i));
    };
    offer(column - 1, row);
    offer(column, row - 1);
    offer(column + 1, row);
    offer(column, row + 1);
    // A diagonal needs both straight cells beside it to be passable, so that no path cuts the
    // corner of a blocked cell.
    if (passable(column, row - 1) && passable(column - 1, row))
        offer(column - 1, row - 1);
    if (passable(column, row - 1) && passable(column + 1, row))
        offer(column + 1, row - 1);
    if (passable(column, row + 1) && passable(column + 1, row))
        offer(column + 1, row + 1);
    if (passable(column, row + 1) && passable(column - 1, row))
        offer(column - 1, row + 1);
}

void CScenario::LinkTiles()
{
    const CLinkingWithoutSearchMask linking;
    CIntroTitle* pScreen = GetLoadingScreen();
    for (int column = 0; column < GRID; ++column)
    {
        for (int row = 0; row < GRID; ++row)
        {
            DrawLoadingFrame(pScreen);
            CTile* pTile = tiles[column + GRID * row];
            if (!pTile)
                continue;
            // Cleared before the passability test, so a tile that has become impassable keeps no
            // old links.
            pTile->neighbours.Clear();
            if (!pTile->IsPassable())
                continue;
            ForEachLinkable(column, row,
                            [pTile](CTile* pNext) { pTile->neighbours.PushBack(pNext); });
        }
    }
}

void CScenario::RelinkTile(CTile* pTile)
{
    if (!pTile)
        return;
    const CLinkingWithoutSearchMask linking;
    pTile->neighbours.Clear();
    if (!pTile->IsPassable())
        return;
    // A tile's place follows from its centre.
    const int column = CellOf(pTile->centre.x);
    const int row = CellOf(pTile->centre.z);
    // A tile that is not the one stored at its cell gets no links.
    if (column < 0 || row < 0 || tiles[column + GRID * row] != pTile)
        return;
    ForEachLinkable(column, row,
                    [pTile](CTile* pNext)
                    {
                        pTile->neighbours.PushBack(pNext);
                        // This tile's own list was just emptied, but the neighbour may still hold
                        // its link from before; the test prevents a second one.
                        if (!pNext->neighbours.Contains(pTile))
                            pNext->neighbours.PushBack(pTile);
                    });
}
