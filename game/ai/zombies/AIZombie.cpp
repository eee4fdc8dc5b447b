// The zombies' controller: its behaviours and commands (see AIZombie.h).
#include "ai/zombies/AIZombie.h"

#include "ai/core/AIBehaviour.h"
#include "ai/zombies/AIZombieBehaviours.h"
#include "ai/core/FleeBehaviour.h"
#include "ai/core/GoToAndCallbackBehaviour.h"
#include "ai/workers/TakeDecisionBehaviour.h"
#include "ai/zombies/Zombie.h"
#include "entities/CharacterEntity.h"
#include "entities/SyncedAction.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "story/StoryStates.h"
#include "shared/maths/MathHelpers.h"

namespace
{
// From this story state on the zombies lie dormant and ignore whoever they see.

// Alive, not ignored, and free to be caught (its synced-action record is idle).
bool IsCatchable(const CAIBase& ai, CBaseEntity* pEntity)
{
    // The cast gives null for a null entity or one that is not a character, so the later tests
    // never touch a missing pointer. A character without a synced-action record counts as not
    // catchable.
    auto* pCharacter = dynamic_cast<CCharacterEntity*>(pEntity);
    return pCharacter && pCharacter->IsAlive() && !ai.IsIgnored(pCharacter->name.GetText()) &&
           pCharacter->syncedAction && !pCharacter->syncedAction->active;
}

} // namespace

void CAIZombie::Init()
{
    // The commands below choose a behaviour by its EBehaviourType, so every type they pass needs
    // its behaviour added here.
    AddBehaviour(new CAIZombieWanderBehaviour(this));
    AddBehaviour(new CAITakeDecisionBehaviour(this));
    AddBehaviour(new CAIZombieChaseAndAttackBehaviour(this));
    AddBehaviour(new CAIZombieFleeBehaviour(this));
    AddBehaviour(new CAIGoToAndCallbackBehaviour(this));
    AddBehaviour(new CAIZombiePowerOffBehaviour(this));
    AddBehaviour(new CAIZombieFakeWorkBehaviour(this));
}

void CAIZombie::Wander(int nMode)
{
    SetBehaviour(EBehaviourType::Wander);
}

void CAIZombie::ChaseAndAttack(const char* pszTargetName)
{
    // The name is stored before the switch so that the chase has its target from the start. A null
    // name becomes the empty one, which the chase's OnStuck reads as no target.
    targetName = pszTargetName ? pszTargetName : "";
    SetBehaviour(EBehaviourType::ChaseAndAttackEnemy);
}

void CAIZombie::Flee(const CVector3D& position, int nMode)
{
    // A flight is from a place, not from an entity: the hunted name is dropped and only the
    // position is kept.
    targetName = "";
    dangerPosition = position;
    SetOwnerMovementMode(nMode);
    SetBehaviour(EBehaviourType::Flee);
}

void CAIZombie::TakeDecision()
{
    SetBehaviour(EBehaviourType::TakeDecision);
}

void CAIZombie::OnEnemySeen(CBaseEntity* pEntity)
{
    if (!pEntity || CGameStateManager::GetInstance()->m_state == STORY_STATE_BUILDING_EXPLODES)
        return;
    // An owner that is not a CZombie passes this test and goes on to chase.
    if (const auto* pZombie = dynamic_cast<const CZombie*>(owner);
        pZombie && pZombie->trappedInWasteBin)
        return;
    ChaseAndAttack(pEntity->name.GetText());
}

void CAIZombie::FakeWork(CBaseEntity* pChair, CBaseEntity* pWorkplace)
{
    // Names are kept rather than pointers, with the empty name standing for a null chair or
    // workplace.
    chairName = pChair ? pChair->name : CKvoString("");
    workplaceName = pWorkplace ? pWorkplace->name : CKvoString("");
    SetBehaviour(EBehaviourType::ZombieFakeWork);
}

CBaseEntity* CAIZombie::FindNearestVictim(float fRadius)
{
    if (!owner)
        return nullptr;
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    // A catchable player in reach wins even over a closer worker: with radius 60, a player at 50
    // units is returned although a worker stands at 5.
    if (pPlayer && IsCatchable(*this, pPlayer) &&
        FlatSquaredDistance(pPlayer->position, owner->position) <= fRadius * fRadius)
        return pPlayer;
    CScenario* pFloor = GetFloor();
    if (!pFloor)
        return nullptr;
    CBaseEntity* pBest = nullptr;
    // The squared radius is the first value to beat. With radius 60 that is 3600, and somebody at
    // exactly 3600 is accepted only while nobody else has been found.
    float bestSquared = fRadius * fRadius;
    // Pawns are searched before agents, so at equal distance the pawn is kept.
    for (const CKvoHash<CBaseEntity*>* pList : {&pFloor->pawnsByName, &pFloor->agentsByName})
        for (auto* pEntry = pList->GetHead(); pEntry; pEntry = pEntry->next)
        {
            CBaseEntity* pEntity = pEntry->value;
            if (!pEntity || pEntity->hidden || !IsCatchable(*this, pEntity))
                continue;
            const float d2 = FlatSquaredDistance(pEntity->position, owner->position);
            // Only a strictly nearer one replaces the best: ties keep the first found.
            if (d2 < bestSquared || (!pBest && d2 <= bestSquared))
            {
                pBest = pEntity;
                bestSquared = d2;
            }
        }
    return pBest;
}
