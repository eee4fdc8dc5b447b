// The pause menu and its three dialogs: what entering pauses, Start and B, the ring of items,
// "No" first, and "Yes" fading to black before the restart, the new game or the end of the
// program.
#include "MenuTestSupport.h"
#include "app/IngameMenuMode.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

namespace
{
// Listed from top to bottom as Rows() reports them. The order matters beyond the comparison: the
// index of an item here is also the number of Down presses that reach it and its place in the
// targets table of the ring test, so a new item has to go into both lists at the same position.
const std::vector<std::string> PAUSE_ITEMS = {"Resume game",    "Restart from last checkpoint",
                                              "Options",        "View controls",
                                              "Start new game", "Exit game"};
} // namespace

class PauseMenuTest : public ::testing::Test, public CMenuHarness
{
  protected:
    // Works from the running game, where releasing Start opens the menu. A failed ASSERT ends this
    // helper and not the calling test, so the caller's later expectations still run and may fail
    // as well.
    void OpenPauseMenu()
    {
        Release(PAD_BUTTON_START); // from the running game
        ASSERT_EQ(Mode(), "INGAMEMENU");
    }
};

// The counters run on through the whole test, so the second pair of checks compares with the same
// 1. A pause repeated on the way back from a dialog would show there as 2.
TEST_F(PauseMenuTest, PausingTheRunningGamePausesEffectsAndSoundsOnce)
{
    OpenPauseMenu();
    EXPECT_EQ(game.device.fxManager.pauseCount, 1);
    EXPECT_EQ(CGuiSounds::Count("dead"), 1);
    EXPECT_EQ(game.device.grayness, 0.5f);
    EXPECT_EQ(Rows(), PAUSE_ITEMS);
    EXPECT_EQ(Focused(), "Resume game");

    // Back from a dialog: nothing is paused again.
    Go("CONFIRMEXITGAME");
    Release(PAD_BUTTON_B);
    ASSERT_EQ(Mode(), "INGAMEMENU");
    EXPECT_EQ(game.device.fxManager.pauseCount, 1);
    EXPECT_EQ(CGuiSounds::Count("dead"), 1);
}

TEST_F(PauseMenuTest, StartResumesSilentlyAndBRunsResumeGame)
{
    // Both buttons lead to the same state and differ in sound alone: Start makes none, B plays
    // "menu_off" once.
    struct
    {
        EPadButton button;
        int menuOffSounds;
    } cases[] = {{PAD_BUTTON_START, 0}, {PAD_BUTTON_B, 1}};
    for (const auto& c : cases)
    {
        OpenPauseMenu();
        // Opening the menu makes sounds of its own, "dead" among them, so the list is emptied
        // after opening and before the button under test.
        CGuiSounds::Heard().clear();
        Release(c.button);
        EXPECT_EQ(Mode(), "INGAME");
        EXPECT_EQ(CGuiSounds::Count("menu_off"), c.menuOffSounds);
        // The total is compared as well as the count of "menu_off", so an unexpected sound of
        // another name fails the test too.
        EXPECT_EQ(CGuiSounds::Heard().size(), static_cast<size_t>(c.menuOffSounds));
        EXPECT_EQ(game.device.grayness, 0.0f);
        EXPECT_EQ(Menu(), nullptr);
    }
}

// Up from the first item has to land on the last and Down from there on the first again. After
// that, accepting an item is checked against the mode it opens.
TEST_F(PauseMenuTest, ItemsFormARingAndOpenTheirScreens)
{
    OpenPauseMenu();
    Press(PAD_BUTTON_DPAD_UP);
    EXPECT_EQ(Focused(), "Exit game");
    Press(PAD_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(), "Resume game");

    const char* targets[] = {"INGAME",       "CONFIRMRESTARTCHECKPOINT", "OPTIONSMENU",
                             "VIEWCONTROLS", "CONFIRMSTARTNEWGAME",      "CONFIRMEXITGAME"};
    // The item number is the count of Down presses: item 3 takes three presses from "Resume game"
    // to "View controls" and must open VIEWCONTROLS.
    for (int item = 0; item < 6; ++item)
    {
        // The A press of the previous turn left for another mode, so the menu is entered afresh
        // and the focus starts on the first item again.
        Go("INGAMEMENU");
        game.Frame(); // arms the accept button
        for (int i = 0; i < item; ++i)
            Press(PAD_BUTTON_DPAD_DOWN);
        ASSERT_EQ(Focused(), PAUSE_ITEMS[item]);
        Press(PAD_BUTTON_A);
        EXPECT_EQ(Mode(), targets[item]) << PAUSE_ITEMS[item];
    }
}

class DialogTest : public PauseMenuTest
{
  protected:
    // Passes through the pause menu first, so the game has to be running when this is called.
    // Loops that open several dialogs must get back to INGAME between them.
    void OpenDialog(const char* name)
    {
        OpenPauseMenu();
        Go(name);
        ASSERT_EQ(Mode(), name);
    }
    // Counts on the focus standing on "No", as it does when a dialog opens. From "Yes", the Up
    // press would move to "No" and the check on the focus would fail.
    void ChooseYes()
    {
        Press(PAD_BUTTON_DPAD_UP);
        ASSERT_EQ(Focused(), "Yes");
        Press(PAD_BUTTON_A);
    }
};

TEST_F(DialogTest, EachDialogAsksItsQuestionAndOpensOnNo)
{
    struct
    {
        const char* mode;
        const char* caption;
        const char* question;
    } dialogs[] = {
        {"CONFIRMEXITGAME", "Exit game", "Do you want to quit?"},
        {"CONFIRMRESTARTCHECKPOINT", "Checkpoint restart", "Restart from last checkpoint?"},
        {"CONFIRMSTARTNEWGAME", "Start new game", "You will lose your progress! Are you sure?"}};
    for (const auto& d : dialogs)
    {
        // Rows() gives just the two answers, while the walk over the window's controls further
        // down also meets the empty first entry, the caption and the question.
        OpenDialog(d.mode);
        EXPECT_EQ(Focused(), "No") << d.mode;
        EXPECT_EQ(Rows(), (std::vector<std::string>{"Yes", "No"}));
        std::vector<std::string> texts;
        // The cast is unchecked, so this walk relies on the controls in the window being
        // CGUIButton objects, the plain texts included.
        for (auto* node = Menu()->GetWindow()->m_Controls.GetHead(); node; node = node->next)
            texts.push_back(static_cast<CGUIButton*>(node->value)->m_strText.GetText());
        EXPECT_EQ(texts, (std::vector<std::string>{"", d.caption, d.question, "Yes", "No"}));

        // A still held from the pause menu clicks nothing.
        game.device.input.players[0].held[PAD_BUTTON_A] = 1;
        Press(PAD_BUTTON_A);
        EXPECT_EQ(Mode(), d.mode);
        game.device.input.players[0].held[PAD_BUTTON_A] = 0;

        Press(PAD_BUTTON_DPAD_DOWN); // Yes and No are each other's neighbours
        EXPECT_EQ(Focused(), "Yes");
        Press(PAD_BUTTON_DPAD_DOWN);
        EXPECT_EQ(Focused(), "No");
        Press(PAD_BUTTON_A);
        EXPECT_EQ(Mode(), "INGAMEMENU");
        // The "No" above ended in the pause menu, but OpenDialog starts from the running game.
        Go("INGAME");
    }
}

// The two buttons go back by different distances: B returns one step to the pause menu, Start
// skips it and lands in the game.
TEST_F(DialogTest, BGoesBackWithItsSoundAndStartReturnsToTheGame)
{
    OpenDialog("CONFIRMSTARTNEWGAME");
    Release(PAD_BUTTON_B);
    EXPECT_EQ(Mode(), "INGAMEMENU");
    EXPECT_EQ(CGuiSounds::Count("gui_back01"), 1);
    Go("CONFIRMRESTARTCHECKPOINT");
    Release(PAD_BUTTON_START);
    EXPECT_EQ(Mode(), "INGAME");
}

// Choosing "Yes" just arms the exit. Until the fade is over the dialog stays the current mode,
// Start has no effect and no exit status is recorded; 60 frames later the status is there and the
// screen is black.
TEST_F(DialogTest, YesOnExitFadesToBlackThenEndsTheProgramWithStatusZero)
{
    OpenDialog("CONFIRMEXITGAME");
    ChooseYes();
    EXPECT_TRUE(world->exitAfterFade);
    Release(PAD_BUTTON_START); // input is no longer read
    EXPECT_EQ(Mode(), "CONFIRMEXITGAME");
    EXPECT_TRUE(CGameHarness::s_ExitStatuses.empty());
    Frames(60);
    ASSERT_FALSE(CGameHarness::s_ExitStatuses.empty());
    // The harness records the status and the frames run on, so the test looks at the first entry
    // and does not insist that it is the sole one.
    EXPECT_EQ(CGameHarness::s_ExitStatuses[0], 0);
    EXPECT_EQ(game.device.fadePower, 0.0f);
}

TEST_F(DialogTest, YesOnExitEndsTheProgramWhenTheScreenIsBlackAlready)
{
    OpenDialog("CONFIRMEXITGAME");
    Press(PAD_BUTTON_DPAD_UP);
    Frames(14);
    // Black, with a fade back in just starting: no fade to black can start from here.
    game.device.fadePower = 0.0f;
    // The running fade aims at full brightness, so waiting for a fade to black to finish would
    // never end the program here. The exit has to come from the screen being black at the moment
    // of the click.
    world->StartFade(1.0f, 1.0f, true);
    // The press is written straight into the input state and followed by a single frame, so that A
    // is read while the fade back in has barely begun.
    game.device.input.players[0].pressed[PAD_BUTTON_A] = 1;
    game.Frame(); // the world may end the program in this very frame
    Frames(2);
    ASSERT_FALSE(CGameHarness::s_ExitStatuses.empty());
    EXPECT_EQ(CGameHarness::s_ExitStatuses[0], 0);
}

TEST(ExitDialogDeathTest, YesEndsTheProcessWithStatusZero)
{
    // In the "threadsafe" style the child process runs the test anew from its start instead of
    // going on from a fork. The harness is built inside the statement below, so it exists in the
    // child and not in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Status 3 at the end of the statement marks failure: if 120 frames pass without the menu
    // ending the process, the child leaves with 3 and the expected 0 is not met.
    EXPECT_EXIT(
        {
            CMenuHarness menus;
            menus.Release(PAD_BUTTON_START);
            menus.Go("CONFIRMEXITGAME");
            Sys_SetProcessExit(nullptr); // the real end of the process
            menus.Press(PAD_BUTTON_DPAD_UP);
            menus.Press(PAD_BUTTON_A);
            menus.Frames(120);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

// "ClearHighlights" calls on the device serve as the sign that a restart ran. The count must stand
// still at frame 30 and be exactly one higher at frame 70, though several frames have passed since
// black, so a restart repeated while the screen is dark would be caught.
TEST_F(DialogTest, YesOnRestartOrNewGameWaitsForBlackThenRunsOnce)
{
    struct
    {
        const char* mode;
        float fadeBackSeconds;
    } dialogs[] = {{"CONFIRMRESTARTCHECKPOINT", 1.0f}, {"CONFIRMSTARTNEWGAME", 2.0f}};
    for (const auto& d : dialogs)
    {
        OpenDialog(d.mode);
        // The device keeps counting across the loop, so the second dialog starts from a count that
        // includes the first one's restart; hence the difference and not a fixed number.
        const int restarts = game.device.Count("ClearHighlights");
        ChooseYes();
        Frames(30); // half-way to black
        EXPECT_EQ(Mode(), d.mode);
        EXPECT_EQ(game.device.Count("ClearHighlights"), restarts);
        Frames(40);
        EXPECT_EQ(Mode(), "INGAME") << d.mode;
        EXPECT_EQ(game.device.Count("ClearHighlights"), restarts + 1);
        EXPECT_EQ(world->fadeTarget, 1.0f);
        EXPECT_EQ(world->fadeDuration, d.fadeBackSeconds);
        // Lets the fade back in run on, then sets full brightness by hand, so that the next dialog
        // starts its fade from a lit screen.
        Frames(130);
        game.device.fadePower = 1.0f;
    }
}

// The device reports a fade power off by a millionth. A test for exactly 0 would then miss the
// black screen and the dialog would wait for good, so the end of the fade has to be recognised
// with a tolerance.
TEST_F(DialogTest, EndOfTheFadeIsSeenWhenThePowerReadsBackInexactly)
{
    game.device.fadePowerReadError = 1e-6f;
    OpenDialog("CONFIRMRESTARTCHECKPOINT");
    ChooseYes();
    Frames(90);
    EXPECT_EQ(Mode(), "INGAME");
}
