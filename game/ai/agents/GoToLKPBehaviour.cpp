// The agent's walk to where it last saw the player (see GoToLKPBehaviour.h).
#include "ai/agents/GoToLKPBehaviour.h"

#include "ai/core/AIBase.h"
#include "entities/BaseEntity.h"
#include "shared/maths/MathHelpers.h"
#include "entities/Gaits.h"

void CAIGoToLKPBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    // The result is not needed here: if no waypoints come of it, Update finds the list empty and
    // goes through OnStuck to wandering.
    controller->PathTo(controller->owner->position, lastKnownPosition, CAIBase::NO_NODE_LIMIT);
    controller->SetOwnerMovementMode(movementMode);
}

void CAIGoToLKPBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    CBaseEntity* pOwner = controller->owner;
    // Tested before the empty path below, so that an agent already at the place counts as arrived
    // and not as stuck. The limit is 4 in squared units, and height plays no part.
    if (FlatSquaredDistance(pOwner->position, lastKnownPosition) <
        ARRIVAL_DISTANCE * ARRIVAL_DISTANCE)
    {
        pOwner->SetPosition(lastKnownPosition);
        OnArrived();
        return;
    }
    if (controller->waypoints.GetCount() == 0)
        OnStuck();
}

void CAIGoToLKPBehaviour::OnArrived()
{
    if (controller)
        controller->Wander(GAIT_WALK);
}

void CAIGoToLKPBehaviour::OnStuck()
{
    if (!controller)
        return;
    controller->ClearPath();
    // Snapped before the switch, so that the wander starts from the corrected position.
    controller->SnapToWalkableTile();
    controller->Wander(GAIT_WALK);
}
