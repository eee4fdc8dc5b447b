// Going to work and working at a desk (see WorkBehaviours.h).
#include "ai/workers/WorkBehaviours.h"

#include "ai/core/AIBase.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "props/Furniture.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

#include <cstring>

using namespace OfficeLife;

namespace
{
const char* const RESERVED_COMPUTERS[] = {"COMPUTERORRIN", "DICKCOMPUTER"};
// A chair this close to the workplace is used where it stands; one farther than the far
// distance is picked up as soon as the worker is near it.
constexpr float CHAIR_IN_PLACE_SQUARED = 64.0f;
// 30 units. Up to this distance from the workplace a chair is approached to the end of the path
// before anything is done with it.
constexpr float CHAIR_FAR_SQUARED = 900.0f;
constexpr float PICK_UP_NEAR_SQUARED = 100.0f;
// A chair that has shifted by 8 units or less since the last plan does not cause a new one.
constexpr float CHAIR_MOVED_SQUARED = 64.0f;
// Work lasts 20 + [20, 50] seconds.
constexpr float WORK_BASE = 20.0f, WORK_MINIMUM = 20.0f, WORK_MAXIMUM = 50.0f;
constexpr float COMPUTER_ON_AFTER = 1.0f;
// Moved farther than these from where they were when he sat down, the scene is disturbed.
constexpr float CHAIR_KICKED_SQUARED = 25.0f;
// 2 units, against 5 for the chair: a small knock to the chair is tolerated where the same shift
// of the desk place is not.
constexpr float WORKPLACE_MOVED_SQUARED = 4.0f;
constexpr float OWNER_PUSHED_SQUARED = 4.0f;
constexpr float COMPUTER_AHEAD = 16.0f;

// Whole type names are compared, so pieces or variants with longer names are no chairs here.
bool IsChairType(const CKvoString& type)
{
    return type == "chair1" || type == "chair2" || type == "chair3";
}

// Within the reserved radius of the story's computers on this floor.
bool IsReserved(const CBaseEntity* pWorkplace, const CScenario* pFloor)
{
    for (const char* pszName : RESERVED_COMPUTERS)
    {
        const CBaseEntity* pComputer = CGameWorld::GetInstance()->FindEntity(pszName, false);
        // A computer that is missing or on another floor reserves nothing; positions are only
        // compared within one floor.
        if (pComputer && pComputer->floor == pFloor &&
            CVector3D::SqrDist(pComputer->position, pWorkplace->position) <
                CAIGoToWorkBehaviour::RESERVED_RADIUS * CAIGoToWorkBehaviour::RESERVED_RADIUS)
            return true;
    }
    return false;
}

void SetSeated(CBaseEntity* pOwner, bool bSeated)
{
    if (auto* pCharacter = dynamic_cast<CCharacterEntity*>(pOwner))
        pCharacter->seated = bSeated;
}
} // namespace

// Takes the workplace the controller remembers if it is still live, and otherwise scans the
// floor's usable things. The chosen one is claimed by writing the owner's name into it, and
// ReleaseWorkplace takes that back.
CBaseEntity* CAIGoToWorkBehaviour::FindWorkplace()
{
    CBaseEntity* pOwner = controller->owner;
    CBaseEntity* pWorkplace = FindLive(controller->workplaceName);
    CScenario* pFloor = controller->GetFloor();
    if (!pWorkplace && pFloor)
    {
        // With a chair in his hands he needs an empty place, so workplaces that already have one
        // are not collected.
        const bool carriesChair = HoldsChair(OwnerCharacter(controller));
        CBaseEntity* pWithChair = nullptr;
        CBaseEntity* pEmpty = nullptr;
        float withChair = 0.0f, empty = 0.0f;
        CGameWorld* pWorld = CGameWorld::GetInstance();
        for (auto* pEntry = pFloor->usableByName.GetHead(); pEntry; pEntry = pEntry->next)
        {
            CBaseEntity* pCandidate = pEntry->value;
            if (pCandidate->hidden || pCandidate->IsKilledOrExpiring() ||
                pCandidate->itemClass != "workplace")
                continue;
            // A claim counts only while the claiming entity can be found and is someone else. The
            // name of a worker who no longer exists does not keep a workplace taken.
            if (pCandidate->usable && pCandidate->userName.GetLength() > 0)
            {
                CBaseEntity* pUser = pWorld->FindEntity(pCandidate->userName.GetText(), false);
                if (pUser && pUser != pOwner)
                    continue;
            }
            CTile* pTile = pFloor->GetTileAt(pCandidate->position);
            if (!pTile || IsReserved(pCandidate, pFloor))
                continue;
            const float d2 = CVector3D::SqrDist(pCandidate->position, pOwner->position);
            const int others = pTile->CountOccupantsExcept(pOwner);
            // The null test lets the first candidate in: the best distance starts at 0, and no
            // squared distance is below that.
            if (others == 0 && (!pEmpty || d2 < empty))
            {
                pEmpty = pCandidate;
                empty = d2;
            }
            // The single occupant must be a chair. With anything else on the tile, or more than
            // one thing, the workplace fits neither group.
            if (!carriesChair && others == 1 && (!pWithChair || d2 < withChair))
            {
                CBaseEntity* pOccupant = pTile->FindOccupantExcept(pOwner);
                if (pOccupant && IsChairType(pOccupant->typeName))
                {
                    pWithChair = pCandidate;
                    withChair = d2;
                }
            }
        }
        // A chair on the spot beats nearness: a workplace with a chair 30 units away is taken
        // before an empty one at 10, since nothing has to be carried.
        pWorkplace = pWithChair ? pWithChair : pEmpty;
    }
    if (!pWorkplace)
        return nullptr;
    workplaceName = pWorkplace->name;
    pWorkplace->userName = pOwner->name;
    return pWorkplace;
}

// Takes the chair the controller remembers, or else the nearest free one to pNear: the workplace
// when called from Enter, the worker himself when called from Replan. True means that the chair is
// claimed and a path to it is planned.
bool CAIGoToWorkBehaviour::FetchChair(CBaseEntity* pNear)
{
    CBaseEntity* pOwner = controller->owner;
    CBaseEntity* pChair = FindLive(controller->chairName);
    if (!pChair && pNear)
        pChair = CGameWorld::GetInstance()->FindNearestFreeUsable(pOwner, pNear->position, "chair");
    if (!pChair)
        return false;
    chairName = pChair->name;
    const bool claimed = pOwner->ClaimTarget(chairName.GetText());
    // Replan measures from this point to see whether the chair has been moved since.
    lastPlannedTarget = pChair->position;
    if (claimed &&
        controller->PathTo(pOwner->position, pChair->position, CAIBase::SHORT_SEARCH_NODES))
        return true;
    // The remembered chair is dropped too; otherwise the next call would choose the same chair
    // that could not be claimed or reached.
    controller->chairName = "";
    ForgetChair();
    return false;
}

// Drops the owner's target and the claim on the chair being fetched; a chair another
// worker claimed keeps its user.
void CAIGoToWorkBehaviour::ForgetChair()
{
    CBaseEntity* pOwner = controller->owner;
    pOwner->ClaimTarget("");
    if (CBaseEntity* pChair = CGameWorld::GetInstance()->FindEntity(chairName.GetText(), true))
        if (pChair->userName == pOwner->name)
            pChair->userName = "";
    // Cleared last, because the lookup above still needs the name.
    chairName = "";
}

// Runs when the behaviour starts and again from Update whenever the path is empty, so it has to
// cope with leftovers of an earlier attempt. It ends with a planned path and a phase, or hands
// over to TakeDecision.
void CAIGoToWorkBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    controller->SetOwnerMovementMode(GAIT_WALK);
    phase = PHASE_NONE;
    chairName = "";
    // Starting over: the workplace of the last attempt is free again.
    if (!seated)
        ReleaseWorkplace();
    // Only now, as ReleaseWorkplace finds the old claim by this name. The seated flag is likewise
    // reset after it has been read: a worker who did sit down keeps his claim.
    workplaceName = "";
    seated = false;
    CBaseEntity* pWorkplace = FindWorkplace();
    if (!pWorkplace)
    {
        controller->TakeDecision();
        return;
    }
    if (HoldsChair(OwnerCharacter(controller)))
    {
        phase = PHASE_TO_WORKPLACE;
        // Without a way there he decides now: an empty path would bring him back here, and
        // plan again, every frame.
        if (!controller->PathTo(controller->owner->position, pWorkplace->position,
                                CAIBase::SHORT_SEARCH_NODES))
            controller->TakeDecision();
        return;
    }
    // The phase changes only once the chair is claimed and the path stands, so Replan and
    // OnArrived never act on a fetch that did not begin.
    if (FetchChair(pWorkplace))
        phase = PHASE_FETCH_CHAIR;
    else
        controller->TakeDecision();
}

void CAIGoToWorkBehaviour::Exit()
{
    // A workplace claimed for an errand that came to nothing is free again.
    if (!seated)
        ReleaseWorkplace();
}

// Clears the claim only if it carries this worker's name, so a workplace someone else has taken
// over stays theirs. A second call finds nothing to undo and does no harm.
void CAIGoToWorkBehaviour::ReleaseWorkplace()
{
    if (!controller || !controller->owner || workplaceName.GetLength() == 0)
        return;
    if (CBaseEntity* pWorkplace =
            CGameWorld::GetInstance()->FindEntity(workplaceName.GetText(), true))
        if (pWorkplace->userName == controller->owner->name)
            pWorkplace->userName = "";
}

void CAIGoToWorkBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    // No path left and still in this behaviour: he starts over, with a held chair leading straight
    // to the workplace.
    if (controller->waypoints.GetCount() == 0)
    {
        Enter();
        return;
    }
    if (CountDown(replanCountdown, dt))
    {
        replanCountdown = replanInterval;
        Replan();
        // Replan may have ended in a decision for something else, and then this step must not
        // touch the path any more.
        if (controller->currentBehaviour != this)
            return;
    }
    if (phase != PHASE_FETCH_CHAIR)
        return;
    CBaseEntity* pChair = FindLive(chairName);
    CBaseEntity* pWorkplace = FindLive(workplaceName);
    CBaseEntity* pOwner = controller->owner;
    // A chair more than 30 units from the workplace has to be carried in any case, so 10 units is
    // near enough to take it. It must also be free for him to pick up before the rest of the path
    // is cut short.
    if (pChair && pWorkplace &&
        FlatSquaredDistance(pChair->position, pWorkplace->position) > CHAIR_FAR_SQUARED &&
        FlatSquaredDistance(pOwner->position, pChair->position) < PICK_UP_NEAR_SQUARED &&
        pChair->CanBeUsedBy(pOwner, "pick"))
        controller->FinishPath();
}

// Checks whether the goal of the current path still holds, and plans only when it does not. In the
// fetch phase that is the chair's position, in the other phase an unoccupied tile at the
// workplace.
void CAIGoToWorkBehaviour::Replan()
{
    CBaseEntity* pOwner = controller->owner;
    if (phase == PHASE_FETCH_CHAIR)
    {
        CBaseEntity* pChair = FindLive(chairName);
        if (!pChair)
        {
            // The chair is gone, so another is looked for, this time the nearest to himself
            // instead of to the workplace.
            if (!FetchChair(pOwner))
                controller->TakeDecision();
            return;
        }
        if (CVector3D::SqrDist(pChair->position, lastPlannedTarget) <= CHAIR_MOVED_SQUARED)
            return;
        if (controller->PathTo(pOwner->position, pChair->position, CAIBase::SHORT_SEARCH_NODES))
            lastPlannedTarget = pChair->position;
        else
            ForgetChair();
        return;
    }
    if (phase != PHASE_TO_WORKPLACE)
        return;
    CBaseEntity* pWorkplace = FindLive(workplaceName);
    CScenario* pFloor = controller->GetFloor();
    CTile* pTile = pWorkplace && pFloor ? pFloor->GetTileAt(pWorkplace->position) : nullptr;
    if (pTile && pTile->CountOccupantsExcept(pOwner) == 0)
        return;
    ReleaseWorkplace(); // the old claim goes back before another is chosen
    // The controller's memory must go as well, or FindWorkplace would hand back the very workplace
    // that is now occupied.
    controller->workplaceName = "";
    pWorkplace = FindWorkplace();
    if (!pWorkplace ||
        !controller->PathTo(pOwner->position, pWorkplace->position, CAIBase::SHORT_SEARCH_NODES))
        controller->TakeDecision();
}

// Ends one phase and begins the next. After the chair he sits down if it is already in place, or
// else picks it up and sets off for the workplace; there he puts it down, and OnItemPlaced takes
// over.
void CAIGoToWorkBehaviour::OnArrived()
{
    if (!controller || !controller->owner)
        return;
    CBaseEntity* pOwner = controller->owner;
    CBaseEntity* pWorkplace = FindLive(workplaceName);
    if (phase == PHASE_FETCH_CHAIR)
    {
        CBaseEntity* pChair = FindLive(chairName);
        if (!pChair)
            return;
        // Under 8 units counts as in place: at 7 units the square is 49, below 64, and he sits
        // down without lifting it.
        if (pWorkplace &&
            FlatSquaredDistance(pChair->position, pWorkplace->position) < CHAIR_IN_PLACE_SQUARED)
        {
            TakeSeat(pChair);
            return;
        }
        pOwner->ClaimTarget(chairName.GetText());
        pOwner->StartUsing(pChair, "pick");
        chairName = "";
        if (!pWorkplace)
        {
            controller->TakeDecision();
            return;
        }
        phase = PHASE_TO_WORKPLACE;
        // A failed plan is caught by Update: it finds no waypoints and calls Enter, which tries
        // the way to the workplace again or decides.
        controller->PathToEntity(pWorkplace, CAIBase::SHORT_SEARCH_NODES);
        return;
    }
    if (phase != PHASE_TO_WORKPLACE || !pWorkplace)
        return;
    CCharacterEntity* pCharacter = OwnerCharacter(controller);
    if (HoldsChair(pCharacter))
        pCharacter->PlayLeaveWeaponAction();
    else
        controller->TakeDecision();
}

// The end of the carrying: a chair set down is sat on at once, and any other item, or none, leads
// to a new decision.
void CAIGoToWorkBehaviour::OnItemPlaced(CBaseEntity* pItem)
{
    if (pItem && IsChairType(pItem->typeName))
        TakeSeat(pItem);
    else if (controller)
        controller->TakeDecision();
}

// Lines up worker and chair with the workplace, then hands over to the work behaviour. If either
// has vanished, nothing is moved and he decides again.
void CAIGoToWorkBehaviour::TakeSeat(CBaseEntity* pChair)
{
    CBaseEntity* pOwner = controller->owner;
    CBaseEntity* pWorkplace = FindLive(workplaceName);
    if (!pWorkplace || !pChair)
    {
        controller->TakeDecision();
        return;
    }
    pOwner->SetDirection(pWorkplace->facing);
    pOwner->ClaimTarget(pChair->name.GetText());
    SetSeated(pOwner, true);
    PlayIfNotCurrent(pOwner, "sitinit");
    // Both take x and z from the workplace but keep their own height, so neither sinks into the
    // floor nor floats.
    pOwner->SetPosition(
        CVector3D(pWorkplace->position.x, pOwner->position.y, pWorkplace->position.z));
    pChair->SetPosition(
        CVector3D(pWorkplace->position.x, pChair->position.y, pWorkplace->position.z));
    // Must be set before Work: if Exit ran with the flag still false, it would release the
    // workplace just as he sits down at it.
    seated = true;
    // Local copies, so the text passed to Work stays valid for the whole call, whatever happens to
    // the entities' names meanwhile.
    const CKvoString chair = pChair->name, workplace = pWorkplace->name;
    controller->Work(chair.GetText(), workplace.GetText());
}

void CAIWorkBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    // Comes to between 40 and 70 seconds in all.
    duration = WORK_BASE + RandomFloat(WORK_MINIMUM, WORK_MAXIMUM);
    elapsed = 0.0f;
    computerName = "";
    controller->SetOwnerMovementMode(GAIT_WALK);
    CBaseEntity* pChair = FindLiveOrPending(controller->chairName);
    if (!pChair)
    {
        controller->TakeDecision();
        return;
    }
    CBaseEntity* pWorkplace = FindLive(controller->workplaceName);
    if (!pWorkplace)
    {
        controller->TakeDecision();
        return;
    }
    if (CScenario* pFloor = controller->GetFloor())
    {
        // Looks 16 units in front of the workplace along its facing: at x 100, z 50 and facing
        // along z, the tile at x 100, z 66 is examined.
        const CVector3D ahead = pWorkplace->position + pWorkplace->facing * COMPUTER_AHEAD;
        CTile* pTile = pFloor->GetTileAt(ahead);
        CBaseEntity* pTop = pTile ? pTile->GetTopOccupant() : nullptr;
        // Matches any type name that contains "computer", except those that also contain "piece".
        // If nothing fits, the name stays empty and he works without a computer.
        if (pTop && std::strstr(pTop->typeName.GetText(), "computer") &&
            !std::strstr(pTop->typeName.GetText(), "piece"))
            computerName = pTop->name;
    }
    // These three positions are the reference for the disturbance test, which Update repeats on
    // each frame.
    chairStart = pChair->position;
    workplaceStart = pWorkplace->position;
    ownerStart = controller->owner->position;
}

void CAIWorkBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    elapsed += dt;
    CScenario* pFloor = controller->GetFloor();
    CBaseEntity* pChair = FindLiveOrPending(controller->chairName);
    CBaseEntity* pWorkplace = FindLive(controller->workplaceName);
    // Panic, a missing chair or workplace, or a shift beyond 5 units for the chair and 2 for the
    // workplace or the worker ends the work early, in the same way as when the time is up.
    if (!pFloor || IsPanic(pFloor) || !pChair || !pWorkplace ||
        FlatSquaredDistance(pChair->position, chairStart) > CHAIR_KICKED_SQUARED ||
        CVector3D::SqrDist(pWorkplace->position, workplaceStart) > WORKPLACE_MOVED_SQUARED ||
        FlatSquaredDistance(controller->owner->position, ownerStart) > OWNER_PUSHED_SQUARED)
    {
        StopWorking(true);
        return;
    }
    if (elapsed > COMPUTER_ON_AFTER)
        if (auto* pComputer = dynamic_cast<CComputer*>(FindLive(computerName));
            pComputer && !pComputer->on)
        {
            // Tested on each frame after the first second, so a computer that gets switched off
            // during the work is switched on again. The screens are updated only when the state
            // changes.
            pComputer->on = true;
            pComputer->UpdateScreens();
        }
    if (elapsed > duration)
        StopWorking(true);
}

// Update passes true to have him choose what to do next. Exit passes false, because the behaviour
// is already being left and must not ask for another decision.
void CAIWorkBehaviour::StopWorking(bool bDecide)
{
    CBaseEntity* pOwner = controller->owner;
    // Only names of things that no longer exist are forgotten. A chair and workplace that remain
    // are kept, and the next trip to work goes back to them first.
    if (!FindLiveOrPending(controller->chairName))
        controller->chairName = "";
    if (!FindLive(controller->workplaceName))
        controller->workplaceName = "";
    if (pOwner->actions && pOwner->actions->IsPlayingLike("sit"))
        PlayIfNotCurrent(pOwner, "sitend");
    // Cleared even if no sitting animation was playing, so the flag cannot outlast the work.
    SetSeated(pOwner, false);
    if (bDecide)
        controller->TakeDecision();
}

void CAIWorkBehaviour::Exit()
{
    if (!controller || !controller->owner)
        return;
    CBaseEntity* pOwner = controller->owner;
    // Left while still seated (a blow, a command): he stands up all the same.
    if (pOwner->actions && pOwner->actions->IsPlayingLike("sit") &&
        !pOwner->actions->IsPlaying("sitend"))
        StopWorking(false);
    // Looked up by name again, since the computer may have been destroyed during the work. One
    // that is already off is left alone.
    if (auto* pComputer = dynamic_cast<CComputer*>(FindLive(computerName));
        pComputer && pComputer->on)
    {
        pComputer->on = false;
        pComputer->UpdateScreens();
    }
}
