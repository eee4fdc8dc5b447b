// The virtual game pad of test programs (see VirtualPad.h).
#include "platform/testing/VirtualPad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace
{
SDL_Joystick* g_pVirtualPad = nullptr;
int g_nDeviceIndex = -1;

// SDL's buttons and axes of a virtual controller are numbered as SDL_GameControllerButton and
// SDL_GameControllerAxis, and SDL maps them one to one (so does the mapping added below).
constexpr SDL_GameControllerButton BUTTONS[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

constexpr const char* VIRTUAL_MAPPING =
    "a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
    "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,"
    "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5";

Sint16 StickValue(float value)
{
    const float v = std::clamp(value, -1.0f, 1.0f);
    return static_cast<Sint16>(std::lround(v * 32767.0f));
}

// SDL's y grows downwards, the pad's upwards; the platform reads y as -1 - v (see SysInput).
Sint16 StickValueY(float value)
{
    return static_cast<Sint16>(-1 - static_cast<int>(StickValue(value)));
}

void SetAxis(SDL_GameControllerAxis axis, Sint16 value)
{
    if (g_pVirtualPad)
        SDL_JoystickSetVirtualAxis(g_pVirtualPad, axis, value);
}
} // namespace

bool Sys_AttachVirtualPad()
{
    if (g_pVirtualPad)
        return true;
    // SDL drops pad input while no window of the program has the focus, and a window on a bare
    // X server without a window manager gets it late or never: the script's pad would go unheard.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
    {
        std::fprintf(stderr, "Cannot start SDL's joysticks for the virtual pad: %s\n",
                     SDL_GetError());
        return false;
    }
    g_nDeviceIndex = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (g_nDeviceIndex < 0)
    {
        std::fprintf(stderr, "Cannot attach the virtual pad: %s\n", SDL_GetError());
        return false;
    }
    if (!SDL_IsGameController(g_nDeviceIndex))
    {
        char guid[64] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(g_nDeviceIndex), guid, sizeof guid);
        char mapping[512];
        std::snprintf(mapping, sizeof mapping, "%s,Virtual Controller,%s", guid, VIRTUAL_MAPPING);
        SDL_GameControllerAddMapping(mapping);
    }
    g_pVirtualPad = SDL_JoystickOpen(g_nDeviceIndex);
    if (!g_pVirtualPad)
    {
        std::fprintf(stderr, "Cannot open the virtual pad: %s\n", SDL_GetError());
        SDL_JoystickDetachVirtual(g_nDeviceIndex);
        g_nDeviceIndex = -1;
        return false;
    }
    // Centre sticks and free triggers (a virtual axis starts at 0, which is centred).
    SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    return true;
}

void Sys_SetVirtualPadButton(ESysVirtualPadButton button, bool down)
{
    if (!g_pVirtualPad || button < 0 || button >= int(std::size(BUTTONS)))
        return;
    SDL_JoystickSetVirtualButton(g_pVirtualPad, BUTTONS[button], down ? 1 : 0);
}

void Sys_SetVirtualPadStick(bool right, float x, float y)
{
    SetAxis(right ? SDL_CONTROLLER_AXIS_RIGHTX : SDL_CONTROLLER_AXIS_LEFTX, StickValue(x));
    SetAxis(right ? SDL_CONTROLLER_AXIS_RIGHTY : SDL_CONTROLLER_AXIS_LEFTY, StickValueY(y));
}

void Sys_SetVirtualPadTrigger(bool right, float value)
{
    // The controller mapping stretches a trigger's whole joystick axis, -32768 (free) to 32767,
    // onto the controller's 0..32767.
    const float v = std::clamp(value, 0.0f, 1.0f);
    SetAxis(right ? SDL_CONTROLLER_AXIS_TRIGGERRIGHT : SDL_CONTROLLER_AXIS_TRIGGERLEFT,
            static_cast<Sint16>(-32768 + std::lround(v * 65535.0f)));
}

void Sys_DetachVirtualPad()
{
    if (!g_pVirtualPad)
        return;
    SDL_JoystickClose(g_pVirtualPad);
    SDL_JoystickDetachVirtual(g_nDeviceIndex);
    g_pVirtualPad = nullptr;
    g_nDeviceIndex = -1;
}
