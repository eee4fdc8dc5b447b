// The security agent's controller: its behaviours and the commands it carries out.
#include "ai/AIControllers.h"

#include "ai/AIBehaviour.h"
#include "entities/BaseEntity.h"
#include "ai/DoNothingBehaviour.h"
#include "ai/GoToAndCallbackBehaviour.h"

void CAIAgent::Init()
{
    // Registration order is the agent's; wandering, patrols and chases arrive with their
    // behaviours.
    AddBehaviour(new CAIGoToAndCallbackBehaviour(this));
    AddBehaviour(new CAIDoNothingBehaviour(this));
}

void CAIAgent::Wander(int nMode)
{
    SetOwnerMovementMode(nMode);
    SetBehaviour(EBehaviourType::AgentWander);
}

void CAIAgent::ChaseAndAttack(const char* pszTargetName)
{
    targetName = pszTargetName ? pszTargetName : "";
    SetBehaviour(EBehaviourType::AgentChaseAndAttackEnemy);
}

void CAIAgent::TakeDecision()
{
    SetBehaviour(EBehaviourType::AgentTakeDecision);
}

void CAIAgent::OnAttackActionEnd()
{
    if (currentBehaviour)
        currentBehaviour->OnAttackActionEnd();
}

void CAIAgent::OnEnemySeen(CBaseEntity* pEntity)
{
    if (pEntity)
        ChaseAndAttack(pEntity->name.GetText());
}

void CAIAgent::FollowPlayer()
{
    SetBehaviour(EBehaviourType::AgentFollowPlayer);
}
