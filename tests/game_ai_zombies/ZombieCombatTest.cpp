// Zombie combat: when and how a zombie grabs the player or a worker (never one who carries
// someone or reels), making room among the other zombies, the zombies the player's catches call
// after the finale, its blow by difficulty, the blows it takes (shared impact counters, scenes
// and thrown objects that do no harm), its burst head and the finishers' weapon stuck in it.
#include "ZombieTestKit.h"

#include "FakeSteamClient.h"

#include "app/SteamManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "entities/Gaits.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// A character that keeps the damage of every blow it takes.
class CHitRecorder : public CCharacterEntity
{
  public:
    // Does not pass the blow on to the base class, so health stays as it was and one victim can
    // serve for all the cases.
    void TakeHit(float damage, CBaseEntity*, const CVector3D&) override { hits.push_back(damage); }
    // One entry per blow, so the size also tells whether a strike missed.
    std::vector<float> hits;
};

// A model that has exactly the meshes it is given.
class CMeshModel : public CFakeModel
{
  public:
    bool HasMesh(const char* mesh) override { return meshes.count(mesh) > 0; }
    std::set<std::string> meshes;
};
} // namespace

class ZombieCombat : public ZombieTest
{
  protected:
    void SetUp() override
    {
        ZombieTest::SetUp();
        // Late enough that a lastEscapeTime of 0 lies 100.5 s back, longer than any of the catch
        // pauses. The times in the tests below are worked out from this value.
        SetClock(100.5f);
    }
    void TearDown() override
    {
        // The floor and the world hold raw pointers to the recorders, so these are taken out
        // before the unique_ptrs free them.
        for (auto& r : recorders)
        {
            floor.RemoveEntity(r.get());
            world->pendingEntities.RemoveFirst(r.get());
            r->model = nullptr;
        }
        ZombieTest::TearDown();
    }

    // The zombie at (5, 5) facing +z and the player one cell ahead of it.
    CZombie* ZombieBehindPlayer()
    {
        MakePlayer(5, 6);
        return MakeZombie("Z", 5, 5);
    }
    static void Face(CBaseEntity* p, const CVector3D& d)
    {
        // Sets the three directions together, so the turn is complete at once and no update is
        // needed to bring one in line with another.
        p->facing = p->renderedFacing = p->heading = d;
    }
    static void EndScenes(CCharacterEntity* a, CCharacterEntity* b)
    {
        // A catch is a scene on both characters, each with its own syncedAction. Both have to end,
        // or the next round of a loop would start with one of them still held.
        a->syncedAction->SetActive(false, false);
        b->syncedAction->SetActive(false, false);
    }

    // Owned here through pointers so that a recorder keeps its address when the vector grows.
    std::vector<std::unique_ptr<CHitRecorder>> recorders;
};

TEST_F(ZombieCombat, CatchPauseByDifficultyCountsFromTheVictimsLastCatch)
{
    CZombie* z = ZombieBehindPlayer();
    Face(&player, CVector3D(0.0f, 0.0f, -1.0f)); // facing the zombie
    // Seconds, indexed by difficulty: the harder the game, the shorter the pause.
    const float pauses[] = {4.0f, 3.0f, 2.0f};
    for (int difficulty : {0, 1, 2})
    {
        world->options.difficulty = difficulty;
        // Tries 0.1 s on each side of the limit. On difficulty 0 the last catch is first at 96.6,
        // 3.9 s ago and refused, then at 96.4, 4.1 s ago and allowed.
        player.lastEscapeTime = 100.5f - pauses[difficulty] + 0.1f;
        EXPECT_FALSE(z->CanCatch(&player)) << difficulty;
        player.lastEscapeTime = 100.5f - pauses[difficulty] - 0.1f;
        EXPECT_TRUE(z->CanCatch(&player)) << difficulty;
    }
    // A catch that starts is the victim's last catch.
    world->options.difficulty = 2;
    // The front catch is tried just when TryCatch has returned false; either way a catch has to be
    // running for the next check.
    ASSERT_TRUE(z->TryCatch(&player) || z->StartFrontCatch(&player));
    EXPECT_FLOAT_EQ(player.lastEscapeTime, 100.5f);
    EndScenes(z, &player);
    // The catch at 100.5 set the time: 102.4 is 1.9 s later, inside the 2 s pause of difficulty 2,
    // and 102.6 is 2.1 s later, past it.
    SetClock(102.4f);
    EXPECT_FALSE(z->CanCatch(&player));
    SetClock(102.6f);
    EXPECT_TRUE(z->CanCatch(&player));
}

TEST_F(ZombieCombat, BehindThePlayerItTakesHalfASecondBeforeHisPickUpStopsProtectingHim)
{
    CZombie* z = ZombieBehindPlayer();
    Play(&player, "pick");
    // CanCatch is not a plain question: each call behind him adds frameTime to behindTime. The
    // three calls reach 0.2, 0.4 and 0.6, and the third passes the half second.
    z->frameTime = 0.2f;
    EXPECT_FALSE(z->CanCatch(&player));
    EXPECT_FALSE(z->CanCatch(&player));
    EXPECT_TRUE(z->CanCatch(&player)); // 0.6 s behind him
    Face(&player, CVector3D(0.0f, 0.0f, -1.0f));
    EXPECT_FALSE(z->CanCatch(&player));
    // Once he faces the zombie the wait is lost and has to start from zero.
    EXPECT_FLOAT_EQ(z->behindTime, 0.0f);
}

TEST_F(ZombieCombat, FrontCatchesStandShortOfTheVictimAndTheFloorCatchNeedsRoomBeyondHim)
{
    CZombie* z = ZombieBehindPlayer();
    Face(&player, CVector3D(0.0f, 0.0f, -1.0f));
    const CVector3D victim = player.position;
    std::set<std::string> seen;
    // The catch is drawn at random, so seeds are tried until both front catches have come up. The
    // limit on seeds ends the loop if one never does.
    for (int seed = 1; seed < 40 && seen.size() < 2; ++seed)
    {
        KvoSrand(seed);
        ASSERT_TRUE(z->StartFrontCatch(&player));
        const std::string action = z->syncedAction->actionName.GetText();
        // The zombie looks along +z, so standing short of the victim means a smaller z: by 15 for
        // zombiecatchfront, by 10 for the other one.
        const float back = action == "zombiecatchfront" ? 15.0f : 10.0f;
        EXPECT_NE(action, "zombiecatchfloor");
        EXPECT_NEAR(z->syncedAction->targetPosition.z, victim.z - back, 1e-3f) << action;
        EXPECT_EQ(std::string(player.syncedAction->actionName.GetText()), action);
        // The player is turned towards -z, which is where the zombie stands.
        EXPECT_NEAR(player.syncedAction->targetDirection.z, -1.0f, 1e-3f);
        seen.insert(action);
        EndScenes(z, &player);
    }
    EXPECT_EQ(seen.size(), 2u);

    // This flag admits the floor catch to the draw; the loop above ran without it and must not
    // have met one.
    z->ai->spawned = true;
    bool floorSeen = false;
    for (int seed = 1; seed < 40 && !floorSeen; ++seed)
    {
        KvoSrand(seed);
        ASSERT_TRUE(z->StartFrontCatch(&player));
        floorSeen = z->syncedAction->actionName == "zombiecatchfloor";
        // The scene is placed one unit above the victim's height.
        if (floorSeen)
            EXPECT_NEAR(z->syncedAction->targetPosition.y, victim.y + 1.0f, 1e-3f);
        EndScenes(z, &player);
    }
    EXPECT_TRUE(floorSeen);

    // A wall 10 beyond the victim leaves the front catches but refuses the floor catch.
    grid->AddWall(victim + CVector3D(-20.0f, 0.0f, 10.0f), victim + CVector3D(20.0f, 0.0f, 10.0f));
    grid->Cut();
    int refused = 0;
    for (int seed = 1; seed < 40; ++seed)
    {
        KvoSrand(seed);
        const bool started = z->StartFrontCatch(&player);
        if (!started)
        {
            // The draw fell on the floor catch, which has no room. A refusal must not leave the
            // zombie in a scene.
            ++refused;
            EXPECT_FALSE(z->syncedAction->active);
        }
        else
            EXPECT_NE(std::string(z->syncedAction->actionName.GetText()), "zombiecatchfloor");
        EndScenes(z, &player);
    }
    // Without at least one refusal among the 39 seeds the wall would have proved nothing.
    EXPECT_GT(refused, 0);
}

TEST_F(ZombieCombat, OtherZombiesStepAsideForACatchUnlessOneIsHeldByAScene)
{
    CZombie* z = ZombieBehindPlayer();
    // A and B stand in the cells on both sides of the player, next to the spot the catch needs.
    CZombie* a = MakeZombie("A", 4, 6);
    CZombie* b = MakeZombie("B", 6, 6);
    const CVector3D spot = player.position;
    const CVector3D aWas = a->position, bWas = b->position;
    ASSERT_TRUE(z->ClearCatchSpot(spot, &player));
    for (CZombie* other : {a, b})
        EXPECT_GE(FlatSquaredDistance(other->position, spot), 16.0f * 16.0f - 0.01f)
            << other->name.GetText();
    EXPECT_NE(a->position.x, aWas.x);

    const CVector3D aNow = a->position, bNow = b->position;
    // Both go back to where they began, so the second attempt differs from the first by the held
    // zombie alone.
    a->SetPositionNow(aWas);
    b->SetPositionNow(bWas);
    // Marks B as held by a scene. A is still free to move, yet it must stay too: whether all can
    // make room is settled before the first one is moved.
    b->lookAtFlag = true;
    EXPECT_FALSE(z->ClearCatchSpot(spot, &player));
    EXPECT_FLOAT_EQ(a->position.x, aWas.x); // nobody moved
    EXPECT_FLOAT_EQ(b->position.x, bWas.x);
    (void)aNow;
    (void)bNow;
}

TEST_F(ZombieCombat, FromBehindThePlayersItemChoosesTheCatchAndARefusedBackCatchStartsNothing)
{
    CZombie* z = ZombieBehindPlayer();
    // A chair gives the player a clip of his own, while the plank and the cushion use the zombie's
    // clip for both. With a can or empty hands he gets a front catch, even from behind.
    struct STCase
    {
        const char* held;
        const char* zombieAction; // "" a front catch
        const char* playerAction;
    } cases[] = {
        {"chair2", "zombiecatchback", "zombiecatchbackchair"},
        {"desk1_plank", "zombiecatchback", "zombiecatchback"},
        {"chair1_cushion", "zombiecatchback", "zombiecatchback"},
        {"can1", "", ""},
        {"", "", ""},
    };
    for (const STCase& c : cases)
    {
        player.SetHeldItem(CKvoString(c.held));
        // The catch of the previous round set this to the current time, and the pause would refuse
        // the next one.
        player.lastEscapeTime = 0.0f;
        // Already past the half second behind him, so the wait plays no part here.
        z->behindTime = 1.0f;
        Play(&player, "relax");
        ASSERT_TRUE(z->TryCatch(&player)) << c.held;
        const std::string zombieAction = z->syncedAction->actionName.GetText();
        // An empty name stands for a front catch. Which one is left to the draw, so the check
        // below looks for a part of the name and not the whole.
        if (c.zombieAction[0])
        {
            EXPECT_EQ(zombieAction, c.zombieAction) << c.held;
            EXPECT_EQ(std::string(player.syncedAction->actionName.GetText()), c.playerAction)
                << c.held;
        }
        else
            EXPECT_NE(zombieAction.find("zombiecatchfront"), std::string::npos) << c.held;
        EndScenes(z, &player);
    }

    // A wall between the zombie and the spot behind him.
    player.SetHeldItem(CKvoString("chair1"));
    player.lastEscapeTime = 0.0f;
    // The wall is 4 units ahead of the zombie and the player a whole cell ahead, so it stands
    // between them.
    grid->AddWall(z->position + CVector3D(-20.0f, 0.0f, 4.0f),
                  z->position + CVector3D(20.0f, 0.0f, 4.0f));
    grid->Cut();
    EXPECT_FALSE(z->StartBackCatch(&player));
    // The refused back catch must not turn into a front one: nothing starts and neither character
    // is held.
    EXPECT_FALSE(z->TryCatch(&player));
    EXPECT_FALSE(z->syncedAction->active);
    EXPECT_FALSE(player.syncedAction->active);
}

TEST_F(ZombieCombat, AVictimWhoCarriesSomeoneOrReelsFromABlowIsNotCaught)
{
    CZombie* z = ZombieBehindPlayer();
    CZombie* carried = MakeZombie("CARRIED", 9, 9);
    CPawn* worker = Make<CPawn>("WORKER", 2, 2, "pawn_final");
    // Relaxing with free arms is the case that succeeds, for the player and for the worker; the
    // others change one thing and must fail.
    struct STCase
    {
        CCharacterEntity* victim;
        const char* action;
        bool carrying;
        bool caught;
    } cases[] = {
        {&player, "relax", false, true},         {&player, "relax", true, false},
        {&player, "impact1front", false, false}, {&player, "impactsoftback", false, false},
        {worker, "relax", false, true},          {worker, "impact2front", false, false},
    };
    // Kept before the loop, because the two victims swap places from case to case.
    const CVector3D ahead = player.position, aside = worker->position;
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.victim->name.GetText()) + " " + c.action +
                     (c.carrying ? " carrying" : ""));
        // The victim one cell ahead of the zombie, facing it; the other one out of the way.
        CCharacterEntity* other = c.victim == &player ? static_cast<CCharacterEntity*>(worker)
                                                      : static_cast<CCharacterEntity*>(&player);
        other->SetPositionNow(aside);
        c.victim->SetPositionNow(ahead);
        c.victim->renderedPosition = ahead;
        Face(c.victim, CVector3D(0.0f, 0.0f, -1.0f));
        // A successful case stamps the victim's last catch, so it is cleared or the pause would
        // refuse the next one.
        c.victim->lastEscapeTime = 0.0f;
        c.victim->carriedCharacter = c.carrying ? carried : nullptr;
        Play(c.victim, c.action);
        EXPECT_EQ(z->TryCatch(c.victim), c.caught);
        // Both scenes have to agree with the result: a refused catch may hold neither of them.
        EXPECT_EQ(z->syncedAction->active, c.caught);
        EXPECT_EQ(c.victim->syncedAction->active, c.caught);
        c.victim->carriedCharacter = nullptr;
        EndScenes(z, c.victim);
    }
}

TEST_F(ZombieCombat, AfterTheFinaleThePlayersCatchesCallTheZombiesWithin150)
{
    MakePlayer(5, 5);
    CZombie* nearBy = MakeZombie("NEAR", 11, 5); // 96 units off
    CZombie* farOff = MakeZombie("FAR", 16, 5);  // 176 units off
    CPawn* worker = Make<CPawn>("WORKER", 5, 9, "pawn_final");
    struct STCase
    {
        int state;
        bool byPlayer;
        bool alerted;
    } cases[] = {{STORY_STATE_BUILDING_EXPLODES, true, false},
                 {STORY_STATE_AFTER_FINALE, true, true},
                 {STORY_STATE_AFTER_FINALE, false, false}};
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.state) + (c.byPlayer ? " player" : " worker"));
        CGameStateManager::GetInstance()->m_state = c.state;
        for (CZombie* z : {nearBy, farOff})
        {
            // The same zombies serve for all the cases, so the alarm and the chase of an earlier
            // one are undone first.
            z->ai->provoked = false;
            z->ai->Wander(GAIT_WALK);
        }
        // The casts give both branches of the conditional one type, which the player's class and
        // CPawn do not share by themselves.
        CCharacterEntity* starter = c.byPlayer ? static_cast<CCharacterEntity*>(&player)
                                               : static_cast<CCharacterEntity*>(worker);
        // Starting the scene is what raises the alarm; no update of the zombies is needed in
        // between.
        starter->StartSyncedAction("FAR", "catchstick2", starter->position, CVector3D(0, 0, 1),
                                   6.0f, 20.0f, true, true, 0);
        EXPECT_TRUE(starter->syncedAction->active);
        EXPECT_EQ(nearBy->ai->provoked, c.alerted);
        EXPECT_EQ(nearBy->ai->IsBehaviour(EBehaviourType::ChaseAndAttackEnemy), c.alerted);
        if (c.alerted)
            EXPECT_EQ(nearBy->ai->targetName, "ORRIN");
        // Holds in all three cases: at 176 units it is beyond the 150 even when the player calls.
        EXPECT_FALSE(farOff->ai->provoked);
        starter->syncedAction->SetActive(false, false);
    }
}

TEST_F(ZombieCombat, BlowsAndLungesDoLessOnEasierDifficulties)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    auto r = std::make_unique<CHitRecorder>();
    CHitRecorder* victim = r.get();
    victim->name = "VICTIM";
    victim->kind = EEntityKind::OfficeWorker;
    // The recorder is not made by the fixture's helpers, so the fields that make it a living
    // worker are filled in by hand.
    victim->registryFlag = true;
    victim->health = 50.0f;
    victim->radius = 5.0f;
    victim->SetPositionNow(z->position + CVector3D(0.0f, 0.0f, 10.0f));
    world->AddEntity(victim);
    floor.AddEntity(victim);
    // Ownership moves to the fixture, but the object stays where it is, so victim remains valid.
    recorders.push_back(std::move(r));
    // A blow does 25 and a lunge 40 in full on difficulty 2. Difficulty 0 does half, 12.5 and 20;
    // difficulty 1 does three quarters, 18.75 and 30.
    struct STCase
    {
        int difficulty;
        const char* attack;
        float damage;
    } cases[] = {{0, "attack1", 12.5f},    {0, "attackrun1", 20.0f}, {1, "attack2", 18.75f},
                 {1, "attackrun2", 30.0f}, {2, "attack3", 25.0f},    {2, "attackrun1", 40.0f}};
    for (const STCase& c : cases)
    {
        world->options.difficulty = c.difficulty;
        victim->hits.clear();
        Play(z, c.attack);
        // Strikes directly, without waiting for a hit frame; the clip being played tells a blow
        // from a lunge.
        z->MeleeStrike();
        ASSERT_EQ(victim->hits.size(), 1u) << c.attack;
        EXPECT_FLOAT_EQ(victim->hits[0], c.damage) << c.attack << " at " << c.difficulty;
    }
    // Out of a blow's reach, but not of a lunge's.
    victim->SetPositionNow(z->position + CVector3D(0.0f, 0.0f, 35.0f));
    victim->hits.clear();
    Play(z, "attack1");
    z->MeleeStrike();
    EXPECT_TRUE(victim->hits.empty());
    Play(z, "attackrun1");
    z->MeleeStrike();
    EXPECT_EQ(victim->hits.size(), 1u);
}

TEST_F(ZombieCombat, ImpactNumbersAreSharedByAllZombies)
{
    CZombie* a = MakeZombie("A", 5, 5);
    CZombie* b = MakeZombie("B", 10, 10);
    // A thrown object that bounced is a light blow; it only knocks back.
    CBaseEntity item;
    // A hit count of 1 is what marks this plain entity as an object that has already bounced.
    item.hitCount = 1;
    for (CZombie* z : {a, b})
    {
        z->TakeHit(30.0f, &item, z->position + CVector3D(0.0f, 0.0f, 20.0f));
        EXPECT_FLOAT_EQ(z->health, 50.0f);
    }
    // One counter for both: if each zombie counted for itself, B would show impact1front as well.
    EXPECT_EQ(Current(a), "impact1front");
    EXPECT_EQ(Current(b), "impact2front");
    // Heavy ones through the scripted kill.
    CZombie::KillWithImpact(a, a->position + CVector3D(0.0f, 0.0f, -20.0f));
    CZombie::KillWithImpact(b, b->position + CVector3D(0.0f, 0.0f, -20.0f));
    EXPECT_EQ(Current(a), "impact4back");
    EXPECT_EQ(Current(b), "impact3back");
    EXPECT_FLOAT_EQ(a->health, 0.0f);
}

TEST_F(ZombieCombat, NoHarmWhileBreakingADoorNorDuringTheScenesThatProtectIt)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    MakePlayer(5, 6);
    Play(z, "breakdoor");
    z->TakeHit(10.0f, &player, player.position);
    EXPECT_FLOAT_EQ(z->health, 50.0f);
    // The blow may not interrupt the clip either, or the door would be left standing.
    EXPECT_EQ(Current(z), "breakdoor");
    Play(z, "relax");
    for (ETimeLine id : {ETimeLine::Fred, ETimeLine::OrrinWarnsDick, ETimeLine::ZombiesAppearInRoof,
                         ETimeLine::ZombieFire})
    {
        CTimeLine scene(id);
        CTimeLineManager::GetInstance()->SetCurrent(&scene);
        z->TakeHit(10.0f, &player, player.position);
        // Cleared in every round, because the scene is local to the loop body.
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        EXPECT_FLOAT_EQ(z->health, 50.0f) << int(id);
    }
    // The blow itself hurts, but only once in a quarter of a second.
    z->TakeHit(10.0f, &player, player.position);
    EXPECT_FLOAT_EQ(z->health, 40.0f);
    SetClock(100.6f);
    // Back to relax, so that the time, 0.1 s after the last blow, is the one reason left to refuse
    // this one.
    Play(z, "relax");
    z->TakeHit(10.0f, &player, player.position);
    EXPECT_FLOAT_EQ(z->health, 40.0f);
}

TEST_F(ZombieCombat, AnAgentsBlowHurtsLikeTheWorkersWhileAThrownObjectOnlyStaggers)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    CBaseEntity agent;
    // Both attackers are plain entities striking from the same spot with the same 10; the kind
    // makes this one hurt.
    agent.kind = EEntityKind::Agent;
    z->TakeHit(10.0f, &agent, z->position + CVector3D(0.0f, 0.0f, 20.0f));
    EXPECT_FLOAT_EQ(z->health, 40.0f);
    // Half a second on, past the quarter in which a second blow is ignored.
    SetClock(101.0f);
    Play(z, "relax");
    CBaseEntity item;
    item.hitCount = 1;
    z->TakeHit(10.0f, &item, z->position + CVector3D(0.0f, 0.0f, 20.0f));
    EXPECT_FLOAT_EQ(z->health, 40.0f);
    // Which of the two light clips comes up depends on the shared counter, so either will do.
    EXPECT_TRUE(Current(z) == "impact1front" || Current(z) == "impact2front") << Current(z);
}

TEST_F(ZombieCombat, AThrownObjectDuringItsCatchIsNotFeltAndLeavesTheNextBlowToCount)
{
    CZombie* z = ZombieBehindPlayer();
    Face(&player, CVector3D(0.0f, 0.0f, -1.0f));
    z->StartCatch(&player, 0);
    // Puts both characters at the same frame of the scene by hand, as no updates run between the
    // start of the catch and the blows.
    Play(z, "zombiecatchfront", 20);
    Play(&player, "zombiecatchfront", 20);
    CBaseEntity item;
    item.hitCount = 0;
    z->TakeHit(10.0f, &item, player.position);
    EXPECT_TRUE(z->syncedAction->active);
    // Not counted as a blow: the player's blow at once still breaks the catch.
    z->TakeHit(10.0f, &player, player.position);
    // 50 - 10: the player's blow alone. Had the object hurt as well, 30 would be left.
    EXPECT_FLOAT_EQ(z->health, 40.0f);
    EXPECT_FALSE(z->syncedAction->active);
}

TEST_F(ZombieCombat, TheBurstHeadHidesTheFaceAndEyes)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    z->SetSkin(2);
    // Compared as a difference, because the count lives in a singleton and need not start at zero.
    const int kills = CGameStateManager::GetInstance()->m_killsInState;
    z->CrushHead();
    EXPECT_FLOAT_EQ(z->health, 0.0f);
    EXPECT_EQ(CGameStateManager::GetInstance()->m_killsInState, kills + 1);
    // All four skins are checked, not just skin 2 which was showing, so no other face may appear
    // in its place.
    CFakeModel& model = ModelOf(z);
    for (const char* part : {"face", "eyeL", "eyeR"})
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(model.meshVisible[part + std::to_string(i)]) << part << i;
}

TEST_F(ZombieCombat, AFinishersWeaponStaysStuckWhenTheModelHasItsMeshElseItBreaks)
{
    CZombie* z = ZombieBehindPlayer();
    CMeshModel withPlank;
    withPlank.meshes = {"desk1_plank"};
    // Kept to be put back at the end: the replacement is a local object and must not stay on the
    // zombie after this test.
    IModel* own = z->model;
    z->model = &withPlank;
    for (const char* held : {"desk1_plank", "desk2_plank"})
    {
        // The first round kills the zombie and leaves the plank in it, so health, weapon and mesh
        // flags are reset for the second.
        z->health = 50.0f;
        z->lodgedWeapon = "";
        withPlank.meshVisible.clear();
        player.SetHeldItem(CKvoString(held));
        // Both sides enter the finisher, each naming the other as its partner, before the weapon
        // is lodged.
        z->StartSyncedAction("ORRIN", "catchstick2", z->position, CVector3D(0, 0, 1), 6.0f, 20.0f,
                             true, true, 0);
        player.StartSyncedAction("Z", "catchstick2", player.position, CVector3D(0, 0, -1), 6.0f,
                                 20.0f, true, true, 0);
        z->LodgeFinisherWeapon();
        // The zombie dies and the player's hand is emptied whether the weapon sticks or breaks.
        EXPECT_FLOAT_EQ(z->health, 0.0f) << held;
        EXPECT_STREQ(player.GetHeldItemName(), "") << held;
        // Compared as a std::string, since == on two char pointers would compare addresses.
        if (std::string(held) == "desk1_plank")
        {
            EXPECT_EQ(z->lodgedWeapon, "desk1_plank");
            EXPECT_TRUE(withPlank.meshVisible["desk1_plank"]);
            // No entry at all: with the weapon stuck in it the head is left alone. It asks with
            // count because operator[] would create the entry.
            EXPECT_EQ(withPlank.meshVisible.count("face0"), 0u);
        }
        else
        {
            EXPECT_EQ(z->lodgedWeapon, "");
            EXPECT_FALSE(withPlank.meshVisible["face0"]); // the head burst instead
        }
        EndScenes(z, &player);
    }
    z->model = own;
}

TEST_F(ZombieCombat, AZombieKilledInItsCatchOfThePlayerCountsOnce)
{
    CFakeSteamClient steam;
    // Starts from 3, so a kill counted once writes 4.
    steam.stats["ZOMBIES_KILLED"] = 3;
    CSteamManager* pSteam = CSteamManager::GetInstance();
    ASSERT_TRUE(pSteam->Init());
    ASSERT_TRUE(pSteam->RequestStats());
    // The stats arrive by callback: they are requested, the answer is queued, and running the
    // callbacks delivers it. The kill has to come after that.
    steam.QueueStatsReceived(steam.appID, STEAM_RESULT_OK);
    SteamAPI_RunCallbacks();
    ASSERT_TRUE(pSteam->AreStatsReceived());
    // Forgets the calls made by the setup, so the counts below belong to the kill.
    steam.calls.clear();

    CZombie* z = ZombieBehindPlayer();
    Face(&player, CVector3D(0.0f, 0.0f, -1.0f));
    // Less than the blow of 10, so the blow that breaks the catch also kills, and health stops at
    // 0 and not at -5.
    z->health = 5.0f;
    z->StartCatch(&player, 0);
    Play(z, "zombiecatchfront", 20);
    Play(&player, "zombiecatchfront", 20);
    z->TakeHit(10.0f, &player, player.position);
    EXPECT_FLOAT_EQ(z->health, 0.0f);
    EXPECT_FALSE(z->syncedAction->active);
    EXPECT_EQ(steam.Count("SetStat ZOMBIES_KILLED 4"), 1);
    // Both the blow and the end of the scene happen in this one call; a kill counted by each would
    // store twice.
    EXPECT_EQ(steam.Count("StoreStats"), 1);
    // Destroyed while the local client still exists, so the singleton does not outlive it into
    // another test.
    CSteamManager::DestroyInstance();
}

TEST_F(ZombieCombat, AKilledZombieFallsAtTheFallFrameOfItsImpactOrWhenItsDeathPoseBegins)
{
    // The frame at which each clip brings a dead zombie to the ground; it differs between front
    // and back.
    struct STCase
    {
        const char* action;
        int fallFrame;
    } cases[] = {{"impact3front", 16},   {"impact3back", 10},      {"impact4front", 20},
                 {"impact4back", 10},    {"impactbreakfront", 16}, {"dyncolbreakend", 7},
                 {"impactbreakback", 12}};
    int n = 0;
    for (const STCase& c : cases)
    {
        // Each zombie gets a column of its own, so the bodies do not share a cell.
        CZombie* z = MakeZombie(("Z" + std::to_string(n)).c_str(), 4 + n, 4);
        ++n;
        // Trapped on purpose, to show that the fall also frees it from the bin.
        z->SetTrappedInWasteBin(true);
        z->health = 0.0f;
        // For a fall at 16 it starts at 14, is still up at 15 and falls at 16, which fixes the
        // exact frame.
        Play(z, c.action, c.fallFrame - 2);
        PlayTo(z, c.fallFrame - 1);
        EXPECT_EQ(z->deathMode, 0) << c.action;
        PlayTo(z, c.fallFrame);
        EXPECT_EQ(z->deathMode, 1) << c.action;
        EXPECT_FALSE(z->trappedInWasteBin) << c.action;
    }
    // Still alive at the fall frame: it only reels.
    CZombie* alive = MakeZombie("ALIVE", 20, 20);
    Play(alive, "impact3front", 15);
    PlayTo(alive, 16);
    EXPECT_EQ(alive->deathMode, 0);
    // A death pose lays it down at once.
    Play(alive, "deathpose5");
    // Its health was never lowered, so here the clip alone decides, unlike the impacts above,
    // which need a dead zombie.
    EXPECT_EQ(alive->deathMode, 1);
    FreeMade();
}
