// Under a display: SDL key and mouse events pushed into the event queue reach the input record
// through the platform's event watch, as the device's window procedure hands them on.
#include "InputFixture.h"

#include "platform/Platform.h"

namespace
{

void Forward(void* user, const STSysMessage& message)
{
    // The window procedure names mouse 1 for every message.
    static_cast<CDeviceInput*>(user)->HandleInputMessage(1, message.message, message.wParam,
                                                         message.lParam);
}

} // namespace

class InputEventsTest : public InputTest
{
  protected:
    void SetUp() override
    {
        InputTest::SetUp();
        ASSERT_TRUE(Sys_InitVideo());
        window = Sys_CreateWindow("input", 320, 240);
        ASSERT_NE(window, nullptr);
        Start();
        watch = Sys_AddMessageWatch(&Forward, input.get());
        ASSERT_NE(watch, 0);
    }
    void TearDown() override
    {
        Sys_RemoveMessageWatch(watch);
        Sys_PumpEvents();
        Sys_DestroyWindow(window);
        Sys_QuitVideo();
        InputTest::TearDown();
    }

    SysWindow* window = nullptr;
    int watch = 0;
};

TEST_F(InputEventsTest, PushedKeysAndMouseReachTheRecord)
{
    STInputState* state = input->GetInputState();

    Sys_PushKeyEvent(SYS_VK_RETURN, false, true, false);
    Sys_PushKeyEvent('A', false, true, false);
    Sys_PushKeyEvent(SYS_VK_CONTROL, true, true, false);
    Sys_PushKeyEvent('A', false, false, false);
    EXPECT_EQ(state->keys[SYS_VK_RETURN][0], 1);
    EXPECT_EQ(state->keys['A'][0], 1);
    EXPECT_EQ(state->keys['A'][1], 1);
    EXPECT_TRUE(input->IsRightCtrlDown());
    input->PollInput();
    EXPECT_TRUE(input->IsKeyboardInUse());
    EXPECT_EQ(Player().pressed[PAD_BUTTON_A], 1) << "Enter plays A";

    // Alt is a system key: it never reaches the key table.
    Sys_PushKeyEvent(SYS_VK_MENU, false, true, false);
    EXPECT_EQ(state->keys[SYS_VK_MENU][0], 0);

    EXPECT_EQ(firstActiveMouse, -1);
    Sys_PushMouseMotion(40, 30, 5, -2);
    Sys_PushMouseButton(0, true);
    Sys_PushMouseWheel(-1);
    ASSERT_EQ(firstActiveMouse, 1);
    const STMouseInput& mouse = state->mice[firstActiveMouse];
    EXPECT_EQ(mouse.cursorX, 40);
    EXPECT_EQ(mouse.cursorY, 30);
    EXPECT_EQ(mouse.rawDeltaX, 5);
    EXPECT_EQ(mouse.rawDeltaY, -2);
    EXPECT_EQ(mouse.leftDown, 1);
    EXPECT_EQ(mouse.wheel, -120.0f);

    Sys_PumpEvents();
    input->ResetFrameInput(false);
    EXPECT_EQ(state->keys[SYS_VK_RETURN][0], 0);
    EXPECT_EQ(mouse.leftDown, 0);
    EXPECT_EQ(mouse.wheel, 0.0f);
    EXPECT_EQ(mouse.previousCursorX, 40);
}
