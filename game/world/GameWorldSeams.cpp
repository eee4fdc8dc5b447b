/*
 * The world's seams: what entities and the floor reader reach through the world instead of
 * through the player, the camera or the world's lists.
 */
#include "world/GameWorld.h"

#include "player/GameCamera.h"
#include "player/Player.h"
#include "floor/Scenario.h"
#include "floor/Trigger.h"

// Forwards small requests to state kept elsewhere: the player pointer, the single game camera, and
// the trigger and pending lists. Questions about the player answer null or false when there is
// none. Camera requests change shared state, so shake and focus each have a rule for competing
// callers.
CBaseEntity* CGameWorld::GetPlayerEntity() const
{
    return player;
}

CBaseEntity* CGameWorld::GetListener() const
{
    return player;
}

bool CGameWorld::IsPlayersUseTarget(const CBaseEntity* pEntity) const
{
    return player && pEntity && player->useTargetName == pEntity->name;
}

void CGameWorld::ShakeView(float amplitude, float seconds)
{
    CGameCamera* pCamera = CGameCamera::GetInstance();
    // A shorter shake does not replace a longer one: with shakeTime at 2, a call for 1 second is
    // ignored and one for 3 takes over. Zero seconds always gets through.
    if (pCamera->shakeTime <= seconds || seconds == 0.0f)
    {
        pCamera->shakeAmplitude = amplitude;
        pCamera->shakeTime = seconds;
    }
}

void CGameWorld::FocusCameraOn(const CKvoString& name)
{
    CGameCamera::GetInstance()->focusName = name;
}

void CGameWorld::ReleaseCameraFocus(const CKvoString& name)
{
    CGameCamera* pCamera = CGameCamera::GetInstance();
    // Only the name that holds the focus can release it, so a late release leaves a newer focus
    // alone.
    if (pCamera->focusName == name)
        pCamera->focusName = "";
}

CVector3D CGameWorld::TurnByViewYaw(const CVector3D& stick) const
{
    return CGameCamera::GetInstance()->RotateByYaw(stick);
}

bool CGameWorld::IsPlayerCoffeeBoosted() const
{
    return player && player->IsCoffeeBoosted();
}

void CGameWorld::RegisterTrigger(CTrigger* pTrigger, CScenario* pFloor)
{
    if (!pTrigger)
        return;
    pTrigger->floor = pFloor;
    const char* pszName = pTrigger->name.GetText();
    if (!triggersByName.Find(pszName))
        triggersByName.Add(pszName, pTrigger);
    if (pFloor && !pFloor->triggersByName.Find(pszName))
        pFloor->triggersByName.Add(pszName, pTrigger);
}

void CGameWorld::ForEachPendingEntity(const std::function<void(CBaseEntity*)>& visit)
{
    for (auto* p = pendingEntities.GetHead(); p; p = p->next)
        visit(p->value);
}
