// The option screens: their rows, values applied and saved (at their place in options.cvk),
// the frame-rate cap, the volumes in tenths and the resolution change under a fade.
#include "MenuTestSupport.h"
#include "app/OptionsMenuMode.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundManager.h"
#include "shared/Timer.h"

#include <gtest/gtest.h>

#include <fstream>

// Walks the option screens with pad presses inside the running game and checks three places where
// a value can live: the combo on the screen, the live setting in the world, timer or sound
// objects, and the saved options file. The tests pin down when a value passes from one to the
// next. Volumes and the frame-rate cap act at once, gameplay values act when the screen is left,
// and a resolution waits for its fade. The file is written on leaving or after a resolution
// switch, so tests read it before and after.
class OptionScreensTest : public ::testing::Test, public CMenuHarness
{
  protected:
    OptionScreensTest() { Go("INGAMEMENU"); }

    // The value at a byte offset of the saved options file; -999 when it is not there.
    int SavedValue(int offset) const
    {
        // The file is opened anew on each call, so a test sees the latest save. All 36 bytes must
        // be there, room for nine 32-bit values, or the result is -999, which no option uses. The
        // lowest byte comes first: 2, 0, 0, 0 reads as 2.
        std::ifstream file(game.saveFolder.SaveFile("options.cvk"), std::ios::binary);
        unsigned char bytes[36] = {};
        if (!file.read(reinterpret_cast<char*>(bytes), sizeof(bytes)))
            return -999;
        return static_cast<int>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                bytes[offset + 3] << 24);
    }
    CGUICombo* FocusedCombo() const
    {
        // Null when the focus is on a plain button such as "Back". The current mode must be a
        // menu.
        return dynamic_cast<CGUICombo*>(Menu()->GetWindow()->m_pFocused);
    }
};

TEST_F(OptionScreensTest, OptionsMenuLeadsToTheThreeScreensAndBack)
{
    Go("OPTIONSMENU");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Gameplay options", "Graphics options",
                                                "Sound options", "Back"}));
    EXPECT_EQ(Focused(), "Gameplay options");
    const char* targets[] = {"GAMEPLAYOPTIONSMENU", "GRAPHICSOPTIONSMENU", "SOUNDOPTIONSMENU",
                             "INGAMEMENU"};
    for (int item = 0; item < 4; ++item)
    {
        // Opening the menu again puts the focus back on the first row, so item presses of down
        // reach the row under test.
        Go("OPTIONSMENU");
        for (int i = 0; i < item; ++i)
            Press(PAD_BUTTON_DPAD_DOWN);
        // Emptied after the steps, so that sounds from earlier rounds do not count towards the
        // single "menu_off".
        CGuiSounds::Heard().clear();
        Press(PAD_BUTTON_A);
        EXPECT_EQ(Mode(), targets[item]);
        EXPECT_EQ(CGuiSounds::Count("menu_off"), 1);
    }
    Go("OPTIONSMENU");
    // B acts when it is let go, unlike A, which acts on the press.
    Release(PAD_BUTTON_B);
    EXPECT_EQ(Mode(), "INGAMEMENU");
    EXPECT_EQ(CGuiSounds::Count("gui_back01"), 1);
}

TEST_F(OptionScreensTest, GameplayRowFourDependsOnTheJoystick)
{
    struct
    {
        bool joystick;
        const char* rowFour;
    } cases[] = {{false, "Pad vibration"}, {true, "Configure pad buttons"}};
    for (const auto& c : cases)
    {
        // Set before the screen is opened, because the rows are built on entry. Going back to the
        // game menu at the end of each round makes the next entry a fresh one.
        game.device.joystickPresent = c.joystick;
        Go("GAMEPLAYOPTIONSMENU");
        EXPECT_EQ(Rows(),
                  (std::vector<std::string>{"Difficulty", "Melee camera", "Conversation text size",
                                            "Conversation text speed", c.rowFour, "Back"}));
        EXPECT_EQ(Focused(), "Difficulty");
        Go("INGAMEMENU");
    }
}

TEST_F(OptionScreensTest, GameplayValuesAreStoredWhenTheScreenIsLeft)
{
    Go("GAMEPLAYOPTIONSMENU");
    Frames(5);
    // There is no file yet, so -999 shows that opening the screen did not save.
    EXPECT_EQ(SavedValue(16), -999); // entering writes nothing
    EXPECT_EQ(FocusedCombo()->m_nIndex, 1);

    Press(PAD_BUTTON_DPAD_RIGHT); // Normal -> Hard
    EXPECT_EQ(FocusedCombo()->GetCurrentOption(), CKvoString(" Hard "));
    EXPECT_EQ(world->options.difficulty, 1); // acts when the screen is left
    Release(PAD_BUTTON_START);
    EXPECT_EQ(Mode(), "INGAME");
    // Leaving does both things at once: the live option goes from 1 to 2, and the same number is
    // at offset 16 of the file.
    EXPECT_EQ(world->options.difficulty, 2);
    EXPECT_EQ(SavedValue(16), 2);

    // Leaving for the pad set-up stores them too.
    game.device.joystickPresent = true;
    Go("GAMEPLAYOPTIONSMENU");
    Press(PAD_BUTTON_DPAD_DOWN);
    Press(PAD_BUTTON_DPAD_RIGHT); // melee camera off
    // From the second row, three steps down reach the fifth, which is the pad set-up because a
    // joystick is present.
    for (int i = 0; i < 3; ++i)
        Press(PAD_BUTTON_DPAD_DOWN);
    ASSERT_EQ(Focused(), "Configure pad buttons");
    Press(PAD_BUTTON_A);
    EXPECT_EQ(Mode(), "CONFIGPAD");
    EXPECT_EQ(SavedValue(32), 0);
}

class GraphicsOptionsTest : public OptionScreensTest
{
  protected:
    GraphicsOptionsTest()
    {
        // The base constructor has only opened the game menu by now, so the graphics screen will
        // still find this list when it is entered.
        game.device.displayModes = {"640 x 480", "800 x 480", "1024 x 768", "1280 x 720"};
    }
    CGraphicsOptionsMode* Screen() const
    {
        // Null on another screen. The mode is looked up at each call, so the result follows a
        // change of screen.
        return dynamic_cast<CGraphicsOptionsMode*>(world->currentMode);
    }
};

TEST_F(GraphicsOptionsTest, ListsTheModesFromEightHundredByFourEightyAndSelectsTheCurrent)
{
    Go("GRAPHICSOPTIONSMENU");
    ASSERT_NE(Screen(), nullptr);
    CGUICombo* resolution = Screen()->m_pResolution;
    std::vector<std::string> listed;
    for (auto* node = resolution->m_Options.GetHead(); node; node = node->next)
        listed.push_back(node->value.GetText());
    EXPECT_EQ(listed, (std::vector<std::string>{"800 x 480", "1024 x 768", "1280 x 720"}));
    // Indices count the listed modes: 1280 x 720 is fourth on the device but third here, as 640 x
    // 480 is left out.
    EXPECT_EQ(resolution->m_nIndex, 2);

    game.device.screenWidth = 1366; // matches no listed mode
    Go("GRAPHICSOPTIONSMENU");
    // Without a match the selection falls back to the first listed mode.
    EXPECT_EQ(Screen()->m_pResolution->m_nIndex, 0);
}

TEST_F(GraphicsOptionsTest, FrameRateCapsAtOnceAndIsSavedOnLeaving)
{
    Go("GRAPHICSOPTIONSMENU");
    Press(PAD_BUTTON_DPAD_DOWN);
    Press(PAD_BUTTON_DPAD_RIGHT); // Adaptable -> Fixed 30 FPS
    // The cap is already in the timer while the file still has no value; leaving the screen writes
    // it.
    EXPECT_EQ(CTimer::GetInstance().m_fMinFrameTime, 0.033333335f);
    EXPECT_EQ(SavedValue(4), -999);
    Release(PAD_BUTTON_B);
    EXPECT_EQ(Mode(), "OPTIONSMENU");
    EXPECT_EQ(SavedValue(4), 1);

    Go("GRAPHICSOPTIONSMENU");
    // The reopened screen takes its selection from the stored option. Stepping left from 1 gives
    // 0, and a minimum frame time of -1 lifts the cap.
    EXPECT_EQ(Screen()->m_pFrameRate->m_nIndex, 1);
    Press(PAD_BUTTON_DPAD_DOWN);
    Press(PAD_BUTTON_DPAD_LEFT);
    EXPECT_EQ(CTimer::GetInstance().m_fMinFrameTime, -1.0f);
}

TEST_F(GraphicsOptionsTest, ApplyingAResolutionFadesOutSwitchesRebuildsAndFadesBackIn)
{
    Go("GRAPHICSOPTIONSMENU");
    Press(PAD_BUTTON_DPAD_UP); // from the resolution to "Back"
    Press(PAD_BUTTON_DPAD_UP);
    ASSERT_EQ(Focused(), "Apply resolution");
    Press(PAD_BUTTON_A);
    EXPECT_TRUE(Screen()->m_bApplyPending);
    EXPECT_EQ(world->fadeTarget, 0.0f);

    // This call runs 15 frames in all, which is too short for the fade to finish, so the mode must
    // not have been switched yet.
    Release(PAD_BUTTON_START); // ignored while the fade runs
    EXPECT_EQ(Mode(), "GRAPHICSOPTIONSMENU");
    EXPECT_EQ(game.device.Count("SetDisplayMode 1280 x 720"), 0);
    Frames(60);
    EXPECT_EQ(game.device.Count("SetDisplayMode 1280 x 720"), 1);
    EXPECT_EQ(Focused(), "Resolution"); // rebuilt for the new size, focus back at the top
    EXPECT_FALSE(Screen()->m_bApplyPending);
    // The stored number is the index in the filtered list, 2, and not the device's own index, 3.
    EXPECT_EQ(world->options.displayMode, 2);
    EXPECT_EQ(SavedValue(0), 2);
    EXPECT_EQ(world->fadeTarget, 1.0f);
    Frames(70);
    EXPECT_EQ(game.device.fadePower, 1.0f);
}

TEST_F(GraphicsOptionsTest, WithNoUsableModeNothingIsSwitchedOrStored)
{
    // The sole mode is below the smallest one listed, so the resolution combo stays empty. The
    // option is set to 3 beforehand to show that applying leaves it alone.
    game.device.displayModes = {"640 x 480"};
    world->options.displayMode = 3;
    Go("GRAPHICSOPTIONSMENU");
    Press(PAD_BUTTON_DPAD_DOWN);
    Press(PAD_BUTTON_DPAD_DOWN);
    Press(PAD_BUTTON_A);
    // Long enough for the fade out and the fade back in.
    Frames(140);
    // Searching backwards from position 0 matches only at the start, so this asks whether a call
    // begins with the name.
    for (const std::string& call : game.device.calls)
        EXPECT_EQ(call.rfind("SetDisplayMode", 0), std::string::npos) << call;
    EXPECT_EQ(world->options.displayMode, 3);
    EXPECT_EQ(game.device.fadePower, 1.0f); // and the screen comes back
    EXPECT_EQ(Mode(), "GRAPHICSOPTIONSMENU");
}

TEST_F(OptionScreensTest, SoundScreenAppliesTheStoredVolumesInTenthsAndSavesOnLeaving)
{
    world->options.soundVolume = 1;
    world->options.musicVolume = 5;
    // Full volume first, so that the 0.1 below can only come from opening the screen. The stored
    // values are tenths: 1 gives 0.1 and 5 gives 0.5.
    CSoundManager::GetInstance()->SetVolume(1.0f);
    Go("SOUNDOPTIONSMENU");
    EXPECT_FLOAT_EQ(CSoundManager::GetInstance()->GetVolume(), 0.1f);
    EXPECT_FLOAT_EQ(CMusicPlayer::GetInstance()->m_fVolume, 0.5f);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Sound volume", "Music volume", "Back"}));

    Press(PAD_BUTTON_DPAD_LEFT); // 10 -> OFF
    EXPECT_EQ(FocusedCombo()->GetCurrentOption(), CKvoString("OFF"));
    EXPECT_EQ(CSoundManager::GetInstance()->GetVolume(), 0.0f);
    Press(PAD_BUTTON_DPAD_DOWN);
    // The option index is the volume in tenths, with OFF at 0. Five steps go from 5 to 10 and the
    // sixth wraps to 0; one step left then wraps back to 10.
    for (int i = 0; i < 6; ++i)
        Press(PAD_BUTTON_DPAD_RIGHT); // 50 -> 100 and round to OFF
    EXPECT_EQ(FocusedCombo()->GetCurrentOption(), CKvoString("OFF"));
    Press(PAD_BUTTON_DPAD_LEFT);
    EXPECT_EQ(FocusedCombo()->GetCurrentOption(), CKvoString("100"));
    EXPECT_FLOAT_EQ(CMusicPlayer::GetInstance()->m_fVolume, 1.0f);

    Release(PAD_BUTTON_B);
    EXPECT_EQ(Mode(), "OPTIONSMENU");
    // The file holds the indices and not the fractions: 0 for OFF at offset 8, and 10 for full
    // music volume at offset 12.
    EXPECT_EQ(SavedValue(8), 0);
    EXPECT_EQ(SavedValue(12), 10);
}
