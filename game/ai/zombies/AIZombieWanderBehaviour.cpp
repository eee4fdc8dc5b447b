// The zombie's shamble: short walks to free spots (far ones for spawned zombies), and a turn
// away from any wall it walks into (see AIZombieBehaviours.h).
#include "ai/zombies/AIZombieBehaviours.h"

#include "ai/core/AIBase.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "entities/BaseEntity.h"
#include "floor/Scenario.h"
#include "shared/maths/MathHelpers.h"
#include "entities/Gaits.h"

using namespace OfficeLife;

bool CAIZombieWanderBehaviour::FindWallAhead(CAIBase& ai, CVector3D& contact)
{
    CScenario* pFloor = ai.GetFloor();
    CBaseEntity* pOwner = ai.owner;
    if (!pFloor || !pOwner)
        return false;
    const float radius = PROBE_RADII * pOwner->GetRadius();
    return pFloor->SweepSphere(pOwner->position, pOwner->position + pOwner->heading, radius,
                               &contact, nullptr, true, CScenario::SURFACE_WALLS,
                               nullptr) != nullptr;
}

void CAIZombieWanderBehaviour::Enter()
{
    chosenWait = remainingWait = RandomFloat(WAIT_MINIMUM, WAIT_MAXIMUM);
    obstacleTimer = OBSTACLE_INTERVAL;
    failedPlanPause = FAILED_PLAN_PAUSE;
    if (!controller || !controller->owner || !controller->GetFloor())
        return;
    arrived = 0;
    const CVector3D from = controller->owner->position;
    bool planned;
    if (controller->spawned)
    {
        planned = controller->PathToFreeTileAround(from, FAR_MINIMUM, FAR_MAXIMUM) ||
                  controller->PathToFreeTileAround(from, NEAR_MINIMUM, NEAR_MAXIMUM);
        controller->SetOwnerMovementMode(GAIT_RUN);
    }
    else
    {
        planned = controller->PathToFreeTileAround(from, NEAR_MINIMUM, NEAR_MAXIMUM);
        controller->SetOwnerMovementMode(GAIT_WALK);
    }
    if (planned)
        failedPlanPause = 0.0f;
}

void CAIZombieWanderBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    if (controller->waypoints.GetCount() == 0)
    {
        // A plan that found nothing is not repeated at once: each costs up to a thousand ring
        // candidates with a path search, per zombie.
        if (failedPlanPause > 0.0f && !CountDown(failedPlanPause, dt))
            return;
        Enter();
        return;
    }
    if (arrived)
    {
        if (CountDown(remainingWait, dt))
        {
            remainingWait = chosenWait;
            Enter();
        }
        return;
    }
    if (!CountDown(obstacleTimer, dt))
        return;
    obstacleTimer = OBSTACLE_INTERVAL;
    CVector3D contact;
    if (FindWallAhead(*controller, contact))
        controller->Flee(contact, controller->spawned ? GAIT_RUN : GAIT_WALK);
}

void CAIZombieWanderBehaviour::OnStuck()
{
    if (!controller)
        return;
    controller->SnapToWalkableTile();
    controller->ClearPath();
    Enter();
}
