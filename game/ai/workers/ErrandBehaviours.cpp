// The errands at use points (see ErrandBehaviours.h).
#include "ai/workers/ErrandBehaviours.h"

#include "ai/core/Nearest.h"
#include "ai/core/AIBase.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "player/Player.h"
#include "props/Furniture.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

#include <cstring>

using namespace OfficeLife;

namespace
{
constexpr float FALLEN_BIN_RANGE_SQUARED = 16384.0f; // 128 units
constexpr float BIN_REACHED_SQUARED = 256.0f;        // 16 units
constexpr float BIN_MOVED_SQUARED = 100.0f;          // 10 units

// Not the plain opposite of HoldsNothing: a null character gives false from both, so callers may
// go on to use the pointer once this is true.
bool HoldsSomething(const CCharacterEntity* pCharacter)
{
    return pCharacter && !HoldsNothing(pCharacter);
}

// The point reached: the worker on it, at his own height, facing the way it faces.
void StandOnPoint(CBaseEntity* pOwner, const CBaseEntity* pPoint)
{
    pOwner->SetDirection(pPoint->facing);
    // Only x and z come from the point; his own y is kept.
    pOwner->SetPosition(CVector3D(pPoint->position.x, pOwner->position.y, pPoint->position.z));
}

// The nearest usable bin that passes the test; within the squared range when it is positive.
template <class TTest>
CBaseEntity* NearestBin(CScenario* pFloor, const CVector3D& from, float fRangeSquared, TTest test)
{
    TNearest<CBaseEntity> nearest;
    for (auto* pEntry = pFloor->usableByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        // The usable list holds other objects too; the cast gives null for those and for an empty
        // entry.
        auto* pBin = dynamic_cast<CWasteBin*>(pEntry->value);
        // Skipped are hidden bins, bins off the tile grid and bins that already have a user, so
        // two workers don't head for the same one. The caller's test runs last.
        if (!pBin || pBin->hidden || !pFloor->GetTileAt(pBin->position) ||
            pBin->itemClass != "wastebin" || pBin->GetUser() || !test(pBin))
            continue;
        const float d2 = FlatSquaredDistance(pBin->position, from);
        // The limit itself is outside: with 16384 a bin exactly 128 units away is skipped. A range
        // of 0 searches the whole floor.
        if (fRangeSquared > 0.0f && !(d2 < fRangeSquared))
            continue;
        nearest.Offer(pBin, d2);
    }
    return nearest.best;
}
} // namespace

// --- A drink at a machine. -----------------------------------------------------------------

void CAIGoToDrinkBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    controller->SetOwnerMovementMode(GAIT_WALK);
    // Starts without a claim, so PlanRoute below has to pick a machine.
    pointName = "";
    CCharacterEntity* pOwner = OwnerCharacter(controller);
    if (HoldsDrink(pOwner))
    {
        // He has one already: he strolls instead, and claims no machine.
        controller->Wander(GAIT_WALK);
        return;
    }
    // His hands are emptied before the walk.
    if (HoldsSomething(pOwner))
        pOwner->PlayLeaveWeaponAction();
    PlanRoute();
}

// Release empties the name, so when OnUseActionEnd has given the machine back already this does
// nothing.
void CAIGoToDrinkBehaviour::Exit()
{
    // Broken off or done, the machine is free for the others.
    Release(pointName);
}

// Called from Enter and then at each replan interval. It keeps the machine claimed earlier while
// that is still live, and picks and claims a new one only when there is none. Without a free
// machine or a path to it the errand ends in a new decision.
void CAIGoToDrinkBehaviour::PlanRoute()
{
    // Once another behaviour has taken over, a route planned here would replace that one's path.
    if (controller->currentBehaviour != this)
        return;
    // A live claim means the route to it was planned when it was picked, so it stays as it is.
    if (FindLive(pointName))
        return;
    CBaseEntity* pPoint = PickMachinePoint();
    if (!pPoint)
    {
        controller->TakeDecision();
        return;
    }
    if (controller->PathTo(controller->owner->position, pPoint->position,
                           CAIBase::SHORT_SEARCH_NODES))
        return;
    // The claim goes back before the decision, so the machine is free again by the time he chooses
    // what to do next.
    Release(pointName);
    controller->TakeDecision();
}

// Draws which kind of machine is tried first and takes the nearest free one of that kind. The
// other kind is asked only when the first has none: with an even draw a free coffee point wins
// even over a nearer soda point.
CBaseEntity* CAIGoToDrinkBehaviour::PickMachinePoint()
{
    const bool coffeeFirst = KvoRand() % 2 == 0;
    const char* const order[] = {coffeeFirst ? "coffeepoint" : "sodapoint",
                                 coffeeFirst ? "sodapoint" : "coffeepoint"};
    CBaseEntity* pOwner = controller->owner;
    for (const char* pszClass : order)
    {
        CBaseEntity* pPoint =
            CGameWorld::GetInstance()->FindNearestFreeUsable(pOwner, pOwner->position, pszClass);
        if (!pPoint)
            continue;
        // The claim is remembered by name, not by pointer, so FindLive can notice later that the
        // point is gone.
        pointName = pPoint->name;
        pOwner->ClaimTarget(pointName.GetText());
        return pPoint;
    }
    return nullptr;
}

void CAIGoToDrinkBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    if (controller->waypoints.GetCount() == 0)
    {
        controller->TakeDecision();
        return;
    }
    // A knocked-over bin goes before the drink.
    if (CBaseEntity* pBin = FindFallenWasteBin())
    {
        controller->GoToFixWasteBin(pBin->name.GetText());
        return;
    }
    // CountDown stays true at zero, so the timer has to be reloaded here. With 0.5 on it and
    // updates of 0.25 the second one replans.
    if (CountDown(replanTimer, dt))
    {
        replanTimer = replanInterval;
        PlanRoute();
    }
}

// Looks at most once per BIN_SCAN_INTERVAL and only with empty hands, for the nearest bin that
// lies still on its side within 128 units.
CBaseEntity* CAIGoToDrinkBehaviour::FindFallenWasteBin()
{
    const double now = PlayClock();
    if (now < binScanStamp + BIN_SCAN_INTERVAL)
        return nullptr;
    // Stamped before the checks below, so a look that fails on them also waits the full interval.
    // After one at 10.0 the next comes at 10.25 or later.
    binScanStamp = now;
    CScenario* pFloor = controller->GetFloor();
    if (!pFloor || !HoldsNothing(OwnerCharacter(controller)))
        return nullptr;
    return NearestBin(pFloor, controller->owner->position, FALLEN_BIN_RANGE_SQUARED,
                      [](CWasteBin* pBin)
                      { return !pBin->flying && !pBin->IsKilledOrExpiring() && !pBin->upright; });
}

void CAIGoToDrinkBehaviour::OnArrived()
{
    // The machine may have been hidden or killed during the walk, so it is looked up again.
    CBaseEntity* pPoint = FindLive(pointName);
    if (!pPoint)
    {
        controller->TakeDecision();
        return;
    }
    CBaseEntity* pOwner = controller->owner;
    pOwner->SetDirection(pPoint->facing);
    // The machine's type picks the use action; the names must match those PickMachinePoint asks
    // for.
    if (pPoint->typeName == "sodapoint")
        PlayIfNotCurrent(pOwner, "usesodamachine");
    else if (pPoint->typeName == "coffeepoint")
        PlayIfNotCurrent(pOwner, "usecoffeemachine");
    pOwner->SetPosition(CVector3D(pPoint->position.x, pOwner->position.y, pPoint->position.z));
}

void CAIGoToDrinkBehaviour::OnUseActionEnd()
{
    Release(pointName);
    controller->Wander(GAIT_WALK);
}

// --- The toilet. ---------------------------------------------------------------------------

void CAIGoToPeeBehaviour::Enter()
{
    // Unlike the drink, nothing is planned here: the first PlanRoute comes from Update once
    // replanTimer runs out, and Enter doesn't reset that timer.
    if (!controller || !controller->owner)
        return;
    controller->SetOwnerMovementMode(GAIT_WALK);
    pointName = "";
    CCharacterEntity* pOwner = OwnerCharacter(controller);
    if (HoldsSomething(pOwner))
        pOwner->PlayLeaveWeaponAction();
}

void CAIGoToPeeBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    if (CountDown(replanTimer, dt))
    {
        replanTimer = replanInterval;
        PlanRoute();
    }
}

// Three checks in order at each replan interval: claim a toilet and plan the way if there is no
// live one, give up if the player is too near, and treat a lost path as being stuck.
void CAIGoToPeeBehaviour::PlanRoute()
{
    CAIBase& ai = *controller;
    CBaseEntity* pOwner = ai.owner;
    if (!FindLive(pointName))
    {
        // Dropped before the toilet is picked and the path planned; the failure branch below sets
        // the zone bit again before it leaves.
        ai.DropErrandBit();
        CBaseEntity* pPoint = PickToiletPoint();
        if (!pPoint || !ai.PathTo(pOwner->position, pPoint->position, TOILET_SEARCH_NODES))
        {
            Release(pointName);
            ai.blockerMask |= CTile::ERRAND_ZONE_BIT;
            ai.TakeDecision();
            // Left: the checks below are this errand's, not the next behaviour's.
            return;
        }
    }
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    CScenario* pFloor = ai.GetFloor();
    CTile* pPlayerTile = pPlayer && pFloor ? pFloor->GetTileAt(pPlayer->position) : nullptr;
    // The tile must have maskRelease set and the distance must be under 50 units: 30 by 40 units
    // away is exactly 50 and doesn't count. The claim is left for Exit to give back.
    if (pPlayerTile && pPlayerTile->maskRelease &&
        FlatSquaredDistance(pOwner->position, pPlayer->position) <
            PLAYER_TOO_CLOSE * PLAYER_TOO_CLOSE)
    {
        ai.TakeDecision();
        return;
    }
    // No waypoints is normal while he pees; without that action playing it means he has lost his
    // way.
    if (ai.waypoints.GetCount() == 0 && !(pOwner->actions && pOwner->actions->IsPlayingLike("pee")))
        OnStuck();
}

// Finds the nearest free toilet point, notes its name and claims it. When there is none pointName
// stays unchanged, and the caller's Release deals with whatever it holds.
CBaseEntity* CAIGoToPeeBehaviour::PickToiletPoint()
{
    CBaseEntity* pOwner = controller->owner;
    CBaseEntity* pPoint =
        CGameWorld::GetInstance()->FindNearestFreeUsable(pOwner, pOwner->position, "toiletpoint");
    if (!pPoint)
        return nullptr;
    pointName = pPoint->name;
    pOwner->ClaimTarget(pointName.GetText());
    return pPoint;
}

void CAIGoToPeeBehaviour::OnArrived()
{
    // Looked up anew, as the point may have gone while he walked.
    CBaseEntity* pPoint = FindLive(pointName);
    if (!pPoint)
    {
        controller->TakeDecision();
        return;
    }
    CBaseEntity* pOwner = controller->owner;
    PlayIfNotCurrent(pOwner, "pee");
    StandOnPoint(pOwner, pPoint);
}

void CAIGoToPeeBehaviour::OnUseActionEnd()
{
    // Released first, so the toilet is free before the next behaviour is chosen.
    Release(pointName);
    controller->TakeDecision();
}

// Also the way out when he is interrupted: the claim goes back, and a pee action still playing is
// followed by its end action. PlayIfNotCurrent doesn't restart an end action that is already the
// current one.
void CAIGoToPeeBehaviour::Exit()
{
    Release(pointName);
    CBaseEntity* pOwner = controller ? controller->owner : nullptr;
    if (pOwner && pOwner->actions && pOwner->actions->IsPlayingLike("pee"))
        PlayIfNotCurrent(pOwner, "peeend");
}

void CAIGoToPeeBehaviour::OnStuck()
{
    // The toilet's own cells are open to this worker while he plans round the cell ahead.
    CAIBase& ai = *controller;
    // The complement is an int, hence the cast back to the mask's 16 bits.
    ai.blockerMask &= static_cast<uint16_t>(~CTile::ERRAND_ZONE_BIT);
    // The result is kept so that the zone bit can go back into the mask before either outcome is
    // acted on.
    const bool replanned = RepathAfterStuck();
    ai.blockerMask |= CTile::ERRAND_ZONE_BIT;
    if (replanned)
        return;
    // No way round was found: he is put on a walkable tile first, so the next behaviour starts
    // from there.
    ai.SnapToWalkableTile();
    ai.TakeDecision();
}

// --- An empty drink into a bin. ------------------------------------------------------------

void CAIGoToThrowDrinkBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    controller->SetOwnerMovementMode(GAIT_WALK);
    binName = "";
    searchTime = 0.0f;
    // Without a drink in hand there is nothing to throw away.
    if (!HoldsDrink(OwnerCharacter(controller)))
        controller->TakeDecision();
}

void CAIGoToThrowDrinkBehaviour::Exit()
{
    ReleaseWasteBin();
}

void CAIGoToThrowDrinkBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    if (StepDue(stepTimer, stepInterval, dt) && !Step())
    {
        controller->TakeDecision();
        return;
    }
    // Looked up after the step, which may have swapped the bin or dropped it.
    CBaseEntity* pBin = FindLive(binName);
    CBaseEntity* pOwner = controller->owner;
    // Tested at every update, not only when a step is due: 10 by 12 units off gives 244 and counts
    // as reached, 12 by 12 gives 288 and doesn't.
    if (pBin && FlatSquaredDistance(pOwner->position, pBin->position) <= BIN_REACHED_SQUARED)
    {
        pOwner->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
        // The rest of the path is dropped, as it leads to the bin's own position and he stops
        // short of it.
        controller->ClearPath();
        if (controller->currentBehaviour)
            controller->currentBehaviour->OnArrived();
    }
}

// Keeps the claimed bin while it is live, upright and about where it was; otherwise gives it back,
// claims the nearest one and plans a path there. A non-empty binName afterwards means he has a bin
// to walk to.
bool CAIGoToThrowDrinkBehaviour::Step()
{
    auto* pBin = dynamic_cast<CWasteBin*>(FindLive(binName));
    // binPosition is where the bin stood when claimed. A shift of 6 by 8 units gives 100 and keeps
    // the path; 8 by 8 gives 128 and starts a new search.
    const bool keep = pBin && pBin->upright &&
                      CVector3D::SqrDist(pBin->position, binPosition) <= BIN_MOVED_SQUARED;
    if (!keep)
    {
        // Released before the search, because NearestBin skips bins with a user: a bin that was
        // merely pushed can be claimed again.
        ReleaseWasteBin();
        // FindWasteBin has claimed the bin already, so one without a path to it must be given
        // back.
        if (CBaseEntity* pNew = FindWasteBin())
            if (!controller->PathTo(controller->owner->position, pNew->position,
                                    CAIBase::SHORT_SEARCH_NODES))
                ReleaseWasteBin();
    }
    if (binName.GetLength() > 0)
    {
        searchTime = 0.0f;
        return true;
    }
    // Counts whole steps of 0.25: forty without a bin make exactly 10 and he still looks, the
    // forty-first gives up.
    searchTime += stepInterval;
    if (searchTime <= GIVE_UP_AFTER)
        return true;
    searchTime = 0.0f;
    if (CCharacterEntity* pOwner = OwnerCharacter(controller))
        pOwner->PlayLeaveWeaponAction();
    ReleaseWasteBin();
    controller->TakeDecision();
    return false;
}

CBaseEntity* CAIGoToThrowDrinkBehaviour::FindWasteBin()
{
    CScenario* pFloor = controller->GetFloor();
    if (!pFloor)
        return nullptr;
    // Range 0: the whole floor is searched, and only for standing bins.
    CBaseEntity* pBin =
        NearestBin(pFloor, controller->owner->position, 0.0f,
                   [](CWasteBin* pCandidate)
                   { return !pCandidate->IsKilledOrExpiring() && pCandidate->upright; });
    if (!pBin)
        return nullptr;
    // The claim is the worker's name on the bin; Release wipes it again.
    pBin->userName = controller->owner->name;
    binName = pBin->name;
    binPosition = pBin->position;
    return pBin;
}

// binPosition keeps its old value, but Step reads it only with a live bin.
void CAIGoToThrowDrinkBehaviour::ReleaseWasteBin()
{
    Release(binName);
}

// Reached through Update's distance test. He turns to the bin before letting go of the drink; if
// the bin has gone he keeps the drink and decides anew.
void CAIGoToThrowDrinkBehaviour::OnArrived()
{
    CBaseEntity* pBin = FindLive(binName);
    CCharacterEntity* pOwner = OwnerCharacter(controller);
    if (pBin && pOwner)
    {
        Face(pOwner, pBin->position);
        pOwner->PlayLeaveWeaponAction();
        ReleaseWasteBin();
    }
    controller->TakeDecision();
}
