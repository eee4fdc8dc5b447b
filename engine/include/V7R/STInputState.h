/*
 * The input record the engine fills every frame and the game reads in place or copies whole.
 * Its layout is shared by two separately built programs, so every field sits at a fixed offset
 * (little-endian, 940 bytes); the checks at the bottom pin it.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// Pad buttons, in the order of the pressed, released and held byte arrays.
enum EPadButton
{
    PAD_BUTTON_X = 0,
    PAD_BUTTON_Y,
    PAD_BUTTON_A,
    PAD_BUTTON_B,
    PAD_BUTTON_LB,
    PAD_BUTTON_RB,
    PAD_BUTTON_START,
    PAD_BUTTON_BACK,
    PAD_BUTTON_DPAD_UP,
    PAD_BUTTON_DPAD_DOWN,
    PAD_BUTTON_DPAD_RIGHT,
    PAD_BUTTON_DPAD_LEFT,
    PAD_BUTTON_COUNT
};

// One player's pad (or the keyboard playing the pad).
struct STPlayerInput
{
    uint8_t filled;                     // 1 when a source wrote the record in the last poll
    uint8_t pressed[PAD_BUTTON_COUNT];  // went down
    uint8_t released[PAD_BUTTON_COUNT]; // 1 for the one poll after the button was let go
    uint8_t held[PAD_BUTTON_COUNT];     // 1 while the button is down
    uint8_t padding[3];
    float leftStickX; // -1 left .. +1 right
    float leftStickY; // -1 down .. +1 up
    float rightStickX;
    float rightStickY;
    float leftTrigger;
    float rightTrigger;
    int32_t rawJoystickButton; // button seen in pad-capture mode, -1 for none
};

// One mouse; cursor positions are client pixels.
struct STMouseInput
{
    uint8_t leftDown;
    uint8_t leftUp;
    uint8_t rightDown;
    uint8_t rightUp;
    uint8_t reserved[2]; // cleared every frame, never set
    uint8_t padding[2];
    int32_t cursorX;
    int32_t cursorY;
    int32_t previousCursorX; // -999999 until the first cursor message
    int32_t previousCursorY;
    float wheel;         // last wheel movement of the frame, 120 per notch, positive away
    float reservedFloat; // never written
    int32_t rawDeltaX;
    int32_t rawDeltaY;
};

constexpr int INPUT_PLAYER_COUNT = 2;
constexpr int INPUT_MOUSE_COUNT = 5;
constexpr int INPUT_KEY_COUNT = 256;

struct STInputState
{
    STPlayerInput players[INPUT_PLAYER_COUNT];
    STMouseInput mice[INPUT_MOUSE_COUNT];
    // Indexed by Windows virtual-key code: [0] went down this frame, [1] went up this frame.
    uint8_t keys[INPUT_KEY_COUNT][2];
    // Never written by the engine; the camera input handlers read bytes 0, 2, 4 and 6 as the
    // up, down, left and right direction keys.
    uint8_t reserved[92];
};

static_assert(sizeof(STPlayerInput) == 68);
static_assert(offsetof(STPlayerInput, pressed) == 1);
static_assert(offsetof(STPlayerInput, released) == 13);
static_assert(offsetof(STPlayerInput, held) == 25);
static_assert(offsetof(STPlayerInput, leftStickX) == 40);
static_assert(offsetof(STPlayerInput, leftTrigger) == 56);
static_assert(offsetof(STPlayerInput, rawJoystickButton) == 64);
static_assert(sizeof(STMouseInput) == 40);
static_assert(offsetof(STMouseInput, cursorX) == 8);
static_assert(offsetof(STMouseInput, previousCursorX) == 16);
static_assert(offsetof(STMouseInput, wheel) == 24);
static_assert(offsetof(STMouseInput, rawDeltaX) == 32);
static_assert(sizeof(STInputState) == 940);
static_assert(offsetof(STInputState, mice) == 136);
static_assert(offsetof(STInputState, keys) == 336);
static_assert(offsetof(STInputState, reserved) == 848);
