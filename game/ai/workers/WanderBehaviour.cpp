// The office worker's wandering (see WanderBehaviour.h).
#include "ai/workers/WanderBehaviour.h"

#include "ai/core/Nearest.h"
#include "ai/workers/AIPawn.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "entities/EntityKind.h"
#include "floor/Scenario.h"
#include "player/Player.h"
#include "props/Furniture.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

#include <cstring>

using namespace OfficeLife;

namespace
{
constexpr float WALK_MINIMUM = 100.0f;
constexpr float WALK_MAXIMUM = 1000.0f;
// Waits at the spot: calm, in panic, and in panic for a worker who fights.
constexpr float WAIT_MINIMUM = 1.0f, WAIT_MAXIMUM = 3.0f;
constexpr float PANIC_WAIT_MINIMUM = 0.25f, PANIC_WAIT_MAXIMUM = 0.75f;
constexpr float FIGHTER_WAIT_MINIMUM = 1.5f, FIGHTER_WAIT_MAXIMUM = 3.5f;
constexpr int FRIGHTENED_MOOD = 3;
constexpr float FRIGHTENED_SECONDS = 1.0f;
constexpr float FIX_CHECK_INTERVAL = 0.5f;
constexpr float TALK_CHECK_INTERVAL = 0.25f;
// Closer than this a colleague is too near to start talking.
constexpr float TALK_TOO_CLOSE_SQUARED = 64.0f;
// A fighter stays put near a player who has fewer followers than this.
constexpr float GUARD_DISTANCE_SQUARED = 2500.0f;
// Compared with "less than", so a fighter stays while the player has no follower or just one.
constexpr unsigned int GUARDED_FOLLOWERS = 2;

// Lying about, nobody's, on the grid and not flying: the common test of things to fix.
bool IsFixable(CScenario* pFloor, CBaseEntity* pEntity)
{
    return pEntity && !pEntity->hidden && !pEntity->flying && !pEntity->IsKilledOrExpiring() &&
           pFloor->GetTileAt(pEntity->position) && !pEntity->GetUser();
}

// The nearest of the list within range that passes the test.
template <class TTest>
CBaseEntity* Nearest(CKvoHash<CBaseEntity*>& list, const CVector3D& from, TTest test)
{
    // The limit is squared, 128 * 128 = 16384, because the values offered below are squared flat
    // distances.
    TNearest<CBaseEntity> nearest(CAIWanderBehaviour::FIX_RANGE * CAIWanderBehaviour::FIX_RANGE);
    for (auto* pEntry = list.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pEntity = pEntry->value;
        // The test comes before the offer, so an unsuitable entity that is closer cannot hide a
        // suitable one farther off.
        if (test(pEntity))
            nearest.Offer(pEntity, FlatSquaredDistance(pEntity->position, from));
    }
    return nearest.best;
}
} // namespace

// Null when there is no controller or it is no CAIPawn. Callers then treat the owner as someone
// who neither fights nor talks.
CAIPawn* CAIWanderBehaviour::PawnController() const
{
    return dynamic_cast<CAIPawn*>(controller);
}

// Chooses the length of the stop before the walk begins. The wait only starts to run in Update
// once he has arrived.
void CAIWanderBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    const CAIPawn* pPawnAi = PawnController();
    if (IsPanic(controller->GetFloor()))
        chosenWait = pPawnAi && pPawnAi->attackMode == CAIPawn::ATTACK_MODE_FIGHT
                         ? RandomFloat(FIGHTER_WAIT_MINIMUM, FIGHTER_WAIT_MAXIMUM)
                         : RandomFloat(PANIC_WAIT_MINIMUM, PANIC_WAIT_MAXIMUM);
    else
        chosenWait = RandomFloat(WAIT_MINIMUM, WAIT_MAXIMUM);
    arrived = false;
    remainingWait = chosenWait;
    // A failed plan needs no handling here: with no waypoints, Update counts him as arrived, and
    // he waits where he is and then decides again.
    controller->PathToFreeTileAround(controller->owner->position, WALK_MINIMUM, WALK_MAXIMUM);
}

// Runs in the order fright or errands, arrival, guarding, waiting. The errands are looked for on
// the way and during the stop alike, and each one that starts ends the step at once.
void CAIWanderBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    CAIBase& ai = *controller;
    CBaseEntity* pOwner = ai.owner;
    // Owners of another kind skip fright, repairs and talk; they only walk, wait and decide again.
    if (pOwner->kind == EEntityKind::OfficeWorker)
    {
        if (IsPanic(ai.GetFloor()))
        {
            CCharacterEntity* pCharacter = OwnerCharacter(&ai);
            // Only a gait faster than walking shows fright. The mood is set again on each frame
            // that this holds, for one second at a time.
            if (pCharacter && pCharacter->gait > GAIT_WALK)
                pCharacter->SetMood(FRIGHTENED_MOOD, FRIGHTENED_SECONDS);
        }
        else
        {
            // Bins are looked for before computers, so a bin wins when both need him.
            if (CBaseEntity* pBin = FindBinToFix())
            {
                ai.GoToFixWasteBin(pBin->name.GetText());
                return;
            }
            if (CBaseEntity* pComputer = FindComputerToFix())
            {
                ai.GoToFixComputer(pComputer->name.GetText());
                return;
            }
            const double now = PlayClock();
            if (IsAvailableToTalk() && now > lastTalkCheck + TALK_CHECK_INTERVAL)
            {
                lastTalkCheck = now;
                LookForTalkPartner();
                // If a conversation has begun, this behaviour is no longer the current one and
                // must not go on to its arrival and wait.
                if (ai.currentBehaviour != this)
                    return;
            }
        }
    }
    // An empty path means arrival, whether he walked it to the end or never got one. OnArrived
    // sets the flag, so this happens once per walk.
    if (!arrived && ai.waypoints.GetCount() == 0)
    {
        // Before OnArrived, because that may start the drinking action, which the default
        // animation could otherwise replace.
        PlayDefault(pOwner);
        OnArrived();
    }
    if (!arrived)
        return;
    const CAIPawn* pPawnAi = PawnController();
    if (pPawnAi && pPawnAi->attackMode == CAIPawn::ATTACK_MODE_FIGHT)
    {
        const CPlayer* pPlayer = CGameWorld::GetInstance()->player;
        // Within 50 units of such a player he returns before the countdown, so his remaining wait
        // stands still and goes on once the player leaves or gains followers.
        if (pPlayer && pPlayer->teamMates.GetCount() < GUARDED_FOLLOWERS &&
            FlatSquaredDistance(pPlayer->position, pOwner->position) < GUARD_DISTANCE_SQUARED)
            return;
    }
    if (CountDown(remainingWait, dt))
        ai.TakeDecision();
}

void CAIWanderBehaviour::OnArrived()
{
    arrived = true;
    CCharacterEntity* pOwner = OwnerCharacter(controller);
    if (pOwner && pOwner->actions && HoldsDrink(pOwner))
        pOwner->actions->PlayAction("drink", false);
}

void CAIWanderBehaviour::OnStuck()
{
    StartOverAfterStuck();
}

// Asked on both sides: by his own Update before he looks for a partner, and by a colleague's
// LookForTalkPartner. He must be walking, not running, with empty hands or a drink.
bool CAIWanderBehaviour::IsAvailableToTalk() const
{
    const CAIPawn* pPawnAi = PawnController();
    const CCharacterEntity* pOwner = OwnerCharacter(controller);
    if (!pPawnAi || !pOwner)
        return false;
    if (PlayClock() < pPawnAi->lastConversationEnd + TALK_PAUSE || pOwner->gait != GAIT_WALK)
        return false;
    return HoldsNothing(pOwner) || HoldsDrink(pOwner);
}

CBaseEntity* CAIWanderBehaviour::FindBinToFix()
{
    const double now = PlayClock();
    // Null here means "not yet", and callers need not tell it from "none found".
    if (now < lastWasteBinCheck + FIX_CHECK_INTERVAL)
        return nullptr;
    // Set before the tests below, so a worker with full hands also waits half a second before the
    // next try.
    lastWasteBinCheck = now;
    CScenario* pFloor = controller->GetFloor();
    if (!pFloor || !HoldsNothing(OwnerCharacter(controller)))
        return nullptr;
    return Nearest(pFloor->usableByName, controller->owner->position,
                   [pFloor](CBaseEntity* pEntity)
                   {
                       auto* pBin = dynamic_cast<CWasteBin*>(pEntity);
                       // The cast gives null for anything that is not a CWasteBin, so pBin is
                       // tested before upright is read.
                       return IsFixable(pFloor, pEntity) && pEntity->itemClass == "wastebin" &&
                              pBin && !pBin->upright;
                   });
}

CBaseEntity* CAIWanderBehaviour::FindComputerToFix()
{
    const double now = PlayClock();
    if (now < lastComputerCheck + FIX_CHECK_INTERVAL)
        return nullptr;
    // Has its own stamp, so a search for bins does not hold up the one for computers.
    lastComputerCheck = now;
    CScenario* pFloor = controller->GetFloor();
    if (!pFloor || !HoldsNothing(OwnerCharacter(controller)))
        return nullptr;
    // Computers are usable, never flagged: the usable list is where they are found.
    return Nearest(pFloor->usableByName, controller->owner->position,
                   [pFloor](CBaseEntity* pEntity)
                   {
                       auto* pComputer = dynamic_cast<CComputer*>(pEntity);
                       // Type name and class must both fit, and a computer that still stands on
                       // its desk is left alone.
                       return IsFixable(pFloor, pEntity) &&
                              (pEntity->typeName == "computer1" ||
                               pEntity->typeName == "computer2") &&
                              pComputer && !pComputer->IsOnDesk();
                   });
}

void CAIWanderBehaviour::LookForTalkPartner()
{
    CScenario* pFloor = controller->GetFloor();
    CBaseEntity* pOwner = controller->owner;
    CAIPawn* pOwnAi = PawnController();
    if (!pFloor || !pOwnAi)
        return;
    // Only the first colleague in range is considered.
    CBaseEntity* pCandidate = pFloor->FindNearestEntity(pOwner->position, TALK_RANGE, false,
                                                        CScenario::FILTER_PAWNS, pOwner, true);
    if (!pCandidate || pCandidate->kind != EEntityKind::OfficeWorker)
        return;
    // The distance must be more than 8 units, and a colleague whose name is in talkPartnerName is
    // passed over. The wall test comes last, after the cheaper ones.
    if (FlatSquaredDistance(pCandidate->position, pOwner->position) <= TALK_TOO_CLOSE_SQUARED ||
        pCandidate->name == pOwnAi->talkPartnerName ||
        !CAIBase::IsWallFree(pFloor, pOwner->position, pCandidate->position))
        return;
    auto* pOtherAi = dynamic_cast<CAIPawn*>(pCandidate->ai);
    // The colleague's current behaviour has the say: a follower of the player, for instance,
    // always answers no.
    if (!pOtherAi || !pOtherAi->currentBehaviour ||
        !pOtherAi->currentBehaviour->IsAvailableToTalk())
        return;
    // Both controllers are told, each with the other as partner. The second call takes this worker
    // out of wandering, which Update checks for on return.
    pOtherAi->TalkTo(pOwner);
    pOwnAi->TalkTo(pCandidate);
}
