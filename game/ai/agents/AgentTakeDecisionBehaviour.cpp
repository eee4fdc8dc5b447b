// The agent's decision between a chase and a walk (see AgentTakeDecisionBehaviour.h).
#include "ai/agents/AgentTakeDecisionBehaviour.h"

#include "ai/core/AIBase.h"
#include "floor/Scenario.h"
#include "player/Player.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

void CAIAgentTakeDecisionBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    CBaseEntity* pOwner = controller->owner;
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    CScenario* pFloor = controller->GetFloor();
    // Squares are compared, so the limit is 6400: a player 48 away on one axis and 64 on the other
    // is at exactly 80 and is not chased. The wall test comes last and runs only for a player in
    // range; a missing player or floor ends in the walk.
    if (pPlayer && pFloor &&
        FlatSquaredDistance(pOwner->position, pPlayer->position) <
            CHASE_DISTANCE * CHASE_DISTANCE &&
        pFloor->IsPathClear(pPlayer->position, pOwner->position, CLEAR_RADIUS))
    {
        controller->ChaseAndAttack(pPlayer->name.GetText());
        return;
    }
    controller->Wander(GAIT_WALK);
}
