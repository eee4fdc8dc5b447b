// The scripted move and the idle behaviour: waiting for a companion, the arrival snap, plans
// to a point no path reaches, the player's own controller, and holding a character still.
#include "AiTestFixture.h"
#include "TestClock.h"

#include "ai/core/AIOrrin.h"
#include "player/Player.h"
#include "entities/Gaits.h"

namespace
{
// A fixture for moves started with GoToAndCallback and for DoNothing. A test starts the move on a
// walker, steps the simulation or updates the behaviour directly, and checks the walker's
// position, the controller's path following switch and the callback's record. A callback is handed
// over with new and writes to a record on the test's stack, so its behaviour has to end before
// that record goes out of scope.
class ScriptedMove : public AiTest
{
  protected:
    // Closes the ring of cells around (column, row), so that nothing reaches it.
    void WallIn(int column, int row)
    {
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                if (i != 0 || j != 0)
                    grid->Close(column + i, row + j);
        // The links between cells are rebuilt only after all eight are closed; until then a search
        // could still step into the ring.
        grid->Link();
    }
};

TEST_F(ScriptedMove, TheOwnerWaitsForAFallenBehindCompanionAndGoesOn)
{
    CTestCharacter* c = MakeWalker("bob", 10, 10);
    CTestCharacter* pal = MakeCharacter("pal");
    // 50 units behind with a limit of 30, so the wait begins on the first step. The move is given
    // "PAL" for a character named "pal": the name is matched without regard to case.
    pal->SetPositionNow(grid->Centre(10, 10) + CVector3D(0.0f, 0.0f, -50.0f));
    CTestController* ai = Ai(c);
    c->actions->PlayAction("walk", true);
    ai->GoToAndCallback(grid->Centre(30, 10), nullptr, "PAL", 30.0f, 1);
    EXPECT_EQ(c->gait, GAIT_RUN);

    stepper.Step();
    CAIGoToAndCallbackBehaviour* move = ai->Move();
    ASSERT_TRUE(move->waiting);
    EXPECT_FALSE(ai->pathFollowingEnabled);
    EXPECT_TRUE(c->actions->IsPlaying("relax"));
    EXPECT_NEAR(c->facing.z, -1.0f, 1e-5f); // toward him
    const CVector3D stopped = c->position;
    for (int i = 0; i < 10; ++i)
        stepper.Step();
    EXPECT_EQ(c->position.x, stopped.x);

    // He catches up: the walk goes on.
    pal->SetPositionNow(c->position + CVector3D(0.0f, 0.0f, -10.0f));
    stepper.Step();
    EXPECT_FALSE(move->waiting);
    EXPECT_TRUE(ai->pathFollowingEnabled);
    // He falls behind again within a second of the last wait: no new wait yet.
    pal->SetPositionNow(c->position + CVector3D(0.0f, 0.0f, -50.0f));
    stepper.Step();
    EXPECT_FALSE(move->waiting);
    // The second counts from the start of the last wait, not from its end. The companion stays too
    // far behind all the while, so only this delay holds the new wait back.
    while (TestClock() - move->lastWaitStart <= 1.0f)
        stepper.Step();
    // The loop ends once the clock has passed the second; this step gives the move an update that
    // can act on it.
    stepper.Step();
    EXPECT_TRUE(move->waiting);
}

TEST_F(ScriptedMove, AMoveLeftWhileWaitingLetsTheNextMoveWalk)
{
    CTestCharacter* c = MakeWalker("bob", 10, 10);
    CTestCharacter* pal = MakeCharacter("pal");
    pal->SetPositionNow(grid->Centre(10, 10) + CVector3D(0.0f, 0.0f, -50.0f));
    CTestController* ai = Ai(c);
    c->actions->PlayAction("walk", true);
    ai->GoToAndCallback(grid->Centre(30, 10), nullptr, "PAL", 30.0f, 1);
    stepper.Step();
    ASSERT_TRUE(ai->Move()->waiting);

    // The wait had switched path following off. Leaving the behaviour has to switch it on again,
    // or the next move would have a path and never walk it.
    ai->SetBehaviour(EBehaviourType::None);
    EXPECT_TRUE(ai->pathFollowingEnabled);
    ai->GoToAndCallback(grid->Centre(30, 10), nullptr);
    const CVector3D start = c->position;
    for (int i = 0; i < 30; ++i)
        stepper.Step();
    EXPECT_GT(c->position.x - start.x, 4.0f);
}

TEST_F(ScriptedMove, ArrivalWithinTwoSnapsOntoTheDestination)
{
    struct STCase
    {
        CVector3D offset;
        bool arrives;
    };
    // The limit is 2 units, 4 when squared. The first row gives 3.61 + 0.25 = 3.86 even with its
    // height counted, the second 3.96.
    const STCase cases[] = {
        {{1.9f, 0.5f, 0.0f}, true},
        {{0.0f, 0.0f, -1.99f}, true},
        {{1.5f, 0.0f, 1.5f}, false}, // squared 4.5
    };
    CTestCharacter* c = MakeWalker("bob", 10, 10);
    const CVector3D destination = grid->Centre(14, 10) + CVector3D(3.0f, 0.0f, 2.0f);
    for (const STCase& test : cases)
    {
        CCountingCallback::STRecord record;
        Ai(c)->GoToAndCallback(destination, new CCountingCallback(record));
        c->SetPositionNow(destination + test.offset);
        // Only the behaviour is updated, not the whole walker, so he is judged at the very offset
        // set above and has not walked a frame first.
        Ai(c)->Move()->Update(DT);
        EXPECT_EQ(record.runs, test.arrives ? 1 : 0);
        if (test.arrives)
        {
            EXPECT_EQ(c->position.x, destination.x);
            EXPECT_EQ(c->position.y, destination.y);
            EXPECT_EQ(c->position.z, destination.z);
            EXPECT_EQ(Ai(c)->currentBehaviour, nullptr);
        }
        // A row that does not arrive still holds its callback. Ending the move here frees it
        // before this round's record goes away.
        Ai(c)->SetBehaviour(EBehaviourType::None);
    }
}

TEST_F(ScriptedMove, APointNoPathReachesIsTriedAgainEveryTwoSeconds)
{
    WallIn(20, 20);
    CTestCharacter* c = MakeWalker("bob", 10, 10);
    CSearchCounter searches;
    CCountingCallback::STRecord record;
    Ai(c)->GoToAndCallback(grid->Centre(20, 20), new CCountingCallback(record));
    // Drops any search made by the call itself, so that the list holds only those made while
    // stepping.
    searches.Take();
    std::vector<int> searchFrames;
    // Seven seconds at 64 frames each: long enough for the tries at 2, 4 and 6 seconds, too short
    // for one at 8.
    for (int frame = 0; frame < 64 * 7; ++frame)
    {
        stepper.Step();
        if (searches.Take() > 0)
            searchFrames.push_back(frame);
    }
    ASSERT_EQ(searchFrames.size(), 4u); // at once, then after 2, 4 and 6 seconds
    // Two seconds are 128 frames; one frame either way is allowed for the moment the timer runs
    // over.
    for (size_t i = 1; i < searchFrames.size(); ++i)
        EXPECT_NEAR(searchFrames[i] - searchFrames[i - 1], 128, 1);
    EXPECT_TRUE(Ai(c)->IsBehaviour(EBehaviourType::GoToAndCallback));
    EXPECT_EQ(record.runs, 0);
    Ai(c)->SetBehaviour(EBehaviourType::None); // frees the callback while its record lives
    std::string why;
    EXPECT_TRUE(grid->IsClean(&why)) << why;
}

TEST_F(ScriptedMove, ThePlayersControllerWalksHimAndGivesUpAfterOneFailedPlan)
{
    // Built by hand and not by the fixture's helpers, so the test also has to take it apart by
    // hand at the end.
    auto player = std::make_unique<CPlayer>();
    player->name = "orrin";
    player->floor = &floor;
    player->model = &model;
    player->CreateActions(); // without actions a controller never steers
    player->SetPositionNow(grid->Centre(5, 5));
    player->ai = new CAIOrrin(player.get());
    player->ai->Init();
    stepper.Add(player.get());

    CCountingCallback::STRecord there;
    const CVector3D destination = grid->Centre(12, 9);
    player->ai->GoToAndCallback(destination, new CCountingCallback(there));
    ASSERT_TRUE(stepper.StepUntil([&] { return there.runs > 0; }, 64 * 10));
    EXPECT_LT(FlatSquaredDistance(player->position, destination), 0.01f);

    WallIn(20, 20);
    CCountingCallback::STRecord nowhere;
    player->ai->GoToAndCallback(grid->Centre(20, 20), new CCountingCallback(nowhere));
    // One step is enough to end the move, where another walker's controller would keep it and try
    // again. The callback is deleted without being run, so a caller gets no call for a failed
    // move.
    stepper.Step();
    EXPECT_EQ(player->ai->currentBehaviour, nullptr);
    EXPECT_TRUE(nowhere.deleted);
    EXPECT_EQ(nowhere.runs, 0);
    // The controller goes while its player still exists. The model is the fixture's and is only
    // let go, and the stepper's raw pointer is removed before the player is destroyed.
    delete player->ai;
    player->ai = nullptr;
    player->model = nullptr;
    stepper.entities.pop_back();
}

TEST_F(ScriptedMove, DoingNothingHoldsAPushedCharacterAndPerceivesNothing)
{
    CTestCharacter* c = MakeWalker("bob", 10, 10);
    // A real path is planned first, so that the empty waypoint list below shows DoNothing dropping
    // it.
    ASSERT_TRUE(Ai(c)->PathTo(grid->Centre(20, 10), CAIBase::NO_NODE_LIMIT));
    Ai(c)->DoNothing();
    EXPECT_EQ(Ai(c)->waypoints.GetCount(), 0);
    Ai(c)->alertMeter = 0.5f;
    const CVector3D start = c->position;
    for (int i = 0; i < 60; ++i)
    {
        // Pushed again before every step, since a single push could be cleared once and prove
        // little. Over 60 frames the position has to stay exactly the same, not just close.
        c->moveInput = CVector3D(1.0f, 0.0f, 0.0f);
        stepper.Step();
    }
    EXPECT_EQ(c->position.x, start.x);
    EXPECT_EQ(c->position.z, start.z);
    EXPECT_EQ(c->moveSpeed, 0.0f);
    EXPECT_EQ(Ai(c)->alertMeter, 0.0f);
}
} // namespace
