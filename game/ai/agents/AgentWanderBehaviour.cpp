// The agent's idle walk (see AgentWanderBehaviour.h).
#include "ai/agents/AgentWanderBehaviour.h"

#include "ai/core/AIBase.h"
#include "entities/BaseEntity.h"
#include "shared/maths/MathHelpers.h"

void CAIAgentWanderBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    arrived = 0;
    waitTime = RandomFloat(WAIT_MINIMUM, WAIT_MAXIMUM);
    // Without a reachable spot no arrival would ever come and the agent would stand for good;
    // it waits here instead and then decides again.
    if (!controller->PathToFreeTileAround(controller->owner->position, WALK_MINIMUM, WALK_MAXIMUM))
        arrived = 1;
}

void CAIAgentWanderBehaviour::Update(float dt)
{
    if (!controller || !arrived)
        return;
    if (waitTime >= 0.0f)
    {
        waitTime -= dt;
        if (waitTime < 0.0f)
            waitTime = 0.0f;
    }
    if (waitTime == 0.0f)
        controller->TakeDecision();
}

void CAIAgentWanderBehaviour::OnStuck()
{
    if (!controller || !controller->owner)
        return;
    controller->ClearPath();
    controller->SnapToWalkableTile();
    controller->owner->currentSpeed = 0.0f;
    Enter();
}
