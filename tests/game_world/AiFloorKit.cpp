// The crowded AI floor of the benchmarks (see AiFloorKit.h).
#include "AiFloorKit.h"

#include "TestReset.h"

#include "ai/core/AIBase.h"
#include "entities/BaseEntity.h"
#include "entities/EntityKind.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "shared/Random.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "world/GameWorld.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
// Characters are dropped from this high onto their cells.
constexpr float DROP_HEIGHT = 10.0f;
// Draws of a cell before giving up on finding an open one.
constexpr int CELL_DRAWS = 100000;
} // namespace

CAiFloor::CAiFloor(unsigned int seed)
{
    // The floor file's path is relative, so loading runs inside the run folder; the caller's own
    // directory comes back as the last step.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(MRVN_RUN_DIR);
    // Seeding comes before the load, so the draws from here on, including the cell draws in Add,
    // repeat for the same seed.
    KvoSrand(seed);
    m_Device.makeModels = true;
    m_World = CGameWorld::GetInstance();
    m_World->renderDevice = &m_Device;
    CGameStateManager::GetInstance()->m_state = STORY_STATE_OUTBREAK;
    floor = new CScenario();
    std::string why;
    if (!floor->Load(2, "scenarios/floor2.ssd", &m_Device, &why))
        std::fprintf(stderr, "floor2: %s\n", why.c_str());
    m_World->scenariosByName.Add("floor2.ssd", floor); // the world deletes it
    m_World->currentScenario = floor;
    // Count reads the floor's lists, and callers subtract it from their targets before adding, so
    // the floor's own characters must be registered by now.
    m_World->RegisterPendingEntities();
    std::filesystem::current_path(previous);
}

CAiFloor::~CAiFloor()
{
    // The controllers go back first: while detached, only m_Detached links them to their owners,
    // and the reset takes the world down.
    ReattachControllers();
    ResetGameSingletons();
}

int CAiFloor::Count(EEntityKind kind) const
{
    switch (kind)
    {
    case EEntityKind::Zombie:
        return floor->zombiesByName.GetCount();
    case EEntityKind::OfficeWorker:
        return floor->pawnsByName.GetCount();
    case EEntityKind::Agent:
        return floor->agentsByName.GetCount();
    default:
        return 0;
    }
}

std::vector<CBaseEntity*> CAiFloor::Add(const char* type, int count, bool spawned)
{
    std::vector<CBaseEntity*> added;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(MRVN_RUN_DIR);
    // The limit covers the whole call, not one character. The list comes back shorter than asked
    // when the draws run out or a creation fails, and empty for a count of zero or less.
    for (int draws = 0; draws < CELL_DRAWS && int(added.size()) < count; ++draws)
    {
        CTile* pTile = floor->GetTile(KvoRand() % CTile::COUNT);
        if (!pTile || !pTile->IsPassable() || pTile->occupants.GetCount() > 0)
            continue;
        const CVector3D at = pTile->centre + CVector3D(0.0f, DROP_HEIGHT, 0.0f);
        CBaseEntity* pEntity = m_World->CreateEntity(type, &at, nullptr, floor);
        if (!pEntity)
            break;
        if (pEntity->ai)
            pEntity->ai->spawned = spawned;
        added.push_back(pEntity);
    }
    // Registration puts the newcomers in the lists that Count and DetachControllers read.
    m_World->RegisterPendingEntities();
    std::filesystem::current_path(previous);
    return added;
}

void CAiFloor::Start()
{
    m_World->RegisterPendingEntities();
    floor->Activate();
}

void CAiFloor::Frame(float dt)
{
    m_World->UpdateScene(dt);
}

void CAiFloor::DetachControllers()
{
    // Only registered entities are walked, so characters must be added first. A second call finds
    // the controllers already null and saves nothing twice.
    for (auto* pEntry = floor->entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pEntity = pEntry->value;
        if (pEntity->ai)
        {
            m_Detached.push_back({pEntity, pEntity->ai});
            pEntity->ai = nullptr;
        }
    }
}

void CAiFloor::ReattachControllers()
{
    // Owners are kept as plain pointers and must still be alive here. Clearing the list afterwards
    // makes another call, such as the destructor's, do nothing.
    for (const STDetached& d : m_Detached)
        d.owner->ai = d.controller;
    m_Detached.clear();
}
