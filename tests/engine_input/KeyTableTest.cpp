// The platform's one table from key positions to virtual keys.
#include "platform/Platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

// Each row feeds one key position to the lookup and compares both results, the virtual key and the
// extended flag. The flag is what separates keys that share a virtual key, such as Enter from
// keypad Enter or left Ctrl from right Ctrl, while the two Shift keys come out the same. Positions
// with no virtual key give 0 and a cleared flag.
TEST(KeyTable, PositionsToVirtualKeys)
{
    struct STCase
    {
        SDL_Scancode scancode;
        int vk;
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
        // Starting from the opposite of the expected flag proves that the call writes it, even in
        // rows whose key is 0.
        bool extended = !c.extended;
        EXPECT_EQ(Sys_ScancodeToVirtualKey(c.scancode, &extended), c.vk) << c.scancode;
        EXPECT_EQ(extended, c.extended) << c.scancode;
    }
    // -1 and SDL_NUM_SCANCODES are the nearest values outside the scancode range. Both give 0, and
    // a null flag pointer is accepted with them.
    EXPECT_EQ(Sys_ScancodeToVirtualKey(-1, nullptr), 0);
    EXPECT_EQ(Sys_ScancodeToVirtualKey(SDL_NUM_SCANCODES, nullptr), 0);
}
