/*
 * CXInputPad: the reader of one player's game pad (the first game controller plays player 1's
 * pad). The device makes two; only the first is polled and rumbles. A poll turns the pad's
 * buttons into edges (pressed in the poll the button went down, released in the poll after it
 * was let go), its sticks into -1..+1 outside a dead zone and its triggers into 0..1.
 */
#pragma once

#include "V7R/STInputState.h"
#include "platform/Platform.h"

class IPadBackend;

// Stick value to -1..+1: 0 inside the dead zone of +-7864, then linear to exactly +-1 at the
// extremes 32767 and -32768.
float NormaliseThumbStick(short value);

// Trigger value 0..255 to 0..1; below 30 it reads 0, so a resting trigger is quiet.
float NormaliseTrigger(uint8_t value);

// The edge rule shared by pads and the joystick: one button of a record, seen down or up in
// this poll.
void UpdatePadButton(STPlayerInput* record, int button, bool down);

class CXInputPad
{
  public:
    // player is 1 or 2; the backend (not owned) defaults to the platform's controllers.
    explicit CXInputPad(int player, IPadBackend* backend = nullptr);
    ~CXInputPad();

    // The pad can be read now.
    bool IsConnected();

    // Fills the record from the pad and runs the rumble countdown. A failed read zeroes the
    // whole record.
    void Poll(STPlayerInput* record, float frameTime);

    // Stores a rumble of the given length and motor speeds (0..65535); UpdateVibration sends it.
    void SetVibration(float seconds, int leftMotor, int rightMotor);

    // Counts the rumble down by the frame time; sends the speeds while time is left and stops
    // the motors when it has run out.
    void UpdateVibration(float frameTime);

    // Clears pressed, released and held of X, Y, A, B, Start and Back; raw button -1.
    static void ClearButtons(STPlayerInput* record);

    float GetRumbleTime() const { return m_fRumbleTime; }

  private:
    IPadBackend* m_pBackend;
    STSysPadState m_State;
    int m_nUserIndex;
    float m_fRumbleTime;
    float m_fLeftMotorSpeed;
    float m_fRightMotorSpeed;
};
