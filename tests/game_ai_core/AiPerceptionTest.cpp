// Perception: the alert thresholds, hearing and sight with walls between, cover, the types
// that are never seen, ignored names and the dormant zombies. One observer stands at the
// origin looking along +z (the recording model's world matrix is the identity).
#include "AiTestFixture.h"

#include "entities/EntityKind.h"
#include "entities/Rail.h"
#include "player/Player.h"
#include "story/GameStateManager.h"

namespace
{
// A fixture that puts one observer at the origin and a quiet player in the world, then runs
// perception by hand. A test places the player or an enemy relative to the observer, calls Pass as
// often as it needs, and reads the result from the wander behaviour's seen list and the
// controller's alertMeter. Because z alone decides between in front (+z) and behind (-z), tests
// pick sight or hearing by the sign of z. The world keeps only a raw pointer to the player, so
// SetUp and TearDown have to stay paired.
class AiPerception : public AiTest
{
  protected:
    void SetUp() override
    {
        AiTest::SetUp();
        // The neck looks down its negated second axis: make that +z.
        CMatrix4x4 neck;
        neck.Identity();
        neck.m[5] = 0.0f;
        // With m[9] = 1 the matrix stays a pure rotation: only the second and third axes are
        // turned, and nothing is scaled or mirrored.
        neck.m[6] = -1.0f;
        neck.m[9] = 1.0f;
        neck.m[10] = 0.0f;
        model.boneMatrix["neck"] = neck;

        player = std::make_unique<CPlayer>();
        player->name = "orrin";
        player->floor = &floor;
        player->health = 100.0f;
        player->noiseLevel = 0.0f;
        world->player = player.get();
        world->options.difficulty = 1;
        // The state manager is a singleton and keeps its value between tests. One test here sets
        // 35, so every test has to start again from 0.
        CGameStateManager::GetInstance()->m_state = 0;
    }
    void TearDown() override
    {
        // Cleared before the player is destroyed, so that the base teardown never runs with a
        // world that points at a dead player.
        world->player = nullptr;
        player.reset();
        AiTest::TearDown();
    }

    // The observer: kind and hostile filter, a perceiving behaviour current.
    CTestCharacter* Observer(EEntityKind kind, int filter)
    {
        CTestCharacter* c = MakeWalker("watcher", 21, 21);
        c->SetPositionNow(CVector3D(0.0f, 0.0f, 0.0f));
        c->kind = kind;
        c->health = 100.0f;
        Ai(c)->hostileFilter = filter;
        // Sightings are read from wander->seen, so this behaviour has to be the current one before
        // the first pass.
        Ai(c)->SetBehaviour(EBehaviourType::Wander);
        return c;
    }
    // One perception pass with the fixed frame time.
    void Pass(CTestCharacter* c)
    {
        // Set anew for each pass, so that no pass depends on timer time left over from the one
        // before. The meter fills by frameTime, not by this value.
        Ai(c)->perceptionTimer = 1.0f;
        c->frameTime = DT;
        Ai(c)->Perceive();
    }
    // Registers the new character as well. A test that wants it gone before its end has to take it
    // off the floor and out of the registered list itself.
    CTestCharacter* Enemy(const char* name, const char* type, EEntityKind kind, const CVector3D& at,
                          float noise)
    {
        CTestCharacter* c = MakeCharacter(name);
        c->typeName = type;
        c->kind = kind;
        c->health = 100.0f;
        c->noiseLevel = noise;
        c->SetPositionNow(at);
        Register(c);
        return c;
    }
    void PlacePlayer(const CVector3D& at, float noise)
    {
        player->SetPositionNow(at);
        player->noiseLevel = noise;
    }

    std::unique_ptr<CPlayer> player;
};

TEST_F(AiPerception, AlertThresholdsByDifficultyCoverAndObserver)
{
    struct STRow
    {
        int difficulty;
        bool cover;
        EEntityKind kind;
        bool spawned;
        float threshold;
    };
    // The spawned flag does not simply shorten or lengthen the time. At level 0 it halves the
    // threshold against cover (1.0 to 0.5) but doubles it in the open (0.25 to 0.5).
    const STRow rows[] = {
        {0, true, EEntityKind::Zombie, false, 1.0f},
        {0, true, EEntityKind::Zombie, true, 0.5f},
        {0, false, EEntityKind::Zombie, false, 0.25f},
        {0, false, EEntityKind::Zombie, true, 0.5f},
        {1, true, EEntityKind::Zombie, false, 0.5f},
        {1, true, EEntityKind::Zombie, true, 0.5f},
        {1, false, EEntityKind::Zombie, true, 0.25f},
        {1, false, EEntityKind::Zombie, false, 0.15f},
        {2, true, EEntityKind::Zombie, true, 0.5f},
        {2, true, EEntityKind::Zombie, false, 0.25f},
        {2, false, EEntityKind::Zombie, true, 0.15f},
        {2, false, EEntityKind::Zombie, false, 0.15f},
        // The spawned flag counts only for zombies.
        {0, false, EEntityKind::OfficeWorker, true, 0.25f},
        // Agents: at once in the open, a quarter second against cover, whatever the level.
        {0, false, EEntityKind::Agent, false, 0.0f},
        {2, true, EEntityKind::Agent, false, 0.25f},
    };
    CRail rail(CVector3D(-30, 0, 45), CVector3D(30, 0, 45), nullptr);
    CTestCharacter* c = Observer(EEntityKind::Zombie, CScenario::FILTER_PAWNS_AGENTS);
    for (const STRow& row : rows)
    {
        world->options.difficulty = row.difficulty;
        player->cover = row.cover ? &rail : nullptr;
        c->kind = row.kind;
        Ai(c)->spawned = row.spawned;
        EXPECT_FLOAT_EQ(Ai(c)->GetAlertThreshold(), row.threshold)
            << row.difficulty << row.cover << int(row.kind) << row.spawned;
    }
    // The rail is a local of this test while the player belongs to the fixture, so the pointer
    // must not outlive the loop.
    player->cover = nullptr;
    world->player = nullptr;
    EXPECT_EQ(Ai(c)->GetAlertThreshold(), 0.0f);
}

TEST_F(AiPerception, AnAgentSeesAnUncoveredPlayerOnItsFirstPass)
{
    CTestCharacter* c = Observer(EEntityKind::Agent, CScenario::FILTER_ZOMBIES_PAWNS);
    PlacePlayer(CVector3D(0, 0, 50), 0.0f);
    // Half a frame short of the interval, so one Update of DT ends half a frame past it. The
    // margin keeps the test from hanging on an exact float comparison.
    Ai(c)->perceptionTimer = CAIBase::PERCEPTION_INTERVAL - DT / 2.0f;
    c->frameTime = DT;
    Ai(c)->Update();
    ASSERT_EQ(Ai(c)->wander->seen.size(), 1u);
    EXPECT_EQ(Ai(c)->wander->seen[0], player.get());
}

TEST_F(AiPerception, AZombieSeesThePlayerOnTheSixteenthPassAtAQuarterSecond)
{
    // Level 0 gives a zombie that was not spawned a threshold of 0.25 on a player in the open. At
    // 64 frames a second each pass adds 1/64, so 16 passes make exactly 0.25, with no rounding.
    world->options.difficulty = 0;
    CTestCharacter* c = Observer(EEntityKind::Zombie, CScenario::FILTER_PAWNS_AGENTS);
    PlacePlayer(CVector3D(10, 0, 60), 0.0f);
    int passes = 0;
    // The bound of 100 turns a player who is never noticed into a failed count instead of an
    // endless loop.
    while (Ai(c)->wander->seen.empty() && passes < 100)
    {
        Pass(c);
        ++passes;
    }
    EXPECT_EQ(passes, 16);
    EXPECT_FLOAT_EQ(Ai(c)->alertMeter, 0.25f);
}

TEST_F(AiPerception, AWallHidesHeardAndSeenEnemies)
{
    struct STCase
    {
        const char* name;
        CVector3D at; // in the cone at +z, out of it at -z
        float noise;
        bool wall;
        bool reported;
    };
    // A noise of 100 carries over the 50 units to the observer and a noise of 10 does not. The
    // last row therefore shows that distance behind him alone reports nobody.
    const STCase cases[] = {
        {"seen", {0, 0, 50}, 0.0f, false, true},
        {"seen behind a wall", {0, 0, 50}, 0.0f, true, false},
        {"heard", {0, 0, -50}, 100.0f, false, true},
        {"heard behind a wall", {0, 0, -50}, 100.0f, true, false},
        {"neither", {0, 0, -50}, 10.0f, false, false},
    };
    // Both walls stand halfway between the observer and the two test points. They are added once;
    // Cut puts them into the floor's quad leaves and FreeQuadLeaves takes them out again, so the
    // rows can switch them on and off.
    grid->AddWall(CVector3D(-40, 0, 25), CVector3D(40, 0, 25));
    grid->AddWall(CVector3D(-40, 0, -25), CVector3D(40, 0, -25));
    // An agent needs no time on a target in the open, so a single pass decides each case.
    CTestCharacter* c = Observer(EEntityKind::Agent, CScenario::FILTER_ZOMBIES_PAWNS);
    for (const STCase& test : cases)
    {
        if (test.wall)
            grid->Cut();
        else
            floor.FreeQuadLeaves();
        for (bool usePlayer : {true, false})
        {
            // Emptied for each half, or a sighting from the previous one would count as this
            // one's.
            Ai(c)->wander->seen.clear();
            CTestCharacter* zombie = nullptr;
            if (usePlayer)
                PlacePlayer(test.at, test.noise);
            else
            {
                // The player is moved far off and silenced, so that only the zombie can be
                // reported.
                PlacePlayer(CVector3D(300, 0, 300), 0.0f);
                zombie = Enemy("zed", "zombie1", EEntityKind::Zombie, test.at, test.noise);
            }
            Pass(c);
            EXPECT_EQ(!Ai(c)->wander->seen.empty(), test.reported)
                << test.name << (usePlayer ? " (player)" : " (zombie)");
            if (zombie)
            {
                // The zombie must be gone before the next round, where it would be noticed in
                // place of the player. pop_back takes the last entry, so nothing else may be
                // registered after it.
                floor.RemoveEntity(zombie);
                registered.pop_back();
                zombie->hidden = true;
            }
        }
    }
}

TEST_F(AiPerception, ThePlayerInLowCoverRaisesNothingAndHisMeterDecays)
{
    grid->AddWall(CVector3D(-40, 0, 45), CVector3D(40, 0, 45), 6.0f);
    grid->Cut();
    // The rail's normal points away from the observer.
    CRail rail(CVector3D(-30, 0, 45), CVector3D(30, 0, 45), nullptr);
    rail.lowCover = true;
    player->cover = &rail;
    PlacePlayer(CVector3D(0, 0, 50), 0.0f);
    CTestCharacter* c = Observer(EEntityKind::Agent, CScenario::FILTER_ZOMBIES_PAWNS);
    // Starts above 0 so that a rise and a fall both show. If the 40 passes filled the meter, it
    // would reach 0.1 + 40/64, about 0.73, far past the quarter second.
    Ai(c)->alertMeter = 0.1f;
    for (int i = 0; i < 40; ++i)
        Pass(c);
    EXPECT_TRUE(Ai(c)->wander->seen.empty());
    EXPECT_LE(Ai(c)->alertMeter, 0.1f);
    // Out of the cone the meter runs down to 0.
    PlacePlayer(CVector3D(0, 0, -50), 0.0f);
    for (int i = 0; i < 10; ++i)
        Pass(c);
    // Exactly 0: the meter stops there and does not go negative. The count below relies on it,
    // since a leftover 0.1 would cut the 16 passes to 10.
    EXPECT_EQ(Ai(c)->alertMeter, 0.0f);
    // The same wall is no cover standing: his head shows over it, and an agent needs a
    // quarter second on a player in cover.
    rail.lowCover = false;
    PlacePlayer(CVector3D(0, 0, 50), 0.0f);
    int passes = 0;
    while (Ai(c)->wander->seen.empty() && passes < 100)
    {
        Pass(c);
        ++passes;
    }
    EXPECT_EQ(passes, 16);
    player->cover = nullptr;
}

TEST_F(AiPerception, ADickheadIsHeardButNeverSeen)
{
    CTestCharacter* c = Observer(EEntityKind::Agent, CScenario::FILTER_ZOMBIES_PAWNS);
    PlacePlayer(CVector3D(300, 0, 300), 0.0f);
    CTestCharacter* head = Enemy("dh", "dickhead", EEntityKind::Zombie, {0, 0, 40}, 0.0f);
    // An ordinary zombie in the open is reported on the agent's first pass, so twenty passes
    // without a sighting come from the type and not from a lack of time.
    for (int i = 0; i < 20; ++i)
        Pass(c);
    EXPECT_TRUE(Ai(c)->wander->seen.empty());
    head->noiseLevel = 100.0f;
    Pass(c);
    ASSERT_EQ(Ai(c)->wander->seen.size(), 1u);
    EXPECT_EQ(Ai(c)->wander->seen[0], head);
}

TEST_F(AiPerception, AnIgnoredNearestEnemyHidesAFartherOneFromHearing)
{
    CTestCharacter* c = Observer(EEntityKind::Agent, CScenario::FILTER_ZOMBIES_PAWNS);
    PlacePlayer(CVector3D(300, 0, 300), 0.0f);
    // Both stand behind the observer, so only hearing can find them, and both are loud enough for
    // it.
    CTestCharacter* near = Enemy("near", "zombie1", EEntityKind::Zombie, {0, 0, -20}, 100.0f);
    CTestCharacter* far = Enemy("far", "zombie1", EEntityKind::Zombie, {0, 0, -40}, 100.0f);
    // Hearing settles on the nearest enemy first and drops it if its name is ignored; it does not
    // go on to the next one. That is why the farther zombie goes unreported here.
    Ai(c)->IgnoreEntity("near", 5.0f);
    Pass(c);
    EXPECT_TRUE(Ai(c)->wander->seen.empty());
    Ai(c)->ignoredNames.Clear();
    Pass(c);
    // One entry, not two: with the name cleared, hearing still reports only the nearest.
    ASSERT_EQ(Ai(c)->wander->seen.size(), 1u);
    EXPECT_EQ(Ai(c)->wander->seen[0], near);
    (void)far;
}

TEST_F(AiPerception, LateInTheStoryZombiesPerceiveOnlyWhenProvoked)
{
    CGameStateManager::GetInstance()->m_state = 35;
    CTestCharacter* c = Observer(EEntityKind::Zombie, CScenario::FILTER_PAWNS_AGENTS);
    PlacePlayer(CVector3D(0, 0, 30), 100.0f);
    // Already above the 0.15 that level 1 asks in the open, and the player is loud and in front.
    // Only the story state can keep the list empty.
    Ai(c)->alertMeter = 0.3f;
    for (int i = 0; i < 5; ++i)
        Pass(c);
    EXPECT_TRUE(Ai(c)->wander->seen.empty());
    EXPECT_EQ(Ai(c)->alertMeter, 0.3f); // untouched, not even reset
    Ai(c)->provoked = true;
    // One pass is enough, and a player who can be both heard and seen is still listed once.
    Pass(c);
    EXPECT_EQ(Ai(c)->wander->seen.size(), 1u);
}
} // namespace
