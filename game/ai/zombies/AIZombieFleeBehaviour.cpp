// A zombie turning away: a short walk straight away from the danger position (a wall it hit,
// the bend of its entry curve, a victim another zombie holds), then wandering again (see
// AIZombieBehaviours.h).
#include "ai/zombies/AIZombieBehaviours.h"

#include "ai/core/AIBase.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "entities/CharacterEntity.h"
#include "floor/Scenario.h"
#include "shared/maths/MathHelpers.h"
#include "entities/Gaits.h"

using namespace OfficeLife;

// Draws up to TRIES random distances on the line that leads from the danger position through the
// zombie, and takes the first spot that has both a clear straight line and a path. Update runs it
// again when a wall turns up on the way.
void CAIZombieFleeBehaviour::Enter()
{
    CScenario* pFloor = controller ? controller->GetFloor() : nullptr;
    CBaseEntity* pOwner = controller ? controller->owner : nullptr;
    if (!pOwner || !pFloor)
        return;
    if (auto* pCharacter = dynamic_cast<CCharacterEntity*>(pOwner);
        pCharacter && pCharacter->CanLeaveWeapon())
        pCharacter->PlayLeaveWeaponAction();
    // A zombie standing exactly on the danger position gives a zero vector, which is left
    // unnormalised; each candidate is then its own position.
    CVector3D away = pOwner->position - controller->dangerPosition;
    if (away.GetSqrMagnitude() > 0.0f)
        away.Normalize();
    const float radius = pOwner->GetRadius();
    for (int i = 0; i < TRIES; ++i)
    {
        const CVector3D candidate =
            pOwner->position + away * RandomFloat(FLIGHT_MINIMUM, FLIGHT_MAXIMUM);
        if (pFloor->IsPathClear(candidate, pOwner->position, radius) &&
            controller->PathTo(pOwner->position, candidate, CAIBase::SHORT_SEARCH_NODES))
            return;
    }
    controller->Wander(GAIT_WALK);
}

void CAIZombieFleeBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    if (!CountDown(obstacleTimer, dt))
        return;
    obstacleTimer = CAIZombieWanderBehaviour::OBSTACLE_INTERVAL;
    CVector3D contact;
    if (CAIZombieWanderBehaviour::FindWallAhead(*controller, contact))
    {
        // The wall replaces the old danger, so the new line leads away from the contact point
        // instead of on into it.
        controller->dangerPosition = contact;
        Enter();
    }
}

void CAIZombieFleeBehaviour::OnArrived()
{
    if (controller)
        controller->Wander(GAIT_WALK);
}
