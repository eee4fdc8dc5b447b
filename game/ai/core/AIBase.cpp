// The controller's switching rule, its per-frame step and the base bodies of its commands (see
// AIBase.h).
#include "ai/core/AIBase.h"

#include "ai/core/AIBehaviour.h"
#include "ai/core/GoToAndCallbackBehaviour.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "entities/EntityKind.h"
#include "shared/Functor.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"

#include <cstring>

namespace
{
// Actions during which the owner neither turns nor walks for its controller: by fragment of
// the current name, by exact name, and by fragment again for the attacks.
const char* const BUSY_NAME_FRAGMENTS[] = {"talk", "catch"};
// Compared as whole names, unlike the fragments above, so a longer name that merely contains one
// of these does not count as busy here.
const char* const BUSY_ACTIONS[] = {"interact", "carried", "shoot"};
const char* const BUSY_ATTACK_FRAGMENT = "attack";
const char* const BUSY_SODA_ACTION = "usesodamachine";
} // namespace

CAIBase::CAIBase(CBaseEntity* pOwner)
    : owner(pOwner), perceptionTimer(RandomFloat(0.0f, PERCEPTION_INTERVAL)),
      ownerMoveSpeed(pOwner ? pOwner->moveSpeed : 0.0f)
{
}

CAIBase::~CAIBase()
{
    ClearPath();
    DeleteBehaviours();
}

void CAIBase::SetBehaviour(EBehaviourType type)
{
    // Asking for the running type does nothing, not even Exit and Enter. A behaviour that wants to
    // restart itself has to call its own Enter, as StartOverAfterStuck does.
    if (currentBehaviour && currentBehaviour->type == type)
        return;
    previousBehaviour = currentBehaviour;
    // During Exit currentBehaviour is still the one being left; during Enter it is already the new
    // one. Enter may therefore switch again, which is why the field is read afresh afterwards.
    if (currentBehaviour)
        currentBehaviour->Exit();
    currentBehaviour = GetBehaviour(type);
    if (currentBehaviour)
        currentBehaviour->Enter();
    // No behaviour, asked for or because the controller has none of that type: he stands.
    if (!currentBehaviour)
    {
        // Update follows whatever waypoints remain even without a behaviour, so the path has to go
        // as well as the input.
        ClearPath();
        if (owner)
            owner->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
    }
}

bool CAIBase::IsBehaviour(EBehaviourType type) const
{
    return currentBehaviour && currentBehaviour->type == type;
}

void CAIBase::DoNothing()
{
    SetBehaviour(EBehaviourType::DoNothing);
}

void CAIBase::AddBehaviour(CAIBehaviour* pBehaviour)
{
    if (!pBehaviour)
        return;
    pBehaviour->controller = this;
    behaviours.Add(pBehaviour->type, pBehaviour);
}

CAIBehaviour* CAIBase::GetBehaviour(EBehaviourType type) const
{
    // None is never registered: looking it up finds nothing, which stops the controller.
    auto* pEntry = behaviours.Find(type);
    return pEntry ? pEntry->value : nullptr;
}

void CAIBase::DeleteBehaviours()
{
    // The behaviours are deleted without an Exit, so whatever they own has to be released by their
    // destructors. Both pointers below are nulled because they would otherwise point at deleted
    // objects.
    for (auto* pEntry = behaviours.GetHead(); pEntry; pEntry = pEntry->next)
        delete pEntry->value;
    behaviours.Clear();
    currentBehaviour = nullptr;
    previousBehaviour = nullptr;
}

CBaseEntity* CAIBase::GetTargetEntity() const
{
    // The target is kept as a name and looked up on each call, so no entity pointer is held from
    // one frame to the next.
    if (targetName.GetLength() == 0)
        return nullptr;
    return CGameWorld::GetInstance()->FindEntity(targetName.GetText(), false);
}

CBaseEntity* CAIBase::GetTalkPartner() const
{
    if (talkPartnerName.GetLength() == 0)
        return nullptr;
    return CGameWorld::GetInstance()->FindEntity(talkPartnerName.GetText(), false);
}

void CAIBase::IgnoreEntity(const char* pszName, float fSeconds)
{
    if (!pszName || !*pszName || ignoredNames.Find(pszName))
        return;
    ignoredNames.Add(pszName, fSeconds);
}

bool CAIBase::IsIgnored(const char* pszName) const
{
    return pszName && *pszName && ignoredNames.Find(pszName) != nullptr;
}

void CAIBase::Update()
{
    // The behaviour and the perception come before the walking because either may switch behaviour
    // and plan or clear a path; the waypoint count is read after them, so the step follows the
    // newest path.
    if (currentBehaviour)
        currentBehaviour->Update(GetOwnerFrameTime());
    Perceive();
    TakeBackErrandBit();
    if (waypoints.GetCount() > 0)
        FollowPath();
}

bool CAIBase::CanAct()
{
    if (!owner || !owner->actions)
        return false;
    const CActionController& actions = *owner->actions;
    if (actions.current)
    {
        const char* pszName = actions.current->name.GetText();
        // A match anywhere in the name is enough, so every action with "talk" or "catch" in its
        // name holds the owner still.
        for (const char* pszFragment : BUSY_NAME_FRAGMENTS)
            if (pszName && std::strstr(pszName, pszFragment))
                return false;
    }
    for (const char* pszAction : BUSY_ACTIONS)
        if (actions.IsPlaying(pszAction))
            return false;
    return !actions.IsPlayingLike(BUSY_ATTACK_FRAGMENT) && !actions.IsPlaying(BUSY_SODA_ACTION);
}

void CAIBase::GoToAndCallback(const CVector3D& destination, IFunctor* pOnArrival,
                              const char* pszCompanionName, float fWaitDistance, int nMode)
{
    // The cast gives null both for a behaviour that is not registered and for one of another
    // class, so one test covers the two.
    auto* pMove =
        dynamic_cast<CAIGoToAndCallbackBehaviour*>(GetBehaviour(EBehaviourType::GoToAndCallback));
    if (!pMove)
    {
        // Nobody will ever arrive: the callback goes unrun.
        delete pOnArrival;
        return;
    }
    // The move is stored before the switch, since SetBehaviour runs Enter at once. If this walk is
    // already current, no Enter follows and only the stored move changes.
    pMove->SetMove(destination, pOnArrival, pszCompanionName, fWaitDistance, nMode);
    SetBehaviour(EBehaviourType::GoToAndCallback);
}

void CAIBase::OnHit(CBaseEntity* pAttacker)
{
    // The behaviour hears of the blow while the path still exists; only then is the path dropped
    // and a new decision asked for.
    if (currentBehaviour)
        currentBehaviour->OnHit(pAttacker);
    ClearPath();
    TakeDecision();
}

void CAIBase::OnHitRecovered()
{
    if (currentBehaviour)
        currentBehaviour->OnHitRecovered();
    OnStuck();
}

CScenario* CAIBase::GetFloor() const
{
    return CGameWorld::GetInstance()->currentScenario;
}

float CAIBase::GetOwnerFrameTime() const
{
    // Behaviour timers run on the owner's own frame time, and without an owner they stand still.
    return owner ? owner->frameTime : 0.0f;
}

void CAIBase::SetOwnerMovementMode(int nMode)
{
    // Only characters have a gait; for another kind of owner, or none, the call does nothing.
    if (auto* pCharacter = dynamic_cast<CCharacterEntity*>(owner))
        pCharacter->gait = nMode;
}

bool CAIBase::IsOwnerPlayer() const
{
    return owner && owner->kind == EEntityKind::Player;
}

bool CAIBase::IsOwnerZombie() const
{
    return owner && owner->kind == EEntityKind::Zombie;
}

void CAIBase::OnItemPlaced(CBaseEntity* pItem)
{
    if (currentBehaviour)
        currentBehaviour->OnItemPlaced(pItem);
}

bool CAIBase::RefusesFinisher() const
{
    return currentBehaviour && currentBehaviour->RefusesFinisher();
}
