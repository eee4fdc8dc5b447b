// The office worker's controller: its behaviours and the commands it carries out.
#include "ai/workers/AIPawn.h"

#include "ai/core/AIBehaviour.h"
#include "ai/workers/ChaseAndAttackEnemyBehaviour.h"
#include "ai/core/DoNothingBehaviour.h"
#include "ai/workers/ErrandBehaviours.h"
#include "ai/core/FleeBehaviour.h"
#include "ai/core/GoToAndCallbackBehaviour.h"
#include "ai/workers/Pawn.h"
#include "ai/workers/PawnAttackBehaviour.h"
#include "ai/workers/TakeBackBehaviours.h"
#include "ai/workers/TakeDecisionBehaviour.h"
#include "ai/workers/TalkToBehaviour.h"
#include "ai/workers/TeamFollowBehaviour.h"
#include "ai/workers/WanderBehaviour.h"
#include "ai/workers/WorkBehaviours.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "entities/Gaits.h"

// Turns commands and events into behaviour changes for an office worker. Init registers the
// behaviours; commands that carry parameters store them in the controller before calling
// SetBehaviour, since a behaviour may read them as soon as it is entered, as the flight does with
// dangerPosition. The ends of attack and use actions are passed to whichever behaviour is current,
// while a seen enemy or a finished series of strikes is decided here from attackMode.
CAIPawn::CAIPawn(CBaseEntity* pOwner) : CAIBase(pOwner)
{
    // The flight's look back passes this filter to its search, so it settles what a fleeing worker
    // runs from again.
    hostileFilter = CScenario::FILTER_ZOMBIES_AGENTS;
    // Neither draw yields ATTACK_MODE_FIGHT, so a new worker flees until something else sets the
    // mode.
    attackMode = KvoRand() % 2 == 0 ? 1 : 0;
}

// A behaviour type without a line here has no object registered for it, so a new command that
// switches to a type needs its registration as well.
void CAIPawn::Init()
{
    // Registration order is the worker's.
    AddBehaviour(new CAIGoToWorkBehaviour(this));
    AddBehaviour(new CAIWorkBehaviour(this));
    AddBehaviour(new CAIWanderBehaviour(this));
    AddBehaviour(new CAIPawnAttackBehaviour(this));
    AddBehaviour(new CAIChaseAndAttackEnemyBehaviour(this));
    AddBehaviour(new CAIFleeBehaviour(this));
    AddBehaviour(new CAIGoToDrinkBehaviour(this));
    AddBehaviour(new CAITalkToBehaviour(this));
    AddBehaviour(new CAIChasePlayerForItemBehaviour(this));
    AddBehaviour(new CAITakeDecisionBehaviour(this));
    AddBehaviour(new CAIGoToThrowDrinkBehaviour(this));
    AddBehaviour(new CAIGoToFixWasteBinBehaviour(this));
    AddBehaviour(new CAIGoToFixComputerBehaviour(this));
    AddBehaviour(new CAIGoToAndCallbackBehaviour(this));
    AddBehaviour(new CAITeamFollowPlayerBehaviour(this));
    AddBehaviour(new CAIGoToPeeBehaviour(this));
    AddBehaviour(new CAIDoNothingBehaviour(this));
}

void CAIPawn::GoToWork()
{
    SetBehaviour(EBehaviourType::GoToWork);
}

void CAIPawn::GoToDrink()
{
    SetBehaviour(EBehaviourType::GoToDrink);
}

void CAIPawn::GoToPee()
{
    SetBehaviour(EBehaviourType::GoToPee);
}

void CAIPawn::Work(const char* pszChairName, const char* pszWorkplaceName)
{
    // A null name is stored as an empty one, and both names are in place before the work behaviour
    // is entered.
    chairName = pszChairName ? pszChairName : "";
    workplaceName = pszWorkplaceName ? pszWorkplaceName : "";
    SetBehaviour(EBehaviourType::Work);
}

void CAIPawn::Wander(int nMode)
{
    // With zombies about nobody strolls.
    CScenario* pFloor = GetFloor();
    // A single zombie on the floor overrides the requested gait: the GAIT_WALK a finished flight
    // asks for becomes GAIT_RUN. Without a floor the request stands.
    const bool zombiesHere = pFloor && pFloor->zombiesByName.GetCount() > 0;
    SetOwnerMovementMode(zombiesHere ? GAIT_RUN : nMode);
    SetBehaviour(EBehaviourType::Wander);
}

void CAIPawn::ChasePlayerForItem()
{
    SetBehaviour(EBehaviourType::ChasePlayerForItem);
}

void CAIPawn::ChaseAndAttack(const char* pszTargetName)
{
    // Must precede SetBehaviour, because entering the chase resolves the target at once to plan
    // the approach.
    targetName = pszTargetName ? pszTargetName : "";
    SetBehaviour(EBehaviourType::ChaseAndAttackEnemy);
}

void CAIPawn::Flee(const CVector3D& position, int nMode)
{
    // A flight goes by a position, not by an entity, so the old chase target is dropped.
    targetName = "";
    dangerPosition = position;
    SetOwnerMovementMode(nMode);
    SetBehaviour(EBehaviourType::Flee);
}

void CAIPawn::GoToThrowDrink()
{
    SetBehaviour(EBehaviourType::GoToThrowDrink);
}

void CAIPawn::TakeDecision()
{
    SetBehaviour(EBehaviourType::TakeDecision);
}

void CAIPawn::GoToFixWasteBin(const char* pszWasteBinName)
{
    wasteBinName = pszWasteBinName ? pszWasteBinName : "";
    SetBehaviour(EBehaviourType::GoToFixWasteBin);
}

void CAIPawn::GoToFixComputer(const char* pszComputerName)
{
    brokenComputerName = pszComputerName ? pszComputerName : "";
    SetBehaviour(EBehaviourType::GoToFixComputer);
}

bool CAIPawn::IsOwnerFollower() const
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    auto* pPawn = dynamic_cast<CPawn*>(owner);
    // The player's list decides, not the pawn's own teamMember flag. Without a player, or with an
    // owner who is no CPawn, the answer is false.
    return pPlayer && pPawn && pPlayer->teamMates.Contains(pPawn);
}

void CAIPawn::TeamFollowPlayer()
{
    // For a worker outside the team the command is ignored and his current behaviour goes on. The
    // chase relies on this when it calls here on the strength of the teamMember flag alone.
    if (IsOwnerFollower())
        SetBehaviour(EBehaviourType::TeamFollowPlayer);
}

void CAIPawn::OnAttackActionEnd()
{
    // If the behaviour changed during the swing, its end is reported to the new one, not to the
    // one that began it.
    if (currentBehaviour)
        currentBehaviour->OnAttackActionEnd();
}

void CAIPawn::StopAttack(bool bUnarmed)
{
    // A fighter decides anew whether or not he still holds a weapon.
    if (attackMode == ATTACK_MODE_FIGHT)
    {
        TakeDecision();
        return;
    }
    // In the fleeing modes a worker who is still armed stays in his current behaviour.
    if (!bUnarmed)
        return;
    // Looked up before Flee, which empties targetName. If the target no longer resolves there is
    // no position to run from, and nothing changes.
    if (CBaseEntity* pTarget = GetTargetEntity())
        Flee(pTarget->position, GAIT_SPRINT);
}

void CAIPawn::OnUseActionEnd()
{
    if (currentBehaviour)
        currentBehaviour->OnUseActionEnd();
}

void CAIPawn::OnEnemySeen(CBaseEntity* pEntity)
{
    if (!pEntity)
        return;
    // The fighting branch hands over no entity, only the switch of behaviour; the fleeing one
    // needs just the position.
    if (attackMode == ATTACK_MODE_FIGHT)
        SetBehaviour(EBehaviourType::PawnAttack);
    else
        Flee(pEntity->position, GAIT_SPRINT);
}

void CAIPawn::TalkTo(CBaseEntity* pPartner)
{
    // Kept by name, so the controller holds no pointer that could outlive the partner.
    talkPartnerName = pPartner ? pPartner->name : CKvoString("");
    SetBehaviour(EBehaviourType::TalkTo);
}

void CAIPawn::EndTalk()
{
    // A call that comes after the worker has left the conversation, say to flee, must not break
    // off what he does now.
    if (!IsBehaviour(EBehaviourType::TalkTo))
        return;
    if (owner && owner->actions)
    {
        CActionController& actions = *owner->actions;
        CAction* pDefault = actions.GetAction(actions.defaultName.GetText());
        // A default action that is already playing is left alone.
        if (pDefault && actions.current != pDefault)
            actions.SetAction(pDefault);
    }
    TakeDecision();
}

void CAIPawn::RestartTeamFollow()
{
    if (!IsOwnerFollower())
        return;
    SetBehaviour(EBehaviourType::TeamFollowPlayer);
    // The switch may not have taken effect, and Enter below must not run on some other behaviour.
    if (!IsBehaviour(EBehaviourType::TeamFollowPlayer))
        return;
    // Entered once more even when it was already current, so it starts from the player again.
    currentBehaviour->Enter();
    // Set by hand, because the direct call of Enter bypasses SetBehaviour.
    behaviourStartTime = CGameWorld::GetInstance()->playSeconds;
}
