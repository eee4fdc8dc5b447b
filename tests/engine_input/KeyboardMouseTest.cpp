// The keyboard playing the pad, the key table, blocking, and the mouse records, driven by the
// window messages a frame receives.
#include "InputFixture.h"

#include "input/XInputPad.h"

#include <cstring>

namespace
{

// A key message of a frame: the virtual key, down or up, and its flags.
struct STKey
{
    int vk;
    bool down;
    // Zero stands for a first press of a key that is not extended; auto-repeat, release and
    // extended keys add their bits.
    intptr_t flags = 0;
};

// Marks a key-down message for a key that was already down, which is how auto-repeat shows itself.
constexpr intptr_t REPEAT = SYS_KEY_WAS_DOWN;

} // namespace

class KeyboardTest : public InputTest
{
  protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // The devices must be set up before this call, so a test that needs a pad cannot use this
        // fixture.
        Start(); // no pad, no joystick: the keyboard plays the pad
        ASSERT_TRUE(input->IsKeyboardInUse());
    }

    // Runs one frame with the given key messages and returns a copy of the record the game
    // reads in it.
    STPlayerInput Frame(const std::vector<STKey>& keys)
    {
        for (const STKey& key : keys)
        {
            Key(key.vk, key.down, key.flags);
        }
        // The messages come first, so this poll sees what they changed.
        input->PollInput();
        // Both copies are taken between the poll and EndFrame, because values that last one frame
        // are gone afterwards.
        STPlayerInput seen = Player();
        lastKeys = *input->GetInputState();
        EndFrame();
        return seen;
    }

    // The whole record as it stood in the latest Frame call, kept for checks on the key table that
    // the returned player copy cannot answer.
    STInputState lastKeys = {};
};

// A key held on the keyboard presses its button again with each repeat message, unlike a pad
// button, which presses once. Held stays 1 in between, even in frames without messages, and the
// key table gets a down mark for the repeat too.
TEST_F(KeyboardTest, HeldEnterPressesAgainWithEachAutoRepeat)
{
    struct STStep
    {
        std::vector<STKey> keys;
        int pressed, held, released, tableDown, tableUp;
    };
    const STStep steps[] = {
        {{{SYS_VK_RETURN, true}}, 1, 1, 0, 1, 0},
        {{}, 0, 1, 0, 0, 0},
        {{{SYS_VK_RETURN, true, REPEAT}}, 1, 1, 0, 1, 0},
        {{}, 0, 1, 0, 0, 0},
        {{{SYS_VK_RETURN, false, REPEAT | SYS_KEY_RELEASED}}, 0, 0, 1, 0, 1},
        {{}, 0, 0, 0, 0, 0},
    };
    int frame = 0;
    for (const STStep& step : steps)
    {
        const STPlayerInput seen = Frame(step.keys);
        EXPECT_EQ(seen.pressed[PAD_BUTTON_A], step.pressed) << "frame " << frame;
        EXPECT_EQ(seen.held[PAD_BUTTON_A], step.held) << "frame " << frame;
        EXPECT_EQ(seen.released[PAD_BUTTON_A], step.released) << "frame " << frame;
        EXPECT_EQ(lastKeys.keys[SYS_VK_RETURN][0], step.tableDown) << "frame " << frame;
        EXPECT_EQ(lastKeys.keys[SYS_VK_RETURN][1], step.tableUp) << "frame " << frame;
        EXPECT_EQ(seen.filled, 1);
        ++frame;
    }
}

TEST_F(KeyboardTest, KeyCombinationsMapToButtons)
{
    struct STCase
    {
        const char* name;
        std::vector<STKey> before; // a frame of its own
        std::vector<STKey> keys;
        int x, y, a, b; // pressed bytes of the frame with `keys`
    };
    // A combination depends on what an earlier frame left held. Shift gives Y alone but X once
    // Enter is down, and then Y stays 0, so one press never reports two buttons.
    const STCase cases[] = {
        {"Shift alone is Y", {}, {{SYS_VK_SHIFT, true}}, 0, 1, 0, 0},
        {"Shift while Enter is held is X",
         {{SYS_VK_RETURN, true}},
         {{SYS_VK_SHIFT, true}},
         1,
         0,
         0,
         0},
        {"left Ctrl alone is A", {}, {{SYS_VK_CONTROL, true}}, 0, 0, 1, 0},
        {"left Ctrl while Shift is held is X",
         {{SYS_VK_SHIFT, true}},
         {{SYS_VK_CONTROL, true}},
         1,
         0,
         0,
         0},
        {"right Ctrl is not mapped", {}, {{SYS_VK_CONTROL, true, SYS_KEY_EXTENDED}}, 0, 0, 0, 0},
        {"a letter is not mapped", {}, {{'A', true}}, 0, 0, 0, 0},
    };
    for (const STCase& c : cases)
    {
        // Restarting the input for each row keeps keys held by one row from turning the next into
        // a combination.
        TearDown();
        SetUp();
        // With an empty list this still runs a frame, so the tested keys arrive in the second
        // frame of every row.
        Frame(c.before);
        const STPlayerInput seen = Frame(c.keys);
        EXPECT_EQ(seen.pressed[PAD_BUTTON_X], c.x) << c.name;
        EXPECT_EQ(seen.pressed[PAD_BUTTON_Y], c.y) << c.name;
        EXPECT_EQ(seen.pressed[PAD_BUTTON_A], c.a) << c.name;
        EXPECT_EQ(seen.pressed[PAD_BUTTON_B], c.b) << c.name;
        EXPECT_EQ(seen.held[PAD_BUTTON_X], 0) << c.name; // the keyboard's X is never held
    }
}

TEST_F(KeyboardTest, EscapeTabAndLeftAlt)
{
    STPlayerInput seen = Frame({{SYS_VK_ESCAPE, true}, {SYS_VK_TAB, true}});
    EXPECT_EQ(seen.pressed[PAD_BUTTON_START], 1);
    EXPECT_EQ(seen.pressed[PAD_BUTTON_BACK], 1);
    seen = Frame({{SYS_VK_ESCAPE, false}});
    EXPECT_EQ(seen.released[PAD_BUTTON_START], 1);
    // Tab was not released, but its press belonged to the frame before.
    EXPECT_EQ(seen.pressed[PAD_BUTTON_BACK], 0);

    // Left Alt is read as a state with every message, never from its own key messages.
    environment.leftAlt = true;
    // Q only supplies a message; B follows environment.leftAlt, so the press and the later release
    // both come from that state changing between frames.
    seen = Frame({{'Q', true}});
    EXPECT_EQ(seen.pressed[PAD_BUTTON_B], 1);
    EXPECT_EQ(seen.held[PAD_BUTTON_B], 1);
    environment.leftAlt = false;
    seen = Frame({{'Q', false}});
    EXPECT_EQ(seen.held[PAD_BUTTON_B], 0);
    EXPECT_EQ(seen.released[PAD_BUTTON_B], 1);
}

TEST_F(KeyboardTest, ArrowsAreTheLeftStick)
{
    struct STCase
    {
        std::vector<int> held;
        float x, y;
    };
    // Opposite arrows cancel out and the axes are independent: up, down and right together give x
    // = 1 and y = 1 - 1 = 0. Up is positive y.
    const STCase cases[] = {
        {{SYS_VK_LEFT}, -1.0f, 0.0f},
        {{SYS_VK_RIGHT}, 1.0f, 0.0f},
        {{SYS_VK_LEFT, SYS_VK_RIGHT}, 0.0f, 0.0f},
        {{SYS_VK_UP}, 0.0f, 1.0f},
        {{SYS_VK_DOWN, SYS_VK_LEFT}, -1.0f, -1.0f},
        {{SYS_VK_UP, SYS_VK_DOWN, SYS_VK_RIGHT}, 1.0f, 0.0f},
    };
    for (const STCase& c : cases)
    {
        std::vector<STKey> downs;
        std::vector<STKey> ups;
        for (int vk : c.held)
        {
            downs.push_back({vk, true, SYS_KEY_EXTENDED});
            ups.push_back({vk, false, SYS_KEY_EXTENDED | SYS_KEY_RELEASED});
        }
        Frame(downs);
        const STPlayerInput seen = Frame({}); // still held a frame later
        EXPECT_EQ(seen.leftStickX, c.x);
        EXPECT_EQ(seen.leftStickY, c.y);
        // Releasing the arrows here lets the next row start with a centred stick.
        Frame(ups);
    }
    // A frame reset with clearArrows forgets held arrows.
    Frame({{SYS_VK_LEFT, true}});
    input->ResetFrameInput(true);
    EXPECT_EQ(Frame({}).leftStickX, 0.0f);
}

TEST_F(KeyboardTest, RightCtrlAndShiftFlags)
{
    // These messages go in without a poll, since the two flags change as soon as a message is
    // handled.
    Key(SYS_VK_CONTROL, true, SYS_KEY_EXTENDED);
    Key(SYS_VK_SHIFT, true);
    EXPECT_TRUE(input->IsRightCtrlDown());
    EXPECT_TRUE(input->IsShiftDown());
    // Without the extended flag this is the left key. Both keys share one virtual key, so the flag
    // alone decides which one went up.
    Key(SYS_VK_CONTROL, false); // the left Ctrl going up leaves the right one down
    EXPECT_TRUE(input->IsRightCtrlDown());
    Key(SYS_VK_CONTROL, false, SYS_KEY_EXTENDED);
    Key(SYS_VK_SHIFT, false);
    EXPECT_FALSE(input->IsRightCtrlDown());
    EXPECT_FALSE(input->IsShiftDown());
}

TEST_F(KeyboardTest, BlockedPollsFreezeTheRecordsForTheBlockTime)
{
    Frame({{SYS_VK_RETURN, true}}); // A held going in
    // This byte and the one for player 1 are written by hand, to show which values BlockInput
    // clears and which it leaves.
    Player().pressed[PAD_BUTTON_LB] = 1;
    input->GetInputState()->players[1].pressed[PAD_BUTTON_A] = 1;
    // Blocking clears both players at once, before another poll runs.
    input->BlockInput(1.0f);
    EXPECT_TRUE(input->IsInputBlocked());
    EXPECT_EQ(Player().held[PAD_BUTTON_A], 0);
    EXPECT_EQ(Player().rawJoystickButton, -1);
    EXPECT_EQ(Player().pressed[PAD_BUTTON_LB], 1); // LB, RB and the D-pad are left alone
    EXPECT_EQ(input->GetInputState()->players[1].pressed[PAD_BUTTON_A], 0);
    EXPECT_EQ(input->GetInputState()->players[1].rawJoystickButton, -1);

    // Four polls of 0.25 seconds use up the block of 1.0 exactly, with no rounding, so the fourth
    // is the last blocked one.
    environment.frameTime = 0.25f;
    for (int poll = 0; poll < 4; ++poll)
    {
        // Shift goes down in the first poll and up in the others, so the key table shows a down
        // mark once and an up mark after that.
        const STPlayerInput seen = Frame({{SYS_VK_SHIFT, poll == 0}});
        EXPECT_EQ(seen.held[PAD_BUTTON_A], 0) << "blocked poll " << poll;
        EXPECT_EQ(seen.held[PAD_BUTTON_Y], 0) << "blocked poll " << poll;
        // Keys still reach the key table while blocked.
        EXPECT_EQ(lastKeys.keys[SYS_VK_SHIFT][poll == 0 ? 0 : 1], 1) << "blocked poll " << poll;
    }
    EXPECT_FALSE(input->IsInputBlocked());
    const STPlayerInput seen = Frame({});
    // Enter was never released, so A comes back as held without a new key message.
    EXPECT_EQ(seen.held[PAD_BUTTON_A], 1) << "the fifth poll reads the keyboard again";
}

TEST_F(InputTest, WithAPadTheKeyboardOnlyReachesTheKeyTable)
{
    // The pad has to be connected before Start, which is why this test uses the plain fixture.
    pads.padConnected[0] = true;
    Start();
    input->PollInput();
    EXPECT_FALSE(input->IsKeyboardInUse());
    Key(SYS_VK_RETURN, true);
    input->PollInput();
    EXPECT_EQ(Player().pressed[PAD_BUTTON_A], 0);
    EXPECT_EQ(input->GetInputState()->keys[SYS_VK_RETURN][0], 1);

    // The pad goes away: the next poll hands the record to the keyboard.
    pads.padConnected[0] = false;
    input->PollInput();
    EXPECT_TRUE(input->IsKeyboardInUse());
}

// ---- mice ----

class MouseTest : public InputTest
{
  protected:
    void SetUp() override
    {
        InputTest::SetUp();
        Start();
        uintptr_t handles[4] = {};
        ASSERT_GE(Sys_ListRawMice(handles, 4), 2);
        // The list must hold at least two entries; the second is the mouse that sends the packets.
        mouseHandle = handles[1];
    }

    // A raw packet of the platform's mouse, as the window message delivers it.
    void Raw(int dx, int dy, uint16_t buttons = 0)
    {
        // The message carries the packet's address, so the packet only has to live until the
        // handler returns.
        STSysRawMouse packet = {mouseHandle, dx, dy, buttons, false};
        input->HandleInputMessage(1, SYS_WM_INPUT, 0, reinterpret_cast<intptr_t>(&packet));
    }
    // The low 16 bits carry x and the bits above carry y, so x must lie between 0 and 65535.
    // Move(100, 50) sends 50 * 65536 + 100.
    void Move(int x, int y) { input->HandleInputMessage(1, SYS_WM_MOUSEMOVE, 0, (y << 16) | x); }
    void Wheel(int delta)
    {
        // Narrowing to 16 bits first keeps the sign out of the higher bits: -120 becomes 65416,
        // which the handler must read back as a signed value.
        const uintptr_t high = static_cast<uint16_t>(static_cast<int16_t>(delta));
        input->HandleInputMessage(1, SYS_WM_MOUSEWHEEL, high << 16, 0);
    }
    // The index matches the 1 that the helpers pass as the mouse number.
    STMouseInput& Mouse() { return input->GetInputState()->mice[1]; }

    uintptr_t mouseHandle = 0;
};

TEST_F(MouseTest, TheOneMouseFeedsTheRecordTheMessagesName)
{
    EXPECT_EQ(firstActiveMouse, -1);
    // Buttons without motion must fill the record while leaving the choice of active mouse alone.
    Raw(0, 0, SYS_RI_LEFT_DOWN);
    EXPECT_EQ(Mouse().leftDown, 1);
    EXPECT_EQ(firstActiveMouse, -1) << "a press alone does not make the mouse active";
    Raw(5, -2);
    EXPECT_EQ(firstActiveMouse, 1);
    EXPECT_EQ(secondActiveMouse, -1);

    // Packets of one frame add up: the click survives later motion, the motion is summed.
    Raw(3, 1, SYS_RI_RIGHT_UP);
    EXPECT_EQ(Mouse().leftDown, 1);
    EXPECT_EQ(Mouse().rightUp, 1);
    EXPECT_EQ(Mouse().rawDeltaX, 8);
    EXPECT_EQ(Mouse().rawDeltaY, -1);

    EndFrame();
    EXPECT_EQ(Mouse().leftDown, 0);
    EXPECT_EQ(Mouse().rightUp, 0);
    EXPECT_EQ(Mouse().rawDeltaX, 0);
    EXPECT_EQ(Mouse().rawDeltaY, 0);
    // Which mouse is active outlasts the frame; only the clicks and motion start over.
    EXPECT_EQ(firstActiveMouse, 1);
}

TEST_F(MouseTest, CursorAndPreviousCursor)
{
    // -999999 marks a cursor that has not been seen yet, so that the first real position does not
    // look like a jump.
    EXPECT_EQ(Mouse().previousCursorX, -999999);
    EndFrame();
    EXPECT_EQ(Mouse().previousCursorX, -999999) << "unseen until the first cursor message";
    Move(100, 50);
    EXPECT_EQ(Mouse().cursorX, 100);
    EXPECT_EQ(Mouse().cursorY, 50);
    // The first message sets both positions, giving a movement of zero.
    EXPECT_EQ(Mouse().previousCursorX, 100);
    EXPECT_EQ(Mouse().previousCursorY, 50);
    Move(110, 40);
    // Later messages move only the current position. The previous one catches up when the frame
    // ends, so the difference covers the whole frame.
    EXPECT_EQ(Mouse().previousCursorX, 100);
    EndFrame();
    EXPECT_EQ(Mouse().previousCursorX, 110);
    EXPECT_EQ(Mouse().previousCursorY, 40);
}

TEST_F(MouseTest, AWheelNotchLastsOneFrame)
{
    Wheel(-120);
    EXPECT_EQ(Mouse().wheel, -120.0f);
    EndFrame();
    EXPECT_EQ(Mouse().wheel, 0.0f);
    Wheel(120);
    EXPECT_EQ(Mouse().wheel, 120.0f);
}

TEST_F(MouseTest, BadMouseIndicesAndPacketsAreIgnored)
{
    testing::internal::CaptureStderr();
    input->HandleInputMessage(1, SYS_WM_INPUT, 0, 0); // an unreadable packet
    EXPECT_NE(testing::internal::GetCapturedStderr().find("raw input"), std::string::npos);
    input->HandleInputMessage(1, SYS_WM_KEYDOWN, 4096, 0); // not a virtual key
    EXPECT_EQ(firstActiveMouse, -1);

    // With motion and a click, this packet would change the record and the active mouse if any of
    // the indices were accepted.
    STSysRawMouse packet = {mouseHandle, 4, 4, SYS_RI_LEFT_DOWN, false};
    const STInputState before = *input->GetInputState();
    // The record holds mice 0 to 4. Index 5 would start at 136 + 5 * 40 = 336, inside the key
    // table, and -1 would land in player 1, so the whole record is compared below.
    for (int mouse : {-1, 5, 1000})
    {
        input->HandleInputMessage(mouse, SYS_WM_INPUT, 0, reinterpret_cast<intptr_t>(&packet));
        input->HandleInputMessage(mouse, SYS_WM_MOUSEMOVE, 0, 0x00100010);
        input->HandleInputMessage(mouse, SYS_WM_MOUSEWHEEL, 120u << 16, 0);
    }
    EXPECT_EQ(std::memcmp(&before, input->GetInputState(), sizeof(before)), 0);
    EXPECT_EQ(firstActiveMouse, -1);
}
