// Path planning and following on the small floor: the costs and reservations a path takes and
// gives back, the second controller to one point, arrival radii, stuck limits, and which cells
// are walkable or enterable.
#include "AiTestFixture.h"

#include "ai/core/Nearest.h"
#include "entities/EntityKind.h"

namespace
{
class AiPath : public AiTest
{
  protected:
    // A walker on the start cell with a recording behaviour current (no re-plans of its own
    // unless `defaultOnStuck`).
    CTestCharacter* Walker(int column, int row, bool defaultOnStuck = true)
    {
        CTestCharacter* c = MakeWalker(("w" + std::to_string(++m_nWalkers)).c_str(), column, row);
        Ai(c)->SetBehaviour(EBehaviourType::Wander);
        Ai(c)->wander->defaultOnStuck = defaultOnStuck;
        c->actions->PlayAction("walk", true); // a gait that moves
        return c;
    }
    std::string Why() const
    {
        std::string why;
        grid->IsClean(&why);
        return why;
    }

  private:
    int m_nWalkers = 0;
};

TEST_F(AiPath, APlannedPathRaisesItsCellsAndReservesItsEndUntilCleared)
{
    CTestController* ai = Ai(Walker(5, 5));
    ASSERT_TRUE(ai->PathTo(grid->Centre(15, 5), CAIBase::NO_NODE_LIMIT));
    EXPECT_EQ(grid->At(5, 5)->baseCost, CAIBase::PATH_TILE_COST); // the start cell is on it
    EXPECT_EQ(grid->At(10, 5)->baseCost, CAIBase::PATH_TILE_COST);
    EXPECT_EQ(grid->At(15, 5)->baseCost, 0.0f); // the end cell is reserved instead
    EXPECT_TRUE(grid->At(15, 5)->reserved);
    EXPECT_EQ(ai->waypoints.GetCount(), 11);
    ai->ClearPath();
    EXPECT_TRUE(grid->IsClean()) << Why();
}

// Walks through layouts of closed cells (walls) and checks nothing is left on the grid.
struct STWalkCase
{
    const char* name;
    std::vector<std::pair<int, int>> closed;
    std::pair<int, int> from, to;
    // Closed after planning, on the way: the walker gets stuck and plans around it.
    std::vector<std::pair<int, int>> closedLater;
    // When set, every other cell costs so much that the path keeps to these.
    std::vector<std::pair<int, int>> corridor;
};

std::vector<std::pair<int, int>> g_Corridor;

float CorridorCost(int column, int row)
{
    for (auto cell : g_Corridor)
        if (cell == std::make_pair(column, row))
            return 0.0f;
    return 1.0e6f;
}

TEST_F(AiPath, WalksLeaveNoCostAndNoReservationBehind)
{
    std::vector<std::pair<int, int>> wall;
    for (int column = 0; column <= 10; ++column)
        wall.push_back({column, 7});
    const STWalkCase cases[] = {
        {"right angles", wall, {5, 5}, {5, 9}},
        // Diagonal in, diagonal out: the blended corner lies on the next row's edge.
        {"v-turn",
         {},
         {6, 11},
         {12, 11},
         {},
         {{6, 11}, {7, 10}, {8, 9}, {9, 8}, {10, 9}, {11, 10}, {12, 11}}},
        {"stuck re-plan", {}, {5, 5}, {15, 5}, {{9, 5}}},
    };
    for (const STWalkCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        for (auto [column, row] : test.closed)
            grid->Close(column, row);
        grid->Link();
        g_Corridor = test.corridor;
        grid->SetCosts(test.corridor.empty() ? +[](int, int) { return 0.0f; } : CorridorCost);
        CTestCharacter* c = Walker(test.from.first, test.from.second);
        const CVector3D goal = grid->Centre(test.to.first, test.to.second);
        ASSERT_TRUE(Ai(c)->PathTo(goal, CAIBase::NO_NODE_LIMIT));
        // The v-turn's blended corner stands in another cell than the path cell it belongs to.
        int offCell = 0;
        for (auto* pNode = Ai(c)->waypoints.GetHead(); pNode; pNode = pNode->next)
            offCell +=
                pNode->value.tile && floor.GetTileAt(pNode->value.position) != pNode->value.tile;
        EXPECT_EQ(offCell > 0, !test.corridor.empty());
        // Closed under the planned path, as a prop that lands there would (it relinks them).
        for (auto [column, row] : test.closedLater)
            grid->Close(column, row);
        stepper.blockClosed = true;
        ASSERT_TRUE(stepper.StepUntil([&] { return Ai(c)->waypoints.GetCount() == 0; }, 64 * 30))
            << c->position.x << " " << c->position.z << " stucks " << Ai(c)->wander->stucks
            << " decisions " << Ai(c)->decisions;
        EXPECT_EQ(Ai(c)->wander->arrivals, 1);
        EXPECT_EQ(Ai(c)->wander->stucks > 0, !test.closedLater.empty());
        EXPECT_LT(FlatSquaredDistance(c->position, goal), 0.01f);
        EXPECT_TRUE(grid->IsClean()) << Why();
        for (auto [column, row] : test.closed)
            grid->At(column, row)->closed = false;
        for (auto [column, row] : test.closedLater)
            grid->At(column, row)->closed = false;
        grid->SetCosts([](int, int) { return 0.0f; });
        grid->Link();
        stepper.entities.clear();
    }
}

TEST_F(AiPath, TheSecondOfTwoSentToOnePointPlansToANeighbourButEndsOnThePoint)
{
    CTestCharacter* first = Walker(5, 5);
    CTestCharacter* second = Walker(5, 9);
    const CVector3D point = grid->Centre(12, 7) + CVector3D(3.0f, 0.0f, -2.0f);
    CTile* pPointTile = grid->At(12, 7);
    ASSERT_TRUE(Ai(first)->PathTo(point, CAIBase::NO_NODE_LIMIT));
    ASSERT_TRUE(Ai(second)->PathTo(point, CAIBase::NO_NODE_LIMIT));
    EXPECT_EQ(Ai(first)->reservedTile, pPointTile);
    EXPECT_EQ(Ai(second)->reservedTile, nullptr);
    // Its search ended on a neighbour of the reserved cell: the cell is on none of its steps.
    for (auto* pNode = Ai(second)->waypoints.GetHead(); pNode; pNode = pNode->next)
        EXPECT_NE(pNode->value.tile, pPointTile);
    EXPECT_EQ(Ai(second)->waypoints.GetTail()->value.position.x, point.x);

    CFixedStepper only(DT);
    only.Add(second);
    ASSERT_TRUE(only.StepUntil([&] { return Ai(second)->waypoints.GetCount() == 0; }, 64 * 20));
    EXPECT_LT(FlatSquaredDistance(second->position, point), 0.01f);
    EXPECT_TRUE(pPointTile->reserved); // still the first one's
    Ai(first)->ClearPath();
    EXPECT_TRUE(grid->IsClean()) << Why();
}

TEST_F(AiPath, PlansOffTheGridFailAndAOneCellPathIsOneWaypoint)
{
    CTestController* ai = Ai(Walker(5, 5));
    EXPECT_FALSE(ai->PathTo(CVector3D(400.0f, 0.0f, 0.0f), CAIBase::NO_NODE_LIMIT));
    EXPECT_FALSE(
        ai->PathTo(CVector3D(400.0f, 0.0f, 0.0f), grid->Centre(5, 5), CAIBase::NO_NODE_LIMIT));
    EXPECT_EQ(ai->waypoints.GetCount(), 0);

    const CVector3D inside = grid->Centre(5, 5) + CVector3D(5.0f, 0.0f, 3.0f);
    ASSERT_TRUE(ai->PathTo(inside, CAIBase::NO_NODE_LIMIT));
    ASSERT_EQ(ai->waypoints.GetCount(), 1);
    EXPECT_EQ(ai->waypoints.GetHead()->value.position.x, inside.x);
    EXPECT_EQ(ai->waypoints.GetHead()->value.position.z, inside.z);
    ai->ClearPath();
    EXPECT_TRUE(grid->IsClean()) << Why();
}

TEST_F(AiPath, ThePlayerArrivesWithinTwoAndOthersWithinFour)
{
    struct STCase
    {
        EEntityKind kind;
        float distance;
        bool arrives;
    };
    const STCase cases[] = {
        {EEntityKind::Player, 1.9f, true},
        {EEntityKind::Player, 2.1f, false},
        {EEntityKind::OfficeWorker, 3.9f, true},
        {EEntityKind::OfficeWorker, 4.1f, false},
    };
    CTestCharacter* c = Walker(5, 5);
    c->moveSpeed = 0.0f;
    for (const STCase& test : cases)
    {
        c->kind = test.kind;
        const CVector3D point = grid->Centre(5, 5);
        c->SetPositionNow(point + CVector3D(test.distance, 0.0f, 0.0f));
        ASSERT_TRUE(Ai(c)->PathTo(point, CAIBase::NO_NODE_LIMIT));
        const int before = Ai(c)->wander->arrivals;
        Ai(c)->FollowPath();
        EXPECT_EQ(Ai(c)->wander->arrivals - before, test.arrives ? 1 : 0)
            << int(test.kind) << " at " << test.distance;
        Ai(c)->ClearPath();
    }
}

TEST_F(AiPath, StuckLimitsForZombiesAndEverybodyElse)
{
    struct STCase
    {
        EEntityKind kind;
        float speed; // 0: no progress at all; slow: progress, but too long on one waypoint
        float limit;
    };
    const STCase cases[] = {
        {EEntityKind::OfficeWorker, 0.0f, 0.75f},
        {EEntityKind::OfficeWorker, 1.0f, 2.0f},
        {EEntityKind::Zombie, 0.0f, 1.0f},
        {EEntityKind::Zombie, 1.0f, 3.0f},
    };
    for (const STCase& test : cases)
    {
        CTestCharacter* c = Walker(5, 5, false);
        c->kind = test.kind;
        // Off the start cell's centre, so that the first waypoint is one cell away.
        ASSERT_TRUE(Ai(c)->PathTo(grid->Centre(6, 5), grid->Centre(15, 5), CAIBase::NO_NODE_LIMIT));
        CFixedStepper one(DT);
        one.speed = test.speed;
        one.Add(c);
        ASSERT_TRUE(one.StepUntil([&] { return Ai(c)->wander->stucks > 0; }, 64 * 5));
        const float seconds = float(one.frames) * DT;
        EXPECT_GT(seconds, test.limit) << int(test.kind) << " at " << test.speed;
        EXPECT_LE(seconds, test.limit + 2.0f * DT) << int(test.kind) << " at " << test.speed;
        Ai(c)->ClearPath();
        c->ai->SetBehaviour(EBehaviourType::None);
    }
}

TEST_F(AiPath, DuringTheSearchForMikeAStuckWalkerStopsInRelax)
{
    CTimeLineManager* pTimelines = CTimeLineManager::GetInstance();
    pTimelines->RegisterAll();
    pTimelines->SetCurrent(pTimelines->Get(ETimeLine::WhereIsMike));
    CTestCharacter* c = Walker(5, 5);
    ASSERT_TRUE(Ai(c)->PathTo(grid->Centre(15, 5), CAIBase::NO_NODE_LIMIT));
    // Held where he stands, his own path following finds him stuck.
    CFixedStepper held(DT);
    held.speed = 0.0f;
    held.Add(c);
    ASSERT_TRUE(held.StepUntil([&] { return Ai(c)->currentBehaviour == nullptr; }, 64));
    EXPECT_EQ(Ai(c)->wander->stucks, 0) << "no re-plan";
    EXPECT_EQ(c->moveSpeed, 0.0f);
    EXPECT_EQ(c->moveInput.GetSqrMagnitude(), 0.0f) << "he does not walk on the spot";
    EXPECT_TRUE(c->actions->IsPlaying("relax"));
    EXPECT_TRUE(grid->IsClean()) << Why();
    held.Step();
    EXPECT_EQ(c->moveInput.GetSqrMagnitude(), 0.0f);
}

TEST_F(AiPath, APlanOutOfAToiletRoomOpensItOnlyUntilTheWalkerHasLeftIt)
{
    // A toilet room of 3 x 3 cells: zone bit 8, and a plan from inside may cross it.
    for (int column = 20; column < 23; ++column)
        for (int row = 20; row < 23; ++row)
        {
            grid->Zone(column, row, CTile::ERRAND_ZONE_BIT);
            grid->At(column, row)->maskRelease = true;
        }
    grid->Link();
    CTestCharacter* c = Walker(21, 21);
    CTestController* ai = Ai(c);
    ai->blockerMask = 9; // an office worker's
    ASSERT_TRUE(ai->PathTo(grid->Centre(21, 10), CAIBase::NO_NODE_LIMIT));
    EXPECT_EQ(ai->blockerMask & CTile::ERRAND_ZONE_BIT, 0) << "open while he walks out";
    CFixedStepper out(DT);
    out.Add(c);
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    ASSERT_TRUE(out.StepUntil([&] { return !pFloor->GetTileAt(c->position)->maskRelease; }, 200));
    out.Step();
    EXPECT_EQ(ai->blockerMask, 9) << "shut again behind him";
    EXPECT_FALSE(ai->PathTo(grid->Centre(21, 21), CAIBase::NO_NODE_LIMIT));
    ai->ClearPath();
}

TEST_F(AiPath, ACellBlockedOnlyByADoorIsWalkableButNotEnterable)
{
    struct STCase
    {
        std::vector<EEntityKind> occupants;
        bool walkable;
        bool enterable;
    };
    const STCase cases[] = {
        {{}, true, true},
        {{EEntityKind::Door}, true, false},
        {{EEntityKind::SmartPoint, EEntityKind::Door}, true, false},
        {{EEntityKind::DynamicCollision}, false, false},
        {{EEntityKind::Wall}, false, false},
    };
    CTestController* ai = Ai(Walker(5, 5));
    std::vector<std::unique_ptr<CBaseEntity>> things;
    for (const STCase& test : cases)
    {
        CTile* pTile = grid->At(20, 20);
        for (EEntityKind kind : test.occupants)
        {
            things.push_back(std::make_unique<CBaseEntity>());
            things.back()->kind = kind;
            pTile->AddOccupant(things.back().get());
        }
        EXPECT_EQ(ai->IsWalkable(pTile->centre), test.walkable) << test.occupants.size();
        EXPECT_EQ(ai->CanEnterTile(pTile, false), test.enterable) << test.occupants.size();
        for (auto& thing : things)
            pTile->RemoveOccupant(thing.get());
        things.clear();
    }
    // A zone bit of the controller's mask makes a cell neither.
    ai->blockerMask = 2;
    grid->Zone(20, 20, 2);
    EXPECT_FALSE(ai->IsWalkable(grid->Centre(20, 20)));
    EXPECT_FALSE(ai->CanEnterTile(grid->At(20, 20), false));
}
} // namespace

// The nearest keeper the searches share: the first candidate, then only nearer ones; a bounded
// keeper takes none at or past its bound.
TEST(Nearest, KeepsTheFirstThenOnlyNearerCandidates)
{
    int a = 0, b = 0, c = 0;
    TNearest<int> nearest;
    EXPECT_TRUE(nearest.Offer(&a, 9.0f));
    EXPECT_FALSE(nearest.Offer(&b, 9.0f));
    EXPECT_TRUE(nearest.Offer(&c, 4.0f));
    EXPECT_EQ(nearest.best, &c);
    EXPECT_FLOAT_EQ(nearest.d2, 4.0f);

    TNearest<int> bounded(4.0f);
    EXPECT_FALSE(bounded.Nearer(4.0f));
    EXPECT_FALSE(bounded.Offer(&a, 5.0f));
    EXPECT_EQ(bounded.best, nullptr);
    EXPECT_TRUE(bounded.Offer(&b, 1.0f));
    EXPECT_EQ(bounded.best, &b);
}
