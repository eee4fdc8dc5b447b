// The scripted camera shots of the sequences that own camera work. None of those sequences
// frames its shots yet, so every frame is left to the follow camera.
#include "player/GameCamera.h"

bool CGameCamera::UpdateScriptedShot(CBaseEntity* pSubject, float h)
{
    return false;
}
