// The flight and the office workers' own flight (see FleeBehaviour.h).
#include "ai/core/FleeBehaviour.h"

#include "ai/core/AIBase.h"
#include "entities/CharacterEntity.h"
#include "entities/EntityKind.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "entities/Gaits.h"

namespace
{
// Runs the owner away from the controller's dangerPosition, which must be set before Enter. Enter
// picks a tile on the far side and plans a path to it. Update treats an empty path as the end of
// the flight and hands over to Wander; otherwise the check timer decides when to search for
// hostiles nearby. One that is found supplies the new dangerPosition, and Enter runs again from
// the owner's present place.
constexpr int STRAIGHT_TRIES = 10;
constexpr float FLIGHT_MINIMUM = 200.0f;
constexpr float FLIGHT_SPREAD = 100.0f;
constexpr float FALLBACK_MINIMUM = 100.0f;
constexpr float FALLBACK_MAXIMUM = 1000.0f;
constexpr int FRIGHTENED_MOOD = 3;

CCharacterEntity* OwnerCharacter(CAIBase* pController)
{
    return pController ? dynamic_cast<CCharacterEntity*>(pController->owner) : nullptr;
}
} // namespace

void CAIFleeBehaviourBase::Enter()
{
    CScenario* pFloor = controller ? controller->GetFloor() : nullptr;
    CBaseEntity* pOwner = controller ? controller->owner : nullptr;
    // The tiles tested below come from the controller's floor, so an owner who stands on another
    // one plans nothing.
    if (!pOwner || !pFloor || pOwner->floor != pFloor)
        return;
    PrepareToRun();
    CVector3D away = pOwner->position - controller->dangerPosition;
    // A danger on the owner's own spot gives no direction: every try then tests his own
    // tile, and the ring search below takes over.
    if (away.GetSqrMagnitude() > 0.0f)
        away.Normalize();
    for (int i = 0; i < STRAIGHT_TRIES; ++i)
    {
        // The direction is fixed, so the tries differ only in distance: a draw of half the maximum
        // gives 200 + 50 = 250 units.
        const float distance =
            FLIGHT_MINIMUM + FLIGHT_SPREAD * float(KvoRand()) / float(KVO_RAND_MAX);
        CTile* pTile = pFloor->GetTileAt(pOwner->position + away * distance);
        // The tile the controller already has reserved is accepted without asking CanEnterTile.
        if (!pTile || !(pTile == controller->reservedTile || controller->CanEnterTile(pTile, true)))
            continue;
        // A tile that can be entered but not reached uses up a try like an unsuitable one.
        if (controller->PathTo(pOwner->position, pTile->centre, CAIBase::SHORT_SEARCH_NODES))
            return;
    }
    // This ring lies around the owner, so unlike the straight tries it does not have to lead away
    // from the danger.
    controller->PathToFreeTileAround(pOwner->position, FALLBACK_MINIMUM, FALLBACK_MAXIMUM);
}

void CAIFleeBehaviourBase::OnArrived()
{
    if (controller)
        controller->Wander(GAIT_WALK);
}

void CAIFleeBehaviourBase::OnStuck()
{
    if (!controller)
        return;
    controller->ClearPath();
    // Snapped before Wander, so that the new walk starts from a walkable tile.
    controller->SnapToWalkableTile();
    controller->Wander(GAIT_RUN);
}

bool CAIFleeBehaviourBase::ArrivedOrNotDue(float dt)
{
    // An Enter that left no waypoints also counts as arrival, so a flight without a route turns
    // into wandering at the next update.
    if (controller->waypoints.GetCount() == 0)
    {
        OnArrived();
        // OnArrived has given another command by now; true makes the caller stop before it acts
        // for this flight.
        return true;
    }
    return !CheckDue(dt);
}

bool CAIFleeBehaviourBase::CheckDue(float dt)
{
    // Enter does not wind this timer, so fleeing anew does not delay the next look back.
    if (checkTimer > 0.0f)
    {
        checkTimer -= dt;
        if (checkTimer < 0.0f)
            checkTimer = 0.0f;
    }
    if (checkTimer != 0.0f)
        return false;
    checkTimer = CHECK_INTERVAL;
    return true;
}

void CAIFleeBehaviour::PrepareToRun()
{
    CCharacterEntity* pOwner = OwnerCharacter(controller);
    if (pOwner && pOwner->CanLeaveWeapon())
        pOwner->PlayLeaveWeaponAction();
}

void CAIFleeBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    CCharacterEntity* pOwner = OwnerCharacter(controller);
    // Renewed ahead of the early returns, so the short mood is also extended on frames without a
    // danger check.
    if (pOwner && pOwner->kind == EEntityKind::OfficeWorker)
        pOwner->SetMood(FRIGHTENED_MOOD, FRIGHTENED_MOOD_SECONDS);
    if (ArrivedOrNotDue(dt))
        return;
    CScenario* pFloor = controller->GetFloor();
    if (!pFloor)
        return;
    CBaseEntity* pDanger =
        pFloor->FindNearestEntity(controller->owner->position, RECHECK_RADIUS, false,
                                  controller->hostileFilter, controller->owner, true);
    if (pDanger)
    {
        // The new run leads away from the hostile found now, which need not be the one that
        // started the flight.
        controller->dangerPosition = pDanger->position;
        Enter();
    }
}
