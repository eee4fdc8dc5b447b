/*
 * Recorded devices and a fixture for the input tests: a pad backend whose controllers and
 * joystick are scripted by the test and which records what is sent to them, a frame clock the
 * test sets, and a device input with fresh singletons for every test.
 */
#pragma once

#include "input/DeviceInput.h"
#include "input/GamepadManager.h"
#include "input/KeyboardState.h"
#include "input/PadBackend.h"
#include "input/RawMouseInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CFakePadBackend : public IPadBackend
{
  public:
    // Controllers by user index.
    bool padConnected[2] = {false, false};
    STSysPadState padState[2] = {};
    std::vector<std::pair<int, int>> vibrations; // (left, right) sent to user 0, in order

    // The joystick.
    bool joystickPresent = false;
    ESysJoystickResult pollResult = SYS_JOYSTICK_OK;
    ESysJoystickResult acquireResult = SYS_JOYSTICK_OK;
    bool readSucceeds = true;
    STSysJoystickState joystick = {};
    int acquireCalls = 0;
    int closeCalls = 0;

    bool ReadPad(int user, STSysPadState* out) override
    {
        *out = STSysPadState{};
        if (user < 0 || user > 1 || !padConnected[user])
        {
            return false;
        }
        *out = padState[user];
        return true;
    }
    void SetPadVibration(int user, uint16_t left, uint16_t right) override
    {
        if (user == 0)
        {
            vibrations.emplace_back(left, right);
        }
    }
    bool OpenJoystick() override { return joystickPresent; }
    ESysJoystickResult PollJoystick() override { return pollResult; }
    ESysJoystickResult AcquireJoystick() override
    {
        ++acquireCalls;
        if (acquireResult == SYS_JOYSTICK_OK)
        {
            pollResult = SYS_JOYSTICK_OK;
        }
        return acquireResult;
    }
    bool ReadJoystick(STSysJoystickState* out) override
    {
        if (readSucceeds)
        {
            *out = joystick;
        }
        return readSucceeds;
    }
    void CloseJoystick() override { ++closeCalls; }

    void PressJoystickButton(int index, bool down) { joystick.buttons[index] = down ? 0x80 : 0; }
};

class CFakeEnvironment : public IInputEnvironment
{
  public:
    float frameTime = 1.0f / 60.0f;
    bool leftAlt = false;
    float GetFrameTime() override { return frameTime; }
    bool IsLeftAltDown() override { return leftAlt; }
};

// A save folder of its own: HOME points at a fresh temporary folder while the test runs.
class CTemporaryHome
{
  public:
    CTemporaryHome()
    {
        const char* home = std::getenv("HOME");
        m_bHadHome = home != nullptr;
        m_OldHome = home != nullptr ? home : "";
        const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
        m_bHadDocuments = documents != nullptr;
        m_OldDocuments = documents != nullptr ? documents : "";
        char pattern[] = "/tmp/mrvn-input-XXXXXX";
        m_Path = mkdtemp(pattern);
        setenv("HOME", m_Path.c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    ~CTemporaryHome()
    {
        std::filesystem::remove_all(m_Path);
        if (m_bHadHome)
        {
            setenv("HOME", m_OldHome.c_str(), 1);
        }
        else
        {
            unsetenv("HOME");
        }
        if (m_bHadDocuments)
        {
            setenv("XDG_DOCUMENTS_DIR", m_OldDocuments.c_str(), 1);
        }
    }
    const std::string& Path() const { return m_Path; }

  private:
    std::string m_Path;
    std::string m_OldHome;
    std::string m_OldDocuments;
    bool m_bHadHome;
    bool m_bHadDocuments;
};

class InputTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ResetSingletons();
        input = std::make_unique<CDeviceInput>(&environment, &firstActiveMouse, &secondActiveMouse);
        input->SetPadBackend(&pads);
    }
    void TearDown() override
    {
        input->Shutdown();
        input.reset();
        ResetSingletons();
    }
    static void ResetSingletons()
    {
        CKeyboardState::DestroyInstance();
        CGamepadManager::DestroyInstance();
        CRawMouseInput::Release();
    }

    // Starts the input as the device does, with whatever devices the test scripted.
    void Start()
    {
        input->Init(nullptr);
        ASSERT_TRUE(input->InitMice());
    }

    STPlayerInput& Player() { return input->GetInputState()->players[0]; }

    void Key(int vk, bool down, intptr_t flags = 0)
    {
        input->HandleInputMessage(1, down ? SYS_WM_KEYDOWN : SYS_WM_KEYUP,
                                  static_cast<uintptr_t>(vk), flags);
    }

    // One frame as the device runs it: poll, (the game reads), reset.
    void EndFrame() { input->ResetFrameInput(false); }

    CFakePadBackend pads;
    CFakeEnvironment environment;
    int firstActiveMouse = 7;
    int secondActiveMouse = 7;
    std::unique_ptr<CDeviceInput> input;
};
