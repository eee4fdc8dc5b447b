// The zombie Brad's controller: his chase inside his area and the scripted walk (see
// AIBradZombie.h).
#include "story/cast/AIBradZombie.h"

#include "ai/core/AIBehaviour.h"
#include "ai/core/GoToAndCallbackBehaviour.h"
#include "entities/BaseEntity.h"
#include "story/cast/BradChaseBehaviour.h"

void CAIBradZombie::Init()
{
    AddBehaviour(new CAIBradChaseAndAttackEnemyBehaviour(this));
    AddBehaviour(new CAIGoToAndCallbackBehaviour(this));
}

void CAIBradZombie::ChaseAndAttack(const char* pszTargetName)
{
    targetName = pszTargetName ? pszTargetName : "";
    SetBehaviour(EBehaviourType::BradChaseAndAttackEnemy);
}

void CAIBradZombie::TakeDecision()
{
    // He has no decision behaviour of his own: he is left without one and stands idle until
    // the story or a sighting gives him his next command.
    SetBehaviour(EBehaviourType::TakeDecision);
}

void CAIBradZombie::OnAttackActionEnd()
{
    if (currentBehaviour)
        currentBehaviour->OnAttackActionEnd();
}

void CAIBradZombie::OnEnemySeen(CBaseEntity* pEntity)
{
    if (pEntity)
        ChaseAndAttack(pEntity->name.GetText());
}
