// The fighting worker's choice of zombie and his fetch of a weapon (see PawnAttackBehaviour.h).
#include "ai/workers/PawnAttackBehaviour.h"

#include "ai/core/AIBase.h"
#include "ai/core/Nearest.h"
#include "entities/BaseEntity.h"
#include "entities/CharacterEntity.h"
#include "entities/CharacterText.h"
#include "floor/Scenario.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

#include <cmath>

namespace
{
// Zombies no worker takes on.
constexpr const char* UNTOUCHABLE_ZOMBIES[] = {"dick_zombie", "dickhead"};
} // namespace

// Takes null, so entries of the floor's list can be passed unchecked.
bool CAIPawnAttackBehaviour::IsFightable(const CBaseEntity* pZombie)
{
    if (!pZombie || pZombie->hidden || pZombie->health <= 0.0f)
        return false;
    for (const char* pszType : UNTOUCHABLE_ZOMBIES)
        if (SameText(TextOf(pZombie->typeName), pszType))
            return false;
    return true;
}

// The lower score wins, which spreads the workers over the zombies. One at 40 with two chasers
// scores 40 + 2 * CHASER_PENALTY and loses to a free one at 70 once the penalty is above 15.
float CAIPawnAttackBehaviour::TargetScore(const CBaseEntity* pZombie, float fDistance)
{
    return fDistance + CHASER_PENALTY * float(CountChasers(pZombie));
}

// Also called by Update to start over. The step timer is left alone, so starting over does not
// bring the next step forward.
void CAIPawnAttackBehaviour::Enter()
{
    if (controller)
        controller->SetOwnerMovementMode(GAIT_RUN);
    state = CHOOSING;
    weaponItemName = "";
}

void CAIPawnAttackBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    // With no waypoints left there is no walk to follow, so whatever was being fetched is dropped
    // and the choice begins again.
    if (controller->waypoints.GetCount() == 0)
        Enter();
    if (stepTimer > 0.0f)
    {
        stepTimer -= dt;
        if (stepTimer < 0.0f)
            stepTimer = 0.0f;
    }
    // Only an exact 0 lets the step run, hence the clamp above: 0.02 less a dt of 0.05 would be
    // -0.03 and is set to 0.
    if (stepTimer != 0.0f)
        return;
    stepTimer = stepInterval;
    Step();
}

void CAIPawnAttackBehaviour::Step()
{
    CBaseEntity* pOwner = controller->owner;
    if (state == CHOOSING)
    {
        // The zombie is looked for before the weapon, so nobody fetches one without a fight in
        // range.
        CBaseEntity* pTarget = FindTarget(TARGET_RADIUS);
        if (!pTarget)
        {
            controller->GoToWork();
            return;
        }
        auto* pCharacter = dynamic_cast<CCharacterEntity*>(pOwner);
        // Holding something is not enough: an item without an attack still sends him for a weapon.
        if (pCharacter && pCharacter->HeldWeaponHasAttack())
        {
            controller->ChaseAndAttack(pTarget->name.GetText());
            return;
        }
        // When this fails the state stays CHOOSING, so the next step looks for a zombie and a
        // weapon afresh.
        if (GoToNearestWeapon(pOwner->position))
            state = FETCHING;
        else
            controller->Wander(GAIT_WALK);
        return;
    }

    CBaseEntity* pItem = CGameWorld::GetInstance()->FindEntity(weaponItemName.GetText(), false);
    if (pItem && pItem->attachName.GetLength() == 0)
    {
        // On the floor plane: an item bouncing in place has not moved away.
        if ((pItem->position - itemPosition).CutY().GetSqrMagnitude() <= ITEM_MOVED * ITEM_MOVED)
            return;
        // The stored position moves on only with a new path. Small shifts therefore add up against
        // the place he is walking to, instead of being forgotten at each step.
        if (controller->PathToEntity(pItem, CAIBase::NO_NODE_LIMIT))
            itemPosition = pItem->position;
        else
        {
            pItem->userName = UNREACHABLE_USER;
            weaponItemName = "";
        }
        return;
    }
    // Gone or taken by someone: the next nearest.
    if (!GoToNearestWeapon(pOwner->position))
        controller->Wander(GAIT_WALK);
}

// Tries one item per call and answers null both when there is none and when no path leads to it.
// The claim is made before the path search; on failure the unreachable mark is written as the
// item's user and the name is forgotten.
CBaseEntity* CAIPawnAttackBehaviour::GoToNearestWeapon(const CVector3D& position)
{
    CBaseEntity* pOwner = controller->owner;
    CBaseEntity* pItem = CGameWorld::GetInstance()->FindNearestWeaponItem(pOwner, position, "");
    if (!pItem)
        return nullptr;
    weaponItemName = pItem->name;
    pOwner->ClaimTarget(pItem->name.GetText());
    if (controller->PathTo(pOwner->position, pItem->position, CAIBase::SHORT_SEARCH_NODES))
    {
        itemPosition = pItem->position;
        return pItem;
    }
    pItem->userName = UNREACHABLE_USER;
    weaponItemName = "";
    return nullptr;
}

int CAIPawnAttackBehaviour::CountChasers(const CBaseEntity* pZombie)
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor || !pZombie)
        return 0;
    int chasers = 0;
    for (auto* pEntry = pFloor->pawnsByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        const CBaseEntity* pWorker = pEntry->value;
        if (!pWorker || pWorker->hidden || pWorker->health <= 0.0f || !pWorker->ai)
            continue;
        const CAIBase& ai = *pWorker->ai;
        // Both must hold: the worker's controller names this zombie and is in the chase behaviour.
        // A name left over from something else does not count.
        chasers +=
            ai.targetName == pZombie->name && ai.IsBehaviour(EBehaviourType::ChaseAndAttackEnemy);
    }
    return chasers;
}

CBaseEntity* CAIPawnAttackBehaviour::FindTarget(float fRadius) const
{
    CScenario* pFloor = controller ? controller->GetFloor() : nullptr;
    if (!pFloor || !controller->owner)
        return nullptr;
    const CVector3D& from = controller->owner->position;
    TNearest<CBaseEntity> best;
    for (auto* pEntry = pFloor->zombiesByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pZombie = pEntry->value;
        if (!IsFightable(pZombie))
            continue;
        const float d = std::sqrt((pZombie->position - from).GetSqrMagnitude());
        // The radius limits the true distance, height included, and not the score. A much chased
        // zombie within it stays a candidate and is taken when there is no better one.
        if (d <= fRadius)
            best.Offer(pZombie, TargetScore(pZombie, d));
    }
    return best.best;
}

void CAIPawnAttackBehaviour::OnArrived()
{
    if (state != FETCHING)
        return;
    CBaseEntity* pItem = CGameWorld::GetInstance()->FindEntity(weaponItemName.GetText(), false);
    // If the item vanished on the way, the name is kept and the next step in FETCHING looks for
    // another.
    if (!pItem)
        return;
    controller->owner->StartUsing(pItem, "pick");
    weaponItemName = "";
    // The zombie is chosen anew, because the one that prompted the fetch may have died, moved off
    // or drawn other chasers.
    if (CBaseEntity* pTarget = FindTarget(TARGET_RADIUS))
        controller->ChaseAndAttack(pTarget->name.GetText());
    else
        controller->Wander(GAIT_WALK);
}
