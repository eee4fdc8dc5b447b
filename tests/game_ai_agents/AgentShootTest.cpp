// The agent's chase: range classes, sight through desks and glass, when it shoots and when
// not, the aim ahead of a moving target, the pistol blow, the alarm and giving up.
#include "AgentAiFixture.h"

#include "ai/agents/AgentPatrolBehaviour.h"
#include "ai/agents/GoToLKPBehaviour.h"
#include "entities/SyncedAction.h"

namespace
{
using B = EBehaviourType;
using Chase = CAIAgentChaseAndAttackEnemyBehaviour;

// Tests the chase partly through direct questions, such as range class and line of sight, and
// partly by stepping until its state or the agent's behaviour changes. Chaser sets up the common
// start: an agent west of the player, facing him, with the chase on ORRIN already begun. Tests
// that run several agents in turn take each one off the floor and hide it afterwards, so that it
// plays no part in the next case. Changes made to the shared player are put back at the end where
// a loop has altered his state.
class AgentShoot : public AgentAiTest
{
  protected:
    // An agent chasing the player from `distance` units west of him.
    CTestCharacter* Chaser(float distance, const char* name = "SHOOTER")
    {
        CTestCharacter* a = MakeAgent(name, player.position - CVector3D(distance, 0.0f, 0.0f));
        a->SetDirection(CVector3D(1.0f, 0.0f, 0.0f));
        AiOf(a)->ChaseAndAttack("ORRIN");
        return a;
    }
};

TEST_F(AgentShoot, RangeClassesByDistance)
{
    // The samples sit on both sides of each edge: 29 gives 1 and 30 gives 0, 49 gives 0 and 50
    // gives 2, 150 still gives 2 and 151 gives 0. Class 0 therefore covers both the gap between
    // blow and shot and the distances too far for either.
    const struct
    {
        float distance;
        int rangeClass;
    } cases[] = {{29.0f, 1}, {30.0f, 0}, {49.0f, 0}, {50.0f, 2}, {150.0f, 2}, {151.0f, 0}};
    CTestCharacter* a = Chaser(100.0f);
    for (const auto& c : cases)
    {
        a->SetPositionNow(player.position - CVector3D(c.distance, 0.0f, 0.0f));
        EXPECT_EQ(Chase(a)->GetRangeClass(), c.rangeClass) << c.distance;
    }
    a->ai->targetName = "";
    EXPECT_EQ(Chase(a)->GetRangeClass(), 0);
}

TEST_F(AgentShoot, DesksAndGlassAreSeenThroughAndWallsAreNot)
{
    const struct
    {
        const char* type;
        bool clear;
    } cases[] = {{"desk1", true}, {"crystalwall", true}, {"wall", false}, {"", true}};
    int row = 5;
    for (const auto& c : cases)
    {
        // Walls of earlier cases stay in the grid, so each case moves to a row of its own, eight
        // tiles further on.
        player.SetPositionNow(grid->Centre(25, row));
        // Polygons that belong to no prop do not hide the target either.
        CTestCharacter* a = Chaser(100.0f, c.type[0] ? c.type : "no owner");
        // The agent stands 100 units away, which puts this wall halfway along the line of sight.
        const float x = player.position.x - 50.0f;
        AddPropWall(CVector3D(x, 0.0f, player.position.z - 20.0f),
                    CVector3D(x, 0.0f, player.position.z + 20.0f), c.type);
        grid->Cut();
        EXPECT_EQ(Chase(a)->HasLineOfSight(), c.clear) << c.type;
        row += 8;
        floor.RemoveEntity(a);
        a->hidden = true;
    }
}

TEST_F(AgentShoot, CoincidentOrManyDesksAndGlassEndTheSearch)
{
    CTestCharacter* a = Chaser(100.0f);
    const float z = player.position.z;
    // A desk and a glass wall in one place: the look through the first starts on the second,
    // which a ray from its own plane does not hit again; the pair is seen through.
    const float x = player.position.x - 50.0f;
    AddPropWall(CVector3D(x, 0.0f, z - 20.0f), CVector3D(x, 0.0f, z + 20.0f), "desk1");
    AddPropWall(CVector3D(x, 0.0f, z - 20.0f), CVector3D(x, 0.0f, z + 20.0f), "crystalwall");
    grid->Cut();
    EXPECT_TRUE(Chase(a)->HasLineOfSight());
    // Walled in behind the pair, the player is not seen: the look went on past the pair.
    const float xw = x + 20.0f;
    AddPropWall(CVector3D(xw, 0.0f, z - 20.0f), CVector3D(xw, 0.0f, z + 20.0f), "wall");
    grid->Cut();
    EXPECT_FALSE(Chase(a)->HasLineOfSight());
    // Seven in a row are still seen through; at the eighth the search gives up.
    const struct
    {
        int layers;
        bool clear;
    } cases[] = {{6, true}, {7, true}, {8, false}};
    for (const auto& c : cases)
    {
        // Each count gets its own lane beside the player: 136, 152 and 168 units off for 6, 7 and
        // 8 layers. Lanes are 16 apart and the panes reach only 6 to each side, so no lane sees
        // the panes of another.
        const float zc = z + 40.0f + 16.0f * float(c.layers);
        const CVector3D from = player.position + CVector3D(-100.0f, 16.0f, zc - z);
        const CVector3D to = player.position + CVector3D(0.0f, 0.0f, zc - z);
        for (int i = 0; i < c.layers; ++i)
        {
            // The panes stand 10 units apart from the start of the line. The eighth is at 80,
            // still short of the end at 100, so all of them lie between the two points.
            const float xl = from.x + 10.0f + 10.0f * float(i);
            AddPropWall(CVector3D(xl, 0.0f, zc - 6.0f), CVector3D(xl, 0.0f, zc + 6.0f),
                        i % 2 ? "crystalwall" : "desk2");
        }
        grid->Cut();
        EXPECT_EQ(Chase(a)->IsLineClear(from, to, nullptr), c.clear) << c.layers;
    }
}

TEST_F(AgentShoot, AtAHundredUnitsWithAClearLineItStopsAndShoots)
{
    CTestCharacter* a = Chaser(100.0f);
    ASSERT_TRUE(stepper.StepUntil([&] { return Chase(a)->state == Chase::SHOOTING; }, 30));
    EXPECT_TRUE(a->actions->IsPlaying("shoot"));
    EXPECT_EQ(a->ai->waypoints.GetCount(), 0);
    // The squared distance may lie between 9600 and 10400, that is about 98 to 102 units: the
    // agent shot from nearly where it began instead of closing in.
    EXPECT_NEAR(FlatSquaredDistance(a->position, player.position), 100.0f * 100.0f, 20.0f * 20.0f);
}

TEST_F(AgentShoot, NeverShootsAPlayerWhoCannotSeeItWhoReelsOrWhoIsHeld)
{
    // Each failing row changes one condition of the first, so a refusal can be put down to that
    // condition.
    struct STCase
    {
        const char* what;
        bool onScreen, reeling, held;
        bool shoots;
    } cases[] = {
        {"in view", true, false, false, true},
        {"off screen", false, false, false, false},
        {"reeling", true, true, false, false},
        {"held", true, false, true, false},
    };
    CSyncedAction held("ORRIN");
    for (const STCase& c : cases)
    {
        CTestCharacter* a = Chaser(100.0f, c.what);
        ModelOf(a).inFrustum = c.onScreen;
        player.actions->PlayAction(c.reeling ? "impact1front" : "relax", true);
        held.active = c.held;
        // The synced action is set in all four cases and only its active flag differs. Merely
        // having one does not protect the player; it has to be active.
        player.syncedAction = &held;
        Chase(a)->StartShooting();
        EXPECT_EQ(a->actions->IsPlaying("shoot"), c.shoots) << c.what;
        EXPECT_EQ(Chase(a)->state == Chase::SHOOTING, c.shoots) << c.what;
        floor.RemoveEntity(a);
        a->hidden = true;
    }
    // The action is a local of this test, so the player must not keep a pointer to it once the
    // test returns.
    player.syncedAction = nullptr;
}

TEST_F(AgentShoot, TheWindUpAimsThreeTenthsOfASecondAheadOfAMovingTarget)
{
    CTestCharacter* a = Chaser(100.0f);
    player.SetDirection(CVector3D(0.0f, 0.0f, 1.0f));
    player.currentSpeed = 80.0f;
    Chase(a)->StartShooting();
    ASSERT_TRUE(a->actions->IsPlaying("shoot"));
    // At a speed of 80 along z, 0.3 seconds give 24 units of lead.
    const CVector3D lead = player.position + CVector3D(0.0f, 0.0f, 24.0f);
    for (int frame = 0; frame < 12; ++frame)
    {
        // The facing is reset before each call, so what is read afterwards is the work of this
        // call alone. An aimed facing has an x of about 0.972 (100 / 102.8), so an x of exactly 1
        // means that the agent was not turned.
        a->SetDirection(CVector3D(1.0f, 0.0f, 0.0f));
        Chase(a)->AimAtTarget();
        CVector3D wanted = lead - a->position;
        wanted.Normalize();
        // The last aiming frame still turns the agent; from the next one on the direction is
        // fixed, and a target that changes course can get out of the line.
        if (frame <= Chase::AIM_LAST_FRAME)
            EXPECT_GT(a->facing * wanted, 0.9999f) << frame;
        else
            EXPECT_EQ(a->facing.x, 1.0f) << frame;
        PlayFrames(a, 1);
    }
}

TEST_F(AgentShoot, BelowThirtyUnitsItFacesThePlayerAndStrikes)
{
    CTestCharacter* a = Chaser(20.0f);
    // It starts a quarter turn away from the player, so the facing checked below must come from
    // the chase.
    a->SetDirection(CVector3D(0.0f, 0.0f, -1.0f));
    ASSERT_TRUE(stepper.StepUntil([&] { return Chase(a)->state == Chase::STRIKING; }, 30));
    EXPECT_TRUE(a->actions->IsPlaying("meleeattack"));
    EXPECT_GT(a->facing.x, 0.99f);
    // The blow ends in range: another one.
    a->actions->PlayAction("relax", true);
    // Relax has replaced the first blow, so the action seen after this call can only be a new one.
    AiOf(a)->OnAttackActionEnd();
    EXPECT_TRUE(a->actions->IsPlaying("meleeattack"));
}

TEST_F(AgentShoot, TheAlarmCallsLivingPerceivingAgentsInRangeWithAClearLine)
{
    CTestCharacter* a = Chaser(100.0f);
    // Each row after the first fails for one reason. The hidden and the dead agent stand about 72
    // units away, nearer than the one that joins at 100, so distance does not explain why they
    // stay out.
    struct STCase
    {
        const char* name;
        CVector3D offset;
        bool walled, hidden, dead;
        bool joins;
    } cases[] = {
        {"NEAR", CVector3D(0.0f, 0.0f, 100.0f), false, false, false, true},
        {"BEHIND A WALL", CVector3D(0.0f, 0.0f, -100.0f), true, false, false, false},
        {"FAR", CVector3D(-160.0f, 0.0f, 0.0f), false, false, false, false},
        {"HIDDEN", CVector3D(-40.0f, 0.0f, 60.0f), false, true, false, false},
        {"DEAD", CVector3D(40.0f, 0.0f, 60.0f), false, false, true, false},
    };
    std::vector<CTestCharacter*> others;
    const CKvoVector<CVector3D> none;
    for (const STCase& c : cases)
    {
        CTestCharacter* o = MakeAgent(c.name, a->position + c.offset);
        o->renderedPosition = o->position;
        // With the name ignored for this long, an agent that starts to chase was called by the
        // alarm and did not notice the player by itself. The alarm has to work in spite of the
        // ignored name.
        o->ai->IgnoreEntity("ORRIN", 1000.0f);
        CKvoVector<CVector3D> route;
        route.At(0) = o->position;
        AiOf(o)->Patrol(route, nullptr);
        o->hidden = c.hidden;
        if (c.dead)
            o->health = 0.0f;
        others.push_back(o);
        // The wall crosses halfway to the agent 100 units off on that side and leaves the line to
        // the others open.
        if (c.walled)
            grid->AddWall(a->position + CVector3D(-30.0f, 0.0f, -50.0f),
                          a->position + CVector3D(30.0f, 0.0f, -50.0f));
    }
    grid->Cut();
    UpdateAfter(a, STEP);
    for (size_t i = 0; i < others.size(); ++i)
    {
        EXPECT_EQ(others[i]->ai->IsBehaviour(B::AgentChaseAndAttackEnemy), cases[i].joins)
            << cases[i].name;
        if (cases[i].joins)
            EXPECT_EQ(others[i]->ai->targetName, "ORRIN");
    }
}

TEST_F(AgentShoot, FifteenChecksWithoutSightSendItToWhereItLastSawThePlayer)
{
    // Out of range and behind a wall: the chase only counts the checks without sight.
    CTestCharacter* a = Chaser(200.0f);
    const CVector3D seen = player.position;
    const float x = player.position.x - 100.0f;
    AddPropWall(CVector3D(x, 0.0f, player.position.z - 40.0f),
                CVector3D(x, 0.0f, player.position.z + 40.0f), "wall");
    grid->Cut();
    // The shift makes the last seen place differ from the present one, so the z check below would
    // fail if the chase took the player's current position. From the agent the line now crosses
    // the wall 4 units off its middle, still well within its 40.
    player.SetPositionNow(player.position + CVector3D(0.0f, 0.0f, 8.0f));
    int checks = 0;
    // The limit of 30 ends the loop if the agent never gives up.
    while (a->ai->IsBehaviour(B::AgentChaseAndAttackEnemy) && checks < 30)
    {
        a->SetPositionNow(seen - CVector3D(200.0f, 0.0f, 0.0f)); // held where it started
        // One whole interval passes per round, so each round is one check and the counter can be
        // compared with 15.
        UpdateAfter(a, Chase::CHECK_INTERVAL);
        ++checks;
    }
    EXPECT_EQ(checks, 15);
    ASSERT_TRUE(a->ai->IsBehaviour(B::GoToLKP));
    EXPECT_EQ(Behaviour<CAIGoToLKPBehaviour>(a, B::GoToLKP)->lastKnownPosition.x, seen.x);
    EXPECT_EQ(Behaviour<CAIGoToLKPBehaviour>(a, B::GoToLKP)->lastKnownPosition.z, seen.z);
}

TEST_F(AgentShoot, ADeadGoneOrInvulnerableTargetEndsTheChase)
{
    // Each row spoils one thing only: the health, the invulnerable time, or the name, which then
    // matches nobody. All three lead back to taking a decision, not to the last known position.
    const struct
    {
        const char* what;
        float health, invulnerable;
        const char* target;
    } cases[] = {
        {"dead", 0.0f, -1.0f, "ORRIN"},
        {"invulnerable", 100.0f, 1.0f, "ORRIN"},
        {"gone", 100.0f, -1.0f, "NOBODY"},
    };
    for (const auto& c : cases)
    {
        CTestCharacter* a = Chaser(100.0f, c.what);
        a->ai->targetName = c.target;
        player.health = c.health;
        player.invulnerableTime = c.invulnerable;
        UpdateAfter(a, STEP);
        EXPECT_TRUE(a->ai->IsBehaviour(B::AgentTakeDecision)) << c.what;
        floor.RemoveEntity(a);
        a->hidden = true;
    }
    player.health = 100.0f;
    player.invulnerableTime = -1.0f;
}
} // namespace
