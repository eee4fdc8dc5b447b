// CGamepadManager: the joystick poll (mapped buttons or capture mode) and "padconfig.cfg".
#include "input/GamepadManager.h"

#include "input/PadBackend.h"
#include "input/XInputPad.h"
#include "platform/Platform.h"
#include "shared/ByteCursor.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Reads a joystick into a player record and keeps the button mapping it uses in a small binary
// file. Init opens the device and loads the mapping, PollJoystick then turns one device state into
// stick values and button edges, and Release closes the device; m_bJoystick gates polling,
// SetButtons and the closing. SetButtons changes the mapping in memory alone, so SaveConfig is
// what carries it to disk. The file routines are static and work on an STPadConfig handed to them,
// which lets a failed read leave the defaults in place.
constexpr int JOYSTICK_BUTTONS = 128;
constexpr int CAPTURE_BUTTONS = 32; // capture mode reports buttons 0..31
constexpr const char* CONFIG_FILE_NAME = "padconfig.cfg";
constexpr int CONFIG_SIZE = 28;

// The record's button each mapped button feeds.
constexpr int MAPPED_TO_RECORD[MAPPED_COUNT] = {PAD_BUTTON_A, PAD_BUTTON_B,     PAD_BUTTON_X,
                                                PAD_BUTTON_Y, PAD_BUTTON_START, PAD_BUTTON_BACK};

bool IsDown(uint8_t state)
{
    // Only the top bit counts: 0x80 reads as down, 0x7F as up.
    return (state & 0x80) != 0;
}

} // namespace

CGamepadManager::CGamepadManager()
    : m_pBackend(GetSystemPadBackend()), m_Config(DefaultConfig()), m_bCaptureMode(false),
      m_bJoystick(false)
{
}

CGamepadManager::~CGamepadManager()
{
    // Closing goes through m_pBackend, so a backend given to SetBackend has to outlive the manager
    // while a joystick is open.
    Release();
}

void CGamepadManager::SetBackend(IPadBackend* backend)
{
    // Nothing is closed here. Swapping while a joystick is open would send its later CloseJoystick
    // to the new backend instead of the one that opened it.
    m_pBackend = backend != nullptr ? backend : GetSystemPadBackend();
}

STPadConfig CGamepadManager::DefaultConfig()
{
    STPadConfig config = {};
    config.buttons[MAPPED_A] = 0;
    config.buttons[MAPPED_B] = 2;
    config.buttons[MAPPED_X] = 1;
    config.buttons[MAPPED_Y] = 3;
    config.buttons[MAPPED_START] = 9;
    config.buttons[MAPPED_BACK] = 8;
    config.invertY = true;
    return config;
}

bool CGamepadManager::Init(void* window)
{
    m_bJoystick = m_pBackend->OpenJoystick();
    if (!m_bJoystick)
    {
        return false;
    }
    // Set again so that a repeated Init does not keep buttons taught earlier when the file cannot
    // be read.
    m_Config = DefaultConfig();
    // The result can be ignored because a failed read leaves the defaults just set. A missing file
    // is passed over silently, while a malformed one is still reported.
    ReadConfigFile(GetConfigPath().c_str(), &m_Config, false);
    return true;
}

bool CGamepadManager::PollJoystick(STPlayerInput* record)
{
    if (!m_bJoystick)
    {
        return false;
    }
    if (m_pBackend->PollJoystick() != SYS_JOYSTICK_OK)
    {
        // One attempt per poll: a joystick that stays lost must not hold up the frame.
        m_pBackend->AcquireJoystick();
        return true;
    }
    STSysJoystickState state;
    std::memset(&state, 0, sizeof(state));
    if (!m_pBackend->ReadJoystick(&state))
    {
        return true;
    }
    // -1 means no raw button; only capture mode below puts an index here.
    record->rawJoystickButton = -1;
    record->leftStickX = static_cast<float>(state.x) / 1000.0f;
    if (m_bCaptureMode)
    {
        // The invert flag is not applied in capture mode, and the pressed, held and released bytes
        // are left alone.
        record->leftStickY = static_cast<float>(state.y) / 1000.0f;
        // Counting down with a break makes the highest index win: with buttons 3 and 7 both down,
        // 7 is reported.
        for (int i = CAPTURE_BUTTONS - 1; i >= 0; --i)
        {
            if (IsDown(state.buttons[i]))
            {
                record->rawJoystickButton = i;
                break;
            }
        }
    }
    else
    {
        const float y = static_cast<float>(state.y) / 1000.0f;
        // With invert on, a state.y of 250 becomes 0.25 and is stored as -0.25.
        record->leftStickY = m_Config.invertY ? -y : y;
        for (int i = 0; i < MAPPED_COUNT; ++i)
        {
            // m_Config.buttons[i] indexes the state directly, which is why SetButtons and
            // ReadConfigFile both check the range. With the defaults, MAPPED_X looks at joystick
            // button 1 and feeds PAD_BUTTON_X.
            UpdatePadButton(record, MAPPED_TO_RECORD[i],
                            IsDown(state.buttons[m_Config.buttons[i]]));
        }
    }
    record->filled = 1;
    return true;
}

int CGamepadManager::SaveConfig(bool invertY)
{
    // The flag is changed in a copy and reaches m_Config only after the write succeeded, so memory
    // and file do not drift apart on failure. Buttons set through SetButtons are in the copy and
    // are saved too.
    STPadConfig config = m_Config;
    config.invertY = invertY;
    if (!WriteConfigFile(GetConfigPath().c_str(), config))
    {
        return 2;
    }
    m_Config.invertY = invertY;
    return 0;
}

bool CGamepadManager::SetButtons(const int* buttons, int count)
{
    // MAPPED_BACK is 5, the number of entries before Back in the enum, so the copy below stops
    // short of Back.
    if (!m_bJoystick || buttons == nullptr || count != MAPPED_BACK)
    {
        return false;
    }
    // All values are checked before the first is stored; {0, 2, 1, 3, 128} is refused without
    // changing the first four.
    for (int i = 0; i < count; ++i)
    {
        if (buttons[i] < 0 || buttons[i] >= JOYSTICK_BUTTONS)
        {
            return false;
        }
    }
    for (int i = 0; i < count; ++i)
    {
        m_Config.buttons[i] = buttons[i];
    }
    return true;
}

std::string CGamepadManager::GetConfigPath() const
{
    // No separator is inserted, so the folder string has to end with its own.
    return Sys_GetSaveFolder() + CONFIG_FILE_NAME;
}

void CGamepadManager::Release()
{
    if (m_bJoystick)
    {
        m_pBackend->CloseJoystick();
    }
    // Clearing the flag makes a second Release, such as the destructor's, do nothing.
    m_bJoystick = false;
}

bool CGamepadManager::ReadConfigFile(const char* path, STPadConfig* out, bool reportMissing)
{
    FILE* file = Sys_OpenFile(path, "rb");
    if (file == nullptr)
    {
        if (reportMissing)
        {
            std::fprintf(stderr, "%s: cannot be opened\n", path);
        }
        return false;
    }
    const std::vector<unsigned char> bytes = ReadFilePrefix(file, CONFIG_SIZE);
    std::fclose(file);
    CByteCursor cursor(bytes.data(), bytes.size());
    STPadConfig config = {};
    int32_t invert = 0;
    for (int i = 0; i < MAPPED_COUNT; ++i)
    {
        cursor.ReadI32(&config.buttons[i]);
        // The range is checked only while the cursor has not failed, so a value from a failed read
        // is not judged as a button.
        if (!cursor.Failed() && (config.buttons[i] < 0 || config.buttons[i] >= JOYSTICK_BUTTONS))
        {
            cursor.Fail("button " + std::to_string(config.buttons[i]) +
                        " is not a joystick button (0.." + std::to_string(JOYSTICK_BUTTONS - 1) +
                        ")");
        }
    }
    cursor.ReadI32(&invert);
    // Parsing went into a local config, so this return leaves *out as the caller set it.
    if (cursor.Failed())
    {
        std::fprintf(stderr, "%s: %s, the default pad buttons are used\n", path,
                     cursor.Error().c_str());
        return false;
    }
    config.invertY = invert != 0;
    *out = config;
    return true;
}

bool CGamepadManager::WriteConfigFile(const char* path, const STPadConfig& config)
{
    CByteWriter writer;
    for (int i = 0; i < MAPPED_COUNT; ++i)
    {
        writer.WriteI32(config.buttons[i]);
    }
    writer.WriteI32(config.invertY ? 1 : 0);
    const std::vector<unsigned char>& bytes = writer.Bytes();

    const std::string temporary = std::string(path) + ".new";
    FILE* file = Sys_OpenFile(temporary.c_str(), "wb");
    if (file == nullptr)
    {
        std::fprintf(stderr, "%s: cannot be written\n", path);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose flushes buffered bytes and can fail even when fwrite reported success, so its result
    // is needed before the rename.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path) != 0)
    {
        std::fprintf(stderr, "%s: cannot be written\n", path);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
