/*
 * One puff of the fire extinguisher's spray: it flies in a straight line and stops at the first
 * wall, character or burning floor cell on its way. A burning cell's fire goes out; a flagged
 * character it reaches is told it was foamed.
 */
#include "props/PooledEffects.h"

#include "V7R/IFXManager.h"
#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "sound/SoundGroupManager.h"
#include "player/Player.h"
#include "props/Building.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "sound/SoundGroups.h"

#include <cmath>
#include <V7R/RenderValues.h>

namespace
{
constexpr const char* MODEL_FILE = "models/shot/shot.cds";
constexpr float PUFF_RADIUS = 5.0f;
constexpr float BASE_SPEED = 200.0f;
constexpr float SPEED_SPREAD = 60.0f; // speeds lie within half of it around the base
constexpr float SPRAY_SCALE = 10000.0f;
constexpr float SPLASH_SCALE = 1.5f;
constexpr float SPLASH_INTERVAL = 0.4f; // clock seconds, for all puffs together
// The wall sweep runs this far above the line; characters are probed in steps of this many
// puff radii.
const CVector3D SWEEP_LIFT(0.0f, 5.0f, 0.0f);
constexpr float PROBE_STEP_RADII = 2.5f;
// A burning cell stops the puff this far above its centre.
const CVector3D FIRE_STOP_LIFT(0.0f, 10.0f, 0.0f);
constexpr float FLIGHT_SMOOTHING = 10.0f;

} // namespace

CFoam::CFoam()
{
    rotationMode = 3; // turns along its flight at once
    castsShadow = false;
}

void CFoam::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    LoadModelFile(MODEL_FILE);
    if (model)
    {
        model->SetVisible(false);
        model->SetCastsShadow(false);
    }
    radius = PUFF_RADIUS;
    speed = BASE_SPEED +
            (static_cast<float>(KvoRand()) / static_cast<float>(KVO_RAND_MAX) * SPEED_SPREAD -
             SPEED_SPREAD / 2.0f);
}

void CFoam::ResetForPool()
{
    path = STProjectilePath();
    killed = false;
    sprayEffect = -1;
    secondEffect = -1;
    targetName = "";
    sprayer = nullptr;
}

void CFoam::StopEffects()
{
    CBaseEntity::StopEffects();
    IFXManager* pEffects = device ? device->GetFXManager() : nullptr;
    for (int* pHandle : {&sprayEffect, &secondEffect})
    {
        if (*pHandle >= 0 && pEffects)
            pEffects->KillEffect(*pHandle);
        *pHandle = -1;
    }
}

void CFoam::PlanFirstFrame()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pFloor = pWorld->currentScenario;
    if (!pFloor)
        return;
    // The nozzle on the far side of a wall from its holder sprays nothing.
    if (sprayer && pFloor->SweepSphere(sprayer->position, path.start, sprayer->GetRadius(), nullptr,
                                       nullptr, false, CScenario::SURFACE_WALLS, nullptr))
    {
        path.length = 0.0f;
        path.end = path.start;
        return;
    }
    if (sprayEffect < 0)
        sprayEffect = pWorld->SpawnEffect(path.start, EFFECT_FOAM_ATTACHED, SPRAY_SCALE, model,
                                          nullptr, nullptr);

    float limit = path.length;
    CVector3D contact;
    if (pFloor->SweepSphere(path.start + SWEEP_LIFT, path.end + SWEEP_LIFT, radius, &contact,
                            nullptr, true, CScenario::SURFACE_WALLS, nullptr))
    {
        const float wall = FlatDistance(contact, path.start) - radius;
        if (wall < limit)
        {
            // The puff ends at the wall.
            limit = wall > 0.0f ? wall : 0.0f;
            path.length = limit;
            path.end = path.start + heading * limit;
        }
    }

    // The character nearest the start that the spray reaches.
    const float step = PROBE_STEP_RADII * radius;
    const float lineLength = (path.end - path.start).GetMagnitude();
    CBaseEntity* pHit = nullptr;
    float hitDistance = 0.0f;
    for (float along = 0.0f; along <= lineLength && !pHit; along += step)
    {
        const CVector3D probe = path.start + heading * along;
        for (auto* p = pFloor->entitiesByName.GetHead(); p; p = p->next)
        {
            CBaseEntity* pEntity = p->value;
            if (pEntity->hidden || pEntity == sprayer || !pEntity->IsAlive() ||
                pEntity->IgnoresCollisionWith(this))
                continue;
            const CVector3D centre =
                pEntity->renderedPosition + CVector3D(0.0f, pEntity->heightOffset, 0.0f);
            if (!SphereOverlap(probe, step, centre, pEntity->GetRadius(), nullptr, nullptr))
                continue;
            const float distance = FlatDistance(pEntity->renderedPosition, path.start);
            if (!pHit || distance < hitDistance)
            {
                pHit = pEntity;
                hitDistance = distance;
            }
        }
    }
    if (pHit && hitDistance < limit)
    {
        if (pHit->registryFlag)
            targetName = pHit->name;
        path.length = hitDistance;
        path.end = path.start + heading * hitDistance;
    }
}

void CFoam::UpdateMovement()
{
    if (model && model->IsVisible())
        model->SetVisible(false);
    if (path.travelled == 0.0f)
        PlanFirstFrame();

    path.travelled += speed * frameTime;
    const CVector3D next = path.start + heading * path.travelled;

    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    CTile* pCell = pFloor ? pFloor->GetTileAt(next) : nullptr;
    if (pCell && pCell->onFire)
    {
        path.end = pCell->centre + FIRE_STOP_LIFT;
        path.travelled = path.length;
        if (pCell->fireZone)
            pCell->fireZone->OnFoamHit(CGameWorld::GetInstance()->player, pCell->centre,
                                       CVector3D(0.0f, 0.0f, 0.0f));
    }

    if (path.travelled >= path.length)
    {
        SetPositionNow(path.end);
        if (!killed)
            Finish();
        return;
    }
    positionSpeed = FLIGHT_SMOOTHING;
    SetPosition(next);
    rotation.y = std::atan2(heading.x, heading.z);
    SetRotation(rotation);
}

void CFoam::Finish()
{
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_FIRE_EXTINGUISHER, this,
                                                          false, true, nullptr);
    CGameWorld* pWorld = CGameWorld::GetInstance();
    const double now = CGameWorld::GetInstance()->playSeconds;
    if (now - s_LastSplashClock >= SPLASH_INTERVAL)
    {
        s_LastSplashClock = now;
        pWorld->SpawnEffect(path.end, EFFECT_SMOKE_PUFF, SPLASH_SCALE, nullptr, nullptr, nullptr);
    }
    if (targetName.GetLength() > 0)
        if (CBaseEntity* pTarget = pWorld->FindEntity(targetName.GetText(), false))
            pTarget->OnFoamHit(sprayer, path.end, heading);
    Kill();
}
