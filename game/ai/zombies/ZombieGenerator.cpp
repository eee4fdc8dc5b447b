// The zombie stream: a spawn step on every update (see ZombieGenerator.h).
#include "ai/zombies/ZombieGenerator.h"

#include "ai/core/AIBase.h"
#include "ai/zombies/Zombie.h"
#include "floor/Scenario.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"

namespace
{
constexpr const char* SPAWNED_TYPE = "zombie_final";
}

CZombieGenerator::CZombieGenerator()
{
    noCollision = true;
}

void CZombieGenerator::AddEntry(const CVector3D& start, const CVector3D& control,
                                const CVector3D& end)
{
    startPoints.At(startPoints.GetCount()) = start;
    controlPoints.At(controlPoints.GetCount()) = control;
    endPoints.At(endPoints.GetCount()) = end;
}

void CZombieGenerator::Update(float dt)
{
    // A limit of N makes exactly N zombies.
    if (maximum > 0 && spawnedCount >= maximum)
        return;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pFloor = pWorld->currentScenario;
    const unsigned int entries = startPoints.GetCount();
    if (!pFloor || entries == 0)
        return;
    if (countdown >= 0.0f)
    {
        countdown -= dt;
        if (countdown < 0.0f)
            countdown = 0.0f;
    }
    if (countdown > 0.0f)
        return;
    // Re-armed also when the floor is full, so that it is tested again after each delay.
    countdown = RandomFloat(SHORTEST_DELAY_SHARE * interval, interval);
    if (pFloor->zombiesByName.GetCount() >= FULL_FLOOR_ZOMBIES)
        return;
    const unsigned int i = static_cast<unsigned int>(KvoRand()) % entries;
    const CVector3D start = startPoints.At(i);
    const CVector3D noRotation(0.0f, 0.0f, 0.0f);
    CBaseEntity* pNew = pWorld->CreateEntity(SPAWNED_TYPE, &start, &noRotation, pFloor);
    auto* pZombie = dynamic_cast<CZombie*>(pNew);
    if (!pZombie)
        return;
    pZombie->Activate();
    // Generated zombies run, wander far, lunge and give up sooner.
    if (pZombie->ai)
        pZombie->ai->spawned = true;
    pZombie->StartEntryPath(start, controlPoints.At(i), endPoints.At(i), ENTRY_SPEED);
    ++spawnedCount;
}
