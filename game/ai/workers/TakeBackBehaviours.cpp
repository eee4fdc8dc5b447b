// Taking items back from the player and putting fallen ones back (see TakeBackBehaviours.h).
#include "ai/workers/TakeBackBehaviours.h"

#include "ai/core/Nearest.h"
#include "ai/workers/AIPawn.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "player/Player.h"
#include "props/Furniture.h"
#include "props/SmartPoint.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

#include <cmath>
#include <cstring>
#include <strings.h>

using namespace OfficeLife;

namespace
{
// The names are matched exactly and with case. The list needs no null at its end, because the loop
// over it takes its length from the array.
const char* const TAKEABLE_ITEMS[] = {"chair1", "chair2", "chair3", "computer1", "computer2"};
// The ring of the player the chasing worker walks to.
constexpr float AROUND_PLAYER_MINIMUM = 16.0f;
// The ring is wider than WAIT_DISTANCE, so the chosen tile may lie farther out than the point
// where he stops. Update halts him as soon as he is within 20 units.
constexpr float AROUND_PLAYER_MAXIMUM = 64.0f;
// The bin's ring search around the worker.
constexpr float RING_FIRST = 16.0f;
constexpr float RING_LAST = 256.0f;
// Radii run 16, 32 and so on to 256, which makes 16 rings of 20 points, so a search tests at most
// 320 points.
constexpr float RING_STEP = 16.0f;
constexpr int RING_ANGLES = 20;
// RING_ANGLES steps of this size make one full turn (20 * 0.31415927 = 6.2831853), so a ring is
// sampled evenly with no gap. Change the two together.
constexpr float RING_ANGLE_STEP = 0.31415927f;
constexpr float FULL_TURN = 6.2831853f;
// The four neighbours of a tile along the axes.
const CVector3D AXES[] = {CVector3D(-CTile::SIZE, 0.0f, 0.0f), CVector3D(CTile::SIZE, 0.0f, 0.0f),
                          CVector3D(0.0f, 0.0f, -CTile::SIZE), CVector3D(0.0f, 0.0f, CTile::SIZE)};

// True for the two computer names alone. A null character counts as empty-handed, so callers may
// pass a failed cast.
bool HoldsComputer(const CCharacterEntity* pCharacter)
{
    if (!pCharacter)
        return false;
    const char* pszHeld = pCharacter->GetHeldItemName();
    return std::strcmp(pszHeld, "computer1") == 0 || std::strcmp(pszHeld, "computer2") == 0;
}

// The neighbour along the axes that passes the test and lies nearest to the worker.
template <class TTest>
CTile* NearestNeighbour(CScenario* pFloor, CTile* pTile, const CVector3D& worker, TTest test)
{
    TNearest<CTile> nearest;
    for (const CVector3D& axis : AXES)
    {
        // Stepping one tile size from the centre lands in the adjoining tile. The lookup can give
        // null, and the tile itself is ruled out as its own neighbour.
        CTile* pNeighbour = pFloor->GetTileAt(pTile->centre + axis);
        if (pNeighbour && pNeighbour != pTile && test(pNeighbour))
            nearest.Offer(pNeighbour, FlatSquaredDistance(pNeighbour->centre, worker));
    }
    // Null when no neighbour passed the test, which the planners take as "no place to stand here".
    return nearest.best;
}
} // namespace

// --- Following the player for an item. -----------------------------------------------------

void CAIChasePlayerForItemBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    aimedPoint = CVector3D(0.0f, 0.0f, 0.0f);
    controller->SetOwnerMovementMode(GAIT_WALK);
    if (CPlayer* pPlayer = CGameWorld::GetInstance()->player)
    {
        // The point is kept because Update measures the player's later movement against it before
        // it plans a new path.
        aimedPoint = pPlayer->position;
        controller->PathToRandomEmptyTileAround(controller->owner->position, aimedPoint,
                                                AROUND_PLAYER_MINIMUM, AROUND_PLAYER_MAXIMUM);
    }
}

// The item must be of a takeable kind and carry this worker's name as its owner. The owner's name
// is compared without regard to case. The controller and its owner are not checked here, so the
// caller must do it, as Update does.
bool CAIChasePlayerForItemBehaviour::PlayerCarriesMyItem() const
{
    const CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer ||
        strcasecmp(pPlayer->itemOwnerName.GetText(), controller->owner->name.GetText()) != 0)
        return false;
    for (const char* pszItem : TAKEABLE_ITEMS)
        if (std::strcmp(pPlayer->GetHeldItemName(), pszItem) == 0)
            return true;
    return false;
}

void CAIChasePlayerForItemBehaviour::Update(float dt)
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!controller || !controller->owner || !pPlayer)
        return;
    // Ownership is looked at on a timer, first after 0.25 s and then every 0.5 s, so he may follow
    // for a moment after the item has changed hands.
    if (CountDown(checkTimer, dt))
    {
        checkTimer = CHECK_INTERVAL;
        if (!PlayerCarriesMyItem())
        {
            controller->Wander(GAIT_WALK);
            // Wander has already given him a new activity, so nothing below may touch his path any
            // more.
            return;
        }
    }
    CBaseEntity* pOwner = controller->owner;
    // Both sides are squared to spare a root: the limit is 20 * 20 = 400.
    if (FlatSquaredDistance(pPlayer->position, pOwner->position) > WAIT_DISTANCE * WAIT_DISTANCE)
    {
        if (CountDown(replanTimer, dt))
        {
            replanTimer = REPLAN_INTERVAL;
            // A new path is planned only when the player has left the old aim by more than 20
            // units. If he stands still, the worker keeps his present path however often the timer
            // runs out.
            if (CVector3D::SqrDist(pPlayer->position, aimedPoint) > WAIT_DISTANCE * WAIT_DISTANCE)
            {
                aimedPoint = pPlayer->position;
                controller->PathToRandomEmptyTileAround(
                    pOwner->position, aimedPoint, AROUND_PLAYER_MINIMUM, AROUND_PLAYER_MAXIMUM);
            }
        }
        return;
    }
    // Close enough: input and path are both cleared, or he would go on walking to the tile chosen
    // earlier. This repeats on each update while the player stays near.
    pOwner->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
    controller->ClearPath();
    OnArrived();
}

void CAIChasePlayerForItemBehaviour::OnPlayerDroppedItem(CBaseEntity* pItem)
{
    if (!pItem || !controller)
        return;
    const char* pszType = pItem->typeName.GetText();
    // This test comes first because a type name holding both "piece" and "chair" or "computer"
    // would otherwise pass for the whole item.
    if (std::strstr(pszType, "piece"))
        return;
    if (std::strstr(pszType, "chair"))
    {
        // The names are stored before GoToWork, so that the work activity starts with the chair
        // just put down.
        controller->chairName = pItem->name;
        controller->GoToWork();
        return;
    }
    if (!std::strstr(pszType, "computer"))
        return;
    auto* pComputer = dynamic_cast<CComputer*>(pItem);
    // A computer that has a workplace already stands somewhere usable, so he takes that workplace
    // as his own. One without a workplace has to be carried back first.
    if (pComputer && pComputer->workplace)
    {
        controller->workplaceName = pComputer->workplace->name;
        controller->GoToWork();
        return;
    }
    controller->GoToFixComputer(pItem->name.GetText());
}

// --- What the fixers share. ----------------------------------------------------------------

void CAIFixBehaviourBase::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    // Step runs only when its interval is due, and its false result means the errand is over. The
    // return matters, since TakeDecision may already have replaced this activity.
    if (StepDue(stepTimer, stepInterval, dt) && !Step())
    {
        controller->TakeDecision();
        return;
    }
    // The state is read after Step, which may have moved the errand on to carrying. From then on
    // the object is in hand and there is nothing to walk up to.
    if (state != STATE_TO_OBJECT)
        return;
    CBaseEntity* pObject = FindLive(ObjectName());
    // REACH_SQUARED is 256, so the walk ends within 16 units of the object, measured on the floor
    // plane.
    if (pObject &&
        FlatSquaredDistance(pObject->position, controller->owner->position) <= REACH_SQUARED)
        controller->FinishPath();
}

// Call this last in Enter: when the object is not found it calls TakeDecision, and later lines
// would then work on an activity that has been given up.
void CAIFixBehaviourBase::ClaimNamedObject(const CKvoString& named)
{
    CKvoString& objectName = ObjectName();
    // The object is kept by name and looked up again at each use, so one that vanishes meanwhile
    // is noticed and no stale pointer is held.
    objectName = named;
    if (FindLive(objectName))
        controller->owner->ClaimTarget(objectName.GetText());
    else
    {
        objectName = "";
        controller->TakeDecision();
    }
}

void CAIFixBehaviourBase::PutDownOnPlacement()
{
    auto* pOwner = dynamic_cast<CCharacterEntity*>(controller->owner);
    if (!pOwner || !standingTile || !placementTile)
        return;
    // The direction runs from tile centre to tile centre, not from where he stands, so it is
    // square to the grid. A placement tile on the +x side gives (1, 0, 0).
    const CVector3D d = FlatUnit(placementTile->centre - standingTile->centre);
    if (d.GetSqrMagnitude() > 0.0f)
    {
        pOwner->moveInput = d;
        pOwner->SetDirection(d);
    }
    // The target cell has to be set before the put-down starts. The state stays at carrying, which
    // the computer's OnItemPlaced relies on.
    pOwner->returnCell = placementTile;
    pOwner->PlaceHeldItem();
}

void CAIFixBehaviourBase::DropClaim(CKvoString& objectName)
{
    controller->owner->ClaimTarget("");
    CBaseEntity* pObject = CGameWorld::GetInstance()->FindEntity(objectName.GetText(), true);
    // The claim is cleared only if it is still this worker's, so a claim made by somebody else in
    // the meantime survives.
    if (pObject && pObject->userName == controller->owner->name)
        pObject->userName = "";
    // Emptied last, because the lookup above needs the name and the argument is a reference to the
    // fixer's own field.
    objectName = "";
}

// --- A computer back onto a desk. ----------------------------------------------------------

CAIGoToFixComputerBehaviour::CAIGoToFixComputerBehaviour(CAIBase* pController)
    : CAIFixBehaviourBase(pController, EBehaviourType::GoToFixComputer)
{
    stepInterval = STEP_INTERVAL;
    stepTimer = 0.0f; // the first errand steps in its first update
}

void CAIGoToFixComputerBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    state = STATE_TO_OBJECT;
    placing = false;
    attempts = 0;
    // Tiles from an earlier errand must not survive, as PutDownOnPlacement and Step take non-null
    // tiles for a valid plan.
    standingTile = placementTile = nullptr;
    controller->SetOwnerMovementMode(GAIT_WALK);
    auto* pPawnAi = dynamic_cast<CAIPawn*>(controller);
    ClaimNamedObject(pPawnAi ? pPawnAi->brokenComputerName : CKvoString(""));
}

// Returns false to give the errand up, and the base Update then decides anew. True means carry on,
// even if nothing was done in this step.
bool CAIGoToFixComputerBehaviour::Step()
{
    CBaseEntity* pOwner = controller->owner;
    if (state == STATE_TO_OBJECT)
    {
        auto* pComputer = dynamic_cast<CComputer*>(FindLive(computerName));
        if (!pComputer || pComputer->IsOnDesk())
            return false;
        // MOVED_SQUARED is 100: while the computer lies within 10 units of where the last path
        // led, that path is kept.
        if (CVector3D::SqrDist(pComputer->position, objectPosition) <= MOVED_SQUARED)
            return true;
        if (controller->PathToEntity(pComputer, CAIBase::SHORT_SEARCH_NODES))
        {
            // The position is noted only after a path was found, so it stands for the place he is
            // really walking to.
            objectPosition = pComputer->position;
            return true;
        }
        DropClaim(computerName);
        return false;
    }
    if (state != STATE_CARRYING)
        return true;
    CCharacterEntity* pCharacter = OwnerCharacter(controller);
    // If the computer is neither in his hands nor being picked up, he has lost it and the errand
    // ends.
    if (!HoldsComputer(pCharacter))
        // Still lifting it: the pick has not yet put it into his hands.
        return pOwner->actions && pOwner->actions->IsPlayingLike("pick");
    // The search made on arrival counts as the first, so at most five more can follow from here.
    if (attempts >= MAX_ATTEMPTS)
        return false;
    if (!placing)
    {
        ++attempts;
        PlanPlacement();
        return true;
    }
    if (!controller->GetFloor() || !standingTile || !placementTile)
        return false;
    // One occupant is normal on both tiles: the worker on his standing tile, the desk on the
    // placement tile. A second one means the place has been taken, for instance by another
    // computer, and a new one is sought.
    if (standingTile->occupants.GetCount() < 2 && placementTile->occupants.GetCount() < 2)
        return true;
    ++attempts;
    PlanPlacement();
    return true;
}

// Goes over the cells of all usable desks and keeps the one whose standing tile is nearest to the
// worker and can be reached. It uses up no attempt itself; the callers count.
void CAIGoToFixComputerBehaviour::PlanPlacement()
{
    CScenario* pFloor = controller->GetFloor();
    if (!pFloor)
        return;
    CBaseEntity* pOwner = controller->owner;
    CTile* pBestDesk = nullptr;
    TNearest<CTile> stand;
    for (auto* pEntry = pFloor->desksByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pDesk = pEntry->value;
        if (pDesk->hidden || pDesk->IsKilledOrExpiring())
            continue;
        for (auto* pCell = pDesk->cells.GetHead(); pCell; pCell = pCell->next)
        {
            CTile* pTile = pCell->value;
            // A desk cell is blocked and holds the desk itself, so exactly one occupant means
            // nothing stands on it yet.
            if (!pTile->blocked || pTile->occupants.GetCount() != 1)
                continue;
            CTile* pStand = FindStandingTile(pTile);
            if (!pStand)
                continue;
            const float d2 = FlatSquaredDistance(pStand->centre, pOwner->position);
            // The distance is compared first because a path search costs far more. Tiles that are
            // farther than the best so far are never searched.
            if (stand.Nearer(d2) &&
                controller->PathTo(pOwner->position, pStand->centre, CAIBase::SHORT_SEARCH_NODES))
            {
                pBestDesk = pTile;
                stand.Offer(pStand, d2);
            }
        }
    }
    CTile* pBestStand = stand.best;
    // No desk is free. He keeps the computer and stands still, and Step searches again half a
    // second later while attempts remain.
    if (!pBestStand)
    {
        placing = false;
        controller->ClearPath();
        return;
    }
    placementTile = pBestDesk;
    standingTile = pBestStand;
    placing = true;
    // The calls in the loop were trials for several tiles. This one comes last, so that the path
    // in force leads to the chosen tile.
    controller->PathTo(pOwner->position, pBestStand->centre, CAIBase::SHORT_SEARCH_NODES);
    state = STATE_CARRYING;
}

CTile* CAIGoToFixComputerBehaviour::FindStandingTile(CTile* pDeskTile)
{
    CScenario* pFloor = controller->GetFloor();
    if (!pFloor || !pDeskTile)
        return nullptr;
    return NearestNeighbour(pFloor, pDeskTile, controller->owner->position,
                            [](CTile* pTile) {
                                // The tile must be covered, the mark of a desk front. The bin's
                                // search asks for the opposite.
                                return pTile->covered && !pTile->blocked &&
                                       pTile->occupants.GetCount() == 0;
                            });
}

void CAIGoToFixComputerBehaviour::OnArrived()
{
    CBaseEntity* pOwner = controller->owner;
    if (state == STATE_TO_OBJECT)
    {
        CBaseEntity* pComputer = FindLive(computerName);
        if (!pComputer)
        {
            controller->TakeDecision();
            return;
        }
        // He turns before the pick starts, so that he reaches towards the computer.
        Face(pOwner, pComputer->position);
        pOwner->StartUsing(pComputer, "pick");
        computerName = "";
        // From here he carries it, and every search for a place counts.
        state = STATE_CARRYING;
        ++attempts;
        PlanPlacement();
        return;
    }
    // Arriving anywhere else does nothing here; Step goes on checking the plan.
    if (state == STATE_CARRYING && placing && standingTile &&
        FlatSquaredDistance(pOwner->position, standingTile->centre) <= REACH_SQUARED)
        PutDownOnPlacement();
}

void CAIGoToFixComputerBehaviour::OnItemPlaced(CBaseEntity* pItem)
{
    // While carrying, this is the end of the errand. Before that, the item was put down while he
    // was still on his way, and he walks away from it.
    if (state == STATE_CARRYING)
        controller->GoToWork();
    else if (pItem)
        controller->Flee(pItem->position, GAIT_WALK);
}

// --- A waste bin back on its feet against a wall. ------------------------------------------

CAIGoToFixWasteBinBehaviour::CAIGoToFixWasteBinBehaviour(CAIBase* pController)
    : CAIFixBehaviourBase(pController, EBehaviourType::GoToFixWasteBin)
{
    stepInterval = STEP_INTERVAL;
    // The timer starts full, so the first step comes after 0.25 s, unlike the computer errand,
    // which steps at once.
    stepTimer = STEP_INTERVAL;
}

void CAIGoToFixWasteBinBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    state = STATE_TO_OBJECT;
    standingTile = placementTile = nullptr;
    controller->SetOwnerMovementMode(GAIT_WALK);
    auto* pPawnAi = dynamic_cast<CAIPawn*>(controller);
    ClaimNamedObject(pPawnAi ? pPawnAi->wasteBinName : CKvoString(""));
}

bool CAIGoToFixWasteBinBehaviour::Step()
{
    // Once the bin is carried its place is not checked again: the plan is made a single time, on
    // arrival.
    if (state != STATE_TO_OBJECT)
        return true;
    auto* pBin = dynamic_cast<CWasteBin*>(FindLive(binName));
    // A bin that is gone or already standing leaves nothing to do.
    if (!pBin || pBin->upright)
        return false;
    if (CVector3D::SqrDist(pBin->position, objectPosition) <= MOVED_SQUARED)
        return true;
    if (controller->PathToEntity(pBin, CAIBase::SHORT_SEARCH_NODES))
    {
        objectPosition = pBin->position;
        return true;
    }
    DropClaim(binName);
    return false;
}

void CAIGoToFixWasteBinBehaviour::PlanPlacement()
{
    CScenario* pFloor = controller->GetFloor();
    if (!pFloor)
        return;
    CBaseEntity* pOwner = controller->owner;
    // A random start keeps workers from favouring one direction. The angle runs on from ring to
    // ring and is not reset.
    float angle = RandomFloat(0.0f, FULL_TURN);
    // Rings are tried from the inside out and the first fit wins, so the bin ends up near the
    // worker but not necessarily at the very nearest spot.
    for (float radius = RING_FIRST; radius <= RING_LAST; radius += RING_STEP)
        for (int i = 0; i < RING_ANGLES; ++i, angle += RING_ANGLE_STEP)
        {
            // Angle 0 points along +z: on the first ring it gives an offset of (0, 0, 16), and a
            // quarter turn gives (16, 0, 0).
            const CVector3D point =
                pOwner->position + CVector3D(std::sin(angle), 0.0f, std::cos(angle)) * radius;
            CTile* pTile = pFloor->GetTileAt(point);
            if (!pTile || pTile->occupants.GetCount() != 0 || pTile->covered || pTile->blocked ||
                pTile->costly)
                continue;
            // Against a wall: the first neighbour that is one, and no desk front or point.
            bool againstWall = false;
            for (const CVector3D& axis : AXES)
            {
                CTile* pSide = pFloor->GetTileAt(pTile->centre + axis);
                if (pSide && pSide->closed && !pSide->covered && !pSide->costly)
                {
                    againstWall = true;
                    break;
                }
            }
            if (!againstWall)
                continue;
            CTile* pStand = FindStandingTile(pTile);
            // The call both tests the tile and sets the path. The search stops at the first
            // success, so no second call is needed.
            if (pStand &&
                controller->PathTo(pOwner->position, pStand->centre, CAIBase::SHORT_SEARCH_NODES))
            {
                standingTile = pStand;
                placementTile = pTile;
                state = STATE_CARRYING;
                return;
            }
        }
    // No place was found on any ring, so he lets go of the bin where he is before he turns to
    // something else.
    if (CCharacterEntity* pCharacter = OwnerCharacter(controller))
        pCharacter->PlayLeaveWeaponAction();
    controller->TakeDecision();
}

CTile* CAIGoToFixWasteBinBehaviour::FindStandingTile(CTile* pTile)
{
    CScenario* pFloor = controller->GetFloor();
    if (!pFloor || !pTile)
        return nullptr;
    return NearestNeighbour(pFloor, pTile, controller->owner->position,
                            [](CTile* pNeighbour)
                            {
                                // Closed tiles are refused as well, since the place lies against a
                                // wall and the wall tile is one of its neighbours.
                                return !pNeighbour->covered && !pNeighbour->closed &&
                                       !pNeighbour->blocked &&
                                       pNeighbour->occupants.GetCount() == 0;
                            });
}

void CAIGoToFixWasteBinBehaviour::OnArrived()
{
    CBaseEntity* pOwner = controller->owner;
    if (state == STATE_TO_OBJECT)
    {
        CBaseEntity* pBin = FindLive(binName);
        // The bin may have been moved or removed during the walk. Up to 32 units are accepted,
        // twice the reach used elsewhere.
        if (!pBin || FlatSquaredDistance(pBin->position, pOwner->position) > PICK_UP_SQUARED)
        {
            controller->TakeDecision();
            return;
        }
        Face(pOwner, pBin->position);
        pOwner->StartUsing(pBin, "pick");
        binName = "";
        // This comes after the pick has begun, because a failed search ends by putting the bin
        // down again.
        PlanPlacement();
        return;
    }
    if (standingTile && placementTile &&
        FlatSquaredDistance(pOwner->position, standingTile->centre) <= REACH_SQUARED)
    {
        PutDownOnPlacement();
        return;
    }
    // He stopped short of the standing tile, so the bin is left here. OnItemPlaced then sends him
    // to work.
    if (CCharacterEntity* pCharacter = OwnerCharacter(controller))
        pCharacter->PlayLeaveWeaponAction();
}

void CAIGoToFixWasteBinBehaviour::OnItemPlaced(CBaseEntity* pItem)
{
    controller->GoToWork();
}
