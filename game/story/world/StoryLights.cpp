// The power cut on floor 3 and the red emergency lighting (see GameStateManager.h).
#include "story/GameStateManager.h"

#include "V7R/IRenderDevice.h"
#include "ai/core/AIBase.h"
#include "entities/ActionController.h"
#include "entities/BaseEntity.h"
#include "entities/EntityKind.h"
#include "floor/Scenario.h"
#include "player/Player.h"
#include "story/StoryNames.h"
#include "story/world/StoryWorldKit.h"
#include "world/GameWorld.h"

using namespace StoryWorldKit;

namespace
{
// Easy is the first difficulty: only the last zombie comes out of the dark.
constexpr int32_t EASY = 0;
// When the lights go out the player turns away from the switch room, lighter in hand.
const CVector3D POWER_OFF_FACING(-0.7f, 0.0f, -1.0f);
// The emergency lights are the building's own: the roof has none.
constexpr int ROOF_FLOOR = 7;
// The zombies the emergency lighting lets out of the archive rooms.
constexpr int EMERGENCY_ZOMBIES_MIN = 20;
constexpr int EMERGENCY_ZOMBIES_MAX = 30;
constexpr STSpawnRect EMERGENCY_ZOMBIE_AREA = {-330.0f, -186.0f, 192.0f, 330.0f};
constexpr int WANDER_WALKING = 0;

void CreateActive(const STStoryPoint& point)
{
    if (CBaseEntity* pZombie = Create(StoryType::ZOMBIE_FINAL, point.At()))
        pZombie->Activate();
}
} // namespace

void CGameStateManager::ApplyPowerOff()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    m_powerOff = true;
    if (pWorld->renderDevice)
        pWorld->renderDevice->SetStaticShadowsAlwaysUpdate(m_powerOff);
    CPlayer* pPlayer = pWorld->player;
    if (pPlayer && !(CKvoString(pPlayer->GetHeldItemName()) == StoryItem::LIGHTER))
    {
        CVector3D facing = POWER_OFF_FACING;
        facing.Normalize();
        pPlayer->heading = facing;
        pPlayer->moveInput = facing;
        pPlayer->SetDirection(facing);
        pPlayer->SetHeldItem(StoryItem::LIGHTER);
        SwitchAction(pPlayer, StoryAction::RELAXLIGHTER);
        if (pPlayer->actions)
            pPlayer->actions->defaultName = StoryAction::RELAXLIGHTER;
    }
    pWorld->KillCharactersOnFloor(pWorld->currentScenario, true, true, true);
    if (pWorld->options.difficulty > EASY)
        for (const STStoryPoint& point : StoryPoint::POWER_OFF_ZOMBIES)
            CreateActive(point);
    CreateActive(StoryPoint::POWER_OFF_LAST_ZOMBIE);
}

void CGameStateManager::SetEmergencyLights(bool on)
{
    m_emergencyLighting = on;
    if (IRenderDevice* pDevice = CGameWorld::GetInstance()->renderDevice)
        pDevice->SetEmergencyMode(on);
}

void CGameStateManager::RefreshEmergencyLights()
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
        return;
    SetEmergencyLights(m_state >= STORY_STATE_EMERGENCY_LIGHTING &&
                       m_state < STORY_STATE_BUILDING_EXPLODES && pFloor->floorIndex < ROOF_FLOOR);
}

void CGameStateManager::SwitchOnEmergencyLights()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pFloor = pWorld->currentScenario;
    if (!pFloor)
        return;
    SetEmergencyLights(true);
    CKvoList<STSpawnRect> areas;
    areas.PushBack(EMERGENCY_ZOMBIE_AREA);
    pWorld->SpawnGroup(CGameWorld::SPAWN_ZOMBIES, EMERGENCY_ZOMBIES_MIN, EMERGENCY_ZOMBIES_MAX,
                       pFloor, nullptr, 0, &areas);
    for (auto* pEntry = pFloor->zombiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        if (pEntry->value->ai)
            pEntry->value->ai->Wander(WANDER_WALKING);
    pWorld->ForEachPendingEntity(
        [pFloor](CBaseEntity* pEntity)
        {
            if (pEntity->kind == EEntityKind::Zombie && pEntity->floor == pFloor)
                pEntity->Activate();
        });
}
