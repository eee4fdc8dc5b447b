// The controller of Dick after the finale: every chase and sighting becomes a flight (see
// AIDickAfterFinal.h).
#include "story/cast/AIDickAfterFinal.h"

#include "entities/BaseEntity.h"
#include "story/cast/DickAFBehaviours.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

void CAIDickAfterFinal::Init()
{
    AddBehaviour(new CAIDickAFWanderBehaviour(this));
    AddBehaviour(new CAIDickAFTakeDecisionBehaviour(this));
    AddBehaviour(new CAIDickAFFleeBehaviour(this));
}

void CAIDickAfterFinal::Wander(int nMode)
{
    SetBehaviour(EBehaviourType::Wander);
}

void CAIDickAfterFinal::ChaseAndAttack(const char* pszTargetName)
{
    if (!GetFloor() || !pszTargetName)
        return;
    // Hidden entities and unknown names are nobody to run from.
    CBaseEntity* pEntity = CGameWorld::GetInstance()->FindEntity(pszTargetName, false);
    if (pEntity && !pEntity->hidden)
        Flee(pEntity->position, GAIT_SPRINT);
}

void CAIDickAfterFinal::OnEnemySeen(CBaseEntity* pEntity)
{
    if (pEntity)
        Flee(pEntity->position, GAIT_SPRINT);
}
