// The story dispatcher: each story trigger's name and condition against what it asks of the
// story (recorded), and the rows that act on the world itself.
#include "story/StoryDispatcher.h"

#include "FakeRenderDevice.h"
#include "StoryRecorder.h"
#include "TestReset.h"
#include "ai/workers/Pawn.h"
#include "ai/zombies/Zombie.h"
#include "sound/MusicPlayer.h"
#include "entities/DynamicCollisionEntity.h"
#include "player/Player.h"
#include "shared/maths/Polygon.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Trigger.h"
#include "world/GameOverKinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Everything a row may read, set up afresh for each case.
struct STScene
{
    CGameWorld* world;
    CGameStateManager* state;
    CTimeLineManager* timeLines;
    CScenario* floor;
    CPlayer* player;
    CPawn* lucy;
    CZombie* dickZombie;
    CTrigger* trigger;
    // The entity handed to the dispatcher as the one that entered. It starts as the player and
    // differs only after NoPlayer.
    CBaseEntity* entering;

    // Makes a time line current by going straight to the manager, so it leaves no "play" entry
    // among the recorded calls. It relies on SetUp having registered the time lines, since Get
    // looks them up by id.
    void Playing(ETimeLine id) { timeLines->SetCurrent(timeLines->Get(id)); }
    // Leaves the world without a player and lets a plain entity enter instead, for rows that must
    // stay silent when there is no player to examine. Enter restores both pointers at the start of
    // the next case.
    void NoPlayer()
    {
        world->player = nullptr;
        // Static because the scene keeps its address after this function returns, and the
        // dispatcher is called only later.
        static CBaseEntity s_Visitor;
        entering = &s_Visitor;
    }
};

// One row of the table: a trigger name, the story state to start in, an optional change to the
// scene and the calls expected in exact order. A null setUp leaves the scene as Enter built it.
struct STCase
{
    const char* trigger;
    int state;
    std::function<void(STScene&)> setUp;
    std::vector<std::string> expected;
};

using Calls = std::vector<std::string>;
const Calls NOTHING;
} // namespace

// Shared ground for the dispatcher tests. SetUp and TearDown give each test its own world, floor
// and time lines, while Enter renews the story state for each row within a test. Story requests
// are checked through a recorder, and direct changes to the world, the music or a trigger are read
// from those objects afterwards.
class StoryDispatcherTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world = CGameWorld::GetInstance();
        // The zombies some rows make are built on the device.
        world->renderDevice = &device;
        floor = new CScenario();
        world->scenariosByName.Add("floor0.ssd", floor); // the world deletes it
        world->currentScenario = floor;
        // Once per test is enough, because Enter only clears the current time line and keeps the
        // manager with its registrations.
        CTimeLineManager::GetInstance()->RegisterAll();
    }
    void TearDown() override
    {
        // The players in these tests are locals of the test body and are gone by now, so the
        // pointer is dropped before the reset can follow it.
        world->player = nullptr;
        // The world frees what the rows made.
        ResetGameSingletons();
    }

    // Runs one case on fresh story state: the player enters the case's trigger.
    Calls Enter(const STCase& c)
    {
        // Flags such as m_mikeMet set by an earlier row vanish with the old instance. The pointer
        // has to be fetched after this call, as one taken before it would dangle.
        CGameStateManager::DestroyInstance();
        CGameStateManager* pState = CGameStateManager::GetInstance();
        pState->m_state = c.state;
        // A time line made current by the previous row would otherwise still be playing and could
        // silence this one.
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        // The world outlives the single case, so what a row changed in it is put back by hand. A
        // negative duration means no game over is running; 0.0 already counts as running, as a row
        // of the table shows.
        world->gameOverDuration = -1.0f;
        world->floorChangeByLift = false;

        CPlayer player;
        player.name = "orrin";
        // Must be above zero, since the roof battle trigger stays silent for a player with no
        // health.
        player.health = 200.0f;
        player.facing = CVector3D(0.0f, 0.0f, -1.0f);
        world->player = &player;
        CPawn lucy;
        lucy.name = "PAWN_TUTORIAL_TEAMUP";
        // Lucy starts on the trigger's floor. A row that wants her elsewhere clears this field,
        // which changes the outcome of trgKILLZOMBIEBRAD in state 11.
        lucy.floor = floor;
        CZombie dickZombie;
        dickZombie.name = "DICKZOMBIE";
        CTrigger trigger(nullptr);
        trigger.name = c.trigger;
        trigger.floor = floor;

        // Filled by position, so the values must follow the field order of STScene. The last one
        // makes the player the entering entity.
        STScene scene{world,       pState,   CTimeLineManager::GetInstance(),
                      floor,       &player,  &lucy,
                      &dickZombie, &trigger, &player};
        if (c.setUp)
            c.setUp(scene);

        // Installed only after setUp has run, so the list holds just what the dispatcher asks for.
        // Its destructor takes it out of the dispatcher again when the case ends.
        CStoryRecorder story;
        // Passes scene.entering and not the player directly, because NoPlayer may have replaced
        // it.
        CStoryDispatcher::GetInstance()->OnTriggerEnter(scene.entering, &trigger);
        // Rows using lucyHere put this local pawn on the world's pending list. She must come off
        // before she goes out of scope, or the world would keep a dead pointer and later try to
        // free it. For the other rows there is nothing to remove.
        world->pendingEntities.RemoveFirst(&lucy);
        world->player = nullptr;
        // The list is copied out before the recorder is destroyed.
        return story.calls;
    }

    CFakeRenderDevice device;
    CGameWorld* world = nullptr;
    CScenario* floor = nullptr;
};

// Most triggers get a row that fires and then rows that each break one condition, so a failure
// points to the check that changed. For example trg_DICKHEADBATTLE in state 15 gives "play 30",
// and the same row with m_dickheadFound set gives nothing.
TEST_F(StoryDispatcherTest, EachStoryTriggerActsOnlyInItsStateAndCondition)
{
    // Puts Lucy into the world. Without her trgKILLZOMBIEBRAD does nothing in state 11, so the
    // rows for that state build on this.
    const auto lucyHere = [](STScene& s) { s.world->AddEntity(s.lucy); };
    const auto mikeAndDynamite = [](STScene& s)
    {
        s.state->m_mikeMet = true;
        s.state->m_dynamitePicked = true;
    };
    // Builds a setUp that turns the player along z. The inner lambda copies z, as it runs long
    // after this call has returned. TRGZOMBIEFIRE1 accepts 1.0 and TRGZOMBIEFIRE2 accepts 0.0,
    // while 0.5 is refused by both.
    const auto facingZ = [](float z)
    { return [z](STScene& s) { s.player->facing = CVector3D(0.0f, 0.0f, z); }; };

    const STCase cases[] = {
        {"trgBLOCKERROOFBATTLE", 34, nullptr, {"play 46"}},
        {"trgBLOCKERROOFBATTLE", 34, [](STScene& s) { s.Playing(ETimeLine::Mike); }, NOTHING},
        {"trgBLOCKERROOFBATTLE", 34, [](STScene& s) { s.player->health = 0.0f; }, NOTHING},
        {"trgBLOCKERROOFBATTLE", 33, nullptr, NOTHING},
        {"trg_POWEROFFSTART", 22, nullptr, {"play 38"}},
        {"trg_POWEROFFSTART", 22, [](STScene& s) { s.Playing(ETimeLine::Mike); }, {"play 38"}},
        {"trg_POWEROFFSTART", 22, [](STScene& s) { s.Playing(ETimeLine::PowerOff); }, NOTHING},
        {"trg_DICKHEADBATTLE", 15, nullptr, {"play 30"}},
        {"trg_DICKHEADBATTLE", 15, [](STScene& s) { s.state->m_dickheadFound = true; }, NOTHING},
        {"trgWHEREISMIKE", 1, [](STScene& s) { s.world->floorChangeByLift = true; }, {"play 44"}},
        {"trgWHEREISMIKE", 1, nullptr, NOTHING},
        {"trgWHEREISMIKE", 1,
         [](STScene& s)
         {
             s.world->floorChangeByLift = true;
             // The lift condition holds here too, so only this flag can be what keeps the trigger
             // quiet.
             s.state->m_whereIsMikeDone = true;
         },
         NOTHING},
        {"TRGLOCKWINDOW", 28, nullptr, {"state 29", "checkpoint -190 0 -180"}},
        {"TRGLOCKWINDOW", 28, [](STScene& s) { s.player->burning = true; }, NOTHING},
        {"TRGENDEMERGENCY", 24, nullptr, {"state 25", "checkpoint player"}},
        {"TRGENDEMERGENCY", 25, nullptr, NOTHING},
        {"trgFINDDICKZ", 13, [](STScene& s) { s.state->m_dickSeenOnCamera = true; }, {"play 29"}},
        {"trgFINDDICKZ", 13, nullptr, NOTHING},
        {"trgFINDDICKZ", 13,
         [](STScene& s)
         {
             s.state->m_dickSeenOnCamera = true;
             s.state->m_dickZombieFound = true;
         },
         NOTHING},
        {"trgFINDDICKHEAD", 14, nullptr, {"play 31"}},
        {"trgFINDDICKHEAD", 14, [](STScene& s) { s.Playing(ETimeLine::DickHeadEscapes); }, NOTHING},
        {"trgFINDDICKHEAD", 17, nullptr, {"play 35"}},
        {"trgFINDDICKHEAD", 17, [](STScene& s) { s.Playing(ETimeLine::FirstAgent); }, NOTHING},
        {"trgFINDDICKHEAD", 15, nullptr, NOTHING},
        {"trgMIKE", 3, nullptr, {"play 28"}},
        {"trgMIKE", 3, [](STScene& s) { s.state->m_mikeCount = 1; }, NOTHING},
        {"trgMIKE", 7, [](STScene& s) { s.state->m_mikeCount = 1; }, {"play 28"}},
        {"trgMIKE", 9, [](STScene& s) { s.state->m_mikeMet = true; }, NOTHING},
        {"trgMIKE", 10, nullptr, NOTHING},
        {"trgBRAD", 7, nullptr, {"play 22"}},
        {"trgBRAD", 8, nullptr, {"play 22"}},
        {"trgBRAD", 8, [](STScene& s) { s.player->carriedCharacter = s.lucy; }, {"play 23"}},
        {"trgBRAD", 8, [](STScene& s) { s.NoPlayer(); }, NOTHING},
        {"trgBRAD", 9, nullptr, NOTHING},
        {"trgZOMBIEBRAD", 9, nullptr, {"play 25"}},
        {"trgZOMBIEBRAD", 9, [](STScene& s) { s.state->m_mikeMet = true; }, {"play 25"}},
        {"trgZOMBIEBRAD", 9, mikeAndDynamite, NOTHING},
        {"trgZOMBIEBRAD", 9, [](STScene& s) { s.Playing(ETimeLine::Mike); }, NOTHING},
        {"trgKILLZOMBIEBRAD", 9, mikeAndDynamite, {"play 26"}},
        {"trgKILLZOMBIEBRAD", 9, nullptr, NOTHING},
        {"trgKILLZOMBIEBRAD", 11, lucyHere, {"play 13"}},
        {"trgKILLZOMBIEBRAD",
         11,
         [&](STScene& s)
         {
             lucyHere(s);
             // As a team mate Lucy no longer leads to "play 13"; the story moves to state 12 and
             // saves a checkpoint instead.
             s.player->teamMates.PushBack(s.lucy);
         },
         {"state 12", "checkpoint 107 0 16"}},
        {"trgKILLZOMBIEBRAD",
         11,
         [&](STScene& s)
         {
             lucyHere(s);
             // Lucy is in the world but not on the trigger's floor, which ends the same way as
             // having her in the team.
             s.lucy->floor = nullptr;
         },
         {"state 12", "checkpoint 107 0 16"}},
        {"trgKILLZOMBIEBRAD", 11, nullptr, NOTHING},
        {"trgKILLZOMBIEBRAD", 11,
         [&](STScene& s)
         {
             lucyHere(s);
             // Lucy alone would give "play 13", so the silence comes from the running time line.
             s.Playing(ETimeLine::Mike);
         },
         NOTHING},
        {"TRIGGERDICKROOM", 1, nullptr, {"checkpoint -77 0 -13", "state 2", "play 3"}},
        {"TRIGGERDICKROOM", 2, nullptr, NOTHING},
        {"trgWARNDICKF4", 5, nullptr, {"play 7"}},
        {"trgWARNDICKF4", 6, nullptr, NOTHING},
        {"trg_SERVERROOMF0",
         13,
         [](STScene& s)
         {
             // Both conditions are needed: the next row carries the same zombie without this flag
             // and gets nothing.
             s.dickZombie->trappedInWasteBin = true;
             s.player->carriedCharacter = s.dickZombie;
         },
         {"play 15"}},
        {"trg_SERVERROOMF0", 13, [](STScene& s) { s.player->carriedCharacter = s.dickZombie; },
         NOTHING},
        {"trg_SERVERROOMF0", 13, nullptr, NOTHING},
        {"TRGZOMBIESROOF", 31, nullptr, {"state 32", "play 17"}},
        {"trgzombiesroof", 31, nullptr, {"state 32", "play 17"}},
        {"TRGZOMBIESROOF", 30, nullptr, NOTHING},
        {"TRGZOMBIEFIRE1", 21, facingZ(1.0f), {"burning zombie"}},
        {"TRGZOMBIEFIRE1", 21, facingZ(0.5f), NOTHING},
        {"TRGZOMBIEFIRE1", 21, [](STScene& s) { s.NoPlayer(); }, NOTHING},
        {"TRGZOMBIEFIRE1", 20, facingZ(1.0f), NOTHING},
        {"TRGZOMBIEFIRE2", 21, facingZ(0.0f), {"burning zombie"}},
        {"TRGZOMBIEFIRE2", 21, facingZ(0.5f), NOTHING},
        {"TRGZOMBIEFIRE2", 21, [](STScene& s) { s.NoPlayer(); }, NOTHING},
        {"TRGENDOFFIRE", 21, nullptr, {"end fire"}},
        {"TRGENDOFFIRE", 21, [](STScene& s) { s.player->burning = true; }, NOTHING},
        {"TRGENDOFFIRE", 21, [](STScene& s) { s.NoPlayer(); }, NOTHING},
        // A running game over, or any of its countdowns, silences every story trigger.
        {"TRGZOMBIESROOF", 31, [](STScene& s) { s.world->gameOverDuration = 0.0f; }, NOTHING},
        {"TRGZOMBIESROOF", 31, [](STScene& s) { s.state->m_assetsCountdown = 1.0f; }, NOTHING},
        {"TRGZOMBIESROOF", 31, [](STScene& s) { s.state->m_annoyingCountdown = 0.5f; }, NOTHING},
        {"trgNOTINTHELIST", 31, nullptr, NOTHING},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the message names the trigger and
    // state of the one that failed.
    for (const STCase& c : cases)
        EXPECT_EQ(Enter(c), c.expected) << c.trigger << " in state " << c.state;
}

// Checks a change the recorder cannot see: a fire trigger that has sent its zombie clears its own
// enabled flag.
TEST_F(StoryDispatcherTest, TheFireTriggersSwitchThemselvesOff)
{
    for (const char* name : {"TRGZOMBIEFIRE1", "TRGZOMBIEFIRE2"})
    {
        CStoryRecorder story;
        CGameStateManager::GetInstance()->m_state = 21;
        CPlayer player;
        // Index 13 is the digit that ends the name. The first trigger gets a player facing +1
        // along z and the second one facing -1, so each meets its own condition.
        player.facing = CVector3D(0.0f, 0.0f, name[13] == '1' ? 1.0f : -1.0f);
        world->player = &player;
        CTrigger trigger(nullptr);
        trigger.name = name;
        CStoryDispatcher::GetInstance()->OnTriggerEnter(&player, &trigger);
        EXPECT_FALSE(trigger.enabled) << name;
        EXPECT_EQ(story.calls, Calls{"burning zombie"}) << name;
        world->player = nullptr;
    }
}

// Enters the same trigger twice and expects one "play 29". The recorder starts no time line, so a
// running one cannot be what silences the second entry; m_dickZombieFound has to.
TEST_F(StoryDispatcherTest, TheFindDickZombieTriggerRemembersTheFind)
{
    CStoryRecorder story;
    CGameStateManager* pState = CGameStateManager::GetInstance();
    pState->m_state = 13;
    pState->m_dickSeenOnCamera = true;
    CBaseEntity visitor;
    CTrigger trigger(nullptr);
    trigger.name = "trgFINDDICKZ";
    CStoryDispatcher::GetInstance()->OnTriggerEnter(&visitor, &trigger);
    CStoryDispatcher::GetInstance()->OnTriggerEnter(&visitor, &trigger);
    EXPECT_TRUE(pState->m_dickZombieFound);
    EXPECT_EQ(story.calls, Calls{"play 29"});
}

// Runs the entrance door through its endings. States 0 and 6 give the quitting ending only while
// it is unseen, and then mark it seen. State 36 gives the firing whether or not the other was
// seen, and leaves that flag alone. States 7 and 35 change nothing.
TEST_F(StoryDispatcherTest, LeavingByTheEntranceEndsTheGame)
{
    struct STEnding
    {
        int state;
        bool seenBefore;
        const char* text; // "" for no game over
        bool seenAfter;
    };
    const STEnding endings[] = {
        {0, false, "Orrin left his job and lived happily ever after.", true},
        {6, false, "Orrin left his job and lived happily ever after.", true},
        {6, true, "", true},
        {7, false, "", false},
        {35, false, "", false},
        {36, false, "Orrin has been fired.", false},
        {36, true, "Orrin has been fired.", true},
    };
    for (const STEnding& e : endings)
    {
        CGameStateManager::DestroyInstance();
        CGameStateManager* pState = CGameStateManager::GetInstance();
        pState->m_state = e.state;
        pState->m_quitJobEndingSeen = e.seenBefore;
        // The world is shared by all rows, so the previous ending is wiped first. Otherwise a row
        // that expects no ending would find the old text and duration.
        world->gameOverDuration = -1.0f;
        world->gameOverText = "";
        auto* pDoor = new CDynamicCollisionEntity();
        pDoor->name = "ENTRANCEDOOR";
        auto* pPanel = new CPolygon(); // the door owns it
        pDoor->collisionPolygons.PushBack(pPanel);
        world->AddEntity(pDoor);

        CBaseEntity visitor;
        CTrigger trigger(nullptr);
        trigger.name = "trg_ENTRANCEDOOR";
        CStoryDispatcher::GetInstance()->OnTriggerEnter(&visitor, &trigger);

        // An empty text stands for no ending, so its first character decides what the checks below
        // expect.
        const bool bEnded = e.text[0] != 0;
        EXPECT_STREQ(world->gameOverText.GetText(), e.text) << e.state;
        // An ending sets 5 seconds; without one the -1 from the start of the row must be
        // untouched.
        EXPECT_EQ(world->gameOverDuration, bEnded ? 5.0f : -1.0f) << e.state;
        if (bEnded)
        {
            // Checked only after an ending, because the kind is not reset between rows and may
            // still hold an earlier value.
            EXPECT_EQ(world->gameOverKind, GAME_OVER_THE_END);
        }
        // An ending also opens the door by switching off the collision of its panel; in the other
        // rows it keeps blocking.
        EXPECT_EQ(pPanel->IsCollisionEnabled(), !bEnded) << e.state;
        EXPECT_EQ(pState->m_quitJobEndingSeen, e.seenAfter) << e.state;
        // The list is emptied before the door is deleted, so the world is not left holding a freed
        // entity or freeing it a second time.
        world->pendingEntities.Clear();
        delete pDoor;
    }
}

// These zombies do not go through the story services, so they are looked for on the world's
// pending list. The recorder keeps the state change and the checkpoint of the same trigger away
// from the real story.
TEST_F(StoryDispatcherTest, TheLockedWindowSendsTwoBurningZombies)
{
    CStoryRecorder story;
    CGameStateManager::GetInstance()->m_state = 28;
    CBaseEntity visitor;
    visitor.name = "orrin";
    CTrigger trigger(nullptr);
    trigger.name = "TRGLOCKWINDOW";
    CStoryDispatcher::GetInstance()->OnTriggerEnter(&visitor, &trigger);

    std::vector<std::string> made;
    for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
    {
        CBaseEntity* pZombie = p->value;
        std::string line = pZombie->typeName.GetText();
        // The casts cut toward zero, so -170.4 would read as -170 and small fractions do not
        // matter.
        line += " " + std::to_string(int(pZombie->position.x)) + " " +
                std::to_string(int(pZombie->position.z));
        made.push_back(line);
        EXPECT_TRUE(pZombie->burning) << line;
        EXPECT_EQ(pZombie->floor, floor) << line;
    }
    // List order counts as well. The parentheses around the braces keep the comma from splitting
    // the macro's arguments.
    EXPECT_EQ(made, Calls({"zombie_final -170 -275", "zombie_agent -94 -277"}));
}

TEST_F(StoryDispatcherTest, WarningDickFadesTheMusicOutForGood)
{
    CStoryRecorder story;
    CGameStateManager::GetInstance()->m_state = 5;
    CMusicPlayer* pMusic = CMusicPlayer::GetInstance();
    // The playlist flag and the gain start opposite to the expected result, so values left
    // untouched cannot pass.
    pMusic->m_bPlaylistActive = true;
    pMusic->m_fTargetGain = 1.0f;
    CBaseEntity visitor;
    CTrigger trigger(nullptr);
    trigger.name = "trgWARNDICKF4";
    CStoryDispatcher::GetInstance()->OnTriggerEnter(&visitor, &trigger);
    EXPECT_FALSE(pMusic->m_bPlaylistActive);
    EXPECT_EQ(pMusic->m_fTargetGain, 0.0f);
    EXPECT_EQ(pMusic->m_fFadeRate, 5.0f);
    EXPECT_EQ(story.calls, Calls{"play 7"});
}

// Uses the real services in place of the recorder, to show that SetState and Play arrive in the
// managers. It has no fixture, so it registers the time lines and resets the singletons itself.
TEST(StoryServices, TheGameServicesReachTheStoryManagers)
{
    CStoryServices services;
    CTimeLineManager::GetInstance()->RegisterAll();
    services.SetState(21);
    services.Play(ETimeLine::PowerOff);
    EXPECT_EQ(CGameStateManager::GetInstance()->m_state, 21);
    EXPECT_TRUE(CTimeLineManager::GetInstance()->IsPlaying(ETimeLine::PowerOff));
    ResetGameSingletons();
}
