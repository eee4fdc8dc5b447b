// CV7REngineOGL: the input slots. The sources (keyboard mapping, mice, pads) come with the
// input work; until then the record only holds what start-up put into it.
#include "device/V7REngineOGL.h"

#include "input/GamepadManager.h"
#include "input/KeyboardState.h"
#include "shared/Timer.h"

namespace
{

// The buttons BlockInput clears: X, Y, A, B, Start and Back.
constexpr int BLOCKED_BUTTONS[] = {PAD_BUTTON_X, PAD_BUTTON_Y,     PAD_BUTTON_A,
                                   PAD_BUTTON_B, PAD_BUTTON_START, PAD_BUTTON_BACK};

} // namespace

void CV7REngineOGL::HandleInputMessage(int mouse, unsigned int message, uintptr_t wParam,
                                       intptr_t lParam)
{
}

void CV7REngineOGL::PollInput()
{
    // The engine's own clock: the frame time between two effects passes.
    const float frameTime = CTimer::GetInstance().GetDelta();
    if (m_fInputBlockTime > 0.0f)
    {
        m_fInputBlockTime -= frameTime;
        if (m_fInputBlockTime < 0.0f)
        {
            m_fInputBlockTime = 0.0f;
        }
        return;
    }
    // The pads, or the keyboard playing the pad, fill the first player's record here.
}

void CV7REngineOGL::ResetFrameInput(bool clearArrows) {}

void CV7REngineOGL::BlockInput(float seconds)
{
    m_fInputBlockTime = seconds;
    for (STPlayerInput& player : m_Input.players)
    {
        for (int button : BLOCKED_BUTTONS)
        {
            player.pressed[button] = 0;
            player.released[button] = 0;
            player.held[button] = 0;
        }
        player.rawJoystickButton = -1;
    }
}

bool CV7REngineOGL::IsInputBlocked()
{
    return m_fInputBlockTime > 0.0f;
}

STInputState* CV7REngineOGL::GetInputState()
{
    return &m_Input;
}

bool CV7REngineOGL::IsJoystickPresent()
{
    return false;
}

bool CV7REngineOGL::IsKeyboardInUse()
{
    return CKeyboardState::GetInstance()->IsInUse();
}

void CV7REngineOGL::SetPadCaptureMode(bool on) {}

int CV7REngineOGL::SavePadConfig(bool invertY)
{
    // Nothing to save without a joystick configuration.
    return 2;
}

bool CV7REngineOGL::IsRightCtrlDown()
{
    return m_bRightCtrlDown;
}

bool CV7REngineOGL::IsShiftDown()
{
    return m_bShiftDown;
}

void CV7REngineOGL::SetVibration(int player, float seconds, int leftMotor, int rightMotor) {}
