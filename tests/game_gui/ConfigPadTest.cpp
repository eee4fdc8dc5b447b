// The pad set-up screen: capture of five new joystick buttons, the test stage, saving the
// mapping with the invert flag, and the ways out (to the gameplay options at once, to the
// intro after a fade).
#include "MenuTestSupport.h"
#include "app/ConfigPadMode.h"
#include "gui/GUIButton.h"

#include <gtest/gtest.h>

#include <cmath>

// Drives the screen frame by frame on a fake device: input is written into the device's state, a
// frame runs, and the screen's step, its captured list, the current mode and the device's call
// counts are read back. Most cases use CaptureAll to get through the five captures into the test
// stage, then Key to save, start over or flip the invert flag. A press during an icon's fade is
// lost, so CaptureAll waits after each button. The last case builds its own harness because it
// enters from the intro.
class ConfigPadTest : public ::testing::Test, public CMenuHarness
{
  protected:
    ConfigPadTest()
    {
        game.device.joystickPresent = true;
        // Going through the gameplay options first makes them the place the screen returns to.
        Go("GAMEPLAYOPTIONSMENU");
        Go("CONFIGPAD");
    }

    // Looked up anew at each call, and null once another mode is current. Helpers that run frames
    // must allow for that, as WaitForCapture does.
    CConfigPadMode* Screen() const { return dynamic_cast<CConfigPadMode*>(world->currentMode); }
    // One frame in which the joystick reports a raw button.
    void RawButton(int button)
    {
        game.device.input.players[0].rawJoystickButton = button;
        game.Frame();
        // Back to -1, no button, so that later frames do not see it as still held.
        game.device.input.players[0].rawJoystickButton = -1;
    }
    // Frames until the icon of a captured button has faded out (at most 3 s).
    void WaitForCapture()
    {
        for (int i = 0; i < 180 && Screen() && Screen()->m_bCapturing; ++i)
            game.Frame();
    }
    // Takes a Windows virtual-key code: 0x0D is Enter, 0x1B Escape and 0x59 Y.
    void Key(int virtualKey)
    {
        game.device.input.keys[virtualKey][1] = 1;
        game.Frame();
    }
    void CaptureAll(std::initializer_list<int> buttons)
    {
        for (int button : buttons)
        {
            RawButton(button);
            WaitForCapture();
        }
    }
    // Copies the list from head to tail, so comparisons check the order of capture as well as the
    // buttons.
    std::vector<int> Captured() const
    {
        std::vector<int> captured;
        for (auto* node = Screen()->m_CapturedButtons.GetHead(); node; node = node->next)
            captured.push_back(node->value);
        return captured;
    }
};

TEST_F(ConfigPadTest, CapturesFiveNewButtonsIgnoringRepeatsAndPressesDuringTheFade)
{
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(game.device.padCaptureMode);
    RawButton(3);
    EXPECT_TRUE(Screen()->m_bCapturing);
    RawButton(4); // while the icon fades out
    WaitForCapture();
    // Button 4 was dropped, not queued: once the fade is over only one step is done.
    EXPECT_EQ(Screen()->m_nStep, 1);
    RawButton(3); // taken already
    EXPECT_FALSE(Screen()->m_bCapturing);
    CaptureAll({1, 0, 2, 7});
    EXPECT_EQ(Captured(), (std::vector<int>{3, 1, 0, 2, 7}));
    // Seven presses were made, but only the five that were accepted gave the sound.
    EXPECT_EQ(CGuiSounds::Count("gui_slide01"), 5);
    EXPECT_EQ(Screen()->m_nStep, 5);
}

TEST_F(ConfigPadTest, EnterSavesTheCapturedMappingWithTheInvertFlag)
{
    CaptureAll({3, 1, 0, 2, 7});
    Key(0x0D);
    EXPECT_EQ(game.device.padButtons, (std::vector<int>{3, 1, 0, 2, 7}));
    // Nothing has touched the flag in this case, so inverted is what a fresh screen saves.
    EXPECT_EQ(game.device.Count("SavePadConfig inverted"), 1);
    EXPECT_EQ(Mode(), "GAMEPLAYOPTIONSMENU");
    EXPECT_FALSE(game.device.padCaptureMode);
}

TEST_F(ConfigPadTest, InTheTestStageEscapeStartsOverAndYTogglesTheInvertFlagForGood)
{
    CaptureAll({3, 1, 0, 2, 7});
    // With all five captured, Escape goes back to step 0 and stays on the screen; during capture
    // it would leave.
    Key(0x1B);
    EXPECT_EQ(Screen()->m_nStep, 0);
    EXPECT_TRUE(Captured().empty());

    CaptureAll({5, 6, 7, 8, 9});
    Key(0x59);
    EXPECT_FALSE(Screen()->m_bInvertY);
    Key(0x0D);
    EXPECT_EQ(game.device.Count("SavePadConfig"), 1); // not inverted
    Go("CONFIGPAD");
    EXPECT_FALSE(Screen()->m_bInvertY); // kept for the next visit
}

TEST_F(ConfigPadTest, EnterAndEscapeWaitWhileAFadeRuns)
{
    CaptureAll({3, 1, 0, 2, 7});
    // Starting at a low power keeps the fade running through both key frames.
    game.device.fadePower = 0.2f;
    world->StartFade(1.0f, 1.0f, true);
    Key(0x0D);
    Key(0x1B);
    // Step 5 shows that Escape did not start over, and the count below that Enter did not save.
    EXPECT_EQ(Screen()->m_nStep, 5);
    EXPECT_EQ(game.device.Count("SavePadConfig inverted"), 0);
}

TEST_F(ConfigPadTest, TestStageShowsCapturedButtonsOnlyAndMovesTheStickTenPixelsAtMost)
{
    CaptureAll({3, 1, 0, 2, 7});
    CGUIButton* icon = Screen()->m_pButtonIcon;
    game.device.input.players[0].rawJoystickButton = 9; // not captured
    game.Frame();
    EXPECT_FALSE(icon->m_bVisible);
    game.device.input.players[0].rawJoystickButton = 1; // B
    game.Frame();
    EXPECT_TRUE(icon->m_bVisible);
    ASSERT_NE(icon->m_pCurrentSprite, nullptr);
    EXPECT_EQ(static_cast<CFakeSprite*>(icon->m_pCurrentSprite)->texture,
              "textures/scorer/buttonB.tga");
    // The position is the icon's left edge, so half its width is added to reach the centre, 112
    // pixels right of the middle of a 1280 pixel wide screen.
    EXPECT_NEAR(icon->m_vPosition.x + icon->m_vSize.x / 2.0f, 0.5f + 112.0f / 1280.0f, 1e-6f);
    game.device.input.players[0].rawJoystickButton = -1;

    // Stick full right and up: with the invert flag on, the icon goes down.
    CGUIButton* stick = Screen()->m_pStickIcon;
    // Positions are fractions of a 1280 by 720 screen, and z is the vertical one, growing
    // downward. The rest place is 115 pixels left of the middle and 52 above it.
    const float restX = 0.5f - 115.0f / 1280.0f, restY = 0.5f - 52.0f / 720.0f;
    game.device.input.players[0].leftStickX = 1.0f;
    game.device.input.players[0].leftStickY = 1.0f;
    for (int i = 0; i < 120; ++i)
        game.Frame();
    EXPECT_NEAR(stick->m_vPosition.x - restX, 10.0f / 1280.0f, 1e-5f);
    EXPECT_NEAR(stick->m_vPosition.z - restY, 10.0f / 720.0f, 1e-5f);
    // The stick is still held, so flipping the flag alone swings the icon from 10 pixels below its
    // rest place to 10 above.
    Key(0x59);
    for (int i = 0; i < 120; ++i)
        game.Frame();
    EXPECT_NEAR(stick->m_vPosition.z - restY, -10.0f / 720.0f, 1e-5f);
}

TEST_F(ConfigPadTest, EscapeWhileCapturingLeavesWithoutSaving)
{
    EXPECT_TRUE(game.device.inputBlocked); // the press that opened the screen does nothing here
    // One button is captured and four are still wanted, so the Escape below comes in the capture
    // stage. The partial mapping must be neither saved nor set on the device.
    RawButton(3);
    WaitForCapture();
    Key(0x1B);
    EXPECT_EQ(Mode(), "GAMEPLAYOPTIONSMENU");
    EXPECT_EQ(game.device.Count("SavePadConfig"), 0);
    EXPECT_EQ(game.device.Count("SavePadConfig inverted"), 0);
    EXPECT_EQ(game.device.Count("SetPadButtons"), 0);
}

TEST_F(ConfigPadTest, CaptureTextsAreCentredWithTheTitleInYellow)
{
    // Drops the texts of earlier frames, leaving those of a single frame to search.
    game.device.printed.clear();
    game.Frame();
    const auto& printed = game.device.printed;
    auto title = std::find_if(printed.begin(), printed.end(),
                              [](const auto& p) { return p.text == "Config your gamepad!"; });
    ASSERT_NE(title, printed.end());
    // The title has 20 characters of 0.04 * 256 / 1280 = 0.008 each, so it is 0.16 wide and starts
    // at 0.42.
    EXPECT_NEAR(title->x, 0.5f - (20 * 0.04f * 256.0f / 1280.0f) / 2.0f, 1e-6f);
    EXPECT_NEAR(title->y, 0.5f - 205.0f / 720.0f, 1e-6f);
    EXPECT_EQ(title->b, 0.0f);
    EXPECT_EQ(title->r + title->g, 2.0f);
}

TEST(ConfigPadFromIntroTest, FadesInAndReturnsToTheIntroOnlyAfterFadingOut)
{
    CMenuHarness menus;
    // Starting from black with a target of 0 makes the target of 1 below the screen's own doing.
    menus.game.device.fadePower = 0.0f;
    menus.world->fadeTarget = 0.0f;
    menus.Go("INTROTITLE");
    menus.Go("CONFIGPAD");
    EXPECT_EQ(menus.world->fadeTarget, 1.0f);
    EXPECT_FALSE(menus.game.device.inputBlocked);
    // Lets the fade in finish first, since Escape is ignored while a fade runs.
    menus.Frames(70);
    menus.game.device.input.keys[0x1B][1] = 1;
    menus.game.Frame();
    EXPECT_EQ(menus.world->fadeTarget, 0.0f);
    // Half a second into the fade out the screen must still be current; 40 more frames see the
    // fade through and the mode change.
    menus.Frames(30);
    EXPECT_EQ(menus.Mode(), "CONFIGPAD");
    menus.Frames(40);
    EXPECT_EQ(menus.Mode(), "INTROTITLE");
}
