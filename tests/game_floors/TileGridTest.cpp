// The floor's tile grid and the shared path search: cells under positions, flags from the
// occupants' kinds, costs, the link rule and its order, and the greedy search with its limits.
#include "entities/BaseEntity.h"
#include "floor/AStar.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <memory>
#include <vector>

namespace
{
class TileGrid : public testing::Test
{
  protected:
    void SetUp() override
    {
        searchBlockerMask = 0;
        floor.BuildTiles();
        floor.LinkTiles();
    }
    void TearDown() override { searchBlockerMask = 0; }

    // Column i, row j.
    CTile* At(int i, int j) { return floor.GetTile(j, i); }

    CBaseEntity* Occupant(EEntityKind kind, float y = 0.0f)
    {
        entities.push_back(std::make_unique<CBaseEntity>());
        entities.back()->kind = kind;
        entities.back()->position.y = y;
        return entities.back().get();
    }

    // A tile made impassable by a door standing on it, and the grid linked again.
    void Block(int i, int j)
    {
        At(i, j)->AddOccupant(Occupant(EEntityKind::Door));
        floor.LinkTiles();
    }

    std::vector<CTile*> Neighbours(CTile* pTile)
    {
        std::vector<CTile*> list;
        for (auto* p = pTile->neighbours.GetHead(); p; p = p->next)
            list.push_back(static_cast<CTile*>(p->value));
        return list;
    }

    std::vector<CTile*> Path(const CKvoDList<IAStarNode*>& path)
    {
        std::vector<CTile*> list;
        for (auto* p = path.GetHead(); p; p = p->next)
            list.push_back(static_cast<CTile*>(p->value));
        return list;
    }

    // Entities first, so the tiles never outlive what they point to in a test's end.
    std::vector<std::unique_ptr<CBaseEntity>> entities;
    CScenario floor;
    CKvoDList<IAStarNode*> path;
};
} // namespace

TEST_F(TileGrid, PositionsMapToCellsTruncatingTowardZero)
{
    struct Case
    {
        CVector3D position;
        int entry; // -1: no tile
    };
    const Case cases[] = {
        {CVector3D(-336.0f, 0.0f, -336.0f), 0},
        {CVector3D(335.9f, 0.0f, 335.9f), 1763},
        {CVector3D(336.0f, 0.0f, 0.0f), -1},
        {CVector3D(0.0f, 0.0f, 336.0f), -1},
        {CVector3D(-340.0f, 0.0f, 0.0f), 0 + 42 * 21}, // up to 16 west of the grid: column 0
        {CVector3D(-352.0f, 0.0f, 0.0f), -1},
        {CVector3D(-328.0f, 5.0f, -312.0f), 0 + 42 * 1}, // y plays no part
        {CVector3D(1e30f, 0.0f, 0.0f), -1},
        {CVector3D(0.0f, 0.0f, -1e30f), -1},
    };
    for (const Case& c : cases)
    {
        CTile* pTile = floor.GetTileAt(c.position);
        EXPECT_EQ(pTile, c.entry < 0 ? nullptr : floor.tiles[c.entry])
            << c.position.x << " " << c.position.z;
        EXPECT_EQ(CBaseEntity::GetCellIndex(c.position), c.entry)
            << c.position.x << " " << c.position.z;
    }
    // No number, or an endless one, is no cell either way.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float endless = std::numeric_limits<float>::infinity();
    for (const CVector3D& p : {CVector3D(-72.0f, nan, nan), CVector3D(nan, 0.0f, 0.0f),
                               CVector3D(0.0f, 0.0f, endless), CVector3D(-endless, 0.0f, 0.0f)})
    {
        EXPECT_EQ(CBaseEntity::GetCellIndex(p), -1) << p.x << " " << p.z;
        EXPECT_EQ(floor.GetTileAt(p), nullptr) << p.x << " " << p.z;
    }
    // Entry column + 42 x row, centred at (16 i - 328, 0, 16 j - 328); GetTile takes the row
    // first.
    EXPECT_EQ(floor.GetTile(1, 2), floor.tiles[2 + 42]);
    EXPECT_EQ(floor.tiles[2 + 42]->centre.x, 16.0f * 2 - 328.0f);
    EXPECT_EQ(floor.tiles[2 + 42]->centre.z, 16.0f * 1 - 328.0f);
    EXPECT_EQ(floor.GetTile(42, 0), nullptr);
    EXPECT_EQ(floor.GetTile(0, -1), nullptr);
}

TEST_F(TileGrid, OccupantKindsSetTheFlags)
{
    CTile* pLift = At(3, 3);
    pLift->liftTile = true;
    pLift->AddOccupant(Occupant(EEntityKind::Wall));
    EXPECT_FALSE(pLift->closed);
    EXPECT_TRUE(pLift->IsPassable());

    CTile* pWall = At(4, 3);
    pWall->AddOccupant(Occupant(EEntityKind::DoorFrame));
    EXPECT_TRUE(pWall->closed);
    CTile* pDoor = At(5, 3);
    CBaseEntity* pDoorEntity = Occupant(EEntityKind::Door);
    pDoor->AddOccupant(pDoorEntity);
    pDoor->AddOccupant(pDoorEntity); // already there: no second entry
    EXPECT_EQ(pDoor->occupants.GetCount(), 1);
    EXPECT_EQ(pDoor->occupantNames.GetCount(), 1);
    EXPECT_TRUE(pDoor->blocked);
    EXPECT_FALSE(pDoor->IsPassable());

    CTile* pStairs = At(6, 3);
    CBaseEntity* pFirst = Occupant(EEntityKind::Stairs, 2.0f);
    CBaseEntity* pSecond = Occupant(EEntityKind::Stairs, 9.0f);
    CBaseEntity* pSmart = Occupant(EEntityKind::SmartPoint, 20.0f);
    pFirst->name = "first";
    pSecond->name = "second";
    pSecond->typeName = "stairs1";
    pStairs->AddOccupant(pFirst);
    pStairs->AddOccupant(pSecond);
    pStairs->AddOccupant(pSmart);
    EXPECT_TRUE(pStairs->stairs && pStairs->costly);
    EXPECT_EQ(pStairs->GetTopOccupant(), pSmart);
    EXPECT_EQ(pStairs->CountOccupantsExcept(pFirst), 1); // smart points do not count
    EXPECT_EQ(pStairs->FindOccupantExcept(pFirst), pSecond);
    pStairs->RemoveOccupant(pFirst);
    EXPECT_TRUE(pStairs->stairs);
    ASSERT_EQ(pStairs->occupantNames.GetCount(), 2);
    EXPECT_EQ(pStairs->occupantNames.GetHead()->value.name, "second"); // the pair went with it
    EXPECT_EQ(pStairs->occupantNames.GetHead()->value.type, "stairs1");
    pStairs->RemoveOccupant(pSecond);
    EXPECT_FALSE(pStairs->stairs); // the last stairs gone
    EXPECT_TRUE(pStairs->costly);
    pStairs->RemoveOccupant(pSmart);
    EXPECT_EQ(pStairs->GetTopOccupant(), nullptr);
    EXPECT_EQ(pStairs->FindOccupantExcept(nullptr), nullptr);

    // reserved and liftTile are the AI's and the lift's: UpdateFlags keeps them.
    pStairs->reserved = true;
    pStairs->UpdateFlags();
    EXPECT_TRUE(pStairs->reserved);
    EXPECT_FALSE(pStairs->IsPassable());
}

TEST_F(TileGrid, CostIsOccupantsPlusOneTimesTheSquaredDistanceDoubledWhenCostly)
{
    CTile* pFrom = At(10, 10);
    const float d = 16.0f * 16.0f + 16.0f * 16.0f; // a diagonal step
    EXPECT_EQ(pFrom->GetCost(At(11, 11)), d);
    pFrom->AddOccupant(Occupant(EEntityKind::Plain));
    pFrom->AddOccupant(Occupant(EEntityKind::SmartPoint));
    pFrom->baseCost = 7.0f;
    EXPECT_EQ(pFrom->GetCost(At(11, 11)), 3.0f * 2.0f * d + 7.0f);
    // The cost is the one of the tile stepped off: the neighbour's occupants do not count.
    EXPECT_EQ(At(11, 11)->GetCost(pFrom), d);
}

TEST_F(TileGrid, LinksFollowTheFixedOrderAndDiagonalsNeedBothSides)
{
    const int i = 20, j = 20;
    EXPECT_EQ(Neighbours(At(i, j)),
              (std::vector<CTile*>{At(i - 1, j), At(i, j - 1), At(i + 1, j), At(i, j + 1),
                                   At(i - 1, j - 1), At(i + 1, j - 1), At(i + 1, j + 1),
                                   At(i - 1, j + 1)}));
    EXPECT_EQ(Neighbours(At(0, 0)), (std::vector<CTile*>{At(1, 0), At(0, 1), At(1, 1)}));

    Block(i, j - 1);
    EXPECT_EQ(Neighbours(At(i, j)), (std::vector<CTile*>{At(i - 1, j), At(i + 1, j), At(i, j + 1),
                                                         At(i + 1, j + 1), At(i - 1, j + 1)}));
    EXPECT_TRUE(Neighbours(At(i, j - 1)).empty()); // an impassable tile links to nothing

    // A tile made passable again is linked both ways by RelinkTile, once.
    At(i, j - 1)->RemoveOccupant(At(i, j - 1)->occupants.GetHead()->value);
    floor.RelinkTile(At(i, j - 1));
    EXPECT_EQ(Neighbours(At(i, j - 1)).size(), 8u);
    EXPECT_EQ(Neighbours(At(i, j)).back(), At(i, j - 1));
    floor.RelinkTile(At(i, j - 1));
    EXPECT_EQ(Neighbours(At(i, j)).size(), 6u);
    // A tile that became impassable loses its own links but stays in its neighbours' lists.
    At(i, j - 1)->AddOccupant(Occupant(EEntityKind::DynamicCollision));
    floor.RelinkTile(At(i, j - 1));
    EXPECT_TRUE(Neighbours(At(i, j - 1)).empty());
    EXPECT_EQ(Neighbours(At(i, j)).back(), At(i, j - 1));
}

TEST_F(TileGrid, TheSearchFindsTheWayAndStopsAtItsLimits)
{
    CAStar& search = CAStar::GetInstance();
    EXPECT_FALSE(search.FindPath(nullptr, At(1, 1), path, 0));
    EXPECT_FALSE(search.FindPath(At(1, 1), nullptr, path, 0));

    // Start is goal: true at once with an empty path.
    EXPECT_TRUE(search.FindPath(At(5, 5), At(5, 5), path, 0));
    EXPECT_EQ(path.GetCount(), 0);
    EXPECT_TRUE(search.FindPath(At(5, 5), At(5, 5), path, -1));
    EXPECT_EQ(path.GetCount(), 0);

    // Four steps east: the path runs from the first step to the goal.
    ASSERT_TRUE(search.FindPath(At(5, 5), At(9, 5), path, 0));
    EXPECT_EQ(Path(path), (std::vector<CTile*>{At(6, 5), At(7, 5), At(8, 5), At(9, 5)}));
    EXPECT_TRUE(search.FindPath(At(5, 5), At(9, 5), path, 4));
    EXPECT_FALSE(search.FindPath(At(5, 5), At(9, 5), path, 3)); // expansions run out
    EXPECT_TRUE(search.FindPath(At(5, 5), At(9, 5), path, -1));
    EXPECT_EQ(path.GetCount(), 4);

    // Around a wall of doors from (7, 2) to (7, 8).
    for (int j = 2; j <= 8; ++j)
        Block(7, j);
    ASSERT_TRUE(search.FindPath(At(5, 5), At(9, 5), path, 0));
    EXPECT_EQ(Path(path).back(), At(9, 5));
    for (CTile* pTile : Path(path))
        EXPECT_TRUE(pTile->IsPassable());
    EXPECT_FALSE(search.FindPath(At(5, 5), At(7, 5), path, 0)); // the goal cannot be entered
}

TEST_F(TileGrid, ABlockerBitBlocksATileOnlyForASearchThatSharesIt)
{
    CAStar& search = CAStar::GetInstance();
    At(6, 5)->blockerMask = 0x0004;
    searchBlockerMask = 0x0003;
    ASSERT_TRUE(search.FindPath(At(5, 5), At(7, 5), path, 0));
    EXPECT_EQ(Path(path), (std::vector<CTile*>{At(6, 5), At(7, 5)}));
    searchBlockerMask = 0x0006;
    EXPECT_FALSE(At(6, 5)->IsPassable());
    ASSERT_TRUE(search.FindPath(At(5, 5), At(7, 5), path, 0));
    EXPECT_EQ(Path(path).size(), 2u);
    EXPECT_NE(Path(path)[0], At(6, 5));
    searchBlockerMask = 0;
    EXPECT_TRUE(At(6, 5)->IsPassable());

    // Linked again while the last search's bits are still set, as after play: the tile stays
    // linked, so a later search without those bits still goes through it, and the bits are
    // the searcher's again afterwards.
    for (const bool whole : {true, false})
    {
        searchBlockerMask = 0x0006;
        if (whole)
            floor.LinkTiles();
        else
            floor.RelinkTile(At(6, 5));
        EXPECT_EQ(searchBlockerMask, 0x0006);
        EXPECT_EQ(Neighbours(At(6, 5)).size(), 8u) << whole;
        searchBlockerMask = 0x0003;
        ASSERT_TRUE(search.FindPath(At(5, 5), At(7, 5), path, 0)) << whole;
        EXPECT_EQ(Path(path), (std::vector<CTile*>{At(6, 5), At(7, 5)})) << whole;
    }
}

TEST_F(TileGrid, TheSearchGoesAroundADearCell)
{
    // The AI makes the cells of planned paths dear so that others take parallel ways.
    At(7, 5)->baseCost = 100000.0f;
    CAStar& search = CAStar::GetInstance();
    ASSERT_TRUE(search.FindPath(At(5, 5), At(9, 5), path, 0));
    const std::vector<CTile*> way = Path(path);
    EXPECT_EQ(way.back(), At(9, 5));
    EXPECT_EQ(std::count(way.begin(), way.end(), At(7, 5)), 0);
    EXPECT_EQ(way.size(), 4u); // one diagonal out and one back in
}

TEST_F(TileGrid, AStripAcrossTheGridIsCrossedStraight)
{
    // A costly strip from edge to edge cannot be gone around: the way crosses it once.
    for (int j = 0; j < 42; ++j)
        for (int n = 0; n < 3; ++n)
            At(8, j)->AddOccupant(Occupant(EEntityKind::SmartPoint));
    CAStar& search = CAStar::GetInstance();
    ASSERT_TRUE(search.FindPath(At(5, 20), At(11, 20), path, 0));
    EXPECT_EQ(Path(path), (std::vector<CTile*>{At(6, 20), At(7, 20), At(8, 20), At(9, 20),
                                               At(10, 20), At(11, 20)}));
    // A negative limit bounds nothing either.
    ASSERT_TRUE(search.FindPath(At(5, 20), At(11, 20), path, -1));
    EXPECT_EQ(Path(path).back(), At(11, 20));
}
