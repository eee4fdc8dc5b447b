// The story's guards: the ground floor's patrol and infected agents, every agent of a floor
// sent after the player, Arnold on the roof and the roof's zombie generator (see
// GameStateManager.h).
#include "story/GameStateManager.h"

#include "ai/agents/AIAgent.h"
#include "ai/core/AIBase.h"
#include "ai/zombies/ZombieGenerator.h"
#include "entities/BaseEntity.h"
#include "entities/EntityKind.h"
#include "floor/FloorFiles.h"
#include "floor/Scenario.h"
#include "player/Player.h"
#include "story/StoryNames.h"
#include "story/cast/Arnold.h"
#include "story/world/StoryWorldKit.h"
#include "world/GameWorld.h"

#include <iterator>

using namespace StoryWorldKit;

namespace
{
// The two places zombies are topped up in while the player hides on the ground floor.
constexpr STSpawnRect FLOOR1_ZOMBIE_AREAS[] = {{-216.0f, -88.0f, 40.0f, 152.0f},
                                               {72.0f, 184.0f, -56.0f, 40.0f}};
constexpr int ROOF_FLOOR = 7;
const CVector3D ARNOLD_FACING(0.0f, 0.0f, -1.0f);

// The roof's zombies climb over the parapet along these curves.
struct STRoofEntry
{
    const STStoryPoint& start;
    const STStoryPoint& control;
    const STStoryPoint& end;
};
// Both curves share one control point and differ only in where they start and end.
const STRoofEntry ROOF_ENTRIES[] = {
    {StoryPoint::ROOF_ENTRY_STARTS[0], StoryPoint::ROOF_ENTRY_CONTROL,
     StoryPoint::ROOF_ENTRY_ENDS[0]},
    {StoryPoint::ROOF_ENTRY_STARTS[1], StoryPoint::ROOF_ENTRY_CONTROL,
     StoryPoint::ROOF_ENTRY_ENDS[1]},
};
} // namespace

// Creates the patrol agent, the infected agents and the topped-up zombies first, then makes one
// pass over the world's pending entities. The pass must stay last, since it reaches only what has
// been queued by then.
void CGameStateManager::SpawnFloor1Agents()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (CBaseEntity* pAgent = Create(StoryType::AGENT, StoryPoint::FLOOR1_PATROL_START.At()))
    {
        pAgent->Activate();
        if (auto* pAI = dynamic_cast<CAIAgent*>(pAgent->ai))
        {
            CKvoVector<CVector3D> route;
            for (const STStoryPoint& point : StoryPoint::FLOOR1_PATROL)
                route.At(route.GetCount()) = point.At();
            pAI->Patrol(route, nullptr);
        }
    }
    for (const STStoryPoint& point : StoryPoint::FLOOR1_ZOMBIE_AGENTS)
        Create(StoryType::ZOMBIE_AGENT, point.At());
    for (const STSpawnRect& area : FLOOR1_ZOMBIE_AREAS)
        pWorld->TopUpZombies(&area);
    // Everything made here walks; none of its zombies runs.
    pWorld->ForEachPendingEntity(
        [](CBaseEntity* pEntity)
        {
            // The pass takes every pending entity, not just those made above, so anything queued
            // earlier by other code is activated too.
            pEntity->Activate();
            if (pEntity->kind == EEntityKind::Zombie && pEntity->ai)
                pEntity->ai->spawned = false;
        });
}

void CGameStateManager::AlertAgents()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pFloor = pWorld->currentScenario;
    if (!pFloor || !pWorld->player)
        return;
    // The agents are given the player's name, not a pointer to him; the early return above
    // guarantees that there is a player to name.
    const char* pszPlayer = pWorld->player->name.GetText();
    for (auto* pEntry = pFloor->agentsByName.GetHead(); pEntry; pEntry = pEntry->next)
        if (pEntry->value->ai)
            pEntry->value->ai->ChaseAndAttack(pszPlayer);
}

// Looks Arnold up by name first, so a repeated call gives back the same entity and leaves his
// position and action alone. Gives null when the roof floor is not found or creation yields no
// CDuvidiRoride.
CDuvidiRoride* CGameStateManager::GetOrCreateArnold()
{
    if (auto* pArnold = FindAs<CDuvidiRoride>(StoryName::ARNOLD_RIZADI))
        return pArnold;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pRoof = pWorld->FindFloor(FloorFileName(ROOF_FLOOR).GetText());
    if (!pRoof)
        return nullptr;
    auto* pArnold = dynamic_cast<CDuvidiRoride*>(Create(
        StoryType::ARNOLD_FINAL, StoryPoint::ARNOLD_ON_ROOF.At(), StoryName::ARNOLD_RIZADI, pRoof));
    if (!pArnold)
        return nullptr;
    pArnold->SetPositionNow(StoryPoint::ARNOLD_ON_ROOF.At());
    SwitchAction(pArnold, StoryAction::RELAX);
    pArnold->FaceDirection(ARNOLD_FACING);
    // When another floor is current he is returned without being activated here.
    if (pWorld->currentScenario == pRoof)
        pArnold->Activate();
    return pArnold;
}

void CGameStateManager::CreateRoofZombieGenerator()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // This look-up passes true where StoryWorldKit's Find passes false; RemoveRoofZombieGenerator
    // passes the same flag, so both search alike.
    if (pWorld->FindEntity(StoryName::ZOMBIE_GENERATOR_ROOF, true))
        return;
    // Built with new rather than through Create, so the device, floor and name have to be filled
    // in by hand, and the entries added, before the world gets it.
    auto* pGenerator = new CZombieGenerator;
    pGenerator->device = pWorld->renderDevice;
    // The generator belongs to whichever floor is current at the call; ROOF_FLOOR is not
    // consulted, so the roof must already be current.
    pGenerator->floor = pWorld->currentScenario;
    pGenerator->name = StoryName::ZOMBIE_GENERATOR_ROOF;
    for (const STRoofEntry& entry : ROOF_ENTRIES)
        pGenerator->AddEntry(entry.start.At(), entry.control.At(), entry.end.At());
    pWorld->AddEntity(pGenerator);
}

void CGameStateManager::RemoveRoofZombieGenerator()
{
    if (CBaseEntity* pGenerator =
            CGameWorld::GetInstance()->FindEntity(StoryName::ZOMBIE_GENERATOR_ROOF, true))
        pGenerator->Kill();
}
