// The default pad backend: the platform layer's game controllers and joystick.
#include "input/PadBackend.h"

namespace
{

// Forwards each pad and joystick call straight to the matching platform function. It keeps no
// state of its own, so one shared instance can serve several readers.
class CSystemPadBackend : public IPadBackend
{
  public:
    bool ReadPad(int user, STSysPadState* out) override { return Sys_ReadPad(user, out); }
    void SetPadVibration(int user, uint16_t leftMotor, uint16_t rightMotor) override
    {
        Sys_SetPadRumble(user, leftMotor, rightMotor);
    }
    bool OpenJoystick() override { return Sys_OpenJoystick(); }
    ESysJoystickResult PollJoystick() override { return Sys_PollJoystick(); }
    ESysJoystickResult AcquireJoystick() override { return Sys_AcquireJoystick(); }
    bool ReadJoystick(STSysJoystickState* out) override { return Sys_ReadJoystick(out); }
    void CloseJoystick() override { Sys_CloseJoystick(); }
};

} // namespace

IPadBackend* GetSystemPadBackend()
{
    // Built on the first call and shared by later callers, who must not delete the returned
    // pointer.
    static CSystemPadBackend s_Backend;
    return &s_Backend;
}
