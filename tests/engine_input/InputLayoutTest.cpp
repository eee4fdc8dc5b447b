// The input record is shared by two separately built programs: its size and every offset the
// game reads are fixed.
#include "V7R/STInputState.h"

#include <gtest/gtest.h>

#include <cstddef>

// Two sets of checks pin the memory layout of the input record and the numbering of its pad
// buttons. Each table row pairs a size or offset computed by the compiler with the literal number
// it must equal, so moving or widening a field fails the row that carries its name. The button
// numbers belong to the same contract, because a button's number is its index into the pressed,
// released and held bytes.
TEST(InputLayout, RecordSizesAndOffsets)
{
    struct STCase
    {
        const char* field;
        size_t offset;
        size_t expected;
    };
    // The numbers follow from each other. Two players of 68 bytes put mouse 0 at 136, and mouse 4
    // lies at 136 + 4 * 40 = 296. The key table at 336 has two bytes per key, down then up, which
    // gives 336 + 26 + 1 = 363 for 0x0D. The held bytes end at 25 + 12 = 37, and padding brings
    // the left stick to 40.
    const STCase cases[] = {
        {"sizeof STInputState", sizeof(STInputState), 940},
        {"sizeof STPlayerInput", sizeof(STPlayerInput), 68},
        {"sizeof STMouseInput", sizeof(STMouseInput), 40},
        {"player 0", offsetof(STInputState, players[0]), 0},
        {"player 1", offsetof(STInputState, players[1]), 68},
        {"mouse 0", offsetof(STInputState, mice[0]), 136},
        {"mouse 1", offsetof(STInputState, mice[1]), 176},
        {"mouse 4", offsetof(STInputState, mice[4]), 296},
        {"key table", offsetof(STInputState, keys), 336},
        {"key 0x0D went up", offsetof(STInputState, keys[0x0D][1]), 336 + 2 * 0x0D + 1},
        {"reserved block", offsetof(STInputState, reserved), 848},

        {"filled", offsetof(STPlayerInput, filled), 0},
        {"pressed", offsetof(STPlayerInput, pressed), 1},
        {"released", offsetof(STPlayerInput, released), 13},
        {"held", offsetof(STPlayerInput, held), 25},
        {"left stick x", offsetof(STPlayerInput, leftStickX), 40},
        {"left stick y", offsetof(STPlayerInput, leftStickY), 44},
        {"right stick x", offsetof(STPlayerInput, rightStickX), 48},
        {"right stick y", offsetof(STPlayerInput, rightStickY), 52},
        {"left trigger", offsetof(STPlayerInput, leftTrigger), 56},
        {"right trigger", offsetof(STPlayerInput, rightTrigger), 60},
        {"raw joystick button", offsetof(STPlayerInput, rawJoystickButton), 64},

        {"left down", offsetof(STMouseInput, leftDown), 0},
        {"left up", offsetof(STMouseInput, leftUp), 1},
        {"right down", offsetof(STMouseInput, rightDown), 2},
        {"right up", offsetof(STMouseInput, rightUp), 3},
        {"mouse reserved", offsetof(STMouseInput, reserved), 4},
        {"cursor x", offsetof(STMouseInput, cursorX), 8},
        {"cursor y", offsetof(STMouseInput, cursorY), 12},
        {"previous cursor x", offsetof(STMouseInput, previousCursorX), 16},
        {"previous cursor y", offsetof(STMouseInput, previousCursorY), 20},
        {"wheel", offsetof(STMouseInput, wheel), 24},
        {"reserved float", offsetof(STMouseInput, reservedFloat), 28},
        {"raw x", offsetof(STMouseInput, rawDeltaX), 32},
        {"raw y", offsetof(STMouseInput, rawDeltaY), 36},
    };
    for (const STCase& c : cases)
    {
        EXPECT_EQ(c.offset, c.expected) << c.field;
    }
}

TEST(InputLayout, ButtonOrder)
{
    // X, Y, A, B, LB, RB, Start, Back, D-pad up, down, right, left.
    EXPECT_EQ(PAD_BUTTON_X, 0);
    EXPECT_EQ(PAD_BUTTON_A, 2);
    EXPECT_EQ(PAD_BUTTON_START, 6);
    EXPECT_EQ(PAD_BUTTON_DPAD_RIGHT, 10);
    EXPECT_EQ(PAD_BUTTON_DPAD_LEFT, 11);
    // The byte arrays start 12 apart, at 1, 13 and 25, so a thirteenth button would break the
    // offsets above.
    EXPECT_EQ(PAD_BUTTON_COUNT, 12);
}
