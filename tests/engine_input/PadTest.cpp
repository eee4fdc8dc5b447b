// The game pad and the joystick on recorded devices: dead zone, triggers, button edges, the
// rumble countdown, capture mode, a lost joystick and "padconfig.cfg".
#include "InputFixture.h"

#include "input/XInputPad.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

// Recorded pad and joystick states go through a poll, and the tests read the resulting player
// record. The scaling functions are checked directly, at the edges of their dead zones. The pad
// and joystick fixtures announce their device before the input starts, since that decides whether
// the keyboard plays the pad. Joystick tests also use a temporary home folder, where the button
// mapping is written, saved and read again after a restart. Bad files, refused mappings and failed
// saves must leave the earlier settings in place.
TEST(PadScaling, StickDeadZoneAndExtremes)
{
    struct STCase
    {
        short value;
        float expected;
    };
    // The dead zone is subtracted before scaling, so movement starts near zero: (7865 - 7864) /
    // 24903, and (32767 - 7864) / 24903 = 1. The negative side reaches one further, to -7865,
    // which makes -32768 come out as exactly -1.
    const STCase cases[] = {
        {0, 0.0f},     {7864, 0.0f},  {7865, 1.0f / 24903.0f},   {32767, 1.0f},
        {-7864, 0.0f}, {-7865, 0.0f}, {-7866, -1.0f / 24903.0f}, {-32768, -1.0f},
    };
    for (const STCase& c : cases)
    {
        EXPECT_EQ(NormaliseThumbStick(c.value), c.expected) << c.value;
    }
}

TEST(PadScaling, TriggersStayWithinOne)
{
    EXPECT_EQ(NormaliseTrigger(0), 0.0f);
    EXPECT_EQ(NormaliseTrigger(29), 0.0f);
    // Unlike the sticks, a trigger is not shifted by its threshold: it jumps from 0 at 29 to 30 /
    // 255, about 0.12.
    EXPECT_EQ(NormaliseTrigger(30), 30.0f / 255.0f);
    EXPECT_EQ(NormaliseTrigger(255), 1.0f);
}

class PadTest : public InputTest
{
  protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // Connected before Start, so the pad owns the player record from the first poll.
        pads.padConnected[0] = true;
        Start();
    }
};

TEST_F(PadTest, HeldButtonPressesOnceAndReleasesOnce)
{
    struct STStep
    {
        bool down;
        int pressed, held, released;
    };
    // A press shows in the first poll that finds the button down and a release in the first that
    // finds it up. The last step shows that a button can press again after a full release.
    const STStep steps[] = {
        {true, 1, 1, 0},  {true, 0, 1, 0},  {true, 0, 1, 0}, {true, 0, 1, 0},
        {false, 0, 0, 1}, {false, 0, 0, 0}, {true, 1, 1, 0},
    };
    int poll = 0;
    for (const STStep& step : steps)
    {
        // The pad state is a bit mask while the record is indexed by button number. The | binds
        // tighter than ?:, so both bits are set or none.
        pads.padState[0].buttons = step.down ? SYS_PAD_A | SYS_PAD_DPAD_LEFT : 0;
        input->PollInput();
        for (int button : {PAD_BUTTON_A, PAD_BUTTON_DPAD_LEFT})
        {
            EXPECT_EQ(Player().pressed[button], step.pressed) << "poll " << poll;
            EXPECT_EQ(Player().held[button], step.held) << "poll " << poll;
            EXPECT_EQ(Player().released[button], step.released) << "poll " << poll;
        }
        // D-pad right sits next to D-pad left in the record, so a mapping that is off by one would
        // show here.
        EXPECT_EQ(Player().held[PAD_BUTTON_DPAD_RIGHT], 0);
        EXPECT_EQ(Player().filled, 1);
        EndFrame();
        ++poll;
    }
}

TEST_F(PadTest, SticksTriggersAndAFailedRead)
{
    pads.padState[0].thumbLX = 32767;
    pads.padState[0].thumbLY = -32768;
    pads.padState[0].thumbRX = 7864;
    // One step outside the dead zone on this axis and on its edge for the other shows that each
    // axis is treated by itself.
    pads.padState[0].thumbRY = 7865;
    pads.padState[0].leftTrigger = 29;
    pads.padState[0].rightTrigger = 255;
    input->PollInput();
    EXPECT_EQ(Player().leftStickX, 1.0f);
    // The pad's vertical axis keeps its sign, unlike the joystick's under the default settings.
    EXPECT_EQ(Player().leftStickY, -1.0f);
    EXPECT_EQ(Player().rightStickX, 0.0f);
    EXPECT_EQ(Player().rightStickY, 1.0f / 24903.0f);
    EXPECT_EQ(Player().leftTrigger, 0.0f);
    EXPECT_EQ(Player().rightTrigger, 1.0f);

    // A pad that answers the connection check but not the poll leaves a zeroed record.
    CXInputPad* pad = input->GetPad(0);
    pads.padConnected[0] = false;
    pad->Poll(&Player(), 0.1f);
    const STPlayerInput zero = {};
    // Every byte is compared, so filled is 0 as well and rawJoystickButton is 0, not the -1 that
    // otherwise means no button.
    EXPECT_EQ(std::memcmp(&Player(), &zero, sizeof(zero)), 0);
}

TEST_F(PadTest, VibrationIsSentUntilItsTimeRunsOut)
{
    environment.frameTime = 0.2f;
    // Players are numbered 0 and 1; a request for any other must neither crash nor reach a pad.
    input->SetVibration(2, 1.0f, 1, 1); // no such player
    input->SetVibration(0, 0.5f, 50000, 10000);
    // Drops whatever was recorded so far, leaving one entry for each poll below.
    pads.vibrations.clear();
    for (int poll = 0; poll < 4; ++poll)
    {
        input->PollInput();
    }
    // The time is reduced before sending: 0.5 falls to 0.3, then 0.1, and both polls still send
    // the strengths. The third poll uses up the rest and sends zeros to stop the motors, and the
    // fourth sends zeros again.
    const std::vector<std::pair<int, int>> expected = {
        {50000, 10000}, {50000, 10000}, {0, 0}, {0, 0}};
    EXPECT_EQ(pads.vibrations, expected);
    // The remaining time stops at exactly zero and does not go below it.
    EXPECT_EQ(input->GetPad(0)->GetRumbleTime(), 0.0f);

    // The second pad stores a rumble but is never polled, so never rumbles.
    input->SetVibration(1, 0.5f, 100, 100);
    EXPECT_EQ(input->GetPad(1)->GetRumbleTime(), 0.5f);
    input->PollInput();
    EXPECT_EQ(pads.vibrations.back(), std::make_pair(0, 0));
    EXPECT_EQ(input->GetPad(1)->GetRumbleTime(), 0.5f);
}

// ---- joystick ----

class JoystickTest : public InputTest
{
  protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // Start is left to each test, because a configuration file has to be in place before it
        // runs.
        pads.joystickPresent = true;
    }

    std::string ConfigPath() { return CGamepadManager::GetInstance()->GetConfigPath(); }

    // Writes each value as four bytes, lowest first, whatever the byte order of the machine. The
    // folder must already exist, since opening the file does not create it.
    void WriteConfig(std::initializer_list<int32_t> values)
    {
        std::ofstream out(ConfigPath(), std::ios::binary);
        for (int32_t v : values)
        {
            const unsigned char bytes[4] = {
                static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
            out.write(reinterpret_cast<const char*>(bytes), 4);
        }
    }

    // Gives an empty vector when the file cannot be opened, so a comparison with expected bytes
    // then fails.
    std::vector<unsigned char> ReadConfigBytes()
    {
        std::ifstream in(ConfigPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The record's held byte of each mapped button with exactly joystick button `index` down.
    std::vector<int> HeldWith(int index)
    {
        // Clears the axes along with the buttons, so nothing from an earlier call stays down.
        pads.joystick = {};
        pads.PressJoystickButton(index, true);
        input->PollInput();
        std::vector<int> held;
        // The order is that of the configuration file, not of the record: A, B, X, Y, Start, Back.
        for (int b : {PAD_BUTTON_A, PAD_BUTTON_B, PAD_BUTTON_X, PAD_BUTTON_Y, PAD_BUTTON_START,
                      PAD_BUTTON_BACK})
        {
            held.push_back(Player().held[b]);
        }
        return held;
    }

    // Being a member, the folder exists before SetUp runs and lasts until after TearDown, even
    // when a test restarts the input.
    CTemporaryHome home;
};

TEST_F(JoystickTest, DefaultMappingAndInvertedVerticalAxis)
{
    Start();
    EXPECT_TRUE(input->IsJoystickPresent());
    EXPECT_FALSE(input->IsKeyboardInUse());
    EXPECT_EQ(HeldWith(0), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(HeldWith(2), (std::vector<int>{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(HeldWith(9), (std::vector<int>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(HeldWith(8), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    // The axes run from -1000 to 1000, so -500 gives -0.5. The vertical axis is inverted by
    // default, which turns 250 into -0.25.
    pads.joystick.x = -500;
    pads.joystick.y = 250;
    input->PollInput();
    EXPECT_EQ(Player().leftStickX, -0.5f);
    EXPECT_EQ(Player().leftStickY, -0.25f);
    // Button 8 is still down from the last HeldWith call, yet its number is reported only in
    // capture mode.
    EXPECT_EQ(Player().rawJoystickButton, -1);
    EXPECT_EQ(Player().filled, 1);
}

TEST_F(JoystickTest, CaptureModeReportsTheHighestButtonOnly)
{
    Start();
    pads.PressJoystickButton(0, true);
    input->PollInput();
    ASSERT_EQ(Player().held[PAD_BUTTON_A], 1);
    input->SetPadCaptureMode(true);
    // Button 0 goes up here, so the held A checked below can only be the value kept from before
    // capture began.
    pads.joystick = {};
    pads.PressJoystickButton(2, true);
    pads.PressJoystickButton(5, true);
    pads.joystick.y = 1000;
    input->PollInput();
    EXPECT_EQ(Player().rawJoystickButton, 5);
    EXPECT_EQ(Player().held[PAD_BUTTON_A], 1) << "button bytes keep their values";
    EXPECT_EQ(Player().leftStickY, 1.0f) << "not inverted while capturing";
    pads.joystick = {};
    pads.PressJoystickButton(40, true); // beyond what capture reports
    input->PollInput();
    EXPECT_EQ(Player().rawJoystickButton, -1);
}

TEST_F(JoystickTest, ALostJoystickIsRetriedOncePerPoll)
{
    Start();
    pads.PressJoystickButton(0, true);
    input->PollInput();
    pads.pollResult = SYS_JOYSTICK_LOST;
    // Acquiring fails too, so each poll makes one attempt and gives up until the next; the
    // joystick still counts as present and the keyboard stays out.
    pads.acquireResult = SYS_JOYSTICK_LOST;
    pads.PressJoystickButton(0, false);
    for (int poll = 1; poll <= 3; ++poll)
    {
        input->PollInput();
        EXPECT_EQ(pads.acquireCalls, poll);
        EXPECT_EQ(Player().held[PAD_BUTTON_A], 1) << "the record keeps its values";
        EXPECT_FALSE(input->IsKeyboardInUse());
    }
    pads.acquireResult = SYS_JOYSTICK_OK;
    input->PollInput(); // acquired again
    input->PollInput();
    // The button went up while the device was lost. The kept held value of 1 is what lets the
    // release still be reported once.
    EXPECT_EQ(Player().held[PAD_BUTTON_A], 0);
    EXPECT_EQ(Player().released[PAD_BUTTON_A], 1);
}

TEST_F(JoystickTest, ConfigFileMapsTheButtons)
{
    Sys_CreateFolders((home.Path() + "/Documents/MRVN").c_str());
    // Six button indices in the order A, B, X, Y, Start, Back, then the inversion flag. The first
    // value, 3, therefore makes joystick button 3 act as A.
    WriteConfig({3, 1, 0, 2, 7, 6, 0});
    Start();
    EXPECT_EQ(HeldWith(3), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(HeldWith(1), (std::vector<int>{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(HeldWith(0), (std::vector<int>{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(HeldWith(2), (std::vector<int>{0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(HeldWith(7), (std::vector<int>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(HeldWith(6), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    pads.joystick.y = 500;
    input->PollInput();
    EXPECT_EQ(Player().leftStickY, 0.5f) << "the file turned inversion off";

    // Saving keeps the mapping and writes the new flag; a restart reads it back.
    EXPECT_EQ(input->SavePadConfig(true), 0);
    // Seven values of four bytes, lowest byte first. Only the last differs from the file that was
    // read.
    const std::vector<unsigned char> expected = {3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0,
                                                 0, 0, 7, 0, 0, 0, 6, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(ReadConfigBytes(), expected);
    input->Shutdown();
    // The manager holds the mapping in memory, so it must be destroyed for Start to read the file
    // again.
    CGamepadManager::DestroyInstance();
    CRawMouseInput::Release();
    Start();
    EXPECT_TRUE(CGamepadManager::GetInstance()->GetConfig().invertY);
    EXPECT_EQ(HeldWith(3), (std::vector<int>{1, 0, 0, 0, 0, 0}));
}

TEST_F(JoystickTest, TaughtButtonsAreUsedSavedAndReadBack)
{
    Start();
    const int taught[5] = {3, 1, 0, 2, 7};
    // Buttons run from 0 to 127. The four good entries before 128 must not be applied either.
    const int outOfRange[5] = {3, 1, 0, 2, 128};
    EXPECT_EQ(input->SetPadButtons(outOfRange, 5), 2);
    // Exactly five buttons are expected, A, B, X, Y and Start, and any other count is refused with
    // the same code.
    EXPECT_EQ(input->SetPadButtons(taught, 4), 2);
    EXPECT_EQ(HeldWith(0), (std::vector<int>{1, 0, 0, 0, 0, 0})) << "refusals change nothing";

    EXPECT_EQ(input->SetPadButtons(taught, 5), 0);
    EXPECT_EQ(HeldWith(3), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(HeldWith(7), (std::vector<int>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(HeldWith(8), (std::vector<int>{0, 0, 0, 0, 0, 1})) << "Back keeps its button";
    EXPECT_EQ(input->SavePadConfig(false), 0);
    // The sixth value is 8, the default Back button, because the five taught buttons do not cover
    // it.
    const std::vector<unsigned char> expected = {3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0,
                                                 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ReadConfigBytes(), expected);

    input->Shutdown();
    CGamepadManager::DestroyInstance();
    CRawMouseInput::Release();
    Start();
    EXPECT_EQ(HeldWith(0), (std::vector<int>{0, 0, 1, 0, 0, 0}));
}

TEST_F(JoystickTest, BadConfigFilesKeepTheDefaults)
{
    const std::string folder = home.Path() + "/Documents/MRVN";
    Sys_CreateFolders(folder.c_str());
    struct STCase
    {
        const char* name;
        std::vector<int32_t> values;
        const char* place; // the byte the message names
    };
    // For a bad index, the message names the byte just after the value: the fifth one fills bytes
    // 16 to 19 and is reported at 20. A file that ends early is reported where the next value
    // should start.
    const STCase cases[] = {
        {"index past the joystick's buttons", {3, 1, 0, 2, 128, 6, 0}, "at byte 20: button 128"},
        {"negative index", {3, -1, 0, 2, 7, 6, 0}, "at byte 8: button -1"},
        {"huge index", {3, 1, 0x7fffffff, 2, 7, 6, 0}, "at byte 12: button 2147483647"},
        {"short file", {3, 1, 0, 2, 7, 6}, "at byte 24: a uint32 needs 4 bytes, 0 left"},
        {"empty file", {}, "at byte 0: a uint32"},
    };
    const STPadConfig defaults = CGamepadManager::DefaultConfig();
    for (const STCase& c : cases)
    {
        {
            // The inner scope closes the file before Start reads it.
            std::ofstream out(folder + "/padconfig.cfg", std::ios::binary | std::ios::trunc);
            for (int32_t v : c.values)
            {
                out.write(reinterpret_cast<const char*>(&v), 4);
            }
        }
        // The home folder belongs to the fixture object, so the file just written survives this
        // restart.
        TearDown();
        SetUp();
        testing::internal::CaptureStderr();
        Start();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("padconfig.cfg: "), std::string::npos) << c.name;
        EXPECT_NE(errors.find(c.place), std::string::npos) << c.name << ": " << errors;
        const STPadConfig& config = CGamepadManager::GetInstance()->GetConfig();
        // Valid entries ahead of the bad one are not kept: the file counts as a whole or not at
        // all.
        EXPECT_EQ(std::memcmp(config.buttons, defaults.buttons, sizeof(defaults.buttons)), 0)
            << c.name;
        EXPECT_TRUE(config.invertY) << c.name;
        EXPECT_EQ(HeldWith(9), (std::vector<int>{0, 0, 0, 0, 1, 0})) << c.name;
    }
}

TEST_F(JoystickTest, AConfigThatCannotBeWrittenIsReportedAndTheOldFileKept)
{
    Start();
    EXPECT_EQ(input->SavePadConfig(false), 0);
    const std::vector<unsigned char> before = ReadConfigBytes();
    ASSERT_EQ(before.size(), 28u);

    // A folder where the temporary file would go makes the write fail.
    std::filesystem::create_directory(ConfigPath() + ".new");
    testing::internal::CaptureStderr();
    EXPECT_EQ(input->SavePadConfig(true), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("padconfig.cfg"), std::string::npos);
    EXPECT_EQ(ReadConfigBytes(), before);
    // The refused save asked for true, so the setting in memory must still be the false from the
    // save that worked.
    EXPECT_FALSE(CGamepadManager::GetInstance()->GetConfig().invertY);
}

// The keyboard is the last choice, used when neither a pad nor a joystick is found.
TEST_F(InputTest, NoPadAndNoJoystickLeaveTheKeyboard)
{
    Start();
    EXPECT_TRUE(input->IsKeyboardInUse());
    EXPECT_FALSE(input->IsJoystickPresent());
}
