// The whisky fire on floor 2, the burning zombies it draws and the burnt floor it leaves (see
// GameStateManager.h).
#include "story/GameStateManager.h"

#include "ai/agents/AIAgent.h"
#include "ai/core/AIBase.h"
#include "entities/BaseEntity.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "floor/Trigger.h"
#include "player/Player.h"
#include "story/StoryNames.h"
#include "story/world/StoryWorldKit.h"
#include "world/GameWorld.h"

#include <iterator>

using namespace StoryWorldKit;

namespace
{
// What the fire leaves of the room's furniture.
constexpr float FIRE_DESK_SHARE = 0.25f;
constexpr float FIRE_CHAIR_SHARE = 0.8f;
// A fire starts small and grows.
constexpr float FIRE_START_LEVEL = 0.0f;

// The puddles of spilled whisky; some are turned (none: left as made).
struct STSpill
{
    const STStoryPoint& place;
    bool turned;
    CVector3D direction;
};
const STSpill SPILLS[] = {
    {StoryPoint::WHISKY_SPLATS[0], false, {}},
    {StoryPoint::WHISKY_SPLATS[1], true, CVector3D(-1.0f, 0.0f, 0.0f)},
    {StoryPoint::WHISKY_SPLATS[2], true, CVector3D(-1.0f, 0.0f, -1.0f)},
    {StoryPoint::WHISKY_SPLATS[3], true, CVector3D(1.0f, 0.0f, -1.0f)},
    {StoryPoint::WHISKY_SPLATS[4], false, {}},
    {StoryPoint::WHISKY_SPLATS[5], true, CVector3D(-1.0f, 0.0f, 1.0f)},
    {StoryPoint::WHISKY_SPLATS[6], false, {}},
};
static_assert(std::size(StoryPoint::FIRE_ZONES) == std::size(StoryName::FIRE_ZONES));

struct STFireAgent
{
    const char* name;
    const STStoryPoint& start;
    const STStoryPoint (&patrol)[3];
};
const STFireAgent FIRE_AGENTS[] = {
    {StoryName::AGENTFIRE1, StoryPoint::FIRE_AGENT1_START, StoryPoint::FIRE_AGENT1_PATROL},
    {StoryName::AGENTFIRE2, StoryPoint::FIRE_AGENT2_START, StoryPoint::FIRE_AGENT2_PATROL},
};

// The zombies that come at a player with the extinguisher while the fire burns.
struct STFireAttacker
{
    const char* name;
    const STStoryPoint& place;
};
const STFireAttacker FIRE_ATTACKERS[] = {
    {StoryName::ZOMBIEFIREATTACK1, StoryPoint::FIRE_ATTACK_ZOMBIE1},
    {StoryName::ZOMBIEFIREATTACK2, StoryPoint::FIRE_ATTACK_ZOMBIE2},
};

// A burning runner dropped onto the floor and set on the player.
void LaunchBurningRunner(CBaseEntity* pZombie, CPlayer* pPlayer)
{
    pZombie->Activate();
    pZombie->DropToFloor();
    pZombie->SetOnFire(true, FIRE_START_LEVEL);
    if (!pZombie->ai)
        return;
    pZombie->ai->spawned = true;
    if (pPlayer)
        pZombie->ai->ChaseAndAttack(pPlayer->name.GetText());
}

void Arm(const char* pszTrigger)
{
    if (CTrigger* pTrigger = CGameWorld::GetInstance()->FindTrigger(pszTrigger))
        pTrigger->enabled = true;
}
} // namespace

void CGameStateManager::SetUpWhiskyFire(bool withSpills)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    KillIfExists(StoryName::DOORFLOOR2);
    if (CBaseEntity* pTable = Find(StoryName::WHISKYTABLEFIRE))
    {
        pTable->Kill();
        SpawnTableDebris(DebrisSpawner::GetInstance(), pTable->typeName, pTable->position);
    }
    pWorld->WreckFurniture(FIRE_DESK_SHARE, FIRE_CHAIR_SHARE, pWorld->currentScenario);
    if (withSpills)
        for (const STSpill& spill : SPILLS)
        {
            CBaseEntity* pSplat = Create(StoryType::WHISKYSPLAT, spill.place.At());
            if (!pSplat || !spill.turned)
                continue;
            // The puddle lies along its facing.
            pSplat->heading = spill.direction;
            pSplat->SetDirection(spill.direction);
        }
    for (size_t i = 0; i < std::size(StoryName::FIRE_ZONES); ++i)
        Ensure(StoryName::FIRE_ZONES[i], StoryType::FIREZONE, StoryPoint::FIRE_ZONES[i].At());
    // Made every time, even when the last set-up's agents are still about.
    for (const STFireAgent& agent : FIRE_AGENTS)
    {
        CBaseEntity* pAgent = Create(StoryType::AGENT, agent.start.At(), agent.name);
        if (!pAgent)
            continue;
        pAgent->Activate();
        if (auto* pAI = dynamic_cast<CAIAgent*>(pAgent->ai))
        {
            CKvoVector<CVector3D> route;
            for (const STStoryPoint& point : agent.patrol)
                route.At(route.GetCount()) = point.At();
            pAI->Patrol(route, nullptr);
        }
    }
    Arm(StoryName::TRG_ZOMBIEFIRE1);
    Arm(StoryName::TRG_ZOMBIEFIRE2);
}

bool CGameStateManager::IsWhiskyFireBurning() const
{
    for (const char* pszZone : StoryName::FIRE_ZONES)
        if (Find(pszZone))
            return true;
    return false;
}

void CGameStateManager::UpdateWhiskyFire()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer)
        return;
    const bool burning = IsWhiskyFireBurning();
    if (!burning && !pPlayer->burning)
    {
        EndWhiskyFire();
        return;
    }
    // With the extinguisher in his hands the player draws two burning runners, made again as
    // soon as one is gone.
    if (!burning || !(CKvoString(pPlayer->GetHeldItemName()) == StoryItem::FIRE_EXTINGUISHER))
        return;
    for (const STFireAttacker& attacker : FIRE_ATTACKERS)
        if (!Find(attacker.name))
            if (CBaseEntity* pZombie =
                    Create(StoryType::ZOMBIE_FINAL, attacker.place.At(), attacker.name))
                LaunchBurningRunner(pZombie, pPlayer);
}

void CGameStateManager::EndWhiskyFire()
{
    SetState(STORY_STATE_FIRE_OUT);
    SaveCheckpoint(nullptr, nullptr);
}

void CGameStateManager::SpawnBurningZombie()
{
    if (CBaseEntity* pZombie = Create(StoryType::ZOMBIE_FINAL, StoryPoint::BURNING_ZOMBIE.At()))
        LaunchBurningRunner(pZombie, CGameWorld::GetInstance()->player);
}

void CGameStateManager::UpdateBurntFloor(CScenario* pFloor)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pTarget = pFloor ? pFloor : pWorld->currentScenario;
    if (!pTarget)
        return;
    if (m_state > STORY_STATE_UP_FROM_GROUND_FLOOR)
        Ensure(StoryName::BURNTFLOOR, StoryType::BURNTFLOOR, StoryPoint::BURNT_FLOOR.At(), pTarget);
    else
        KillIfExists(StoryName::BURNTFLOOR);
}
