/*
 * CDeviceInput: the render device's input, the one input state of the system. Window messages
 * (keys, cursor, wheel, raw mouse packets) land in the record as they arrive; once per frame
 * PollInput reads the first pad, else the joystick, else the keyboard into the first player
 * record; at the end of the frame ResetFrameInput clears the frame's edges. The game reads the
 * record in place through IRenderDevice::GetInputState. Main thread only.
 */
#pragma once

#include "V7R/STInputState.h"

#include <cstdint>

class CXInputPad;
class IPadBackend;

// Where the input code reads the length of the frame being polled and the left Alt key.
class IInputEnvironment
{
  public:
    virtual ~IInputEnvironment() = default;
    // Seconds of the current frame, from the engine's clock.
    virtual float GetFrameTime() = 0;
    // The left Alt key is held now.
    virtual bool IsLeftAltDown() = 0;
};

// The engine's clock (advanced between frames by the effects thread) and the platform's
// keyboard. Lives until the library is unloaded.
IInputEnvironment* GetEngineInputEnvironment();

class CDeviceInput
{
  public:
    // The active-mouse indices live in the device, where the game reads the first in place;
    // null keeps them here. The environment is not owned; null reads the engine's clock and the
    // platform's keyboard.
    CDeviceInput(IInputEnvironment* environment, int* firstActiveMouse = nullptr,
                 int* secondActiveMouse = nullptr);
    ~CDeviceInput();

    CDeviceInput(const CDeviceInput&) = delete;
    CDeviceInput& operator=(const CDeviceInput&) = delete;

    // Pads and joystick read through this backend (not owned) from the next Init on; null
    // returns to the platform's devices.
    void SetPadBackend(IPadBackend* backend);

    // The input part of the device's start-up: both player records zeroed, the two pad readers
    // made, the joystick looked for when the first pad is not connected (the keyboard takes
    // over when there is none either) and the cursors marked unseen.
    void Init(void* window);
    // The last step of the start-up: the mice are listed. False when they cannot be.
    bool InitMice();
    // The input part of the device's shutdown: pads, joystick and mice let go.
    void Shutdown();

    // Once per frame, before anything is drawn.
    void PollInput();
    // Every window message, before the window's own handling.
    void HandleInputMessage(int mouse, unsigned int message, uintptr_t wParam, intptr_t lParam);
    // End of the frame: the key table, the mouse edges, wheel and movement, the keyboard's
    // edges (and its arrows with clearArrows).
    void ResetFrameInput(bool clearArrows);

    // Freezes the player records for the given seconds and clears their face, Start and Back
    // buttons.
    void BlockInput(float seconds);
    bool IsInputBlocked() const { return m_fBlockTime > 0.0f; }
    float GetBlockTime() const { return m_fBlockTime; }

    STInputState* GetInputState() { return &m_State; }
    bool IsKeyboardInUse() const;
    bool IsRightCtrlDown() const { return m_bRightCtrlDown != 0; }
    bool IsShiftDown() const { return m_bShiftDown != 0; }
    int GetFirstActiveMouse() const { return *m_pFirstActiveMouse; }
    int GetSecondActiveMouse() const { return *m_pSecondActiveMouse; }

    // Pads.
    void SetVibration(int player, float seconds, int leftMotor, int rightMotor);
    bool IsJoystickPresent() const;
    void SetPadCaptureMode(bool on);
    // 0 when "padconfig.cfg" was written, 2 when it could not be.
    int SavePadConfig(bool invertY);
    // 0 when the five buttons became the joystick's mapping, 2 when they could not.
    int SetPadButtons(const int* buttons, int count);
    CXInputPad* GetPad(int index) { return index == 0 || index == 1 ? m_pPads[index] : nullptr; }

  private:
    void HandleRawMouse(int mouse, intptr_t packet);

    STInputState m_State;
    IInputEnvironment* m_pEnvironment;
    IPadBackend* m_pPadBackend;
    int m_nOwnActiveMice[2];
    int* m_pFirstActiveMouse;
    int* m_pSecondActiveMouse;
    float m_fBlockTime;
    uint8_t m_bRightCtrlDown;
    uint8_t m_bShiftDown;
    CXInputPad* m_pPads[2];
};
