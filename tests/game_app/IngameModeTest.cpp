// The gameplay mode: what opens the pause menu and what holds it back, the order of its update,
// and the fade-in that only the title starts.
#include "app/IngameMode.h"

#include "GameHarness.h"
#include "gui/GUIWindow.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

namespace
{
// Runs the gameplay mode through whole application frames with a countable sequence in place of a
// real one. The sequence records its updates and pauses and can end on demand, which shows what
// still runs when a floor change or a pause cuts in. The fixture enters play by way of the title,
// then settles the fade, because a running fade holds back the pause menu. Requests take effect at
// the end of a frame, so each switch needs a frame of its own.
class CTestTimeLine : public CTimeLine
{
  public:
    CTestTimeLine() : CTimeLine(ETimeLine::Intro) {}
    void Update(float dt) override
    {
        ++updates;
        // Written on every update, so a sequence ends on its first update or keeps running, as the
        // test chose.
        m_finished = finishOnUpdate;
    }
    void OnPause() override { ++pauses; }

    int updates = 0;
    int pauses = 0;
    bool finishOnUpdate = false;
};
} // namespace

class IngameModeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world = CGameWorld::GetInstance();
        // Play is entered from the title because that is the way in that starts a fade.
        world->modeRequest = "INTROTITLE";
        game.Frame();
        world->modeRequest = "INGAME";
        game.Frame();
        ASSERT_TRUE(world->GetModeName() == "INGAME");
        // Equal power and target mean no fade is running; the one begun on entry would otherwise
        // make the game ignore Start.
        game.device.fadePower = world->fadeTarget = 1.0f;
    }
    // The destructor body runs before the harness member is destroyed, so no sequence is current
    // when the game is torn down.
    ~IngameModeTest() override { CTimeLineManager::GetInstance()->SetCurrent(nullptr); }

    void ReleaseStart() { game.device.input.players[0].released[PAD_BUTTON_START] = 1; }

    CGameHarness game;
    CGameWorld* world = nullptr;
};

TEST_F(IngameModeTest, StartReleasedOpensThePauseMenuAndPausesTheSequence)
{
    CTestTimeLine timeLine;
    timeLine.m_hideHud = false; // a sequence that hides the HUD cannot be paused
    CTimeLineManager::GetInstance()->SetCurrent(&timeLine);
    ReleaseStart();
    // One frame does it all: the sequence is updated once, Start pauses it, and the menu becomes
    // current after drawing.
    game.Frame();
    EXPECT_TRUE(world->GetModeName() == "INGAMEMENU");
    EXPECT_EQ(timeLine.pauses, 1);
    EXPECT_EQ(timeLine.updates, 1);
}

TEST_F(IngameModeTest, StartIsIgnoredWhileSomethingHoldsTheGame)
{
    struct STCase
    {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*hold)(CGameWorld*, CFakeRenderDevice&);
    };
    const STCase cases[] = {
        {"level editor", [](CGameWorld* w, CFakeRenderDevice&) { w->editorEnabled = true; }},
        {"floor change",
         [](CGameWorld* w, CFakeRenderDevice&) { w->nextFloorRequest = "floor3.ssd"; }},
        {"fade", [](CGameWorld* w, CFakeRenderDevice& d) { w->StartFade(0.0f, 5.0f, true); }},
        {"game over", [](CGameWorld* w, CFakeRenderDevice&) { w->gameOverDuration = 5.0f; }},
    };
    for (const STCase& c : cases)
    {
        c.hold(world, game.device);
        ReleaseStart();
        game.Frame();
        EXPECT_TRUE(world->GetModeName() == "INGAME") << c.what;
        // The current mode alone would not show a menu request that is still waiting, so the
        // request must be empty as well.
        EXPECT_TRUE(world->modeRequest == "") << c.what;
        // Every hold is lifted after each row, so the next row tests its own reason alone.
        world->editorEnabled = false;
        world->nextFloorRequest = "";
        world->gameOverDuration = -1.0f;
        game.device.fadePower = world->fadeTarget = 1.0f;
    }
}

TEST_F(IngameModeTest, FloorChangeStopsTheFloorButNotTheSequence)
{
    CTestTimeLine timeLine;
    timeLine.finishOnUpdate = true;
    CTimeLineManager::GetInstance()->SetCurrent(&timeLine);
    world->nextFloorRequest = "floor3.ssd";
    game.Frame();
    auto* pMode = static_cast<CIngameMode*>(world->currentMode);
    EXPECT_TRUE(pMode->WasFloorChangePending());
    // The floor change is pending, yet the sequence still gets its update in the same frame.
    EXPECT_EQ(timeLine.updates, 1);
    // A finished sequence stops being current.
    EXPECT_EQ(CTimeLineManager::GetInstance()->GetCurrent(), nullptr);
}

TEST_F(IngameModeTest, OnlyTheTitleFadesTheGameIn)
{
    EXPECT_GE(game.device.fxManager.resumeCount, 1);
    // Back from the pause menu: no fade.
    game.device.fadePower = 0.5f;
    // Power and target rest at 0.5, a value that a fade-in would replace with 1, so an unwanted
    // fade shows in the target.
    world->fadeTarget = 0.5f;
    world->modeRequest = "INGAMEMENU";
    game.Frame();
    world->modeRequest = "INGAME";
    game.Frame();
    EXPECT_EQ(world->fadeTarget, 0.5f);
    // From the title: fade to 1 over a second.
    world->modeRequest = "INTROTITLE";
    game.Frame();
    world->modeRequest = "INGAME";
    game.Frame();
    EXPECT_EQ(world->fadeTarget, 1.0f);
    EXPECT_EQ(world->fadeDuration, 1.0f);
}

TEST_F(IngameModeTest, ItsWindowIsMadeOnceAndLeavesTheManagersListWithTheMode)
{
    auto* pMode = static_cast<CIngameMode*>(world->currentMode);
    CGUIWindow* pWindow = pMode->GetWindow();
    ASSERT_NE(pWindow, nullptr);
    // A reference to the live list, so the later checks see windows come and go.
    const CKvoDList<CGUIWindow*>& windows = CGUIWindowManager::GetInstance()->m_Windows;
    EXPECT_TRUE(windows.Contains(pWindow));

    world->modeRequest = "INGAMEMENU";
    game.Frame();
    EXPECT_FALSE(windows.Contains(pWindow));
    world->modeRequest = "INGAME";
    game.Frame();
    EXPECT_EQ(pMode->GetWindow(), pWindow); // kept for the next entry, not made again
    // One more frame runs the mode with the window it kept.
    game.Frame();
}
