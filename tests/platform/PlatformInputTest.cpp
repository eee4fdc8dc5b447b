// The platform's one table from key positions to virtual keys, and SDL's keyboard and mouse
// events as the window messages the engine reads.
#include "platform/Platform.h"
#include "platform/SysInputEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

// Checks the two steps that turn SDL input into window messages: the lookup from scancode to
// virtual key, and the translation of whole events. The translator writes its messages to an array
// and returns how many it wrote, with 0 for an event the game should not see. Key messages carry
// the virtual key in wParam and the state bits in lParam. Mouse movement and buttons instead fill
// a raw packet, which is read back through the handle in the message's lParam.
TEST(KeyTable, PositionsToVirtualKeys)
{
    struct STCase
    {
        SDL_Scancode scancode;
        int vk;
        // Tells apart keys that share a virtual key, such as Enter and keypad Enter, or left and
        // right Ctrl. The two Shift keys give the same pair, so these outputs cannot separate
        // them.
        bool extended;
    };
    const STCase cases[] = {
        {SDL_SCANCODE_A, 'A', false},
        {SDL_SCANCODE_Z, 'Z', false},
        {SDL_SCANCODE_1, '1', false},
        {SDL_SCANCODE_0, '0', false},
        {SDL_SCANCODE_RETURN, SYS_VK_RETURN, false},
        {SDL_SCANCODE_KP_ENTER, SYS_VK_RETURN, true},
        {SDL_SCANCODE_ESCAPE, SYS_VK_ESCAPE, false},
        {SDL_SCANCODE_TAB, SYS_VK_TAB, false},
        {SDL_SCANCODE_LSHIFT, SYS_VK_SHIFT, false},
        {SDL_SCANCODE_RSHIFT, SYS_VK_SHIFT, false},
        {SDL_SCANCODE_LCTRL, SYS_VK_CONTROL, false},
        {SDL_SCANCODE_RCTRL, SYS_VK_CONTROL, true},
        {SDL_SCANCODE_LALT, SYS_VK_MENU, false},
        {SDL_SCANCODE_RALT, SYS_VK_MENU, true},
        {SDL_SCANCODE_LEFT, SYS_VK_LEFT, true},
        {SDL_SCANCODE_UP, SYS_VK_UP, true},
        {SDL_SCANCODE_RIGHT, SYS_VK_RIGHT, true},
        {SDL_SCANCODE_DOWN, SYS_VK_DOWN, true},
        {SDL_SCANCODE_F1, SYS_VK_F1, false},
        {SDL_SCANCODE_F10, SYS_VK_F10, false},
        {SDL_SCANCODE_F12, 0x7B, false},
        {SDL_SCANCODE_KP_0, SYS_VK_NUMPAD0, false},
        {SDL_SCANCODE_KP_9, 0x69, false},
        {SDL_SCANCODE_SPACE, SYS_VK_SPACE, false},
        {SDL_SCANCODE_LGUI, 0, false}, // the Windows keys never reach the game
        {SDL_SCANCODE_RGUI, 0, false},
        {SDL_SCANCODE_UNKNOWN, 0, false},
    };
    for (const STCase& c : cases)
    {
        // Starts as the opposite of the expected value, so the function has to write the flag for
        // every key, unmapped ones included.
        bool extended = !c.extended;
        EXPECT_EQ(Sys_ScancodeToVirtualKey(c.scancode, &extended), c.vk) << c.scancode;
        EXPECT_EQ(extended, c.extended) << c.scancode;
    }
    // One below and one past the valid scancodes: both give 0, and the flag pointer may be null.
    EXPECT_EQ(Sys_ScancodeToVirtualKey(-1, nullptr), 0);
    EXPECT_EQ(Sys_ScancodeToVirtualKey(SDL_NUM_SCANCODES, nullptr), 0);
}

namespace
{

// Builds a zeroed event with only the key fields set. The modifiers are passed separately because
// SDL reports them as state beside the key, and the Alt cases depend on them.
SDL_Event KeyEvent(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE, bool repeat = false)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = code;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

} // namespace

TEST(InputEvents, KeysAsWindowMessages)
{
    struct STCase
    {
        const char* name;
        SDL_Event event;
        uint32_t message;
        uintptr_t vk;
        // The expected lParam: a repeat count of 1 in the low bits, combined with the state flags.
        intptr_t flags;
    };
    // A release carries both bits, since a key that is let go was down before.
    const intptr_t up = SYS_KEY_WAS_DOWN | SYS_KEY_RELEASED;
    // Holding Alt turns a letter into a system key message with the Alt bit. Releasing Alt is
    // still a system message but has lost that bit, because its modifiers are already clear. F10
    // is a system key without Alt.
    const STCase cases[] = {
        {"Enter down", KeyEvent(SDL_SCANCODE_RETURN, true), SYS_WM_KEYDOWN, SYS_VK_RETURN, 1},
        {"Enter repeat", KeyEvent(SDL_SCANCODE_RETURN, true, KMOD_NONE, true), SYS_WM_KEYDOWN,
         SYS_VK_RETURN, 1 | SYS_KEY_WAS_DOWN},
        {"Enter up", KeyEvent(SDL_SCANCODE_RETURN, false), SYS_WM_KEYUP, SYS_VK_RETURN, 1 | up},
        {"right Ctrl down", KeyEvent(SDL_SCANCODE_RCTRL, true, KMOD_RCTRL), SYS_WM_KEYDOWN,
         SYS_VK_CONTROL, 1 | SYS_KEY_EXTENDED},
        {"Shift with a letter", KeyEvent(SDL_SCANCODE_A, true, KMOD_LSHIFT), SYS_WM_KEYDOWN, 'A',
         1},
        {"left Alt down", KeyEvent(SDL_SCANCODE_LALT, true, KMOD_LALT), SYS_WM_SYSKEYDOWN,
         SYS_VK_MENU, 1 | SYS_KEY_ALT_DOWN},
        {"left Alt up", KeyEvent(SDL_SCANCODE_LALT, false), SYS_WM_SYSKEYUP, SYS_VK_MENU, 1 | up},
        {"a letter while Alt is held", KeyEvent(SDL_SCANCODE_X, true, KMOD_LALT), SYS_WM_SYSKEYDOWN,
         'X', 1 | SYS_KEY_ALT_DOWN},
        {"F10", KeyEvent(SDL_SCANCODE_F10, true), SYS_WM_SYSKEYDOWN, SYS_VK_F10, 1},
        {"arrow up", KeyEvent(SDL_SCANCODE_UP, false), SYS_WM_KEYUP, SYS_VK_UP,
         1 | SYS_KEY_EXTENDED | up},
    };
    for (const STCase& c : cases)
    {
        // Zeroed afresh for each case, so a message left by the previous one cannot satisfy the
        // checks.
        STSysMessage out[SYS_MAX_INPUT_MESSAGES] = {};
        STSysRawMouse packet;
        ASSERT_EQ(SysTranslateInputEvent(c.event, out, &packet), 1) << c.name;
        EXPECT_EQ(out[0].message, c.message) << c.name;
        EXPECT_EQ(out[0].wParam, c.vk) << c.name;
        EXPECT_EQ(out[0].lParam, c.flags) << c.name;
    }
    STSysMessage out[SYS_MAX_INPUT_MESSAGES];
    STSysRawMouse packet;
    // A key without a virtual key produces no message at all, not one with key 0.
    EXPECT_EQ(SysTranslateInputEvent(KeyEvent(SDL_SCANCODE_LGUI, true), out, &packet), 0);
}

TEST(InputEvents, MouseAsRawPacketsCursorAndWheel)
{
    uintptr_t mice[2] = {};
    ASSERT_EQ(Sys_ListRawMice(mice, 2), 2);
    STSysMessage out[SYS_MAX_INPUT_MESSAGES] = {};
    STSysRawMouse packet = {};
    // Kept apart from the packet, so matching values prove that the data came back through the
    // handle.
    STSysRawMouse read = {};

    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 300;
    motion.motion.y = 200;
    motion.motion.xrel = -4;
    motion.motion.yrel = 7;
    // One motion gives two messages in a fixed order: the raw relative movement, then the cursor
    // position.
    ASSERT_EQ(SysTranslateInputEvent(motion, out, &packet), 2);
    EXPECT_EQ(out[0].message, SYS_WM_INPUT);
    ASSERT_TRUE(Sys_GetRawMouseData(out[0].lParam, &read));
    EXPECT_EQ(read.device, mice[1]) << "the real mouse sits where the window messages point";
    EXPECT_EQ(read.x, -4);
    EXPECT_EQ(read.y, 7);
    EXPECT_FALSE(read.absolute);
    EXPECT_EQ(out[1].message, SYS_WM_MOUSEMOVE);
    // The position is packed with y in the high 16 bits and x in the low ones: 200 * 65536 + 300 =
    // 13107500.
    EXPECT_EQ(out[1].lParam, (200 << 16) | 300);

    struct STButton
    {
        Uint8 button;
        bool down;
        uint16_t flags;
    };
    const STButton buttons[] = {
        {SDL_BUTTON_LEFT, true, SYS_RI_LEFT_DOWN},     {SDL_BUTTON_LEFT, false, SYS_RI_LEFT_UP},
        {SDL_BUTTON_RIGHT, true, SYS_RI_RIGHT_DOWN},   {SDL_BUTTON_RIGHT, false, SYS_RI_RIGHT_UP},
        {SDL_BUTTON_MIDDLE, true, SYS_RI_MIDDLE_DOWN},
    };
    for (const STButton& b : buttons)
    {
        SDL_Event event = {};
        event.type = b.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = b.button;
        ASSERT_EQ(SysTranslateInputEvent(event, out, &packet), 1);
        ASSERT_TRUE(Sys_GetRawMouseData(out[0].lParam, &read));
        EXPECT_EQ(read.buttonFlags, b.flags);
        // The packet is reused from the motion above, so a button event must clear the old
        // movement of -4.
        EXPECT_EQ(read.x, 0);
    }

    struct STWheel
    {
        int y;
        Uint32 direction;
        int expected;
    };
    // One notch is 120, and a flipped direction reverses the sign. 1000 notches would be 120000,
    // which would wrap to -11072 in 16 bits, so the value is held at 32767.
    const STWheel wheels[] = {
        {1, SDL_MOUSEWHEEL_NORMAL, 120},
        {-1, SDL_MOUSEWHEEL_NORMAL, -120},
        {2, SDL_MOUSEWHEEL_FLIPPED, -240},
        {1000, SDL_MOUSEWHEEL_NORMAL, 32767},
    };
    for (const STWheel& w : wheels)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = w.y;
        event.wheel.direction = w.direction;
        ASSERT_EQ(SysTranslateInputEvent(event, out, &packet), 1);
        EXPECT_EQ(out[0].message, SYS_WM_MOUSEWHEEL);
        // The wheel value sits in the high half of wParam. The signed cast restores negatives:
        // -120 is stored there as 65416.
        EXPECT_EQ(static_cast<int16_t>(out[0].wParam >> 16), w.expected) << w.y;
    }
    // Only x is set, so there is no vertical movement to report.
    SDL_Event sideways = {};
    sideways.type = SDL_MOUSEWHEEL;
    sideways.wheel.x = 1;
    EXPECT_EQ(SysTranslateInputEvent(sideways, out, &packet), 0);
    EXPECT_FALSE(Sys_GetRawMouseData(0, &read));
}
