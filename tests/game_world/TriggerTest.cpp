// A trigger's box, its enter and exit reports and its tile marks, on a floor of the world
// without the device.
#include "floor/Trigger.h"

#include "StoryRecorder.h"
#include "TestReset.h"
#include "entities/BaseEntity.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Writes down what an enter or exit callback was given.
class CEntryLog
{
  public:
    void Enter(CBaseEntity* p) { events.push_back("enter " + std::string(p->name.GetText())); }
    void Exit(CBaseEntity* p) { events.push_back("exit " + std::string(p->name.GetText())); }
    std::vector<std::string> events;
};
} // namespace

// Gives each test a world whose current floor has tiles, and a plain entity to move about. Tests
// place the walker or a player and call Update, on the trigger or on the floor, then read the log,
// the recorder or the trigger's lists.
class TriggerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world = CGameWorld::GetInstance();
        floor = new CScenario();
        // MarkTiles writes into these tiles, so they must exist before a test marks them.
        floor->BuildTiles();
        world->scenariosByName.Add("floor0.ssd", floor); // the world deletes it
        world->currentScenario = floor;
        walker.name = "walker";
        // Widens every box: half of the default 100 plus 4 puts the edge at 54.
        walker.radius = 4.0f;
    }
    void TearDown() override
    {
        // One test leaves a local player here, which is already destroyed when this runs; the
        // reset must not meet that pointer.
        world->player = nullptr;
        ResetGameSingletons();
    }

    void PlaceAt(CBaseEntity& e, float x, float z) { e.position = CVector3D(x, 0.0f, z); }

    CGameWorld* world = nullptr;
    CScenario* floor = nullptr;
    CBaseEntity walker;
};

TEST_F(TriggerTest, TheBoxIsAnXZColumnWidenedByTheRadiusWithInclusiveEdges)
{
    CTrigger trigger(nullptr);
    struct STCase
    {
        float x, y, z;
        bool inside;
    };
    // 100 x 100 about the origin, radius 4: the edge is at 54 on either axis; y never counts.
    const STCase cases[] = {
        {53.9f, 0.0f, 0.0f, true},   {54.1f, 0.0f, 0.0f, false},     {-53.9f, 0.0f, 0.0f, true},
        {-54.1f, 0.0f, 0.0f, false}, {0.0f, 0.0f, 53.9f, true},      {0.0f, 0.0f, -54.1f, false},
        {0.0f, 900.0f, 0.0f, true},  {54.0f, -900.0f, -54.0f, true}, {53.9f, 0.0f, 54.1f, false}};
    for (const STCase& c : cases)
    {
        walker.position = CVector3D(c.x, c.y, c.z);
        EXPECT_EQ(trigger.IsInside(&walker), c.inside) << c.x << " " << c.y << " " << c.z;
    }
    EXPECT_FALSE(trigger.IsInside(nullptr));
}

// The minimum works per axis and leaves y alone: (2, 1, 3) becomes (5, 1, 5), while 40 and 6 are
// already large enough and stay.
TEST_F(TriggerTest, SetSizeRaisesXAndZToFive)
{
    CTrigger trigger(nullptr);
    trigger.SetSize(CVector3D(2.0f, 1.0f, 3.0f));
    EXPECT_EQ(trigger.size, CVector3D(5.0f, 1.0f, 5.0f));
    trigger.SetSize(CVector3D(40.0f, 10.0f, 6.0f));
    EXPECT_EQ(trigger.size, CVector3D(40.0f, 10.0f, 6.0f));
}

TEST_F(TriggerTest, EnteringReportsOnceAndAgainOnlyAfterLeaving)
{
    CEntryLog log;
    CTrigger trigger(nullptr);
    trigger.watched.PushBack(&walker);
    trigger.onEnter = new CParamFunctor<CEntryLog, CBaseEntity*>(&CEntryLog::Enter, &log);
    trigger.onExit = new CParamFunctor<CEntryLog, CBaseEntity*>(&CEntryLog::Exit, &log);

    // With the edge at 54, 80 is outside and 10 enters. 0 and 20 stay inside silently, 70 leaves,
    // 90 is silent and the first 30 enters again. The repeated 30 must add nothing.
    const float route[] = {80.0f, 10.0f, 0.0f, 20.0f, 70.0f, 90.0f, 30.0f, 30.0f};
    for (float x : route)
    {
        PlaceAt(walker, x, 0.0f);
        trigger.Update();
    }
    const std::vector<std::string> expected = {"enter walker", "exit walker", "enter walker"};
    EXPECT_EQ(log.events, expected);
    EXPECT_TRUE(trigger.inside.Contains(&walker));
}

TEST_F(TriggerTest, WithoutWatchedEntitiesThePlayerIsWatchedAndUnknownNamesDoNothing)
{
    CStoryRecorder story;
    CPlayer player;
    player.name = "orrin";
    world->player = &player;
    CTrigger trigger(nullptr);
    trigger.name = "trgNOTASTORYTRIGGER";
    PlaceAt(player, 0.0f, 0.0f);

    trigger.Update();
    // ASSERT stops the test here if the list is empty, since the next line reads through its head.
    ASSERT_EQ(trigger.watched.GetCount(), 1);
    EXPECT_EQ(trigger.watched.GetHead()->value, &player);
    // The entry is noted even though the name matches no story trigger.
    EXPECT_TRUE(trigger.inside.Contains(&player));
    EXPECT_TRUE(story.calls.empty());

    // The player stays on the list, and a known name reaches the dispatcher each entry.
    trigger.name = "trgzombiesroof";
    CGameStateManager::GetInstance()->m_state = 31;
    // The player still counts as inside from the first update, so he has to be seen outside once
    // before a new entry can be reported.
    PlaceAt(player, 200.0f, 0.0f);
    trigger.Update();
    PlaceAt(player, 0.0f, 0.0f);
    trigger.Update();
    // A second update in the same place must not send the story calls again.
    trigger.Update();
    EXPECT_EQ(trigger.watched.GetCount(), 1);
    const std::vector<std::string> expected = {"state 32", "play 17"};
    EXPECT_EQ(story.calls, expected);
}

TEST_F(TriggerTest, OnlyEnabledTriggersRunWithTheirFloor)
{
    CEntryLog log;
    CTrigger* pTrigger = world->AddNewTrigger();
    pTrigger->watched.PushBack(&walker);
    pTrigger->onEnter = new CParamFunctor<CEntryLog, CBaseEntity*>(&CEntryLog::Enter, &log);
    // While disabled the trigger must not note the walker as inside either, or switching it on
    // later would report no entry.
    pTrigger->enabled = false;
    floor->Update(0.0f);
    EXPECT_TRUE(log.events.empty());
    pTrigger->enabled = true;
    floor->Update(0.0f);
    EXPECT_EQ(log.events.size(), 1u);
}

TEST_F(TriggerTest, MarkTilesWritesTheCellsSampledEverySixteenUnitsOnTheCurrentFloor)
{
    CTrigger trigger(nullptr);
    // The box runs from -20 to 20 on both axes. Steps of 16 from -20 give -20, -4 and 12, and the
    // next, 28, lies past the edge: 3 by 3 samples, so 9 tiles.
    trigger.SetSize(CVector3D(40.0f, 50.0f, 40.0f));
    // The trigger belongs to another floor; the current one is marked all the same.
    CScenario other;
    trigger.floor = &other;
    trigger.MarkTiles(7);

    std::vector<CTile*> marked;
    for (CTile* pTile : floor->tiles)
        if (pTile->blockerMask != 0)
        {
            EXPECT_EQ(pTile->blockerMask, 7);
            marked.push_back(pTile);
        }
    // The count shows that no other tile was touched; the loop below shows that the marked ones
    // are the sampled ones.
    ASSERT_EQ(marked.size(), 9u);
    for (float x : {-20.0f, -4.0f, 12.0f})
        for (float z : {-20.0f, -4.0f, 12.0f})
            EXPECT_EQ(floor->GetTileAt(CVector3D(x, 0.0f, z))->blockerMask, 7) << x << " " << z;

    // Without a current floor nothing is written and nothing breaks.
    world->currentScenario = nullptr;
    // The trigger's own floor is still set, so this also runs the case where only the current one
    // is gone. Returning normally is the whole check.
    trigger.MarkTiles(3);
}
