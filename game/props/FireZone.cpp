/*
 * A burning patch of floor: a fire effect, a looping fire sound, four cells marked as burning
 * (agents and followers keep off them, foam stops on them) and a trigger box that sets the
 * player on fire. It re-lights itself every frame until foam or a sequence kills it.
 */
#include "props/Building.h"

#include "V7R/IFXManager.h"
#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"
#include "player/Player.h"
#include "shared/Functor.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "floor/Trigger.h"
#include "story/StoryStates.h"
#include "sound/SoundGroups.h"
#include <V7R/RenderValues.h>

namespace
{
const CVector3D FIRE_EFFECT_OFFSET(8.0f, 3.0f, 0.0f); // taken off the zone's position
const CVector3D BURNING_EFFECT_OFFSET(0.0f, 8.0f, 0.0f);
// Effects of this scale argument keep their own duration.
constexpr float OWN_EFFECT_SCALE = -1.0f;
// The four cells run from the zone's position one cell back in x and z.
constexpr float CELL_SPAN = 16.0f;
const CVector3D TRIGGER_SIZE(32.0f, 48.0f, 32.0f);
// Zones are lit on entering a floor from this story state on.
} // namespace

CFireZone::~CFireZone()
{
    delete trigger;
    trigger = nullptr;
}

void CFireZone::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    if (!trigger)
    {
        trigger = new CTrigger(device);
        trigger->onEnter = new CParamFunctor<CFireZone, CBaseEntity*>(&CFireZone::SetOnFire, this);
    }
    if (model)
        model->SetVisible(false);
}

bool CFireZone::CanOccupyArea(const CVector3D& minimum, const CVector3D& maximum, bool strict)
{
    return true;
}

template <class F> void CFireZone::ForEachCell(F&& mark)
{
    CScenario* pFloor = floor ? floor : CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
        return;
    for (float x : {position.x - CELL_SPAN, position.x})
        for (float z : {position.z - CELL_SPAN, position.z})
            if (CTile* pCell = pFloor->GetTileAt(CVector3D(x, 0.0f, z)))
                mark(*pCell);
}

void CFireZone::StartLoopSound()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // Without a living player, during a fade or a game over the loop stays off (the update
    // stops it then; starting it here would only make a new source every frame).
    if (pWorld->gameOverDuration >= 0.0f || loopSource != -1 || !pWorld->player ||
        pWorld->player->health <= 0.0f || pWorld->IsFading())
        return;
    if (CSoundGroupManager::HasInstance() &&
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_FIRE_LOOP, this, true, true,
                                                          nullptr) &&
        CSoundManager::HasInstance())
        loopSource = static_cast<int>(CSoundManager::GetInstance()->GetLastSource());
}

void CFireZone::StopLoopSound()
{
    if (loopSource == -1)
        return;
    if (CSoundManager::HasInstance())
        CSoundManager::GetInstance()->StopSource(static_cast<unsigned int>(loopSource));
    loopSource = -1;
}

void CFireZone::Ignite()
{
    if (!CGameWorld::GetInstance()->currentScenario)
        return;
    StartLoopSound();
    if (IsLit())
        return;
    const int handle =
        CGameWorld::GetInstance()->SpawnEffect(position - FIRE_EFFECT_OFFSET, EFFECT_FIRE_ZONE,
                                               OWN_EFFECT_SCALE, nullptr, nullptr, effectHandles);
    if (effectHandles[0] == -1)
        effectHandles[0] = handle;
    if (!IsLit())
        return; // refused: tried again next frame
    ForEachCell(
        [this](CTile& cell)
        {
            cell.blockerMask |= BURNING_BITS;
            cell.onFire = true;
            cell.fireZone = this;
        });
}

void CFireZone::Extinguish()
{
    StopLoopSound();
    if (!IsLit())
        return;
    IFXManager* pEffects = device ? device->GetFXManager() : nullptr;
    for (int& handle : effectHandles)
    {
        if (handle >= 0 && pEffects)
            pEffects->KillEffect(handle);
        handle = -1;
    }
    ForEachCell(
        [](CTile& cell)
        {
            cell.blockerMask &= static_cast<uint16_t>(~EXTINGUISHED_BITS);
            cell.onFire = false;
            cell.fireZone = nullptr;
        });
}

void CFireZone::Update(float dt)
{
    CDynamicCollisionEntity::Update(dt);
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!pWorld->editorEnabled && !killed)
        Ignite();
    if (!pWorld->player || pWorld->player->health <= 0.0f || pWorld->IsFading() ||
        pWorld->gameOverDuration >= 0.0f)
        StopLoopSound();
    if (trigger)
    {
        trigger->centre = position;
        trigger->SetSize(TRIGGER_SIZE);
        trigger->Update();
    }
}

void CFireZone::SetOnFire(CBaseEntity* pEntity)
{
    if (!pEntity || pEntity->burning)
        return;
    pEntity->burning = true;
    pEntity->burnLevel = 0.0f;
    pEntity->fireEffect = CGameWorld::GetInstance()->SpawnEffect(
        BURNING_EFFECT_OFFSET, EFFECT_BURNING, OWN_EFFECT_SCALE, pEntity->model, nullptr, nullptr);
}

void CFireZone::Kill()
{
    if (killed || lifetime > -1.0f)
        return;
    Extinguish();
    CDynamicCollisionEntity::Kill();
}

void CFireZone::OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point, const CVector3D& direction)
{
    Kill();
}

void CFireZone::Activate()
{
    if (CGameStateManager::GetInstance()->m_state >= STORY_STATE_AGENTS_ARRIVE)
        Ignite();
    CDynamicCollisionEntity::Activate();
}

void CFireZone::Deactivate()
{
    Extinguish();
    CDynamicCollisionEntity::Deactivate();
    for (int& handle : effectHandles)
        handle = -1;
}
