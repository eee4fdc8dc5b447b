// The security agent's controller: its behaviours and the commands it carries out.
#include "ai/AIControllers.h"

#include "ai/AIBehaviour.h"
#include "ai/AgentChaseBehaviour.h"
#include "ai/AgentFollowPlayerBehaviour.h"
#include "ai/AgentGetAlertedBehaviour.h"
#include "ai/AgentPatrolBehaviour.h"
#include "ai/AgentTakeDecisionBehaviour.h"
#include "ai/AgentWanderBehaviour.h"
#include "ai/DoNothingBehaviour.h"
#include "ai/GoToAndCallbackBehaviour.h"
#include "ai/GoToLKPBehaviour.h"
#include "entities/BaseEntity.h"
#include "entities/EntityKind.h"
#include "shared/Functor.h"

// The commands below look these behaviours up by type. Those that must hand over data first, such
// as Patrol or GetAlerted, do nothing when theirs is not registered.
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
    // Set before the switch, so the mode is already in place when wandering takes over.
    SetOwnerMovementMode(nMode);
    SetBehaviour(EBehaviourType::AgentWander);
}

void CAIAgent::ChaseAndAttack(const char* pszTargetName)
{
    targetName = pszTargetName ? pszTargetName : "";
    // The chase clock restarts only when a chase begins. A further sighting during one may change
    // the target but leaves the elapsed time running.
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
    // There may be no current behaviour when an attack ends.
    if (currentBehaviour)
        currentBehaviour->OnAttackActionEnd();
}

void CAIAgent::OnEnemySeen(CBaseEntity* pEntity)
{
    // The enemy is passed on by name, not as a pointer.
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
    // Only the player gives away a position of its own. A noise at (5, 0, 0) made by a player at
    // (9, 0, 0) stores (9, 0, 0) as the source; with another source or none, both fields hold (5,
    // 0, 0).
    pAlert->sourcePosition =
        pSource && pSource->kind == EEntityKind::Player ? pSource->position : noisePosition;
    SetBehaviour(EBehaviourType::AgentGetAlerted);
}

// Takes over pOnSpotted whatever happens, so the caller must not delete it.
void CAIAgent::Patrol(const CKvoVector<CVector3D>& points, IFunctor* pOnSpotted)
{
    auto* pPatrol =
        dynamic_cast<CAIAgentPatrolBehaviour*>(GetBehaviour(EBehaviourType::AgentPatrol));
    if (!pPatrol)
    {
        // No behaviour will receive the callback, so it is freed here.
        delete pOnSpotted;
        return;
    }
    // The route goes in before the switch, so the patrol does not begin on an earlier one.
    pPatrol->SetRoute(points, pOnSpotted);
    SetBehaviour(EBehaviourType::AgentPatrol);
}

void CAIAgent::GoToLastKnownPosition(const CVector3D& position)
{
    auto* pGoTo = dynamic_cast<CAIGoToLKPBehaviour*>(GetBehaviour(EBehaviourType::GoToLKP));
    if (!pGoTo)
        return;
    pGoTo->lastKnownPosition = position;
    // Reset on each call, so a mode left from an earlier use does not carry over.
    pGoTo->movementMode = 0;
    SetBehaviour(EBehaviourType::GoToLKP);
}
