// The zombies' behaviours: the hunt (victims, blows, giving up, leaving held and invulnerable
// victims alone), the shamble and its turns away from walls, fake work at a desk and the
// zombie waiting in the dark for the player.
#include "ZombieAiKit.h"
#include "TestClock.h"

#include "props/Furniture.h"
#include "props/SmartPoint.h"
#include "entities/Gaits.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using B = EBehaviourType;
using Chase = CAIZombieChaseAndAttackBehaviour;

// A zombie stand-in holding a gun: it only shoots.
class CArmedZombie : public CZombie
{
  public:
    // The one difference from a plain zombie; with it ChooseAttack offers "shoot" and no blows,
    // even close up.
    bool IsArmed() override { return true; }
};

// The close blow is one of three, so tests ask for the group and not for a certain name.
bool IsCloseBlow(const CKvoString& name)
{
    return name == "attack1" || name == "attack2" || name == "attack3";
}
} // namespace

// Base of the tests here. Some let whole frames run with Frame or FramesUntil and look at the
// outcome; others call one behaviour directly, with the clock, places and timers set by hand, to
// hit a limit exactly. MakeZombie leaves a zombie already wandering when the power is on, so tests
// that need a fresh start go through B::None first.
class ZombieAi : public ZombieAiTest
{
  protected:
    void SetUp() override
    {
        ZombieAiTest::SetUp();
        // After the base set-up, so that each test begins with the same random sequence whatever
        // was drawn before.
        KvoSrand(1);
    }
    // Puts the body this far north of the other, at the other's height.
    static void PlaceNorthOf(CBaseEntity* p, const CBaseEntity* of, float distance)
    {
        // A negative distance puts the body to the south instead.
        p->SetPositionNow(of->position + CVector3D(0.0f, 0.0f, distance));
    }
    static float IgnoredFor(CBaseEntity* zombie, const char* name)
    {
        auto* pEntry = zombie->ai->ignoredNames.Find(name);
        // A name that isn't in the list counts as ignored for 0 s, so callers need no separate
        // check.
        return pEntry ? pEntry->value : 0.0f;
    }
};

TEST_F(ZombieAi, AWanderingZombieSeesAWorkerAndChasesHimAroundAWallUntilItStrikesOrGrabsHim)
{
    CZombie* zombie = MakeZombie("ZOMBIE", 20, 10);
    CPawn* worker = MakeWorker("WORKER", 20, 15);
    frozen.insert(worker); // he stands with his back to it
    worker->facing = worker->heading = CVector3D(0.0f, 0.0f, 1.0f);
    // Nine closed cells on row 12, between the zombie on row 10 and the worker on row 15, so the
    // straight way is shut.
    for (int column = 16; column <= 24; ++column)
        grid->Close(column, 12);
    grid->Link();
    ASSERT_EQ(Behaviour(zombie), B::Wander);
    CSearchCounter searches;
    bool chased = false;
    FramesUntil(
        [&]
        {
            // Remembered once seen, because the zombie may have left the chase by the time the
            // worker is touched.
            chased = chased || Behaviour(zombie) == B::ChaseAndAttackEnemy;
            return WasTouched(worker);
        },
        10 * 30);
    EXPECT_TRUE(chased);
    EXPECT_TRUE(WasTouched(worker));
    // At least one path search must have run: it found a way round and didn't just walk straight
    // on.
    EXPECT_GT(searches.Take(), 0u);
    // It walks: it was not made by a generator.
    EXPECT_EQ(zombie->gait, GAIT_WALK);
}

TEST_F(ZombieAi, GivesUpOnAnUnreachablePlayerAfterATimeByDifficultyAndSpawnedFlag)
{
    CZombie* zombie = MakeZombie("ZOMBIE", 20, 20);
    auto* chase = BehaviourOf<Chase>(zombie, B::ChaseAndAttackEnemy);
    const struct
    {
        int difficulty;
        // Seconds until it gives up. A spawned zombie is the more impatient one, except at
        // difficulty 5, where both wait 2 s.
        float spawned, other;
    } table[] = {{0, 0.5f, 1.0f}, {1, 1.0f, 3.0f}, {2, 2.0f, 3.0f}, {5, 2.0f, 2.0f}};
    for (const auto& row : table)
    {
        world->options.difficulty = row.difficulty;
        // The flag is switched on the same zombie between calls, so the time is worked out anew at
        // each call and not stored.
        zombie->ai->spawned = true;
        EXPECT_EQ(chase->GetGiveUpTime(), row.spawned) << row.difficulty;
        zombie->ai->spawned = false;
        EXPECT_EQ(chase->GetGiveUpTime(), row.other) << row.difficulty;
    }
}

TEST_F(ZombieAi, CountsThePlayerUnreachableOnlyFromTheFireOnAndSeesThroughGlass)
{
    CZombie* zombie = MakeZombie("ZOMBIE", 20, 20);
    CPlayer* orrin = MakePlayer(20, 24);
    zombie->position.y = orrin->position.y = 10.0f;
    auto* chase = BehaviourOf<Chase>(zombie, B::ChaseAndAttackEnemy);
    // The wall runs along row 22, half way between the zombie on row 20 and the player on row 24.
    const CVector3D west = grid->Centre(17, 22), east = grid->Centre(23, 22);
    const struct
    {
        // The first two rows differ only in the state, one step before the fire and the fire
        // itself, which pins down where the counting starts.
        int state;
        const char* wall; // none, a plain wall or glass between them
        float unreachable;
    } table[] = {
        {STORY_STATE_WHISKY_FIRE - 1, "wallx2_1", 0.0f},
        {STORY_STATE_WHISKY_FIRE, "wallx2_1", 0.75f},
        {STORY_STATE_WHISKY_FIRE, "crystalwall", 0.0f},
        {STORY_STATE_WHISKY_FIRE, nullptr, 0.0f},
    };
    for (const auto& row : table)
    {
        CBaseEntity* wall = row.wall ? AddOwnedWall(west, east, row.wall) : nullptr;
        CGameStateManager::GetInstance()->m_state = row.state;
        chase->unreachableTime = 0.0f;
        // Far behind the clock of 200, so the first check is due at once.
        chase->lastReachCheck = 0.0f;
        // Three checks a little over a quarter second apart; checks in between do nothing.
        for (int check = 0; check < 3; ++check)
        {
            SetClock(200.0f + 0.3f * check);
            chase->UpdateUnreachableTime(orrin);
            // The second call at the same clock must add nothing. Three checks of 0.25 s give
            // 0.75; if all six calls counted, the sum would be 1.5.
            chase->UpdateUnreachableTime(orrin);
        }
        EXPECT_FLOAT_EQ(chase->unreachableTime, row.unreachable)
            << row.state << " " << (row.wall ? row.wall : "open");
        // The wall stays in the world, so it is made passable before the next row sets up its own.
        if (wall)
            SetWallSolid(wall, false);
    }
}

TEST_F(ZombieAi, ASpawnedZombieAtTheEasiestLevelGivesUpAfterThreeFailedChecks)
{
    // Easiest level and spawned together give the shortest patience, 0.5 s.
    world->options.difficulty = 0;
    CGameStateManager::GetInstance()->m_state = STORY_STATE_WHISKY_FIRE;
    CZombie* zombie = MakeZombie("ZOMBIE", 20, 20);
    CPlayer* orrin = MakePlayer(20, 26);
    zombie->position.y = orrin->position.y = 10.0f;
    AddOwnedWall(grid->Centre(17, 23), grid->Centre(23, 23), "wallx2_1");
    zombie->ai->spawned = true;
    zombie->ai->ChaseAndAttack("ORRIN");
    auto* chase = BehaviourOf<Chase>(zombie, B::ChaseAndAttackEnemy);
    // Sixty frames, about two seconds, leave plenty of room for three checks a quarter second
    // apart.
    FramesUntil([&] { return Behaviour(zombie) != B::ChaseAndAttackEnemy; }, 60);
    EXPECT_EQ(Behaviour(zombie), B::Wander);
    // The checks bring the sum to 0.25, 0.5 and 0.75. At 0.5 it has only reached the limit, so it
    // gives up on the third, which passes it.
    EXPECT_FLOAT_EQ(chase->unreachableTime, 0.75f);
}

TEST_F(ZombieAi, LooksThroughAnyRunOfGlassWallsButNotThroughAWallBehindThem)
{
    CZombie* zombie = MakeZombie("ZOMBIE", 20, 20);
    auto* chase = BehaviourOf<Chase>(zombie, B::ChaseAndAttackEnemy);
    const CVector3D from = grid->Centre(20, 20) + CVector3D(0, 10, 0);
    const CVector3D to = grid->Centre(20, 26) + CVector3D(0, 10, 0);
    const float west = grid->Centre(17, 20).x, east = grid->Centre(23, 20).x;
    // Turns a share of the way into a wall across the line: 0.5 lies on the middle between rows 20
    // and 26.
    auto wallAt = [&](float share, const char* type)
    {
        const float z = from.z + share * (to.z - from.z);
        return AddOwnedWall(CVector3D(west, 0, z), CVector3D(east, 0, z), type);
    };
    // Each row adds its wall to those of the rows before.
    const struct
    {
        // Not used in the row without a type, hence the -1 there.
        float share; // of the way from the zombie to the player
        const char* type;
        bool clear;
    } walls[] = {
        {0.3f, "crystalwall", true},
        {0.3f, "crystalwall", true}, // a second pane in the same place
        {0.7f, "wallx2_1", false},
        {-1.0f, nullptr, true}, // that wall taken away again
        // Eight panes one behind another, as deep as the look follows: still seen through.
        {0.35f, "crystalwall", true},
        {0.4f, "crystalwall", true},
        {0.45f, "crystalwall", true},
        {0.5f, "crystalwall", true},
        {0.55f, "crystalwall", true},
        {0.6f, "crystalwall", true},
        {0.65f, "crystalwall", true},
    };
    // Keeps the one wall that is expected to block, so the row without a type can take it away.
    // That row must therefore come after the plain wall.
    CBaseEntity* solid = nullptr;
    for (const auto& wall : walls)
    {
        if (wall.type)
        {
            CBaseEntity* made = wallAt(wall.share, wall.type);
            if (!wall.clear)
                solid = made;
        }
        else
            SetWallSolid(solid, false);
        // Asked again after every change, so a pane that wrongly blocks is named by its own row.
        EXPECT_EQ(chase->IsLineClear(from, to, nullptr), wall.clear)
            << (wall.type ? wall.type : "none") << " at " << wall.share;
    }
}

TEST_F(ZombieAi, ChoosesALungeOnlyWhenSpawnedAndRunningAndACloseBlowUpToTwentyUnits)
{
    CZombie* zombie = MakeZombie("ZOMBIE", 20, 20);
    CPawn* victim = MakeWorker("VICTIM", 10, 10);
    auto* chase = BehaviourOf<Chase>(zombie, B::ChaseAndAttackEnemy);
    const struct
    {
        bool spawned;
        const char* action;
        float distance;
        // The lunge covers distances above 20 and up to 40, both limits shown by rows: 20 still
        // gives a close blow, 40 a lunge and 40.5 nothing. The last row is already striking and
        // may not choose again, although its victim is near.
        const char* expected; // "" none, "lunge", "close"
    } table[] = {
        {false, "run1", 30.0f, ""},      {true, "run1", 30.0f, "lunge"},
        {true, "walk1", 30.0f, ""},      {true, "run1", 40.0f, "lunge"},
        {true, "run1", 40.5f, ""},       {true, "run1", 20.0f, "close"},
        {false, "walk1", 5.0f, "close"}, {true, "attack1", 5.0f, ""},
    };
    for (const auto& row : table)
    {
        zombie->ai->spawned = row.spawned;
        Play(zombie, row.action);
        PlaceNorthOf(victim, zombie, row.distance);
        // Puts the last attack well into the past, since the pause of two seconds would otherwise
        // refuse the later rows.
        chase->lastAttack = -10.0f;
        CKvoString name;
        const bool chosen = chase->ChooseAttack(victim, name);
        // An unexpected name is passed on as it is, so that a failure shows what was chosen.
        const std::string what = !chosen                                        ? ""
                                 : IsCloseBlow(name)                            ? "close"
                                 : name == "attackrun1" || name == "attackrun2" ? "lunge"
                                                                                : name.GetText();
        EXPECT_EQ(what, row.expected) << row.action << " at " << row.distance;
    }
}

TEST_F(ZombieAi, StrikesAtMostOnceInTwoSecondsAndNeverAnInvulnerableVictim)
{
    CZombie* zombie = MakeZombie("ZOMBIE", 20, 20);
    CPawn* victim = MakeWorker("VICTIM", 10, 10);
    // Ten units is within reach of a close blow, so only time and invulnerability can refuse one.
    PlaceNorthOf(victim, zombie, 10.0f);
    auto* chase = BehaviourOf<Chase>(zombie, B::ChaseAndAttackEnemy);
    CKvoString name;
    SetClock(300.0f);
    // The choice alone starts the two seconds; no blow has to be played.
    ASSERT_TRUE(chase->ChooseAttack(victim, name));
    SetClock(301.9f);
    // A refusal must not restart the pause, or the call at 302 would fail as well. There exactly
    // two seconds have passed, which is enough.
    EXPECT_FALSE(chase->ChooseAttack(victim, name));
    SetClock(302.0f);
    EXPECT_TRUE(chase->ChooseAttack(victim, name));
    // Eight seconds after the last choice, so the pause can't be what refuses this one.
    SetClock(310.0f);
    victim->invulnerableTime = 1.0f;
    EXPECT_FALSE(chase->ChooseAttack(victim, name));
}

TEST_F(ZombieAi, AnArmedZombieOnlyShootsFromSixteenToTwoHundredUnitsWhileOnScreen)
{
    auto* zombie = Make<CArmedZombie>("ARMED", 20, 5);
    CPawn* victim = MakeWorker("VICTIM", 10, 10);
    auto* chase = BehaviourOf<Chase>(zombie, B::ChaseAndAttackEnemy);
    const struct
    {
        // Both limits belong to the range: 16 and 200 shoot, 15.9 and 200.5 don't. The last row
        // has a good distance but is off screen.
        float distance;
        bool onScreen, shoots;
    } table[] = {{5.0f, true, false},  {15.9f, true, false},  {16.0f, true, true},
                 {200.0f, true, true}, {200.5f, true, false}, {100.0f, false, false}};
    for (const auto& row : table)
    {
        PlaceNorthOf(victim, zombie, row.distance);
        // Whether the zombie counts as on screen is read from its model, which the test sets
        // directly.
        ModelOf(zombie).inFrustum = row.onScreen;
        chase->lastAttack = -10.0f;
        CKvoString name;
        const bool chosen = chase->ChooseAttack(victim, name);
        EXPECT_EQ(chosen, row.shoots) << row.distance;
        if (chosen)
            EXPECT_EQ(std::string(name.GetText()), "shoot");
    }
}

TEST_F(ZombieAi, LeavesAHeldPlayerForAWhileAndIgnoresAnInvulnerableOneForASecond)
{
    const struct
    {
        bool held, invulnerable;
        // At 30 units a held player makes the zombie turn away; at 45 it is still too far off to
        // care and keeps chasing without ignoring him.
        float distance;
        B behaviour;
        // Bounds in seconds, because the time for a held player may lie anywhere from 2 to 5.
        // Equal bounds ask for an exact value.
        float ignoredAtLeast, ignoredAtMost;
    } table[] = {
        {true, false, 30.0f, B::Flee, 2.0f, 5.0f},
        {false, true, 30.0f, B::ChaseAndAttackEnemy, 1.0f, 1.0f},
        {true, false, 45.0f, B::ChaseAndAttackEnemy, 0.0f, 0.0f},
    };
    CPlayer* orrin = MakePlayer(20, 20);
    int n = 0;
    for (const auto& row : table)
    {
        CZombie* zombie = MakeZombie(("Z" + std::to_string(n++)).c_str(), 10, 10);
        // Negative, so the zombie stands south of the player.
        PlaceNorthOf(zombie, orrin, -row.distance);
        orrin->syncedAction->active = row.held;
        orrin->invulnerableTime = row.invulnerable ? 5.0f : -1.0f;
        zombie->ai->ChaseAndAttack("ORRIN");
        // One update has to be enough to notice the player's condition.
        zombie->ai->currentBehaviour->Update(STEP);
        EXPECT_EQ(Behaviour(zombie), row.behaviour) << row.distance;
        const float ignored = IgnoredFor(zombie, "ORRIN");
        EXPECT_GE(ignored, row.ignoredAtLeast);
        EXPECT_LE(ignored, row.ignoredAtMost);
        zombie->ai->SetBehaviour(B::None);
    }
    // Released again, so the player isn't still marked as held when the test is taken down.
    orrin->syncedAction->active = false;
}

TEST_F(ZombieAi, ATrappedZombieFollowsItsPathButNeverAttacks)
{
    CZombie* zombie = MakeZombie("ZOMBIE", 20, 10);
    CPawn* worker = MakeWorker("WORKER", 20, 14);
    frozen.insert(worker);
    // Trapped before the chase begins, so no blow can slip in ahead of it.
    zombie->SetTrappedInWasteBin(true);
    zombie->ai->ChaseAndAttack("WORKER");
    const float before = FlatSquaredDistance(zombie->position, worker->position);
    for (int i = 0; i < 5 * 30; ++i)
        Frame();
    // Coming nearer shows that it really walks; a zombie standing still would pass the next check
    // without proving anything.
    EXPECT_LT(FlatSquaredDistance(zombie->position, worker->position), before);
    EXPECT_FALSE(WasTouched(worker));
}

TEST_F(ZombieAi, ASpawnedZombieRunsAboutWhileANonSpawnedOneWalks)
{
    CZombie* walker = MakeZombie("WALKER", 5, 5);
    CZombie* runner = MakeZombie("RUNNER", 36, 36);
    runner->ai->spawned = true;
    for (CZombie* z : {walker, runner})
    {
        // Both were already wandering when made, the runner before its flag was set. Starting over
        // lets the flag take effect.
        z->ai->SetBehaviour(B::None);
        z->ai->Wander(GAIT_WALK);
        // The far ring lies beyond this floor from every cell: the near one takes over.
        EXPECT_GT(z->ai->waypoints.GetCount(), 0) << z->name.GetText();
    }
    EXPECT_EQ(walker->gait, GAIT_WALK);
    // Both were asked to walk, so the flag overrides the gait passed to Wander.
    EXPECT_EQ(runner->gait, GAIT_RUN);
}

TEST_F(ZombieAi, AWanderingZombieTurnsAwayFromAWallItWalksInto)
{
    // The probe reaches one and a half body radii (7.5 units) around it.
    for (float wallAhead : {7.0f, 9.0f})
    {
        const bool touches = wallAhead < 7.5f;
        // The two cases lie twenty rows apart, so the second zombie is out of reach of the first
        // one's wall.
        CZombie* zombie = MakeZombie(touches ? "NEAR" : "CLEAR", 20, touches ? 10 : 30);
        const CVector3D at = zombie->position;
        AddOwnedWall(at + CVector3D(20, 0, wallAhead), at + CVector3D(-20, 0, wallAhead),
                     "wallx2_1");
        ASSERT_EQ(Behaviour(zombie), B::Wander);
        zombie->heading = CVector3D(0.0f, 0.0f, 1.0f);
        // Two updates of 0.25 s add up to the half second: after the first the probe isn't due and
        // nothing may change, after the second it runs.
        zombie->ai->currentBehaviour->Update(0.25f); // the probe runs every half second
        EXPECT_EQ(Behaviour(zombie), B::Wander);
        zombie->ai->currentBehaviour->Update(0.25f);
        EXPECT_EQ(Behaviour(zombie), touches ? B::Flee : B::Wander) << wallAhead;
        // The danger it flees from is the place where the probe met the wall, not its own
        // position.
        if (touches)
            EXPECT_NEAR(zombie->ai->dangerPosition.z, at.z + wallAhead, 0.5f);
    }
}

TEST_F(ZombieAi, AFailedWanderPlanIsNotTriedAgainWithinHalfASecond)
{
    // Fenced in on its cell: every ring candidate's path search fails.
    for (int c = 19; c <= 21; ++c)
        for (int r = 19; r <= 21; ++r)
            if (c != 20 || r != 20)
                grid->Close(c, r);
    grid->Link();
    CZombie* zombie = MakeZombie("ZOMBIE", 20, 20);
    // The first plan has already failed while the zombie was made. The counter starts after it, so
    // only further tries are counted.
    ASSERT_EQ(zombie->ai->waypoints.GetCount(), 0);
    CSearchCounter searches;
    int framesSearching = 0;
    for (int i = 0; i < 30; ++i)
    {
        Frame();
        // Frames are counted and not searches, because one plan may search for several candidates
        // within the same frame.
        framesSearching += searches.Take() > 0 ? 1 : 0;
    }
    EXPECT_GE(framesSearching, 1);
    // Thirty frames are about a second, which has room for two tries half a second apart. Trying
    // every frame would give thirty.
    EXPECT_LE(framesSearching, 2);
}

// Seats a zombie at a desk: workplace, chair and zombie share the cell on row 20, and the computer
// stands one row north, facing it. SetUp leaves the zombie already at its fake work, so a test
// only has to let time pass and disturb something.
class ZombieAiFakeWork : public ZombieAi
{
  protected:
    void SetUp() override
    {
        ZombieAi::SetUp();
        const CVector3D desk = grid->Centre(20, 21) + CVector3D(0.0f, 10.0f, 0.0f);
        computer =
            dynamic_cast<CComputer*>(world->CreateEntity("computer1", &desk, nullptr, &floor));
        // The cast gives null if another class was made, and the failed assertion then keeps the
        // test body from running.
        ASSERT_NE(computer, nullptr);
        computer->facing = CVector3D(0.0f, 0.0f, -1.0f);
        computer->OccupyCurrentTile();
        floor.AddEntity(computer);
        workplace = PlaceSmartPoint(&device, &floor, "workplace", grid->Centre(20, 20),
                                    CVector3D(0.0f, 0.0f, 1.0f));
        floor.AddEntity(workplace);
        const CVector3D seat = grid->Centre(20, 20);
        chair = world->CreateEntity("chair1", &seat, nullptr, &floor);
        floor.AddEntity(chair);
        zombie = MakeZombie("SEATED", 20, 20);
        zombie->StartFakeWork(chair, workplace);
    }
    void TearDown() override
    {
        // The floor must let go of the three before FreeMade frees them, or it would still hold
        // them when the base is taken down.
        floor.RemoveEntity(computer);
        floor.RemoveEntity(workplace);
        floor.RemoveEntity(chair);
        FreeMade();
        ZombieAi::TearDown();
    }
    // The controller's own steps: the seated zombie's action holds its think step.
    void RunAi(float seconds)
    {
        // RunAi(STEP) makes exactly one update, which lets a test check that a disturbance is
        // noticed at once.
        for (float t = 0.0f; t < seconds; t += STEP)
        {
            // Set by hand, since no whole frame runs here to do it. The clock moves on after the
            // update for the same reason.
            zombie->frameTime = STEP;
            zombie->ai->Update();
            SetClock(TestClock() + STEP);
        }
    }

  public:
    // Public because the table of disturbances reaches them through a reference to this class. A
    // test body is a derived class, and C++ doesn't let it use protected members that way.
    CComputer* computer = nullptr;
    CBaseEntity* workplace = nullptr;
    CBaseEntity* chair = nullptr;
    CZombie* zombie = nullptr;
};

TEST_F(ZombieAiFakeWork, SwitchesTheComputerOnAndEndsWhenTheSceneIsDisturbed)
{
    ASSERT_EQ(Behaviour(zombie), B::ZombieFakeWork);
    RunAi(1.2f);
    EXPECT_TRUE(computer->on);
    EXPECT_EQ(Behaviour(zombie), B::ZombieFakeWork);
    chair->position.x += 4.0f; // within its 5 units
    RunAi(STEP);
    EXPECT_EQ(Behaviour(zombie), B::ZombieFakeWork);
    // Now 6 units from where it stood. The two shifts of 4 and 2 would each pass alone, so the
    // distance is measured from the start of the work and not from the last frame.
    chair->position.x += 2.0f;
    RunAi(STEP);
    EXPECT_NE(Behaviour(zombie), B::ZombieFakeWork);
    EXPECT_FALSE(computer->on);
    EXPECT_FALSE(zombie->fakeWorkSeated);
    // It doesn't just drop the work but plays the action that ends it.
    EXPECT_EQ(Current(zombie), "fakeworkend");
}

TEST_F(ZombieAiFakeWork, EndsWhenTheWorkplaceOrTheZombieMovesOrTheChairVanishes)
{
    const struct
    {
        const char* what;
        std::function<void(ZombieAiFakeWork&)> disturb;
    } table[] = {
        {"workplace moved", [](ZombieAiFakeWork& t) { t.workplace->position.y += 3.0f; }},
        {"zombie pushed", [](ZombieAiFakeWork& t) { t.zombie->position.z += 3.0f; }},
        {"chair gone", [](ZombieAiFakeWork& t) { t.chair->hidden = true; }},
    };
    for (const auto& row : table)
    {
        // Undoes what the earlier rows disturbed before the work starts again; otherwise it would
        // end for the old reason.
        zombie->SetPositionNow(grid->Centre(20, 20));
        workplace->position = grid->Centre(20, 20);
        chair->hidden = false;
        zombie->StartFakeWork(chair, workplace);
        ASSERT_EQ(Behaviour(zombie), B::ZombieFakeWork) << row.what;
        // A short stretch of undisturbed work first, so that the end can only come from the
        // disturbance.
        RunAi(0.1f);
        row.disturb(*this);
        RunAi(STEP);
        EXPECT_NE(Behaviour(zombie), B::ZombieFakeWork) << row.what;
        zombie->ai->SetBehaviour(B::None);
    }
    EXPECT_STREQ(zombie->ai->chairName.GetText(), "");
}

class ZombieAiPowerOff : public ZombieAi
{
  protected:
    void SetUp() override
    {
        ZombieAi::SetUp();
        // Set before any zombie is made, because a zombie made from now on starts with
        // ZombiePowerOff instead of wandering.
        CGameStateManager::GetInstance()->m_powerOff = true;
    }
    // The player may have no synced action at all, so the pointer is tested first.
    bool Grabbed() const { return player.syncedAction && player.syncedAction->active; }
};

TEST_F(ZombieAiPowerOff, ShadowsThePlayerAlongTheFarWallWhileHeIsInTheBand)
{
    const struct
    {
        float playerZ;
        // The band reaches at least from -59 to 24 and ends before 60.
        bool shadows;
    } table[] = {{24.0f, true}, {-59.0f, true}, {60.0f, false}, {88.0f, false}};
    CPlayer* orrin = MakePlayer(30, 22);
    int n = 0;
    for (const auto& row : table)
    {
        CZombie* zombie = MakeZombie(("Z" + std::to_string(n++)).c_str(), 36, 22);
        ASSERT_EQ(Behaviour(zombie), B::ZombiePowerOff);
        orrin->SetPositionNow(CVector3D(152.0f, 0.0f, row.playerZ));
        // Lifted by 12 so that the check of its height below means something.
        zombie->SetPositionNow(zombie->position + CVector3D(0.0f, 12.0f, 0.0f)); // raised
        const CVector3D before = zombie->position;
        zombie->ai->currentBehaviour->Update(STEP);
        if (row.shadows)
        {
            // Reached in one update and compared exactly: it is placed on the line x = 230 with
            // the player's z, and doesn't walk there.
            EXPECT_EQ(zombie->position.x, 230.0f) << row.playerZ;
            EXPECT_EQ(zombie->position.y, 0.0f) << "stands on the floor";
            EXPECT_EQ(zombie->position.z, row.playerZ);
        }
        else
            EXPECT_EQ(zombie->position.x, before.x) << row.playerZ;
        zombie->ai->SetBehaviour(B::None);
    }
}

TEST_F(ZombieAiPowerOff, GrabsThePlayerOnlyAfterThreeQuartersOfASecondWithinFourteenUnits)
{
    CPlayer* orrin = MakePlayer(10, 10);
    CZombie* zombie = MakeZombie("ZOMBIE", 10, 12);
    // Ten units, inside the reach of 14 from the start, so the waiting time runs from the first
    // frame.
    PlaceNorthOf(zombie, orrin, 10.0f);
    int frames = 0;
    FramesUntil(
        [&]
        {
            if (frames == 1)
                EXPECT_EQ(Current(orrin), "impactsoftfront");
            // The count rises only while the grab hasn't come, so it ends as the number of frames
            // before it. Past 60 the loop gives up and the check below fails.
            return Grabbed() || ++frames > 60;
        },
        61);
    EXPECT_TRUE(Grabbed());
    // Over 0.75 s of frames in reach, and no later than the frame after.
    EXPECT_GT(frames * STEP, 0.75f - STEP);
    // With a STEP of a thirtieth of a second the two bounds allow 22 to 24 frames.
    EXPECT_LE(frames * STEP, 0.75f + 2 * STEP);
    // True when the name begins with "zombiecatch", whichever catch was chosen.
    EXPECT_EQ(Current(zombie).rfind("zombiecatch", 0), 0u);
}

TEST_F(ZombieAiPowerOff, FromTheBandTheGrabComesOnTheFirstFrameInReach)
{
    CPlayer* orrin = MakePlayer(34, 22);
    orrin->SetPositionNow(CVector3D(222.0f, 0.0f, 24.0f));
    CZombie* zombie = MakeZombie("ZOMBIE", 36, 22);
    // 26 units from the player, beyond the reach of 14. On the wall line at 230 only 8 remain, so
    // the next update can grab.
    zombie->SetPositionNow(CVector3D(248.0f, 0.0f, 24.0f));
    zombie->ai->currentBehaviour->Update(STEP); // moves onto the wall line, out of reach
    EXPECT_EQ(zombie->position.x, 230.0f);
    EXPECT_FALSE(Grabbed());
    zombie->ai->currentBehaviour->Update(STEP);
    // No three quarters of a second here: having shadowed him from the wall, it grabs as soon as
    // he is in reach.
    EXPECT_TRUE(Grabbed());
}
