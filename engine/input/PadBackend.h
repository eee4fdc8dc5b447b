/*
 * IPadBackend: what the pad readers need of the machine: the game controllers (read and
 * rumble) and the one joystick that is not a game controller. The engine reads the platform's
 * devices through the default backend; tests give the readers recorded devices instead.
 */
#pragma once

#include "platform/Platform.h"

class IPadBackend
{
  public:
    virtual ~IPadBackend() = default;

    // The user-th game controller; false (state zeroed) when it is not attached.
    virtual bool ReadPad(int user, STSysPadState* out) = 0;
    // Motor speeds 0..65535 until the next call; stop with (0, 0).
    virtual void SetPadVibration(int user, uint16_t leftMotor, uint16_t rightMotor) = 0;

    // Looks for the joystick; true when one was found and opened.
    virtual bool OpenJoystick() = 0;
    virtual ESysJoystickResult PollJoystick() = 0;
    // One attempt to get a lost joystick back.
    virtual ESysJoystickResult AcquireJoystick() = 0;
    virtual bool ReadJoystick(STSysJoystickState* out) = 0;
    virtual void CloseJoystick() = 0;
};

// The platform's controllers and joystick. Lives until the library is unloaded.
IPadBackend* GetSystemPadBackend();
