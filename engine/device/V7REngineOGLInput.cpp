// CV7REngineOGL: the input slots, handed to the device's input (input/DeviceInput.h).
#include "device/V7REngineOGL.h"

// Passes each input call unchanged to m_Input, which does the work; no check or state is added at
// this level. Window messages arrive from EngineWindowProc, which gives 1 as the mouse argument.
void CV7REngineOGL::HandleInputMessage(int mouse, unsigned int message, uintptr_t wParam,
                                       intptr_t lParam)
{
    m_Input.HandleInputMessage(mouse, message, wParam, lParam);
}

// BeginScene calls this before anything else, so the camera setup and the game's drawing come
// after the frame's input is read.
void CV7REngineOGL::PollInput()
{
    m_Input.PollInput();
}

// EndScene calls this with false after the window swap, so the reset falls between one frame's
// drawing and the next frame's poll.
void CV7REngineOGL::ResetFrameInput(bool clearArrows)
{
    m_Input.ResetFrameInput(clearArrows);
}

void CV7REngineOGL::BlockInput(float seconds)
{
    m_Input.BlockInput(seconds);
}

bool CV7REngineOGL::IsInputBlocked()
{
    return m_Input.IsInputBlocked();
}

STInputState* CV7REngineOGL::GetInputState()
{
    return m_Input.GetInputState();
}

bool CV7REngineOGL::IsJoystickPresent()
{
    return m_Input.IsJoystickPresent();
}

bool CV7REngineOGL::IsKeyboardInUse()
{
    return m_Input.IsKeyboardInUse();
}

void CV7REngineOGL::SetPadCaptureMode(bool on)
{
    m_Input.SetPadCaptureMode(on);
}

int CV7REngineOGL::SavePadConfig(bool invertY)
{
    return m_Input.SavePadConfig(invertY);
}

int CV7REngineOGL::SetPadButtons(const int* buttons, int count)
{
    return m_Input.SetPadButtons(buttons, count);
}

bool CV7REngineOGL::IsRightCtrlDown()
{
    return m_Input.IsRightCtrlDown();
}

bool CV7REngineOGL::IsShiftDown()
{
    return m_Input.IsShiftDown();
}

void CV7REngineOGL::SetVibration(int player, float seconds, int leftMotor, int rightMotor)
{
    m_Input.SetVibration(player, seconds, leftMotor, rightMotor);
}
