// The agent's patrol, its reaction to noise, the decision, the walk to the last known position
// and the view cones of its behaviours, on the small floor at 30 frames a second.
#include "AgentAiFixture.h"

#include "ai/agents/AgentFollowPlayerBehaviour.h"
#include "ai/agents/AgentGetAlertedBehaviour.h"
#include "ai/agents/AgentPatrolBehaviour.h"
#include "ai/agents/AgentTakeDecisionBehaviour.h"
#include "ai/agents/AgentWanderBehaviour.h"
#include "ai/agents/GoToLKPBehaviour.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "entities/Gaits.h"
#include "shared/maths/MathHelpers.h"

#include <set>
#include <string>

namespace
{
using B = EBehaviourType;

// Fixture for tests that drive agents in two ways: stepper.Step() plays a whole frame, walking
// included, while UpdateAfter() runs one character's update and leaves any movement to the test.
// Tests set the behaviour through the AI's own calls, then read the behaviour object's state,
// timers and planned path directly.
class AgentAi : public AgentAiTest
{
  protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the grid used below comes from it.
        AgentAiTest::SetUp();
        // Far beyond every cone unless a test brings him in.
        player.SetPositionNow(grid->Centre(41, 41));
    }
    // Works whether or not the patrol is the active behaviour; a test below reads the object after
    // its agent has gone over to the chase.
    CAIAgentPatrolBehaviour* Patrol(CBaseEntity* c)
    {
        return Behaviour<CAIAgentPatrolBehaviour>(c, B::AgentPatrol);
    }
    static CKvoVector<CVector3D> Route(std::initializer_list<CVector3D> points)
    {
        CKvoVector<CVector3D> route;
        for (const CVector3D& p : points)
            route.At(route.GetCount()) = p;
        return route;
    }
};

TEST_F(AgentAi, APatrolSetsOffAtOnceAndWaitsTwoToFiveSecondsAtEachPoint)
{
    CTestCharacter* a = MakeAgent("AGENT", grid->Centre(10, 10));
    CKvoVector<CVector3D> route =
        Route({grid->Centre(10, 16), grid->Centre(16, 16), grid->Centre(16, 10)});
    AiOf(a)->Patrol(route, nullptr);
    CAIAgentPatrolBehaviour* patrol = Patrol(a);

    stepper.Step();
    EXPECT_EQ(patrol->state, CAIAgentPatrolBehaviour::WALKING);
    EXPECT_EQ(patrol->routeIndex, 0);
    EXPECT_LT(FlatSquaredDistance(PathEnd(a), route.At(0)), 1.0f);

    // Four legs over three points make the route wrap: the agent stops at points 0, 1, 2, 0 and
    // then aims at 1, 2, 0, 1.
    for (int leg = 0; leg < 4; ++leg)
    {
        ASSERT_TRUE(stepper.StepUntil(
            [&] { return patrol->state == CAIAgentPatrolBehaviour::WAITING; }, 30 * 20))
            << leg;
        CKvoVector<CVector3D> copy = route;
        // Arrival means within 8 units of the point, half a tile.
        EXPECT_LT(FlatSquaredDistance(a->position, copy.At(unsigned(leg % 3))), 8.0f * 8.0f) << leg;
        // Read on the frame the wait begins, so it is the full time drawn; the frames counted
        // below are compared with it.
        const float wait = patrol->waitTime;
        EXPECT_GE(wait, CAIAgentPatrolBehaviour::WAIT_MINIMUM);
        EXPECT_LE(wait, CAIAgentPatrolBehaviour::WAIT_MAXIMUM);
        const int start = stepper.frames;
        // Six seconds cover the longest wait of five with one to spare.
        ASSERT_TRUE(stepper.StepUntil(
            [&] { return patrol->state == CAIAgentPatrolBehaviour::WALKING; }, 30 * 6));
        EXPECT_NEAR((stepper.frames - start) * STEP, wait, 2.0f * STEP) << leg;
        EXPECT_EQ(patrol->routeIndex, (leg + 1) % 3);
    }
    EXPECT_TRUE(AiOf(a)->IsBehaviour(B::AgentPatrol));
}

TEST_F(AgentAi, ShortOrUnreachableRoutesNeitherHangNorLoop)
{
    const CVector3D offGrid(1000.0f, 0.0f, 1000.0f);
    struct STCase
    {
        const char* what;
        std::vector<CVector3D> points;
        bool keepsPatrolling;
    } cases[] = {
        {"no point", {}, false},
        {"one point", {grid->Centre(10, 14)}, true},
        {"no point reachable", {offGrid, offGrid + CVector3D(0.0f, 0.0f, 50.0f)}, false},
    };
    // The agents start twelve rows apart, at rows 4, 16 and 28, which puts the second one two
    // tiles from its only point at row 14.
    int row = 4;
    for (const STCase& c : cases)
    {
        CTestCharacter* a = MakeAgent(c.what, grid->Centre(10, row));
        row += 12;
        CKvoVector<CVector3D> route;
        for (const CVector3D& p : c.points)
            route.At(route.GetCount()) = p;
        AiOf(a)->Patrol(route, nullptr);
        CSearchCounter searches;
        UpdateAfter(a, STEP);
        // Each attempt plans once at most per point it tries.
        EXPECT_LE(searches.Take(), 1u) << c.what;
        EXPECT_EQ(AiOf(a)->IsBehaviour(B::AgentPatrol), c.keepsPatrolling) << c.what;
        if (!c.keepsPatrolling)
        {
            // Giving up shows within the single update above: the agent is already deciding what
            // to do instead.
            EXPECT_TRUE(AiOf(a)->IsBehaviour(B::AgentTakeDecision)) << c.what;
        }
    }
    // The single point: reached, waited at, and aimed at again once per wait.
    CBaseEntity* single = characters[1].get();
    ASSERT_TRUE(stepper.StepUntil(
        [&] { return Patrol(single)->state == CAIAgentPatrolBehaviour::WAITING; }, 30 * 10));
    // The plan to where it stands ends at once: a new wait, at its post.
    int newWaits = 0;
    // Waits last five seconds at most, so eleven seconds have room for at least two new ones.
    for (int i = 0; i < 30 * 11; ++i)
    {
        const float before = Patrol(single)->waitTime;
        stepper.Step();
        // A wait is recognised by its time going up from one frame to the next. The walk between
        // two waits may be too short to show as a state.
        newWaits += Patrol(single)->waitTime > before ? 1 : 0;
    }
    EXPECT_GE(newWaits, 2);
    EXPECT_EQ(Patrol(single)->routeIndex, 0);
    EXPECT_TRUE(single->ai->IsBehaviour(B::AgentPatrol));
    EXPECT_LT(FlatSquaredDistance(single->position, grid->Centre(10, 14)), 8.0f * 8.0f);
}

TEST_F(AgentAi, SpottingThePlayerShoutsOneOfFiveLinesOrNothingThenCallsBackOrChases)
{
    CTestCharacter* a = MakeAgent("AGENT", grid->Centre(10, 10));
    CKvoVector<CVector3D> route = Route({grid->Centre(10, 16), grid->Centre(16, 16)});
    // The record lives outside the callback, so it can still be read after the callback has been
    // deleted.
    CCountingCallback::STRecord record;
    AiOf(a)->Patrol(route, new CCountingCallback(record));

    std::set<std::string> heard;
    // There are six possible outcomes, five lines and silence. With even odds each would come up
    // about ten times in sixty sightings.
    for (int i = 0; i < 60; ++i)
    {
        // Cleared before each sighting, so that silence is recorded as an empty string and not as
        // the line shouted before.
        a->speech.text = "";
        Patrol(a)->OnEnemySeen(&player);
        heard.insert(a->speech.text.GetText());
    }
    const std::set<std::string> lines = {"",          " Hey you! ",   " AHA! ",
                                         " Freeze! ", " Come here! ", " Don't move! "};
    // Comparing whole sets fails on a missing line and on an unexpected one alike. The spaces
    // around the words are part of the text.
    EXPECT_EQ(heard, lines);
    // The callback decides instead of a chase, and stays.
    EXPECT_EQ(record.runs, 60);
    EXPECT_FALSE(record.deleted);
    EXPECT_TRUE(AiOf(a)->IsBehaviour(B::AgentPatrol));

    // A new route without one: the old callback goes, and a sighting starts the chase.
    AiOf(a)->Patrol(route, nullptr);
    EXPECT_TRUE(record.deleted);
    Patrol(a)->OnEnemySeen(&player);
    EXPECT_TRUE(AiOf(a)->IsBehaviour(B::AgentChaseAndAttackEnemy));
    EXPECT_EQ(AiOf(a)->targetName, "ORRIN");
}

TEST_F(AgentAi, ACallbackThatSendsItsOwnAgentAfterThePlayerIsDeletedOnlyOnceItHasRun)
{
    CTestCharacter* a = MakeAgent("AGENT", grid->Centre(10, 10));
    CCountingCallback::STRecord record;
    // Starts as true so that the test also fails if the callback never gets to overwrite it.
    bool deletedWhileRunning = true;
    AiOf(a)->Patrol(Route({grid->Centre(10, 16), grid->Centre(16, 16)}),
                    new CCountingCallback(record,
                                          [&]
                                          {
                                              // This leaves the patrol from inside the patrol's
                                              // own callback. Were the callback deleted on the
                                              // spot, the rest of this lambda would run in a
                                              // destroyed object.
                                              AiOf(a)->ChaseAndAttack("ORRIN");
                                              deletedWhileRunning = record.deleted;
                                          }));
    Patrol(a)->OnEnemySeen(&player);
    EXPECT_EQ(record.runs, 1);
    EXPECT_FALSE(deletedWhileRunning);
    EXPECT_TRUE(record.deleted);
    EXPECT_TRUE(AiOf(a)->IsBehaviour(B::AgentChaseAndAttackEnemy));
    // The pointer must be cleared along with the deletion, or a later change of route could delete
    // the callback again.
    EXPECT_EQ(Patrol(a)->spottedCallback, nullptr);
}

TEST_F(AgentAi, ViewConesAndWhoPerceives)
{
    CTestCharacter* a = MakeAgent("AGENT", grid->Centre(10, 10));
    struct STCase
    {
        B type;
        int storyState;
        // The patrol's angle depends on the story: it is still 2.0 in STORY_STATE_ZOMBIES_ON_ROOF
        // itself and narrows to 1.25 from the next state, while the range stays 350.
        float angle, range;
    } cones[] = {
        {B::AgentPatrol, 0, 2.0f, 350.0f},
        {B::AgentPatrol, STORY_STATE_ZOMBIES_ON_ROOF, 2.0f, 350.0f},
        {B::AgentPatrol, STORY_STATE_ZOMBIES_ON_ROOF + 1, 1.25f, 350.0f},
        {B::AgentGetAlerted, 40, 2.0f, 300.0f},
        {B::GoToLKP, 0, 1.25f, 250.0f},
        {B::AgentWander, 0, 1.5f, 200.0f},
    };
    for (const STCase& c : cones)
    {
        // Set before the cone is asked for, because the behaviour looks at the current story
        // state.
        CGameStateManager::GetInstance()->m_state = c.storyState;
        float angle = 0.0f, range = 0.0f;
        const CAIBehaviour* pBehaviour = a->ai->GetBehaviour(c.type);
        pBehaviour->GetVisionCone(angle, range);
        EXPECT_EQ(angle, c.angle) << int(c.type) << " in state " << c.storyState;
        EXPECT_EQ(range, c.range) << int(c.type);
        EXPECT_TRUE(pBehaviour->CanPerceive()) << int(c.type);
    }
    for (B type : {B::AgentTakeDecision, B::AgentChaseAndAttackEnemy, B::AgentFollowPlayer})
        EXPECT_FALSE(a->ai->GetBehaviour(type)->CanPerceive()) << int(type);
}

TEST_F(AgentAi, ANoiseBehindTurnsItLooksAtTheMakerWalksToTheNoiseThenToTheMakerThenWanders)
{
    CTestCharacter* a = MakeAgent("AGENT", grid->Centre(10, 12));
    a->ai->IgnoreEntity("ORRIN", 1000.0f); // what is tested here is the noise, not the sight
    AiOf(a)->Wander(GAIT_WALK);
    a->ai->ClearPath();
    player.SetPositionNow(grid->Centre(14, 4));
    // The offset keeps the noise in tile (10, 6) but about 3.6 units from its centre, so the path
    // check below can tell the centre from the noise itself.
    const CVector3D noise = grid->Centre(10, 6) + CVector3D(3.0f, 0.0f, -2.0f);
    world->MakeNoise(noise, 200.0f, &player);
    auto* alert = Behaviour<CAIAgentGetAlertedBehaviour>(a, B::AgentGetAlerted);
    ASSERT_TRUE(a->ai->IsBehaviour(B::AgentGetAlerted));
    EXPECT_EQ(alert->state, CAIAgentGetAlertedBehaviour::TURNING);

    stepper.Step();
    EXPECT_LT(a->facing.z, -0.99f); // facing the noise, straight behind

    // Runs until the condition holds and returns the simulated seconds taken. The limit is the
    // given time plus two frames, 92 frames for three seconds. It uses EXPECT because a fatal
    // ASSERT cannot be used in a function that returns a value.
    auto secondsUntil = [&](auto done, float most)
    {
        const int start = stepper.frames;
        EXPECT_TRUE(stepper.StepUntil(done, int(most * 30.0f) + 2));
        return (stepper.frames - start) * STEP;
    };
    using A = CAIAgentGetAlertedBehaviour;
    EXPECT_NEAR(secondsUntil([&] { return alert->state == A::LOOKING; }, 1.0f), 0.5f, 2.0f * STEP);
    // The turn toward the maker is made in the update after the state changes, hence one more step
    // before looking at the facing.
    stepper.Step();
    const CVector3D toMaker = FlatUnit(player.position - a->position);
    // The product of two vectors is their dot product; above 0.99 the directions differ by about 8
    // degrees at most.
    EXPECT_GT(a->facing * toMaker, 0.99f);
    EXPECT_NEAR(secondsUntil([&] { return alert->state == A::TO_NOISE; }, 3.0f), 2.0f, 2.0f * STEP);
    // The walk goes to the centre of the noise's tile.
    EXPECT_LT(FlatSquaredDistance(PathEnd(a), grid->Centre(10, 6)), 1.0f);
    // Only an upper bound: the walk has to give way to the next stage within three seconds, and
    // arrival is not checked.
    EXPECT_LE(secondsUntil([&] { return alert->state == A::TO_SOURCE; }, 3.0f), 3.0f + 2.0f * STEP);
    EXPECT_LT(FlatSquaredDistance(PathEnd(a), player.position), 1.0f);
    EXPECT_LE(secondsUntil([&] { return a->ai->IsBehaviour(B::AgentWander); }, 3.0f),
              3.0f + 2.0f * STEP);
}

TEST_F(AgentAi, AnAlertedAgentChasesThePlayerItSeesAndAChasingOneIgnoresNoise)
{
    CTestCharacter* a = MakeAgent("AGENT", grid->Centre(10, 10));
    player.SetPositionNow(grid->Centre(10, 20)); // in front, 160 away
    AiOf(a)->GetAlerted(grid->Centre(10, 14), nullptr);
    // Perceive() is called directly with its timer and frame time set by hand, so sight is tested
    // without a full update. The player's 160 units lie within the alerted range of 300.
    a->ai->perceptionTimer = 1.0f;
    a->frameTime = STEP;
    a->ai->Perceive();
    EXPECT_TRUE(a->ai->IsBehaviour(B::AgentChaseAndAttackEnemy));
    EXPECT_EQ(a->ai->targetName, "ORRIN");

    // Made 64 units from the agent with a radius of 300, so distance cannot be why it is ignored.
    world->MakeNoise(grid->Centre(10, 6), 300.0f, &player);
    EXPECT_TRUE(a->ai->IsBehaviour(B::AgentChaseAndAttackEnemy));
}

TEST_F(AgentAi, DecidingChasesANearPlayerWithAClearLineAndOtherwiseWanders)
{
    // The distances bracket the limit for a chase, which lies between 70 and 85 units. The walled
    // case stays last, since its wall is not taken away again.
    struct STCase
    {
        float distance;
        bool wall;
        B expected;
    } cases[] = {
        {70.0f, false, B::AgentChaseAndAttackEnemy},
        {85.0f, false, B::AgentWander},
        {70.0f, true, B::AgentWander},
    };
    for (const STCase& c : cases)
    {
        player.SetPositionNow(grid->Centre(21, 21));
        const CVector3D at = player.position - CVector3D(c.distance, 0.0f, 0.0f);
        CTestCharacter* a = MakeAgent("AGENT", at);
        if (c.wall)
        {
            // The wall stands halfway between the two and reaches 24 units to either side of the
            // line of sight. Cut() then applies it to the grid.
            const float x = at.x + c.distance / 2.0f;
            grid->AddWall(CVector3D(x, 0.0f, at.z - 24.0f), CVector3D(x, 0.0f, at.z + 24.0f));
            grid->Cut();
        }
        a->ai->TakeDecision();
        // TakeDecision() only enters the deciding behaviour; the choice itself falls in the next
        // update.
        UpdateAfter(a, STEP);
        EXPECT_TRUE(a->ai->IsBehaviour(c.expected)) << c.distance << (c.wall ? " walled" : "");
        floor.RemoveEntity(a);
        a->hidden = true;
    }
}

TEST_F(AgentAi, TheLastKnownPositionIsSnappedOntoWithinTwoUnitsAndUnreachableMeansWander)
{
    struct STCase
    {
        const char* what;
        CVector3D lastKnown;
        bool reached;
    } cases[] = {
        {"a step away", grid->Centre(10, 10) + CVector3D(1.5f, 0.0f, 0.0f), true},
        {"across the room", grid->Centre(16, 10) + CVector3D(3.0f, 0.0f, 1.0f), true},
        {"off the floor", CVector3D(1000.0f, 0.0f, 1000.0f), false},
    };
    for (const STCase& c : cases)
    {
        CTestCharacter* a = MakeAgent(c.what, grid->Centre(10, 10));
        // Sight of the player would start a chase and cut the walk short.
        a->ai->IgnoreEntity("ORRIN", 1000.0f);
        AiOf(a)->GoToLastKnownPosition(c.lastKnown);
        EXPECT_TRUE(a->ai->IsBehaviour(B::GoToLKP)) << c.what;
        const CVector3D start = a->position;
        // The stepper's walk, stopped as soon as the agent wanders (it would walk on).
        int frames = 0;
        for (; frames < 30 * 10 && a->ai->IsBehaviour(B::GoToLKP); ++frames)
        {
            UpdateAfter(a, STEP);
            // Checked again after the update: on the frame the walk ends the agent must not be
            // moved, or it would leave the exact spot it was just set on.
            if (a->ai->IsBehaviour(B::GoToLKP))
                a->position = a->position + a->moveInput * (stepper.speed * STEP);
        }
        EXPECT_TRUE(a->ai->IsBehaviour(B::AgentWander)) << c.what;
        // An unreachable point is given up in the first update, and that pass through the loop
        // still counts as one frame.
        if (!c.reached)
            EXPECT_EQ(frames, 1) << c.what;
        if (c.reached)
        {
            // Exact equality is intended: within two units the agent is placed on the point,
            // whereas ordinary steps would stop somewhere near it.
            EXPECT_EQ(a->position.x, c.lastKnown.x) << c.what;
            EXPECT_EQ(a->position.z, c.lastKnown.z) << c.what;
        }
        else
            EXPECT_LT(FlatSquaredDistance(a->position, start), 1.0f) << c.what;
        floor.RemoveEntity(a);
        a->hidden = true;
        a->ai->SetBehaviour(B::None);
    }
}

TEST_F(AgentAi, AnAgentWithNowhereToWanderStandsItsWaitAndDecidesAgain)
{
    CTestCharacter* a = MakeAgent("AGENT", grid->Centre(10, 10));
    a->ai->IgnoreEntity("ORRIN", 1000.0f);
    // Closes the eight tiles around the agent and leaves its own open. Link() must follow so that
    // the grid's connections reflect the closed tiles.
    for (int column = 9; column <= 11; ++column)
        for (int row = 9; row <= 11; ++row)
            if (column != 10 || row != 10)
                grid->Close(column, row);
    grid->Link();
    AiOf(a)->Wander(GAIT_WALK);
    EXPECT_EQ(a->ai->waypoints.GetCount(), 0);
    const int start = stepper.frames;
    ASSERT_TRUE(stepper.StepUntil([&] { return a->ai->IsBehaviour(B::AgentTakeDecision); },
                                  int(CAIAgentWanderBehaviour::WAIT_MAXIMUM * 30.0f) + 2));
    // The wait may end a frame early by this count, but not sooner, so the agent does not decide
    // again every frame.
    EXPECT_GE((stepper.frames - start) * STEP, CAIAgentWanderBehaviour::WAIT_MINIMUM - STEP);
    stepper.Step();
    // With the player far away, deciding leads back to wandering, and the cycle starts over.
    EXPECT_TRUE(a->ai->IsBehaviour(B::AgentWander));
}
} // namespace
