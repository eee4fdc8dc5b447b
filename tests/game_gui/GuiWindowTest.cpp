// GUI windows: pad navigation with its repeat gate, accept arming, blocked input, the mouse
// path and the deletion queue, with scripted input records and a driven clock.
#include "GuiTestSupport.h"
#include "gui/GUIButton.h"
#include "gui/GUICombo.h"
#include "gui/GUIWindow.h"

#include <gtest/gtest.h>

namespace
{
// Feeds a window of three linked buttons with scripted pad and mouse records, one frame at a time,
// and checks where the focus goes and what gets clicked. A test writes the input for the coming
// frame, then calls Frame, which moves the clock, updates the window and clears the frame's edges.
// Clicks arrive in this recorder in the order they happen, and sounds in the shared list of
// CGuiSounds. The repeat gate depends on the clock, so the number of frames between two inputs
// matters.
class CClicks
{
  public:
    void OnClick(CGUIControl* pControl) { clicked.push_back(pControl); }
    std::vector<CGUIControl*> clicked;
};
} // namespace

// The fixture base is constructed before the members, so the device exists when the window takes
// its address. The click recorder is declared before the window and therefore outlives the
// controls that point to it.
class GuiWindowTest : public ::testing::Test, public CGuiFixture
{
  protected:
    GuiWindowTest() : window(&device)
    {
        for (int i = 0; i < 3; ++i)
        {
            items[i] = new CGUIButton(&device, 0.4f, 0.4f + 0.05f * i, 0.2f, 0.04f);
            items[i]->m_pOnClick =
                new CParamFunctor<CClicks, CGUIControl*>(&CClicks::OnClick, &clicks);
            window.AddControl(items[i]);
        }
        // A second loop, because links need all three buttons to exist. Adding 2 modulo 3 is one
        // step back: item 0 has item 1 below it and item 2 above it.
        for (int i = 0; i < 3; ++i)
        {
            items[i]->m_pDown = items[(i + 1) % 3];
            items[i]->m_pUp = items[(i + 2) % 3];
        }
        device.input.players[0].filled = 1;
        Tick(60); // well past the last navigation time
    }

    // One frame: the clock moves a sixtieth, the window updates, the frame's edges clear.
    void Frame()
    {
        // The clock moves first so that the window sees the new time. Edges are cleared last, so a
        // press set before the call is seen by exactly one update.
        Tick();
        window.Update(1.0f / 60.0f);
        device.ResetFrameInput(false);
    }
    STPlayerInput& Pad() { return device.input.players[0]; }
    // Gives -1 without a focus and also when another control, such as an added combo, has it.
    int FocusIndex() const
    {
        for (int i = 0; i < 3; ++i)
            if (window.m_pFocused == items[i])
                return i;
        return -1;
    }

    CClicks clicks;
    CGUIWindow window;
    CGUIButton* items[3];
};

TEST_F(GuiWindowTest, HeldStickStepsEveryFifthOfASecondNotEveryFrame)
{
    Frame(); // the first focusable control takes the focus
    ASSERT_EQ(FocusIndex(), 0);
    std::vector<int> path;
    for (int frame = 0; frame < 60; ++frame)
    {
        Pad().leftStickY = -1.0f;
        const int before = FocusIndex();
        Frame();
        if (FocusIndex() != before)
            path.push_back(FocusIndex());
    }
    // The 60 frames last one second, and one step each fifth of a second makes five, wrapping from
    // item 2 to item 0.
    EXPECT_EQ(path, (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_EQ(CGuiSounds::Count("gui_select01"), 5);
}

TEST_F(GuiWindowTest, DownAndAInOneFrameOnlyMoveTheFocus)
{
    // This frame gives item 0 the focus and sees A up, so the missing click below is due to the
    // step and not to an unarmed button.
    Frame();
    Pad().pressed[PAD_BUTTON_DPAD_DOWN] = 1;
    Pad().pressed[PAD_BUTTON_A] = Pad().held[PAD_BUTTON_A] = 1;
    Frame();
    EXPECT_EQ(FocusIndex(), 1);
    EXPECT_TRUE(clicks.clicked.empty());
}

TEST_F(GuiWindowTest, AClicksOncePerPressAndNotWhileStillHeldFromBefore)
{
    // Held when the window opened: nothing until it is let go.
    Pad().held[PAD_BUTTON_A] = 1;
    Pad().pressed[PAD_BUTTON_A] = 1;
    Frame();
    Pad().held[PAD_BUTTON_A] = 1;
    Frame();
    EXPECT_TRUE(clicks.clicked.empty());

    Pad().held[PAD_BUTTON_A] = 0; // let go
    Frame();
    for (int i = 0; i < 30; ++i)
    {
        Pad().held[PAD_BUTTON_A] = 1;
        // The press edge is set in the first of the 30 frames only, while A stays held in all of
        // them; one click and one sound must result.
        Pad().pressed[PAD_BUTTON_A] = i == 0;
        Frame();
    }
    EXPECT_EQ(clicks.clicked, (std::vector<CGUIControl*>{items[0]}));
    EXPECT_EQ(CGuiSounds::Count("gui_accept01"), 1);

    // Let go and pressed again: a second click.
    Pad().held[PAD_BUTTON_A] = 0;
    Frame();
    Pad().pressed[PAD_BUTTON_A] = Pad().held[PAD_BUTTON_A] = 1;
    Frame();
    EXPECT_EQ(clicks.clicked.size(), 2u);
}

TEST_F(GuiWindowTest, AOnAGlidingControlDoesNothing)
{
    Frame();
    // At speed 0.01 the way of 0.3 takes far longer than this test, so the control is still moving
    // when A comes.
    items[0]->MoveTo(0.1f, 0.1f, 0.01f);
    Frame();
    Pad().pressed[PAD_BUTTON_A] = 1;
    Frame();
    EXPECT_TRUE(clicks.clicked.empty());
}

TEST_F(GuiWindowTest, BlockedInputStopsStepsAndClicksButNotUpdates)
{
    Frame();
    device.inputBlocked = true;
    Pad().pressed[PAD_BUTTON_DPAD_DOWN] = 1;
    Frame();
    Frame();
    Pad().pressed[PAD_BUTTON_A] = 1;
    Frame();
    EXPECT_EQ(FocusIndex(), 0);
    EXPECT_TRUE(clicks.clicked.empty());
    // Four frames have run by now, blocked or not, and item 2 never had the focus, so unfocused
    // controls are updated as well.
    EXPECT_NEAR(items[2]->m_fRunningTime, 4.0f / 60.0f, 1e-6f);
}

TEST_F(GuiWindowTest, HiddenWindowNeitherReactsNorUpdates)
{
    window.SetVisible(false);
    EXPECT_FALSE(items[1]->m_bVisible);
    Pad().pressed[PAD_BUTTON_DPAD_DOWN] = 1;
    Frame();
    // Even the first focusable control is not picked while the window is hidden.
    EXPECT_EQ(window.m_pFocused, nullptr);
    EXPECT_EQ(items[0]->m_fRunningTime, 0.0f);
}

TEST_F(GuiWindowTest, WithoutFocusableControlsTheFocusStaysEmpty)
{
    for (CGUIButton* item : items)
        item->m_bFocusable = false;
    // A press with no focused control must be harmless, and the controls still get their time.
    Pad().pressed[PAD_BUTTON_A] = 1;
    Frame();
    EXPECT_EQ(window.m_pFocused, nullptr);
    EXPECT_GT(items[0]->m_fRunningTime, 0.0f);
}

TEST_F(GuiWindowTest, AMissingLinkPlaysNothingButStillRestartsTheInterval)
{
    items[0]->m_pUp = nullptr;
    Frame();
    Pad().pressed[PAD_BUTTON_DPAD_UP] = 1;
    Frame();
    EXPECT_EQ(FocusIndex(), 0);
    EXPECT_EQ(CGuiSounds::Count("gui_select01"), 0);
    // One frame, or 1/60 s, has passed since the attempt upwards, well short of the fifth of a
    // second.
    Pad().pressed[PAD_BUTTON_DPAD_DOWN] = 1; // too soon after the up
    Frame();
    EXPECT_EQ(FocusIndex(), 0);
}

TEST_F(GuiWindowTest, LeftAndRightChangeAComboOnlyWhereThereIsNoLink)
{
    CGUICombo* combo = new CGUICombo(&device, CKvoString("Volume"), 0.4f, 0.6f, 0.2f, 0.04f);
    for (const char* option : {"OFF", "10", "20"})
        combo->m_Options.PushBack(CKvoString(option));
    window.AddControl(combo);
    Frame();
    window.SetFocus(combo);

    Pad().pressed[PAD_BUTTON_DPAD_LEFT] = 1;
    Frame();
    // The combo has no left link, so the press goes to its options and wraps from 0 to 2.
    EXPECT_EQ(combo->m_nIndex, 2);
    EXPECT_EQ(CGuiSounds::Count("gui_select01"), 1);

    combo->m_pRight = items[1];
    // Together with the tick inside Frame this makes 14 ticks, 0.233 s, which is enough to open
    // the gate again.
    Tick(13);
    Pad().pressed[PAD_BUTTON_DPAD_RIGHT] = 1;
    Frame();
    EXPECT_EQ(combo->m_nIndex, 2);
    EXPECT_EQ(FocusIndex(), 1);
}

TEST_F(GuiWindowTest, MouseWorksTheWindowOnlyWithoutPadAndOnceAMouseWasUsed)
{
    Pad().filled = 0;
    STMouseInput& mouse = device.input.mice[0];
    mouse.cursorX = 640; // over the second item (y 0.45 .. 0.49)
    // Gives pixel 338, inside the item's range of 324 to 352.
    mouse.cursorY = static_cast<int>(0.47f * 720);
    Frame();
    EXPECT_EQ(window.m_pFocused, nullptr); // no mouse used yet: controls only updated
    EXPECT_GT(items[0]->m_fRunningTime, 0.0f);

    device.m_nFirstActiveMouse = 0;
    Frame();
    EXPECT_EQ(window.m_pFocused, items[1]);
    EXPECT_EQ(window.m_pHovered, items[1]);
    // Button down and button up come in separate frames, and the pair must give a single click.
    mouse.leftDown = 1;
    Frame();
    mouse.leftDown = 0;
    mouse.leftUp = 1;
    Frame();
    mouse.leftUp = 0;
    EXPECT_EQ(clicks.clicked, (std::vector<CGUIControl*>{items[1]}));

    // Off the control: blurred, still the hovered one.
    mouse.cursorX = 10;
    Frame();
    EXPECT_FALSE(items[1]->m_bFocusedLook);
    // A hovered control therefore does not prove that the cursor is still over it.
    EXPECT_EQ(window.m_pHovered, items[1]);
}

TEST_F(GuiWindowTest, QueuedControlIsDeletedAfterTheUpdate)
{
    Frame();
    // From the next frame on items[0] is a dangling pointer; FocusIndex merely compares its
    // address. The focus is emptied along with the deletion, and the frame after that picks the
    // first control left.
    window.QueueDelete(items[0]);
    Frame();
    EXPECT_EQ(window.m_Controls.GetCount(), 2);
    EXPECT_EQ(window.m_pFocused, nullptr);
    Frame();
    EXPECT_EQ(FocusIndex(), 1);
}

TEST(GuiWindowManagerTest, RegistersAWindowOnceAndOwnsNone)
{
    CFakeRenderDevice device;
    CGUIWindow window(&device);
    CGUIWindowManager* manager = CGUIWindowManager::GetInstance();
    manager->AddWindow(&window);
    manager->AddWindow(&window);
    EXPECT_EQ(manager->m_Windows.GetCount(), 1);
    // The window is a local object, so a manager that deleted its windows would break here.
    CGUIWindowManager::DestroyInstance(); // the window lives on
    EXPECT_TRUE(window.IsVisible());
}
