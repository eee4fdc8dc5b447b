// The floor change at world level: travellers moved in step with the floors' scenes, the
// current floor asked for again, the pools' give-back by the lift-ride rule, an unknown floor;
// the level start with a present player; and the objective of every story state.
#include "world/GameWorld.h"

#include "FakeRenderDevice.h"
#include "TestReset.h"
#include "entities/BaseEntity.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "supply/EntityPool.h"
#include "world/Objectives.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// An entity that records when it enters and leaves the scene.
class CLoggedEntity : public CBaseEntity
{
  public:
    // Keeps only the address of the fixture's log, which therefore has to outlive the entity.
    CLoggedEntity(const char* pszName, std::vector<std::string>* pLog) : m_pLog(pLog)
    {
        name = pszName;
    }
    // Writes the name and direction in call order, as "lucy in", and does nothing else, so a test
    // can compare the whole log exactly. The name is read at the time of the call.
    void Activate() override { m_pLog->push_back(std::string(name.GetText()) + " in"); }
    void Deactivate() override { m_pLog->push_back(std::string(name.GetText()) + " out"); }

  private:
    std::vector<std::string>* m_pLog;
};

// Two bare floors in the world, floor2 current with two logged entities on it. One entity is sent
// along as a traveller by the tests, the other stays and shows what happens to the rest of the
// floor.
class FloorChangeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world = CGameWorld::GetInstance();
        world->renderDevice = &device;
        // The order fixes the indices used below: floors[0] is floor2, floors[1] is floor3.
        for (const char* name : {"floor2.ssd", "floor3.ssd"})
        {
            CScenario* pFloor = new CScenario();
            pFloor->name = name;
            world->scenariosByName.Add(name, pFloor); // the world deletes them
            floors.push_back(pFloor);
        }
        for (CBaseEntity* pEntity : {traveller, stayer})
        {
            // The link is made in both directions, in the floor's tables and in the entity's own
            // pointer. The tests check both ends after a change.
            floors[0]->AddEntity(pEntity);
            pEntity->floor = floors[0];
        }
        // The first change makes floor2 current by the same path the tests use. What it writes to
        // the log is dropped, so each test sees just the entries of its own change.
        world->nextFloorRequest = "floor2.ssd";
        world->ApplyFloorChange();
        log.clear();
    }
    void TearDown() override
    {
        // A pool set by a test lives on that test's stack and is gone by now, so the world's
        // pointer to it is cleared before the reset.
        world->floorSplatPool = nullptr;
        ResetGameSingletons();
    }

    // The world holds the address of this device. TearDown resets the world before the fixture's
    // members are destroyed, so the pointer does not outlast it.
    CFakeRenderDevice device;
    CGameWorld* world = nullptr;
    std::vector<CScenario*> floors;
    // Declared ahead of the two entities, whose initialisers take its address.
    std::vector<std::string> log;
    // The floors own their entities.
    CBaseEntity* traveller = new CLoggedEntity("lucy", &log);
    CBaseEntity* stayer = new CLoggedEntity("desk", &log);
};
} // namespace

TEST_F(FloorChangeTest, ATravellerLeavesTheOldFloorBeforeItsSceneGoesAndStaysInTheScene)
{
    ASSERT_EQ(world->currentScenario, floors[0]);
    world->AddFloorTraveller(traveller);
    world->AddFloorTraveller(traveller); // once only
    // The second call for the same entity leaves the list as it was, so one change cannot move a
    // traveller twice.
    EXPECT_EQ(world->floorTravellers.GetCount(), 1);
    world->nextFloorRequest = "FLOOR3.SSD"; // names compare ignoring case
    world->ApplyFloorChange();

    // Taken off the old floor before it leaves the scene, the traveller never leaves it.
    EXPECT_EQ(log, (std::vector<std::string>{"desk out", "lucy in"}));
    // The move has to show everywhere: the world's current floor, the traveller's own pointer, and
    // the name tables of both floors. The entity left behind stays registered on floor2 although
    // it is out of the scene.
    EXPECT_EQ(world->currentScenario, floors[1]);
    EXPECT_EQ(traveller->floor, floors[1]);
    EXPECT_NE(floors[1]->entitiesByName.Find("lucy"), nullptr);
    EXPECT_EQ(floors[0]->entitiesByName.Find("lucy"), nullptr);
    EXPECT_NE(floors[0]->entitiesByName.Find("desk"), nullptr);
    // Request and traveller list are used up by the change, so neither is carried over into a
    // later one.
    EXPECT_EQ(world->nextFloorRequest.GetLength(), 0);
    EXPECT_EQ(world->floorTravellers.GetCount(), 0);
}

TEST_F(FloorChangeTest, TheCurrentFloorAskedForAgainIsOnlyActivatedAgain)
{
    // A traveller is listed although there is nowhere to go. He must still be registered on the
    // floor afterwards, not taken off and lost.
    world->AddFloorTraveller(traveller);
    world->nextFloorRequest = "floor2.ssd";
    world->ApplyFloorChange();
    // Nothing leaves the scene; the floor's entities enter it again.
    std::sort(log.begin(), log.end());
    // Sorted first, because the order in which a floor activates its entities is not part of what
    // is checked. Two "in" entries and no "out" are the whole result.
    EXPECT_EQ(log, (std::vector<std::string>{"desk in", "lucy in"}));
    EXPECT_EQ(world->currentScenario, floors[0]);
    EXPECT_EQ(traveller->floor, floors[0]);
    EXPECT_NE(floors[0]->entitiesByName.Find("lucy"), nullptr);
    EXPECT_EQ(world->floorTravellers.GetCount(), 0);
}

TEST_F(FloorChangeTest, AnUnknownFloorKeepsPlayOnTheCurrentOneAndDropsTheRequest)
{
    world->AddFloorTraveller(traveller);
    world->nextFloorRequest = "floor9.ssd";
    // The complaint goes to stderr; it is captured around this one call, so that the test can
    // check that it names the floor asked for.
    testing::internal::CaptureStderr();
    world->ApplyFloorChange();
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("floor9.ssd"), std::string::npos) << message;
    EXPECT_TRUE(log.empty()); // nothing left the scene
    EXPECT_EQ(world->currentScenario, floors[0]);
    EXPECT_EQ(traveller->floor, floors[0]);
    // The traveller is still in floor2's table: a failed lookup must not leave him taken off his
    // floor with no new one to join.
    EXPECT_NE(floors[0]->entitiesByName.Find("lucy"), nullptr);
    EXPECT_EQ(world->nextFloorRequest.GetLength(), 0);
    // The list is emptied on failure too, otherwise he would be carried along by the next valid
    // request.
    EXPECT_EQ(world->floorTravellers.GetCount(), 0);
}

TEST_F(FloorChangeTest, PooledEntitiesAwayFromTheLiftRideAlongOnlyDuringTheLiftRide)
{
    // floor3's lift covers column 30 of row 20; a splat lies far from it.
    floors[1]->BuildTiles();
    // Row first, then column. The tile is marked after the tiles are built, as there is nothing to
    // mark before that, and ahead of the linking.
    floors[1]->GetTile(20, 30)->liftTile = true;
    floors[1]->LinkTiles();
    // A pool with a single slot, filled by hand: the slot points to the splat, and the splat holds
    // its pool and slot number.
    CEntityPool pool(1);
    CBaseEntity* pSplat = new CBaseEntity();
    pSplat->pool = &pool;
    pSplat->poolSlot = 0;
    pool.slots.At(0) = pSplat;
    world->floorSplatPool = &pool;
    CTimeLineManager* pTimeLines = CTimeLineManager::GetInstance();
    // A local sequence stands in the manager as the current one; that alone makes the world treat
    // the change as a lift ride.
    CTimeLine liftRide(ETimeLine::ChangeLevelInLift);

    struct STCase
    {
        bool liftRide;
        bool kept;
    };
    for (const STCase& k : {STCase{true, true}, STCase{false, false}})
    {
        SCOPED_TRACE(k.liftRide);
        pTimeLines->SetCurrent(k.liftRide ? &liftRide : nullptr);
        // The first round takes the splat. It is kept there, so the second round finds it still in
        // use and takes nothing from the one-slot pool.
        if (pool.inUse.GetCount() == 0)
            pool.Take();
        // Cell 10 in both directions: 16 x 10 - 328 = -168 on x and z, ten rows and twenty columns
        // from the lift tile.
        pSplat->position = CVector3D(16.0f * 10 - 328.0f, 0.0f, 16.0f * 10 - 328.0f);
        // In the second round floor3 is already current, so that round also shows that the
        // give-back runs when the current floor is asked for again.
        world->nextFloorRequest = "floor3.ssd";
        world->ApplyFloorChange();
        // Giving back shows as the killed mark: unset after the ride, set after the change without
        // one.
        EXPECT_EQ(pSplat->killed, !k.kept);
        world->FlushDeletedEntities();
    }
    // The manager still could hold the address of the local sequence, and the world holds that of
    // the local pool. Both are let go before the two go out of scope, and the pool then deletes
    // its own splat.
    pTimeLines->SetCurrent(nullptr);
    world->floorSplatPool = nullptr;
    pool.DeleteEntities();
}

TEST_F(FloorChangeTest, StartLevelReusesAPresentPlayer)
{
    CPlayer* pPlayer = new CPlayer(); // floor2 owns him
    pPlayer->name = "orrin";
    world->player = pPlayer;
    floors[0]->AddEntity(pPlayer);
    pPlayer->floor = floors[0];
    // Health, hint text and hint time get values that differ from the expected ones, so an
    // untouched field would show.
    pPlayer->health = 50.0f;
    world->hintText = "old";
    world->hintDuration = 3.0f;

    const CVector3D start(-77.0f, 0.0f, -13.0f);
    // The level start leaves its mode and floor as requests: they are still waiting when the test
    // reads them below, since ApplyFloorChange is not called here.
    world->StartLevel(&start, 14, "floor3.ssd");
    EXPECT_EQ(world->player, pPlayer);
    EXPECT_EQ(CVector3D::SqrDist(pPlayer->position, start), 0.0f);
    EXPECT_EQ(pPlayer->health, CPlayer::MAX_HEALTH); // his state was reset
    EXPECT_STREQ(world->modeRequest.GetText(), "INGAME");
    EXPECT_STREQ(world->nextFloorRequest.GetText(), "floor3.ssd");
    EXPECT_FALSE(world->floorChangeByLift);
    // The old hint goes; the state's objective is shown.
    EXPECT_STREQ(world->hintText.GetText(), "Capture |Mr. Dickhead|.");
    EXPECT_EQ(world->hintDuration, 5.0f);
    EXPECT_EQ(world->hintElapsed, 0.0f);
    // A state without an objective leaves no hint behind.
    world->hintText = "old";
    // All three hint fields are checked to be zeroed, so a state with no text also clears the time
    // of the hint before it.
    world->hintElapsed = 1.0f;
    world->StartLevel(&start, 3, "floor3.ssd");
    EXPECT_EQ(world->hintText.GetLength(), 0);
    EXPECT_EQ(world->hintDuration, 0.0f);
    EXPECT_EQ(world->hintElapsed, 0.0f);
}

TEST(Objectives, EveryStoryStateOnAFloorGivesItsTextOrSequence)
{
    struct STCase
    {
        int state;
        const char* floor;
        const char* text; // null: none
        // Compared only when the case has a text.
        float seconds;
        int timeLine; // -1: none
    };
    // The bars are part of the returned string; splitting the text at them is left to the hint
    // line that draws it.
    const char* const GO_DICK = "Go to| Mr. Dick Rivuvav's| office room on the| second| floor.";
    const char* const WAY_OUT = "Find a |way out| of the building.";
    const char* const ROOFTOP = "Find a way to the |rooftop|.";
    const char* const ROOF_AGENTS = "Escape from |agents| and find a way to the |rooftop|.";
    // Several states depend on the floor as well: state 1 names the office room on floor3 and
    // sends the player there from floor2, and state 17 speaks on floor0 but not on floor1.
    // "Floor3.SSD" checks that case is ignored. States 36 and -1 give neither text nor sequence.
    const STCase cases[] = {
        {0, "floor2.ssd", nullptr, 0, -1},
        {1, "floor3.ssd", "Enter| Mr. Dick Rivuvav's| office room.", 5, -1},
        {2, "Floor3.SSD", "Enter| Mr. Dick Rivuvav's| office room.", 5, -1},
        {1, "floor2.ssd", GO_DICK, 5, -1},
        {2, "floor0.ssd", GO_DICK, 5, -1},
        {3, "floor2.ssd", nullptr, 0, -1},
        {5, "floor4.ssd", "Get out of here and warn |Mr. Dick|!", 5, -1},
        {7, "floor0.ssd", "Enter the| main computer room| to open the building doors.", 6, -1},
        {8, "floor1.ssd", "Go to the| basement| and enter the |main computer room|.", 6, -1},
        {10, "floor0.ssd", "Enter the| main computer room|.", 5, -1},
        {11, "floor2.ssd", nullptr, 0, 12},
        {12, "floor2.ssd", "Find a way to locate |Mr. Zombie Dick|.", 5, -1},
        {13, "floor2.ssd", "Go to the |4th floor| and capture |Mr. Zombie Dick|!", 5, -1},
        {14, "floor5.ssd", "Capture |Mr. Dickhead|.", 5, -1},
        {15, "floor1.ssd", "Capture |Mr. Dickhead|.", 5, -1},
        {16, "floor0.ssd", "Hack the |main computer| to open the doors.", 5, -1},
        {17, "floor0.ssd", "|Get out| of the building!", 5, -1},
        {17, "floor1.ssd", nullptr, 0, -1},
        {18, "floor6.ssd", nullptr, 0, 36},
        {19, "floor6.ssd", "Escape from |agents| and find a |way out| of the building.", 5, -1},
        {20, "floor6.ssd", WAY_OUT, 5, -1},
        {21, "floor1.ssd", WAY_OUT, 5, -1},
        {22, "floor0.ssd", WAY_OUT, 5, -1},
        {23, "floor3.ssd", "Find the| emergency light switch| and turn it on.", 5, -1},
        {24, "floor3.ssd", nullptr, 0, -1},
        {25, "floor6.ssd", ROOFTOP, 5, -1},
        {28, "floor6.ssd", ROOFTOP, 5, -1},
        {29, "floor7.ssd", ROOFTOP, 5, -1},
        {26, "floor6.ssd", ROOF_AGENTS, 5, -1},
        {27, "floor5.ssd", ROOF_AGENTS, 5, -1},
        {31, "floor7.ssd", "Hide from the |agents| and get to the |chopper|.", 5, -1},
        {34, "floor7.ssd", "Save |your ass|!", 5, -1},
        {36, "floor2.ssd", nullptr, 0, -1},
        {-1, "floor2.ssd", nullptr, 0, -1},
    };
    for (const STCase& k : cases)
    {
        SCOPED_TRACE(std::to_string(k.state) + " " + k.floor);
        // Fresh counters each time, so the results of this table rest on floor and state alone.
        const STObjective o = ChooseObjective(k.floor, k.state, STObjectiveCounters());
        EXPECT_STREQ(o.text, k.text);
        if (k.text)
        {
            EXPECT_FLOAT_EQ(o.seconds, k.seconds);
        }
        EXPECT_EQ(o.startsTimeLine, k.timeLine >= 0);
        if (k.timeLine >= 0)
        {
            EXPECT_EQ(static_cast<int>(o.timeLine), k.timeLine);
        }
    }
    // State 9 speaks only while zombie Brad is still about; a null floor is "another floor".
    STObjectiveCounters brad;
    EXPECT_EQ(ChooseObjective("floor3.ssd", 9, brad).text, nullptr);
    brad.bradZombies = 1;
    EXPECT_STREQ(ChooseObjective("floor3.ssd", 9, brad).text, "Get rid of | Zombie Brad|.");
    EXPECT_STREQ(ChooseObjective(nullptr, 1, brad).text, GO_DICK);
}

TEST(Objectives, StateThirteenOnTheFifthFloorPlaysItsSequenceOnceThenAsksForTheCapture)
{
    CTimeLineManager* pTimeLines = CTimeLineManager::GetInstance();
    // The sequences have to be registered here, because this test has no fixture or started game
    // to do it and ShowObjective starts them through the manager.
    pTimeLines->RegisterAll();
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    pStory->m_zombieDickObjectiveCount = 0;

    // With the count at 0 the sequence plays and the count goes to 1; the second call, at 1, shows
    // the text and raises it to 2.
    pWorld->ShowObjective("floor5.ssd", 13);
    EXPECT_EQ(pStory->m_zombieDickObjectiveCount, 1);
    EXPECT_TRUE(pTimeLines->IsPlaying(ETimeLine::DickFoundInFloor));

    // The sequence is ended by hand, so the null found after the second call proves that it was
    // not started again.
    pTimeLines->SetCurrent(nullptr);
    pWorld->ShowObjective("floor5.ssd", 13);
    EXPECT_EQ(pStory->m_zombieDickObjectiveCount, 2);
    EXPECT_EQ(pTimeLines->GetCurrent(), nullptr);
    EXPECT_STREQ(pWorld->hintText.GetText(), "Capture |Mr. Zombie Dick|!");
    EXPECT_EQ(pWorld->hintDuration, 5.0f);
    STObjectiveCounters counters;
    counters.zombieDickShown = 2;
    EXPECT_STREQ(ChooseObjective("floor5.ssd", 13, counters).text, "Capture |Mr. Zombie Dick|!");

    // Elsewhere the counter stays.
    pWorld->ShowObjective("floor4.ssd", 13);
    EXPECT_EQ(pStory->m_zombieDickObjectiveCount, 2);
    // States 11 and 18 start their tutorials.
    pWorld->ShowObjective("floor2.ssd", 11);
    EXPECT_TRUE(pTimeLines->IsPlaying(ETimeLine::TeamUpTutorial));
    pWorld->ShowObjective("floor6.ssd", 18);
    EXPECT_TRUE(pTimeLines->IsPlaying(ETimeLine::StealthTuto));
    // There is no TearDown for a plain TEST, so the playing sequence and the count are reset here
    // and do not reach the next test.
    ResetGameSingletons();
}
