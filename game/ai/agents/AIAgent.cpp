// The security agent's controller: its behaviours and the commands it carries out.
#include "ai/agents/AIAgent.h"

#include "ai/core/AIBehaviour.h"
#include "ai/agents/AgentChaseBehaviour.h"
#include "ai/agents/AgentFollowPlayerBehaviour.h"
#include "ai/agents/AgentGetAlertedBehaviour.h"
#include "ai/agents/AgentPatrolBehaviour.h"
#include "ai/agents/AgentTakeDecisionBehaviour.h"
#include "ai/agents/AgentWanderBehaviour.h"
#include "ai/core/DoNothingBehaviour.h"
#include "ai/core/GoToAndCallbackBehaviour.h"
#include "ai/agents/GoToLKPBehaviour.h"
#include "entities/BaseEntity.h"
#include "entities/EntityKind.h"
#include "shared/Functor.h"
#include "entities/Gaits.h"

// Registers the agent's behaviours and turns each command into a switch to one of them. Commands
// that carry data look the behaviour up, fill it in and only then switch, so it starts with its
// new data. The alert, patrol and last-known-position commands leave the current behaviour running
// when theirs is not registered, so Init has to come before them.
void CAIAgent::Init()
{
    // Registration order is the agent's.
    AddBehaviour(new CAIGoToAndCallbackBehaviour(this));
    AddBehaviour(new CAIAgentWanderBehaviour(this));
    AddBehaviour(new CAIAgentChaseAndAttackEnemyBehaviour(this));
    AddBehaviour(new CAIAgentTakeDecisionBehaviour(this));
    AddBehaviour(new CAIDoNothingBehaviour(this));
    AddBehaviour(new CAIAgentPatrolBehaviour(this));
    AddBehaviour(new CAIGoToLKPBehaviour(this));
    AddBehaviour(new CAIAgentGetAlertedBehaviour(this));
    AddBehaviour(new CAIAgentFollowPlayerBehaviour(this));
}

void CAIAgent::Wander(int nMode)
{
    SetOwnerMovementMode(nMode);
    SetBehaviour(EBehaviourType::AgentWander);
}

void CAIAgent::ChaseAndAttack(const char* pszTargetName)
{
    // A null name is stored as an empty one.
    targetName = pszTargetName ? pszTargetName : "";
    // Only a new chase starts the count at zero. An order repeated during a chase, say at 0.4
    // seconds, keeps the 0.4 and just renews the target.
    if (!IsBehaviour(EBehaviourType::AgentChaseAndAttackEnemy))
        if (auto* pChase = dynamic_cast<CAIAgentChaseAndAttackEnemyBehaviour*>(
                GetBehaviour(EBehaviourType::AgentChaseAndAttackEnemy)))
            pChase->playerChaseTime = 0.0f;
    SetBehaviour(EBehaviourType::AgentChaseAndAttackEnemy);
}

void CAIAgent::TakeDecision()
{
    SetBehaviour(EBehaviourType::AgentTakeDecision);
}

void CAIAgent::OnAttackActionEnd()
{
    // There may be no behaviour running when the attack ends.
    if (currentBehaviour)
        currentBehaviour->OnAttackActionEnd();
}

void CAIAgent::OnEnemySeen(CBaseEntity* pEntity)
{
    // The enemy is handed on by name, not by pointer.
    if (pEntity)
        ChaseAndAttack(pEntity->name.GetText());
}

void CAIAgent::FollowPlayer()
{
    SetBehaviour(EBehaviourType::AgentFollowPlayer);
}

void CAIAgent::GetAlerted(const CVector3D& noisePosition, CBaseEntity* pSource)
{
    auto* pAlert =
        dynamic_cast<CAIAgentGetAlertedBehaviour*>(GetBehaviour(EBehaviourType::AgentGetAlerted));
    if (!pAlert)
        return;
    pAlert->noisePosition = noisePosition;
    // The whole && test decides the choice: with a null source, or one that is not the player,
    // both positions are the noise's.
    pAlert->sourcePosition =
        pSource && pSource->kind == EEntityKind::Player ? pSource->position : noisePosition;
    SetBehaviour(EBehaviourType::AgentGetAlerted);
}

void CAIAgent::Patrol(const CKvoVector<CVector3D>& points, IFunctor* pOnSpotted)
{
    auto* pPatrol =
        dynamic_cast<CAIAgentPatrolBehaviour*>(GetBehaviour(EBehaviourType::AgentPatrol));
    if (!pPatrol)
    {
        // Patrol owns the callback from the call on, so it must be freed here when no behaviour
        // can take it over.
        delete pOnSpotted;
        return;
    }
    pPatrol->SetRoute(points, pOnSpotted);
    SetBehaviour(EBehaviourType::AgentPatrol);
}

void CAIAgent::GoToLastKnownPosition(const CVector3D& position)
{
    auto* pGoTo = dynamic_cast<CAIGoToLKPBehaviour*>(GetBehaviour(EBehaviourType::GoToLKP));
    if (!pGoTo)
        return;
    pGoTo->lastKnownPosition = position;
    // Set on every order, so a gait left from an earlier use does not carry over.
    pGoTo->movementMode = GAIT_WALK;
    SetBehaviour(EBehaviourType::GoToLKP);
}
