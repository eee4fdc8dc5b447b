// CDeviceInput: the poll, the message handler and the frame reset of the device's input.
#include "input/DeviceInput.h"

#include "input/GamepadManager.h"
#include "input/KeyboardState.h"
#include "input/RawMouseInput.h"
#include "input/XInputPad.h"
#include "platform/Platform.h"
#include "shared/Timer.h"

#include <cstring>

namespace
{

// Cursor fields hold this until the first cursor message.
constexpr int32_t CURSOR_UNSEEN = -999999;

class CEngineInputEnvironment : public IInputEnvironment
{
  public:
    float GetFrameTime() override { return CTimer::GetInstance().GetDelta(); }
    bool IsLeftAltDown() override { return Sys_IsLeftAltDown(); }
};

} // namespace

// The instance is built on the first call and shared from then on; callers must not delete the
// pointer.
IInputEnvironment* GetEngineInputEnvironment()
{
    static CEngineInputEnvironment s_Environment;
    return &s_Environment;
}

// Both active-mouse slots start at -1, meaning no mouse chosen yet. This also overwrites whatever
// the caller's integers held, and those integers must outlive this object because the pointers are
// kept.
CDeviceInput::CDeviceInput(IInputEnvironment* environment, int* firstActiveMouse,
                           int* secondActiveMouse)
    : m_State{}, m_pEnvironment(environment != nullptr ? environment : GetEngineInputEnvironment()),
      m_pPadBackend(nullptr), m_nOwnActiveMice{-1, -1},
      m_pFirstActiveMouse(firstActiveMouse != nullptr ? firstActiveMouse : &m_nOwnActiveMice[0]),
      m_pSecondActiveMouse(secondActiveMouse != nullptr ? secondActiveMouse : &m_nOwnActiveMice[1]),
      m_fBlockTime(0.0f), m_bRightCtrlDown(0), m_bShiftDown(0), m_pPads{nullptr, nullptr}
{
    *m_pFirstActiveMouse = -1;
    *m_pSecondActiveMouse = -1;
}

// Frees the pads only; the joystick and the raw mice are let go in Shutdown. After Shutdown the
// pointers are null, so the deletes here do nothing.
CDeviceInput::~CDeviceInput()
{
    for (CXInputPad*& pad : m_pPads)
    {
        delete pad;
        pad = nullptr;
    }
}

// Only stores the pointer. The pads and the joystick are handed it in Init, so existing pads keep
// the backend they were made with.
void CDeviceInput::SetPadBackend(IPadBackend* backend)
{
    m_pPadBackend = backend;
}

void CDeviceInput::Init(void* window)
{
    std::memset(m_State.players, 0, sizeof(m_State.players));
    for (int i = 0; i < 2; ++i)
    {
        // Null on the first Init; on a repeated one this frees the earlier reader before it is
        // replaced.
        delete m_pPads[i];
        m_pPads[i] = new CXInputPad(i + 1, m_pPadBackend);
    }
    CGamepadManager* joystick = CGamepadManager::GetInstance();
    joystick->SetBackend(m_pPadBackend);
    // The order of the test matters: the joystick is initialised only when the first pad is not
    // connected.
    if (!m_pPads[0]->IsConnected() && !joystick->Init(window))
    {
        CKeyboardState::GetInstance()->SetInUse(true);
    }
    for (STMouseInput& mouse : m_State.mice)
    {
        mouse.previousCursorX = CURSOR_UNSEEN;
        mouse.previousCursorY = CURSOR_UNSEEN;
    }
}

bool CDeviceInput::InitMice()
{
    return CRawMouseInput::Init(false, false, true);
}

void CDeviceInput::Shutdown()
{
    for (CXInputPad*& pad : m_pPads)
    {
        delete pad;
        pad = nullptr;
    }
    // Checked first so that shutting down does not ask for a joystick manager that was never
    // needed.
    if (CGamepadManager::HasInstance())
    {
        CGamepadManager::GetInstance()->Release();
    }
    CRawMouseInput::Release();
}

void CDeviceInput::PollInput()
{
    const float frameTime = m_pEnvironment->GetFrameTime();
    // While blocked, the poll leaves the player records untouched. The poll that uses up the time
    // is skipped too: a block of 0.05 s at 0.02 s per frame goes 0.03, 0.01, 0, so three polls are
    // skipped and the fourth reads input again.
    if (m_fBlockTime > 0.0f)
    {
        m_fBlockTime -= frameTime;
        if (m_fBlockTime < 0.0f)
        {
            m_fBlockTime = 0.0f;
        }
        return;
    }
    STPlayerInput* player = &m_State.players[0];
    bool delivered = false;
    if (m_pPads[0] != nullptr && m_pPads[0]->IsConnected())
    {
        m_pPads[0]->Poll(player, frameTime);
        delivered = true;
    }
    else
    {
        delivered = CGamepadManager::GetInstance()->PollJoystick(player);
    }
    CKeyboardState* keyboard = CKeyboardState::GetInstance();
    // The source is chosen anew on each poll, so the keyboard takes over when the pad and joystick
    // deliver nothing and steps back when one does. HandleInputMessage relies on this flag until
    // the next poll.
    keyboard->SetInUse(!delivered);
    if (!delivered)
    {
        keyboard->FillPlayerInput(player);
    }
}

void CDeviceInput::HandleInputMessage(int mouse, unsigned int message, uintptr_t wParam,
                                      intptr_t lParam)
{
    CKeyboardState* keyboard = CKeyboardState::GetInstance();
    if (keyboard->IsInUse())
    {
        keyboard->UpdateLeftAlt(m_pEnvironment->IsLeftAltDown());
    }
    // Null for a mouse index outside the table; cursor and wheel messages are then dropped, while
    // keys are still handled.
    STMouseInput* record = mouse >= 0 && mouse < INPUT_MOUSE_COUNT ? &m_State.mice[mouse] : nullptr;
    switch (message)
    {
    case SYS_WM_INPUT:
        HandleRawMouse(mouse, lParam);
        break;
    case SYS_WM_KEYDOWN:
    case SYS_WM_KEYUP:
    {
        // The key code indexes the table directly, so a larger value would write past its 256
        // rows.
        if (wParam >= INPUT_KEY_COUNT)
        {
            break;
        }
        const bool down = message == SYS_WM_KEYDOWN;
        const int key = static_cast<int>(wParam);
        // Down and up have separate cells, so a key tapped within one frame leaves both set until
        // ResetFrameInput.
        m_State.keys[key][down ? 0 : 1] = 1;
        if (keyboard->IsInUse())
        {
            keyboard->OnKey(key, lParam, down, !down);
        }
        // Both Ctrl keys send the same key code; the extended bit marks the right one. Shift below
        // is tracked without telling left from right.
        if (key == SYS_VK_CONTROL && (lParam & SYS_KEY_EXTENDED) != 0)
        {
            m_bRightCtrlDown = down ? 1 : 0;
        }
        if (key == SYS_VK_SHIFT)
        {
            m_bShiftDown = down ? 1 : 0;
        }
        break;
    }
    case SYS_WM_MOUSEMOVE:
        if (record != nullptr)
        {
            // The low word is x and the next word is y: 0x00C80140 gives x 320 and y 200.
            record->cursorX = static_cast<int32_t>(lParam & 0xffff);
            record->cursorY = static_cast<int32_t>((lParam >> 16) & 0xffff);
            // The first cursor message sets the previous position as well, so it does not show up
            // as a huge jump from the unseen mark.
            if (record->previousCursorY == CURSOR_UNSEEN)
            {
                record->previousCursorX = record->cursorX;
                record->previousCursorY = record->cursorY;
            }
        }
        break;
    case SYS_WM_MOUSEWHEEL:
        if (record != nullptr)
        {
            // The high word is signed, and the 16-bit cast keeps the sign: 0xFF88 becomes -120,
            // not 65416.
            record->wheel = static_cast<float>(static_cast<int16_t>((wParam >> 16) & 0xffff));
        }
        break;
    default:
        break; // system keys among them: Alt is read as a state instead
    }
}

void CDeviceInput::HandleRawMouse(int mouse, intptr_t packet)
{
    CRawMouseInput::ProcessInput(packet);
    if (mouse < 0 || mouse >= INPUT_MOUSE_COUNT)
    {
        // The packet has already been processed, so its button edges are dropped here too and
        // cannot leak into the next one.
        CRawMouseInput::ResetButtons();
        return;
    }
    // Several packets arrive in one frame: their edges add up and so does their movement,
    // until the frame reset.
    STMouseInput& record = m_State.mice[mouse];
    if (CRawMouseInput::IsButtonPressed(mouse, 0) == 1)
    {
        record.leftDown = 1;
    }
    if (CRawMouseInput::IsButtonReleased(mouse, 0) == 1)
    {
        record.leftUp = 1;
    }
    if (CRawMouseInput::IsButtonPressed(mouse, 1) == 1)
    {
        record.rightDown = 1;
    }
    if (CRawMouseInput::IsButtonReleased(mouse, 1) == 1)
    {
        record.rightUp = 1;
    }
    const int32_t dx = CRawMouseInput::GetDeltaX(mouse);
    const int32_t dy = CRawMouseInput::GetDeltaY(mouse);
    // An absolute device replaces the stored value, while relative packets are summed: 3 then 4 in
    // one frame gives 7.
    if (CRawMouseInput::IsAbsolute(mouse))
    {
        record.rawDeltaX = dx;
        record.rawDeltaY = dy;
    }
    else
    {
        record.rawDeltaX += dx;
        record.rawDeltaY += dy;
    }
    CRawMouseInput::ResetButtons();

    // A mouse counts as active on a left-button release or a non-zero horizontal sum; vertical
    // movement alone does not count.
    if (record.leftUp || record.rawDeltaX != 0)
    {
        // The first two different mice to become active take the slots in order. If mouse 2 comes
        // first, its later packets change nothing, and mouse 0 would then take the second slot.
        if (*m_pFirstActiveMouse == -1)
        {
            *m_pFirstActiveMouse = mouse;
        }
        else if (*m_pSecondActiveMouse == -1 && mouse != *m_pFirstActiveMouse)
        {
            *m_pSecondActiveMouse = mouse;
        }
    }
}

void CDeviceInput::ResetFrameInput(bool clearArrows)
{
    std::memset(m_State.keys, 0, sizeof(m_State.keys));
    int mice = CRawMouseInput::GetCount();
    // More mice may be listed than the record has room for.
    if (mice > INPUT_MOUSE_COUNT)
    {
        mice = INPUT_MOUSE_COUNT;
    }
    for (int i = 0; i < mice; ++i)
    {
        STMouseInput& record = m_State.mice[i];
        record.leftDown = record.leftUp = 0;
        record.rightDown = record.rightUp = 0;
        record.reserved[0] = record.reserved[1] = 0;
        record.rawDeltaX = record.rawDeltaY = 0;
        record.wheel = 0.0f;
        // The current position becomes the previous one, so the next frame's difference covers
        // only its own movement. Mice still marked unseen keep the mark.
        if (record.previousCursorX != CURSOR_UNSEEN || record.previousCursorY != CURSOR_UNSEEN)
        {
            record.previousCursorX = record.cursorX;
            record.previousCursorY = record.cursorY;
        }
    }
    CKeyboardState* keyboard = CKeyboardState::GetInstance();
    if (keyboard->IsInUse())
    {
        keyboard->ResetFrame(clearArrows);
    }
}

// Replaces any remaining block time instead of adding to it, so zero ends a block at once. The
// buttons are cleared here because the skipped polls would otherwise leave a pressed one standing
// for the whole block.
void CDeviceInput::BlockInput(float seconds)
{
    m_fBlockTime = seconds;
    CXInputPad::ClearButtons(&m_State.players[0]);
    CXInputPad::ClearButtons(&m_State.players[1]);
}

bool CDeviceInput::IsKeyboardInUse() const
{
    return CKeyboardState::GetInstance()->IsInUse();
}

void CDeviceInput::SetVibration(int player, float seconds, int leftMotor, int rightMotor)
{
    // Ignored for other player indices, and before Init or after Shutdown, when there are no pads.
    if ((player == 0 || player == 1) && m_pPads[player] != nullptr)
    {
        m_pPads[player]->SetVibration(seconds, leftMotor, rightMotor);
    }
}

bool CDeviceInput::IsJoystickPresent() const
{
    // Answers false without asking for the manager when none exists yet.
    return CGamepadManager::HasInstance() && CGamepadManager::GetInstance()->HasJoystick();
}

void CDeviceInput::SetPadCaptureMode(bool on)
{
    CGamepadManager::GetInstance()->SetCaptureMode(on);
}

int CDeviceInput::SavePadConfig(bool invertY)
{
    return CGamepadManager::GetInstance()->SaveConfig(invertY);
}

int CDeviceInput::SetPadButtons(const int* buttons, int count)
{
    return CGamepadManager::GetInstance()->SetButtons(buttons, count) ? 0 : 2;
}
