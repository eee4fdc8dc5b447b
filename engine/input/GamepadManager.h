/*
 * CGamepadManager: the joystick used when no game pad is connected at start-up, with its
 * button configuration "padconfig.cfg". Created by the device's start-up, released and deleted
 * by its shutdown.
 */
#pragma once

#include "shared/Singleton.h"

class CGamepadManager : public ISingleton<CGamepadManager>
{
public:
    // Looks for a joystick and reads its configuration; true when one was found.
    bool Init(void* window);
    // Lets go of the joystick.
    void Release();
};
