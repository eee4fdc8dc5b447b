// CGamepadManager: the joystick reading comes with the pad work; until then none is found.
#include "input/GamepadManager.h"

bool CGamepadManager::Init(void* window)
{
    return false;
}

void CGamepadManager::Release() {}
