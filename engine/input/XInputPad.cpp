// CXInputPad: polling, edges, stick and trigger scaling and the rumble countdown of a game pad.
#include "input/XInputPad.h"

#include "input/PadBackend.h"

#include <cstring>

namespace
{

constexpr int STICK_DEAD_ZONE = 7864;
constexpr float STICK_RANGE = 24903.0f; // 32767 - 7864
constexpr int TRIGGER_THRESHOLD = 30;

// Pad bits in the order the poll reads them, with the record's button they feed.
struct STButtonBit
{
    uint16_t bit;
    int button;
};

constexpr STButtonBit PAD_BUTTONS[] = {
    {SYS_PAD_A, PAD_BUTTON_A},
    {SYS_PAD_B, PAD_BUTTON_B},
    {SYS_PAD_X, PAD_BUTTON_X},
    {SYS_PAD_Y, PAD_BUTTON_Y},
    {SYS_PAD_LEFT_SHOULDER, PAD_BUTTON_LB},
    {SYS_PAD_RIGHT_SHOULDER, PAD_BUTTON_RB},
    {SYS_PAD_START, PAD_BUTTON_START},
    {SYS_PAD_BACK, PAD_BUTTON_BACK},
    {SYS_PAD_DPAD_UP, PAD_BUTTON_DPAD_UP},
    {SYS_PAD_DPAD_DOWN, PAD_BUTTON_DPAD_DOWN},
    {SYS_PAD_DPAD_LEFT, PAD_BUTTON_DPAD_LEFT},
    {SYS_PAD_DPAD_RIGHT, PAD_BUTTON_DPAD_RIGHT},
};

// The buttons a block of input clears: the face buttons, Start and Back.
constexpr int BLOCKED_BUTTONS[] = {PAD_BUTTON_X, PAD_BUTTON_Y,     PAD_BUTTON_A,
                                   PAD_BUTTON_B, PAD_BUTTON_START, PAD_BUTTON_BACK};

} // namespace

float NormaliseThumbStick(short value)
{
    if (value > STICK_DEAD_ZONE)
    {
        return static_cast<float>(value - STICK_DEAD_ZONE) / STICK_RANGE;
    }
    if (value < -STICK_DEAD_ZONE)
    {
        // One step further out on this side, so that -32768 lands on exactly -1.
        return static_cast<float>(value + STICK_DEAD_ZONE + 1) / STICK_RANGE;
    }
    return 0.0f;
}

float NormaliseTrigger(uint8_t value)
{
    return value >= TRIGGER_THRESHOLD ? static_cast<float>(value) / 255.0f : 0.0f;
}

void UpdatePadButton(STPlayerInput* record, int button, bool down)
{
    if (down)
    {
        // A press is the poll in which the button went down, not every poll it stays down.
        record->pressed[button] = record->held[button] ? 0 : 1;
        record->held[button] = 1;
        record->released[button] = 0;
    }
    else
    {
        record->pressed[button] = 0;
        record->released[button] = record->held[button] ? 1 : 0;
        record->held[button] = 0;
    }
}

CXInputPad::CXInputPad(int player, IPadBackend* backend)
    : m_pBackend(backend != nullptr ? backend : GetSystemPadBackend()), m_State{},
      m_nUserIndex(player - 1), m_fRumbleTime(0.0f), m_fLeftMotorSpeed(0.0f),
      m_fRightMotorSpeed(0.0f)
{
}

CXInputPad::~CXInputPad() = default;

bool CXInputPad::IsConnected()
{
    m_State = STSysPadState{};
    return m_pBackend->ReadPad(m_nUserIndex, &m_State);
}

void CXInputPad::Poll(STPlayerInput* record, float frameTime)
{
    m_State = STSysPadState{};
    if (!m_pBackend->ReadPad(m_nUserIndex, &m_State))
    {
        std::memset(record, 0, sizeof(*record));
        return;
    }
    UpdateVibration(frameTime);
    for (const STButtonBit& entry : PAD_BUTTONS)
    {
        UpdatePadButton(record, entry.button, (m_State.buttons & entry.bit) != 0);
    }
    record->leftStickX = NormaliseThumbStick(m_State.thumbLX);
    record->leftStickY = NormaliseThumbStick(m_State.thumbLY);
    record->rightStickX = NormaliseThumbStick(m_State.thumbRX);
    record->rightStickY = NormaliseThumbStick(m_State.thumbRY);
    record->leftTrigger = NormaliseTrigger(m_State.leftTrigger);
    record->rightTrigger = NormaliseTrigger(m_State.rightTrigger);
    record->filled = 1;
}

void CXInputPad::SetVibration(float seconds, int leftMotor, int rightMotor)
{
    m_fRumbleTime = seconds;
    m_fLeftMotorSpeed = static_cast<float>(leftMotor);
    m_fRightMotorSpeed = static_cast<float>(rightMotor);
}

void CXInputPad::UpdateVibration(float frameTime)
{
    m_fRumbleTime -= frameTime;
    if (m_fRumbleTime <= 0.0f)
    {
        m_fRumbleTime = 0.0f;
        m_pBackend->SetPadVibration(m_nUserIndex, 0, 0);
        return;
    }
    // Speeds are truncated to the motors' 16 bits.
    m_pBackend->SetPadVibration(m_nUserIndex,
                                static_cast<uint16_t>(static_cast<int>(m_fLeftMotorSpeed)),
                                static_cast<uint16_t>(static_cast<int>(m_fRightMotorSpeed)));
}

void CXInputPad::ClearButtons(STPlayerInput* record)
{
    for (int button : BLOCKED_BUTTONS)
    {
        record->pressed[button] = 0;
        record->released[button] = 0;
        record->held[button] = 0;
    }
    record->rawJoystickButton = -1;
}
