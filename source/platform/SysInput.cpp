// Keyboard codes, the raw mouse list, game controllers and joysticks, on SDL2. Key positions map
// to Windows virtual keys in the one table below.
#include "platform/Platform.h"
#include "platform/SysInputEvents.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace
{

// Turns SDL keyboard and mouse events into window-style messages, and reads pads and one joystick
// on request. A key table filled at compile time is read in both directions: by position when an
// event is translated, and by virtual key when a key event is made up and pushed. Pushed events
// enter SDL's queue and are translated like real ones. Pads and joystick share one subsystem,
// started at first use. A joystick is opened, polled to notice that it was unplugged, and then
// acquired again by the GUID kept from the first opening.
struct STKeyEntry
{
    uint8_t vk;
    // Tells apart positions that share a virtual key: Return and keypad Enter both give
    // SYS_VK_RETURN, and this bit is set for the keypad one.
    bool extended;
};

using KeyTable = std::array<STKeyEntry, SDL_NUM_SCANCODES>;

constexpr KeyTable BuildKeyTable()
{
    // Value-initialised, so a position that is not set below keeps vk 0, which the translation
    // takes as "no such key".
    KeyTable t{};
    auto set = [&t](SDL_Scancode code, int vk, bool extended = false) {
        t[code] = STKeyEntry{static_cast<uint8_t>(vk), extended};
    };
    for (int i = 0; i < 26; ++i)
    {
        set(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), 'A' + i);
    }
    // SDL numbers the digit row 1 to 9 and then 0, so 0 cannot be part of this loop. At i = 8 it
    // maps SDL_SCANCODE_9 to '9'.
    for (int i = 0; i < 9; ++i)
    {
        set(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i), '1' + i);
    }
    set(SDL_SCANCODE_0, '0');
    set(SDL_SCANCODE_RETURN, SYS_VK_RETURN);
    set(SDL_SCANCODE_ESCAPE, SYS_VK_ESCAPE);
    set(SDL_SCANCODE_BACKSPACE, SYS_VK_BACK);
    set(SDL_SCANCODE_TAB, SYS_VK_TAB);
    set(SDL_SCANCODE_SPACE, SYS_VK_SPACE);
    set(SDL_SCANCODE_MINUS, SYS_VK_OEM_MINUS);
    set(SDL_SCANCODE_EQUALS, SYS_VK_OEM_PLUS);
    set(SDL_SCANCODE_LEFTBRACKET, SYS_VK_OEM_4);
    set(SDL_SCANCODE_RIGHTBRACKET, SYS_VK_OEM_6);
    set(SDL_SCANCODE_BACKSLASH, SYS_VK_OEM_5);
    set(SDL_SCANCODE_NONUSHASH, SYS_VK_OEM_5);
    set(SDL_SCANCODE_SEMICOLON, SYS_VK_OEM_1);
    set(SDL_SCANCODE_APOSTROPHE, SYS_VK_OEM_7);
    set(SDL_SCANCODE_GRAVE, SYS_VK_OEM_3);
    set(SDL_SCANCODE_COMMA, SYS_VK_OEM_COMMA);
    set(SDL_SCANCODE_PERIOD, SYS_VK_OEM_PERIOD);
    set(SDL_SCANCODE_SLASH, SYS_VK_OEM_2);
    set(SDL_SCANCODE_CAPSLOCK, SYS_VK_CAPITAL);
    for (int i = 0; i < 12; ++i)
    {
        set(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), SYS_VK_F1 + i);
    }
    for (int i = 0; i < 12; ++i)
    {
        set(static_cast<SDL_Scancode>(SDL_SCANCODE_F13 + i), SYS_VK_F13 + i);
    }
    set(SDL_SCANCODE_PRINTSCREEN, SYS_VK_SNAPSHOT, true);
    set(SDL_SCANCODE_SCROLLLOCK, SYS_VK_SCROLL);
    set(SDL_SCANCODE_PAUSE, SYS_VK_PAUSE);
    set(SDL_SCANCODE_INSERT, SYS_VK_INSERT, true);
    set(SDL_SCANCODE_HOME, SYS_VK_HOME, true);
    set(SDL_SCANCODE_PAGEUP, SYS_VK_PRIOR, true);
    set(SDL_SCANCODE_DELETE, SYS_VK_DELETE, true);
    set(SDL_SCANCODE_END, SYS_VK_END, true);
    set(SDL_SCANCODE_PAGEDOWN, SYS_VK_NEXT, true);
    set(SDL_SCANCODE_RIGHT, SYS_VK_RIGHT, true);
    set(SDL_SCANCODE_LEFT, SYS_VK_LEFT, true);
    set(SDL_SCANCODE_DOWN, SYS_VK_DOWN, true);
    set(SDL_SCANCODE_UP, SYS_VK_UP, true);
    set(SDL_SCANCODE_NUMLOCKCLEAR, SYS_VK_NUMLOCK, true);
    set(SDL_SCANCODE_KP_DIVIDE, SYS_VK_DIVIDE, true);
    set(SDL_SCANCODE_KP_MULTIPLY, SYS_VK_MULTIPLY);
    set(SDL_SCANCODE_KP_MINUS, SYS_VK_SUBTRACT);
    set(SDL_SCANCODE_KP_PLUS, SYS_VK_ADD);
    set(SDL_SCANCODE_KP_ENTER, SYS_VK_RETURN, true);
    // The keypad has the same order, 1 to 9 and then 0, while the virtual keys start at 0; hence
    // the + 1. KP_1 (i = 0) becomes SYS_VK_NUMPAD0 + 1.
    for (int i = 0; i < 9; ++i)
    {
        set(static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + i), SYS_VK_NUMPAD0 + 1 + i);
    }
    set(SDL_SCANCODE_KP_0, SYS_VK_NUMPAD0);
    set(SDL_SCANCODE_KP_PERIOD, SYS_VK_DECIMAL);
    set(SDL_SCANCODE_NONUSBACKSLASH, SYS_VK_OEM_102);
    set(SDL_SCANCODE_APPLICATION, SYS_VK_APPS, true);
    set(SDL_SCANCODE_LCTRL, SYS_VK_CONTROL);
    set(SDL_SCANCODE_RCTRL, SYS_VK_CONTROL, true);
    set(SDL_SCANCODE_LSHIFT, SYS_VK_SHIFT);
    set(SDL_SCANCODE_RSHIFT, SYS_VK_SHIFT);
    set(SDL_SCANCODE_LALT, SYS_VK_MENU);
    set(SDL_SCANCODE_RALT, SYS_VK_MENU, true);
    // The Windows keys (SDL's GUI keys) stay 0: the game never sees them.
    return t;
}

constexpr KeyTable KEY_TABLE = BuildKeyTable();

// The handles of the raw mouse list: the still device at position 0, SDL's merged mouse at 1.
constexpr uintptr_t STILL_MOUSE = 1;
// Carried by every raw packet built below, whichever physical mouse caused the event.
constexpr uintptr_t MERGED_MOUSE = 2;

// ---- controllers and joystick ----

constexpr int MAX_PADS = 4;
// SDL ends a rumble by itself after this time, so a caller that wants a longer one must repeat its
// call within half a second.
constexpr Uint32 RUMBLE_MS = 500;

bool g_bPadsStarted = false;
bool g_bPadsFailed = false;
// Slot i belongs to user i. Pad() opens the handles when they are first asked for, and closes one
// when its device is gone.
SDL_GameController* g_Pads[MAX_PADS] = {};
// Starts as true so that a stop request for a pad that never rumbled sends nothing.
bool g_bRumbleStopped[MAX_PADS] = {true, true, true, true};

SDL_Joystick* g_pJoystick = nullptr;
// Outlives the closed handle, so a lost joystick can be looked for again. Sticks of the same model
// can share a GUID.
SDL_JoystickGUID g_JoystickGuid = {};
// Has a meaning while g_pJoystick is null: true for a stick that was unplugged, false when none
// was opened or it was closed on purpose.
bool g_bJoystickLost = false;

// SDL starts its joystick subsystem along with the game controller one, so the joystick functions
// depend on this call too.
bool StartPads()
{
    if (g_bPadsStarted)
    {
        return true;
    }
    if (g_bPadsFailed)
    {
        return false; // tried once; a machine without the subsystem will not grow one
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        std::fprintf(stderr, "Cannot start the game controller subsystem: %s\n", SDL_GetError());
        g_bPadsFailed = true;
        return false;
    }
    g_bPadsStarted = true;
    return true;
}

// Gives the open controller of a user, opening it when needed. Null for a user outside 0..3, when
// the subsystem cannot start, or when too few controllers are attached. A failed opening leaves
// the slot null, so the next call tries again.
SDL_GameController* Pad(int user)
{
    if (user < 0 || user >= MAX_PADS || !StartPads())
    {
        return nullptr;
    }
    // A reference, so that closing and opening below change the slot itself.
    SDL_GameController*& pad = g_Pads[user];
    // An unplugged controller is closed before the search, which lets the same call fill the slot
    // with another one.
    if (pad != nullptr && !SDL_GameControllerGetAttached(pad))
    {
        SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    if (pad == nullptr)
    {
        int seen = 0;
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i)
        {
            if (!SDL_IsGameController(i))
            {
                continue;
            }
            // Counts game controllers, not device indices. With a plain joystick at index 0 and
            // pads at 1 and 2, user 1 skips index 0, passes index 1 (seen 0) and opens index 2
            // (seen 1).
            if (seen++ == user)
            {
                pad = SDL_GameControllerOpen(i);
                break;
            }
        }
    }
    return pad;
}

int16_t FlipAxis(Sint16 value)
{
    // SDL's y grows downwards; the pads' grows upwards. -1 - v maps -32768..32767 onto
    // 32767..-32768, keeping both extremes.
    return static_cast<int16_t>(-1 - static_cast<int>(value));
}

uint8_t TriggerByte(Sint16 value)
{
    // Negative values must be caught before the shift: -1 >> 7 is still -1, which as a byte would
    // be 255, a fully pulled trigger. Halfway, 16384 >> 7 gives 128.
    return value <= 0 ? 0 : static_cast<uint8_t>(value >> 7); // 0..32767 to 0..255
}

int32_t JoystickAxis(Sint16 value)
{
    // Scales to -1000..1000. The product stays near 32.8 million at most, well within 32 bits.
    // 16384 gives 500, and -32768 gives -1000 because the division drops the fraction.
    int32_t scaled = static_cast<int32_t>(value) * 1000 / 32767;
    return scaled < -1000 ? -1000 : (scaled > 1000 ? 1000 : scaled);
}

// The first attached joystick that is not a game controller, or the one with the given GUID.
SDL_Joystick* OpenJoystick(const SDL_JoystickGUID* guid)
{
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
    {
        // Game controllers are read through Pad(), so they are not taken as the joystick as well.
        if (SDL_IsGameController(i))
        {
            continue;
        }
        if (guid != nullptr)
        {
            // The GUID is read by device index, so a device that does not match is never opened.
            const SDL_JoystickGUID other = SDL_JoystickGetDeviceGUID(i);
            if (std::memcmp(&other, guid, sizeof(other)) != 0)
            {
                continue;
            }
        }
        SDL_Joystick* joystick = SDL_JoystickOpen(i);
        // A device that cannot be opened is passed over and the search goes on with the next one.
        if (joystick != nullptr)
        {
            return joystick;
        }
    }
    return nullptr;
}

// The key position of a virtual key: the first in the table with that code and extended bit.
SDL_Scancode ScancodeOf(int vk, bool extended)
{
    // Several positions can share a pair, and the lowest scancode wins: SYS_VK_SHIFT without the
    // extended bit gives the left Shift, though the right one has the same entry.
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code)
    {
        if (KEY_TABLE[code].vk == vk && KEY_TABLE[code].extended == extended)
        {
            return static_cast<SDL_Scancode>(code);
        }
    }
    return SDL_SCANCODE_UNKNOWN;
}

STSysMessage Message(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    STSysMessage out;
    out.message = message;
    out.wParam = wParam;
    out.lParam = lParam;
    return out;
}

// Writes out[0] and returns 1, or returns 0 and leaves out alone when the position has no virtual
// key.
int TranslateKey(const SDL_KeyboardEvent& key, STSysMessage* out)
{
    bool extended = false;
    const int vk = Sys_ScancodeToVirtualKey(key.keysym.scancode, &extended);
    if (vk == 0)
    {
        return 0;
    }
    const bool down = key.type == SDL_KEYDOWN;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    // As window messages have it: Alt itself, F10, and every key while Alt is held are system
    // keys, which the input code leaves alone.
    const bool system = vk == SYS_VK_MENU || vk == SYS_VK_F10 || alt;
    // The low 16 bits of a key message's lParam are its repeat count; each SDL event counts as one
    // press.
    intptr_t flags = 1;
    if (extended)
    {
        flags |= SYS_KEY_EXTENDED;
    }
    if (alt)
    {
        flags |= SYS_KEY_ALT_DOWN;
    }
    // The first press has neither of the next two flags, an auto-repeated press has
    // SYS_KEY_WAS_DOWN, and a release has both, since a key must be down to be released.
    if (!down || key.repeat != 0)
    {
        flags |= SYS_KEY_WAS_DOWN;
    }
    if (!down)
    {
        flags |= SYS_KEY_RELEASED;
    }
    uint32_t message;
    if (down)
    {
        message = system ? SYS_WM_SYSKEYDOWN : SYS_WM_KEYDOWN;
    }
    else
    {
        message = system ? SYS_WM_SYSKEYUP : SYS_WM_KEYUP;
    }
    out[0] = Message(message, static_cast<uintptr_t>(vk), flags);
    return 1;
}

// Puts x in the low 16 bits and y in the high ones: (10, 20) becomes 20 * 65536 + 10 = 1310730.
// The masks keep a negative x from spilling into y; x = -1 is stored as 0xffff.
intptr_t PackCursor(int x, int y)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xffff) |
                                 ((static_cast<uint32_t>(y) & 0xffff) << 16));
}

} // namespace

// out needs room for SYS_MAX_INPUT_MESSAGES. The packet is written for mouse motion and the three
// known buttons; keys and the wheel leave it as it was.
int SysTranslateInputEvent(const SDL_Event& event, STSysMessage* out, STSysRawMouse* packet)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return TranslateKey(event.key, out);
    case SDL_MOUSEMOTION:
        *packet = STSysRawMouse{MERGED_MOUSE, event.motion.xrel, event.motion.yrel, 0, false};
        // The packet's address travels in lParam and is the handle that Sys_GetRawMouseData
        // expects. The relative motion goes there, the absolute position into the second message.
        out[0] = Message(SYS_WM_INPUT, 0, reinterpret_cast<intptr_t>(packet));
        out[1] = Message(SYS_WM_MOUSEMOVE, 0, PackCursor(event.motion.x, event.motion.y));
        return 2;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        uint16_t flags = 0;
        switch (event.button.button)
        {
        case SDL_BUTTON_LEFT:
            flags = down ? SYS_RI_LEFT_DOWN : SYS_RI_LEFT_UP;
            break;
        case SDL_BUTTON_RIGHT:
            flags = down ? SYS_RI_RIGHT_DOWN : SYS_RI_RIGHT_UP;
            break;
        case SDL_BUTTON_MIDDLE:
            flags = down ? SYS_RI_MIDDLE_DOWN : SYS_RI_MIDDLE_UP;
            break;
        default:
            return 0; // the raw mouse knows three buttons
        }
        *packet = STSysRawMouse{MERGED_MOUSE, 0, 0, flags, false};
        out[0] = Message(SYS_WM_INPUT, 0, reinterpret_cast<intptr_t>(packet));
        return 1;
    }
    case SDL_MOUSEWHEEL:
    {
        int notches = event.wheel.y;
        // With reversed ("natural") scrolling SDL delivers the opposite sign; turning it back
        // keeps positive as away from the user.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
        {
            notches = -notches;
        }
        if (notches == 0)
        {
            return 0; // sideways scrolling
        }
        int delta = notches * 120; // positive away from the user
        // The message has 16 signed bits for the distance, so 300 notches (36000) are held at
        // 32767 instead of wrapping to a negative number.
        delta = delta > 32767 ? 32767 : (delta < -32768 ? -32768 : delta);
        // Going through 16 bits drops the sign extension, so nothing lands above the high word:
        // one notch towards the user is -120, stored as 0xff88.
        const uintptr_t high = static_cast<uint16_t>(static_cast<int16_t>(delta));
        out[0] = Message(SYS_WM_MOUSEWHEEL, high << 16, 0);
        return 1;
    }
    default:
        return 0;
    }
}

// A scancode outside the table is answered like an unmapped key: 0, with extended set to false.
// extended may be null.
int Sys_ScancodeToVirtualKey(int scancode, bool* extended)
{
    STKeyEntry entry{};
    if (scancode >= 0 && scancode < SDL_NUM_SCANCODES)
    {
        entry = KEY_TABLE[scancode];
    }
    if (extended != nullptr)
    {
        *extended = entry.extended;
    }
    return entry.vk;
}

// Returns 2 whatever the capacity, so a caller can ask for the count with capacity 0, when handles
// is not touched. With capacity 1 the still device alone is stored.
int Sys_ListRawMice(uintptr_t* handles, int capacity)
{
    const uintptr_t mice[2] = {STILL_MOUSE, MERGED_MOUSE};
    for (int i = 0; i < 2 && i < capacity; ++i)
    {
        handles[i] = mice[i];
    }
    return 2;
}

// The handle is the lParam of a SYS_WM_INPUT message, in truth a pointer to its packet. It must be
// used while that message is being handled; the copy in *out may be kept.
bool Sys_GetRawMouseData(intptr_t handle, STSysRawMouse* out)
{
    if (handle == 0 || out == nullptr)
    {
        return false;
    }
    *out = *reinterpret_cast<const STSysRawMouse*>(handle);
    return true;
}

// Reads SDL's own key state, which follows the real keyboard. Events from Sys_PushKeyEvent do not
// change it.
bool Sys_IsLeftAltDown()
{
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    return keys != nullptr && keys[SDL_SCANCODE_LALT] != 0;
}

// The state is cleared before the pad is looked up, so after a false return the caller holds a pad
// at rest and not old input.
bool Sys_ReadPad(int user, STSysPadState* out)
{
    *out = STSysPadState{};
    SDL_GameController* pad = Pad(user);
    if (pad == nullptr)
    {
        return false;
    }
    static constexpr struct
    {
        SDL_GameControllerButton button;
        uint16_t bit;
    } BUTTONS[] = {
        {SDL_CONTROLLER_BUTTON_A, SYS_PAD_A},
        {SDL_CONTROLLER_BUTTON_B, SYS_PAD_B},
        {SDL_CONTROLLER_BUTTON_X, SYS_PAD_X},
        {SDL_CONTROLLER_BUTTON_Y, SYS_PAD_Y},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SYS_PAD_LEFT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SYS_PAD_RIGHT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_START, SYS_PAD_START},
        {SDL_CONTROLLER_BUTTON_BACK, SYS_PAD_BACK},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, SYS_PAD_LEFT_THUMB},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, SYS_PAD_RIGHT_THUMB},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, SYS_PAD_DPAD_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SYS_PAD_DPAD_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SYS_PAD_DPAD_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SYS_PAD_DPAD_RIGHT},
    };
    for (const auto& entry : BUTTONS)
    {
        if (SDL_GameControllerGetButton(pad, entry.button))
        {
            out->buttons |= entry.bit;
        }
    }
    out->thumbLX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    out->thumbLY = FlipAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    out->thumbRX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    out->thumbRY = FlipAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    out->leftTrigger = TriggerByte(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    out->rightTrigger =
        TriggerByte(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    return true;
}

bool Sys_SetPadRumble(int user, uint16_t leftMotor, uint16_t rightMotor)
{
    SDL_GameController* pad = Pad(user);
    if (pad == nullptr)
    {
        return false;
    }
    const bool stop = leftMotor == 0 && rightMotor == 0;
    // Pad() has already turned away users outside 0..3, so the index is in range here.
    if (stop && g_bRumbleStopped[user])
    {
        return true; // the motors are still; the pad needs no packet per frame to stay so
    }
    // The first stop after a rumble is still sent, because the flag is false then; the stops that
    // follow it return early.
    g_bRumbleStopped[user] = stop;
    SDL_GameControllerRumble(pad, leftMotor, rightMotor, stop ? 0 : RUMBLE_MS);
    return true;
}

// Closes the joystick in use first, which also forgets an earlier loss, and then takes the first
// one that opens. On failure a later poll reports SYS_JOYSTICK_FAILED, not a loss.
bool Sys_OpenJoystick()
{
    Sys_CloseJoystick();
    if (!StartPads())
    {
        return false;
    }
    g_pJoystick = OpenJoystick(nullptr);
    if (g_pJoystick == nullptr)
    {
        return false;
    }
    g_JoystickGuid = SDL_JoystickGetGUID(g_pJoystick);
    return true;
}

// Notices the unplugging: the first poll after it closes the dead handle and sets the lost flag,
// and later polls answer SYS_JOYSTICK_LOST from that flag until Sys_AcquireJoystick succeeds.
ESysJoystickResult Sys_PollJoystick()
{
    if (g_pJoystick == nullptr)
    {
        return g_bJoystickLost ? SYS_JOYSTICK_LOST : SYS_JOYSTICK_FAILED;
    }
    if (SDL_JoystickGetAttached(g_pJoystick))
    {
        return SYS_JOYSTICK_OK;
    }
    SDL_JoystickClose(g_pJoystick);
    g_pJoystick = nullptr;
    g_bJoystickLost = true;
    return SYS_JOYSTICK_LOST;
}

// Reopens a joystick after a poll has reported it lost. While the device is away the flag stays
// set and the answer is SYS_JOYSTICK_LOST, so the caller can keep trying. An open handle gives
// SYS_JOYSTICK_OK without a look at whether it is still attached; that is the poll's task.
ESysJoystickResult Sys_AcquireJoystick()
{
    if (g_pJoystick != nullptr)
    {
        return SYS_JOYSTICK_OK;
    }
    if (!g_bJoystickLost)
    {
        return SYS_JOYSTICK_FAILED;
    }
    g_pJoystick = OpenJoystick(&g_JoystickGuid);
    if (g_pJoystick == nullptr)
    {
        return SYS_JOYSTICK_LOST;
    }
    g_bJoystickLost = false;
    return SYS_JOYSTICK_OK;
}

// Leaves out unchanged when it returns false.
bool Sys_ReadJoystick(STSysJoystickState* out)
{
    if (g_pJoystick == nullptr || !SDL_JoystickGetAttached(g_pJoystick))
    {
        return false;
    }
    out->x = JoystickAxis(SDL_JoystickGetAxis(g_pJoystick, 0));
    out->y = JoystickAxis(SDL_JoystickGetAxis(g_pJoystick, 1));
    const int buttons = SDL_JoystickNumButtons(g_pJoystick);
    for (int i = 0; i < static_cast<int>(sizeof(out->buttons)); ++i)
    {
        // The loop counts bytes, so it relies on one-byte elements. A pressed button is 0x80, and
        // entries beyond the device's own buttons are 0 without asking SDL.
        out->buttons[i] = i < buttons && SDL_JoystickGetButton(g_pJoystick, i) ? 0x80 : 0;
    }
    return true;
}

// Clearing the lost flag makes this final: Sys_AcquireJoystick fails afterwards until
// Sys_OpenJoystick has found a stick.
void Sys_CloseJoystick()
{
    if (g_pJoystick != nullptr)
    {
        SDL_JoystickClose(g_pJoystick);
    }
    g_pJoystick = nullptr;
    g_bJoystickLost = false;
}

// The event carries no modifier state, so a pushed key becomes a system key when it is Alt or F10
// itself, not because Alt was pushed before it. A virtual key without a position gets
// SDL_SCANCODE_UNKNOWN and yields no message.
void Sys_PushKeyEvent(int vk, bool extended, bool down, bool repeat)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = ScancodeOf(vk, extended);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    SDL_PushEvent(&event);
}

// Position and movement are sent as given; neither is worked out from the other, so the caller
// must keep them consistent.
void Sys_PushMouseMotion(int x, int y, int dx, int dy)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    SDL_PushEvent(&event);
}

// Buttons are 0 left, 1 right and 2 middle; other numbers are ignored.
void Sys_PushMouseButton(int button, bool down)
{
    static constexpr Uint8 BUTTONS[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    if (button < 0 || button > 2)
    {
        return;
    }
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = BUTTONS[button];
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    SDL_PushEvent(&event);
}

void Sys_PushMouseWheel(int notches)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}
