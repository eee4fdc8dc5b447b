// The scripted move (see GoToAndCallbackBehaviour.h).
#include "ai/core/GoToAndCallbackBehaviour.h"

#include "ai/core/AIBase.h"
#include "entities/ActionController.h"
#include "entities/BaseEntity.h"
#include "shared/Functor.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"

namespace
{
const char* const WAIT_ACTION = "relax";
} // namespace

CAIGoToAndCallbackBehaviour::~CAIGoToAndCallbackBehaviour()
{
    delete callback;
}

void CAIGoToAndCallbackBehaviour::SetMove(const CVector3D& to, IFunctor* pCallback,
                                          const char* pszCompanionName, float fWaitDistance,
                                          int nMode)
{
    if (callback != pCallback)
        delete callback;
    callback = pCallback;
    destination = to;
    companionName = pszCompanionName ? pszCompanionName : "";
    waitDistance = fWaitDistance;
    movementMode = nMode;
    ++m_nMoves;
}

void CAIGoToAndCallbackBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    // A failed plan leaves no waypoints, which the next Update takes for being stuck.
    controller->PathTo(controller->owner->position, destination, CAIBase::NO_NODE_LIMIT);
    controller->SetOwnerMovementMode(movementMode);
}

void CAIGoToAndCallbackBehaviour::Exit()
{
    // An interrupted move never calls back.
    delete callback;
    callback = nullptr;
    // A move left while it waited for its companion hands the path following back, or the
    // next move without a companion would never walk.
    if (waiting)
    {
        waiting = false;
        if (controller)
            controller->pathFollowingEnabled = true;
    }
}

void CAIGoToAndCallbackBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    CBaseEntity* pOwner = controller->owner;

    if (companionName.GetLength() > 0)
    {
        if (CBaseEntity* pCompanion =
                CGameWorld::GetInstance()->FindEntity(companionName.GetText(), false))
        {
            if (FlatSquaredDistance(pCompanion->position, pOwner->position) >
                waitDistance * waitDistance)
                StartWaiting(pCompanion);
            else if (waiting)
            {
                waiting = false;
                controller->pathFollowingEnabled = true;
            }
        }
    }

    if (FlatSquaredDistance(pOwner->position, destination) < ARRIVAL_SQUARED)
    {
        pOwner->SetPosition(destination);
        OnArrived();
        return;
    }
    if (retryTimer > 0.0f)
    {
        retryTimer -= dt;
        if (retryTimer <= 0.0f)
        {
            retryTimer = 0.0f;
            OnStuck();
        }
        return;
    }
    if (controller->waypoints.GetCount() == 0)
        OnStuck();
}

void CAIGoToAndCallbackBehaviour::StartWaiting(CBaseEntity* pCompanion)
{
    if (waiting)
        return;
    const double clock = CGameWorld::GetInstance()->playSeconds;
    if (clock - lastWaitStart <= WAIT_RESTART_CLOCK)
        return;
    CBaseEntity* pOwner = controller->owner;
    waiting = true;
    controller->pathFollowingEnabled = false;
    lastWaitStart = clock;
    if (CActionController* pActions = pOwner->actions)
    {
        CAction* pRelax = pActions->GetAction(WAIT_ACTION);
        if (pRelax && pActions->current != pRelax)
            pActions->SetAction(pRelax);
    }
    CVector3D toCompanion = pCompanion->position - pOwner->position;
    toCompanion.y = 0.0f;
    pOwner->SetDirection(toCompanion);
    pOwner->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
}

void CAIGoToAndCallbackBehaviour::OnArrived()
{
    if (!controller)
        return;
    // The callback leaves the behaviour before it runs: whatever it does to this controller
    // (a new move, another command) cannot free it while it executes.
    IFunctor* pCallback = callback;
    callback = nullptr;
    const unsigned int moves = m_nMoves;
    if (pCallback)
        pCallback->Invoke();
    delete pCallback;
    if (controller->currentBehaviour != this)
        return; // the callback gave another command
    if (m_nMoves != moves)
        Enter(); // the callback started a new move: plan it
    else
        controller->SetBehaviour(EBehaviourType::None);
}

void CAIGoToAndCallbackBehaviour::OnStuck()
{
    if (!controller || !controller->owner)
        return;
    pathOk = controller->RepathAvoidingCurrent(destination);
    if (pathOk)
        return;
    controller->ClearPath();
    if (controller->IsOwnerPlayer())
    {
        controller->SetBehaviour(EBehaviourType::None);
        return;
    }
    pathOk = controller->PathTo(controller->owner->position, destination, CAIBase::NO_NODE_LIMIT);
    if (!pathOk)
        retryTimer = RETRY_SECONDS;
}
