// The office worker's chase and attack (see ChaseAndAttackEnemyBehaviour.h).
#include "ai/workers/ChaseAndAttackEnemyBehaviour.h"

#include "V7R/IModel.h"
#include "ai/core/AIBase.h"
#include "ai/workers/Pawn.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "entities/CharacterText.h"
#include "entities/EntityKind.h"
#include "entities/Rail.h"
#include "entities/SyncedAction.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "supply/WeaponDefinition.h"
#include "world/GameWorld.h"
#include "shared/maths/MathHelpers.h"

#include <iterator>

namespace
{
// Brings an office worker to his target and has him strike it a drawn number of times. Update lets
// TrackTarget move him, gives up through TakeDecision when the target or a usable weapon is gone,
// and otherwise strikes or plans a new approach. StartAttack sets attackState to 1, which holds
// back further strikes until OnAttackActionEnd arrives through the controller and either sets it
// to 0 or ends the series with StopAttack. Enter resets this state and draws a new count.
constexpr const char* BATTLE_CRIES[] = {
    " That's mine! ", " Eat this! ", " Gotcha! ",       " Over here! ",   " Got one! ",
    " Yaaaaargh! ",   " Come on! ",  " Ugly bastard! ", " Die already! ", " Damn things! ",
};

CCharacterEntity* OwnerCharacter(const CAIBase* pController)
{
    return pController ? dynamic_cast<CCharacterEntity*>(pController->owner) : nullptr;
}

// An empty name or an entity without actions counts as not having the action, so callers need not
// test for either first.
bool HasAction(const CBaseEntity* pEntity, const CKvoString& name)
{
    return name.GetLength() > 0 && pEntity->actions && pEntity->actions->GetAction(TextOf(name));
}
} // namespace

CAIChaseAndAttackEnemyBehaviour::CAIChaseAndAttackEnemyBehaviour(CAIBase* pController)
    : CAIChaseEnemyBehaviour(pController, EBehaviourType::ChaseAndAttackEnemy),
      attacksWanted(DrawAttacksWanted())
{
}

int32_t CAIChaseAndAttackEnemyBehaviour::DrawAttacksWanted()
{
    // The result runs from LEAST_ATTACKS to LEAST_ATTACKS + ATTACK_SPREAD - 1, both included.
    return KvoRand() % ATTACK_SPREAD + LEAST_ATTACKS;
}

// AttackOrApproach also calls this when the path has run out, so each new approach starts a new
// series: after two of three strikes the count goes back to 0.
void CAIChaseAndAttackEnemyBehaviour::Enter()
{
    ApproachTarget();
    attackState = 0;
    attacksMade = 0;
    attacksWanted = DrawAttacksWanted();
}

void CAIChaseAndAttackEnemyBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    TrackTarget(dt);
    // TrackTarget can call OnArrived, and if that led to another behaviour, the rest of this step
    // would act for one that is no longer current.
    if (controller->currentBehaviour != this)
        return;
    CBaseEntity* pTarget = FindTarget();
    CCharacterEntity* pOwner = OwnerCharacter(controller);
    // HeldWeaponHasAttack is asked on each update, so losing the weapon during the chase ends it
    // here.
    if (!pTarget || pTarget->health <= 0.0f || !pOwner || !pOwner->HeldWeaponHasAttack())
    {
        controller->TakeDecision();
        return;
    }
    auto* pPawn = dynamic_cast<CPawn*>(pOwner);
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    // Measured in all three axes, unlike the flat arrival test, so a difference in height also
    // counts toward the leash.
    if (pPawn && pPawn->teamMember && pPlayer &&
        (pPlayer->position - pOwner->position).GetSqrMagnitude() > FOLLOWER_LEASH * FOLLOWER_LEASH)
        controller->TeamFollowPlayer(); // and may still strike in this frame
    AttackOrApproach();
}

void CAIChaseAndAttackEnemyBehaviour::OnArrived()
{
    AttackOrApproach();
}

void CAIChaseAndAttackEnemyBehaviour::AttackOrApproach()
{
    if (IsTargetInReach() && !IsTargetBusy())
    {
        // With a strike under way nothing happens, and the return below keeps him from planning a
        // new approach in mid-swing.
        if (attackState != 1)
            StartAttack();
        return;
    }
    // A follower sent back to the player plans no new approach.
    if (controller->currentBehaviour == this && controller->waypoints.GetCount() == 0)
        Enter();
}

bool CAIChaseAndAttackEnemyBehaviour::IsTargetInReach()
{
    CCharacterEntity* pOwner = OwnerCharacter(controller);
    return pOwner && pOwner->IsInAttackRange(FindTarget());
}

bool CAIChaseAndAttackEnemyBehaviour::IsTargetBusy()
{
    CBaseEntity* pEntity = FindTarget();
    // A missing target is reported as busy, which keeps AttackOrApproach from striking at nothing.
    if (controller->targetName.GetLength() == 0 || !pEntity)
        return true;
    // Busy in a scene of its own, unless that is a zombie's catch (the worker helps).
    auto* pTarget = dynamic_cast<CCharacterEntity*>(pEntity);
    // A target that is no character, or is in no active synced action, is free to be struck.
    if (!pTarget || !pTarget->syncedAction || !pTarget->syncedAction->active)
        return false;
    return !(pTarget->actions && pTarget->actions->IsPlayingLike("zombiecatch"));
}

void CAIChaseAndAttackEnemyBehaviour::StartAttack()
{
    CBaseEntity* pTarget = FindTarget();
    CCharacterEntity* pOwner = OwnerCharacter(controller);
    if (!pTarget || !pOwner)
        return;
    // Returning here, like the other early exits of this method, leaves attackState as it was, so
    // a later update tries again.
    if (pOwner->actions &&
        (pOwner->actions->IsPlayingLike("attack") || pOwner->actions->IsPlayingLike("throw")))
        return;
    CVector3D toTarget = pTarget->position - pOwner->position;
    toTarget.y = 0.0f;
    // An owner exactly on the target's spot has no direction; the zero vector is kept as his input
    // instead of being normalised.
    if (toTarget.GetSqrMagnitude() > 0.0f)
        toTarget.Normalize();
    pOwner->moveInput = toTarget;
    const CWeaponDefinition* pHeld =
        CGameWorld::GetInstance()->FindWeaponDefinition(pOwner->GetHeldItemName());
    if (!pHeld)
        return;
    // The drawn attack, else the other one: an item with a single attack still strikes.
    const bool heavy = KvoRand() % 2 == 1;
    const CKvoString& drawn = heavy ? pHeld->directAttack : pHeld->wideAttack;
    const CKvoString& other = heavy ? pHeld->wideAttack : pHeld->directAttack;
    const CKvoString* pChosen =
        HasAction(pOwner, drawn) ? &drawn : (HasAction(pOwner, other) ? &other : nullptr);
    if (!pChosen)
        return;
    // Set only once an action is certain to start: without one no action end would follow to set
    // it back, and he would not strike again in this approach.
    attackState = 1;
    // HasAction has already shown that the owner has actions and that this one exists, so neither
    // is tested again.
    pOwner->actions->SetAction(pOwner->actions->GetAction(TextOf(*pChosen)));
    Shout();
}

void CAIChaseAndAttackEnemyBehaviour::OnAttackActionEnd()
{
    // Counted when the action ends, whether or not the blow hit.
    ++attacksMade;
    CCharacterEntity* pOwner = OwnerCharacter(controller);
    const bool armed = pOwner && pOwner->GetHeldItemName()[0] != '\0';
    // With attacksWanted at 3, the first two ends free him for another strike and the third calls
    // StopAttack(false). An end with empty hands calls StopAttack(true) at whatever count, which
    // sends a worker of the fleeing modes running.
    if (armed && attacksMade != attacksWanted)
    {
        attackState = 0;
        return;
    }
    controller->StopAttack(!armed);
}

void CAIChaseAndAttackEnemyBehaviour::Shout()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    auto* pOwner = dynamic_cast<CPawn*>(controller ? controller->owner : nullptr);
    if (!pPlayer || !pOwner || pOwner->kind != EEntityKind::OfficeWorker)
        return;
    // Half of the strikes stay silent before the other conditions are even looked at.
    if (KvoRand() % 2 == 0)
        return;
    // Only a team member in view shouts, and not over a team mate who is talking.
    if (pPlayer->IsAnyTeamMateTalking() || !pOwner->teamMember || !pOwner->model ||
        !pOwner->model->IsInFrustum())
        return;
    if (FlatSquaredDistance(pPlayer->position, pOwner->position) >= SHOUT_DISTANCE * SHOUT_DISTANCE)
        return;
    // The index follows the size of the table, so lines can be added or removed there without a
    // change here.
    const char* pszLine = BATTLE_CRIES[KvoRand() % std::size(BATTLE_CRIES)];
    pOwner->Say(CKvoString(pszLine), CKvoString(""), nullptr, false, 0.0f, 0.0f);
}
