// The agent's patrol along a route of points (see AgentPatrolBehaviour.h).
#include "ai/agents/AgentPatrolBehaviour.h"

#include "ai/core/AIBase.h"
#include "entities/CharacterEntity.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "player/Player.h"
#include "shared/Functor.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "world/GameWorld.h"

namespace
{
// What the agent calls out on spotting the player; the last draw says nothing.
const char* const SHOUTS[] = {" Hey you! ", " AHA! ", " Freeze! ", " Come here! ", " Don't move! "};
// Must stay one above the number of shouts: draws 0 to 4 index the table, and 5 fails the test in
// OnEnemySeen before it could read past the end.
constexpr int SHOUT_DRAWS = 6;
} // namespace

CAIAgentPatrolBehaviour::~CAIAgentPatrolBehaviour()
{
    delete spottedCallback;
}

void CAIAgentPatrolBehaviour::DropCallback()
{
    // Nulling the field below loses nothing in this case: OnEnemySeen still holds the pointer in
    // m_pInvoking and deletes it once Invoke is back.
    if (spottedCallback && spottedCallback == m_pInvoking)
        m_bDropAfterInvoke = true;
    else
        delete spottedCallback;
    spottedCallback = nullptr;
}

void CAIAgentPatrolBehaviour::SetRoute(const CKvoVector<CVector3D>& points, IFunctor* pOnSpotted)
{
    route = points;
    // Handing in the functor already held must not drop it, or the field would be left pointing at
    // a deleted object.
    if (pOnSpotted != spottedCallback)
        DropCallback();
    spottedCallback = pOnSpotted;
}

void CAIAgentPatrolBehaviour::Enter()
{
    // Waiting with nothing left to wait: the first update sets off toward point 0.
    state = WAITING;
    waitTime = 0.0f;
    routeIndex = -1;
}

void CAIAgentPatrolBehaviour::Exit()
{
    DropCallback();
}

void CAIAgentPatrolBehaviour::Update(float dt)
{
    // While WALKING there is nothing to count down; OnArrived sets WAITING again and so brings
    // this update back to life.
    if (!controller || state != WAITING)
        return;
    if (waitTime >= 0.0f)
    {
        // The clamp to exactly 0 is what makes the equality test below work: 0.01 left and a frame
        // of 0.016 would give -0.006, which becomes 0.
        waitTime -= dt;
        if (waitTime < 0.0f)
            waitTime = 0.0f;
    }
    if (waitTime != 0.0f)
        return;
    if (NextWaypoint())
        state = WALKING;
    else
        controller->TakeDecision();
}

bool CAIAgentPatrolBehaviour::NextWaypoint()
{
    const int count = int(route.GetCount());
    if (!controller || !controller->owner || count == 0)
        return false;
    // Every other point once; a single point is the only one there is.
    const int tries = count > 1 ? count - 1 : 1;
    for (int i = 0; i < tries; ++i)
    {
        // The index moves on even when a point turns out unreachable, so the next call continues
        // after the last one tried. With four points and index 1 the order is 2, 3, 0; from -1 the
        // first try is point 0.
        routeIndex = (routeIndex + 1) % count;
        const CVector3D point = route.At(unsigned(routeIndex));
        if (controller->PathTo(controller->owner->position, point, CAIBase::SHORT_SEARCH_NODES))
            return true;
    }
    return false;
}

void CAIAgentPatrolBehaviour::OnArrived()
{
    if (!controller || !controller->owner)
        return;
    controller->ClearPath();
    state = WAITING;
    controller->owner->currentSpeed = 0.0f;
    waitTime = RandomFloat(WAIT_MINIMUM, WAIT_MAXIMUM);
}

void CAIAgentPatrolBehaviour::OnStuck()
{
    // True also comes back when the controller or its owner is missing, so the lines below may use
    // the controller without a test of their own.
    if (RepathAfterStuck())
        return;
    if (NextWaypoint())
        state = WALKING;
    else
        controller->TakeDecision();
}

void CAIAgentPatrolBehaviour::OnEnemySeen(CBaseEntity* pEntity)
{
    if (!controller || !pEntity)
        return;
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    // A missing player cannot match, since pEntity is known to be non-null here.
    if (pEntity == static_cast<CBaseEntity*>(pPlayer))
    {
        const int nDraw = KvoRand() % SHOUT_DRAWS;
        auto* pOwner = dynamic_cast<CCharacterEntity*>(controller->owner);
        if (pOwner && nDraw < SHOUT_DRAWS - 1)
            pOwner->Say(CKvoString(SHOUTS[nDraw]), CKvoString(""), nullptr, false, 0.0f, 0.0f);
    }
    // The shout is for the player alone, but the chase or the callback follows for whichever
    // entity was reported.
    if (!spottedCallback)
    {
        controller->ChaseAndAttack(pEntity->name.GetText());
        return;
    }
    // Set before the call so that DropCallback can recognise the running functor. Afterwards only
    // m_pInvoking is used, because the callback may have left the patrol or set a new route, and
    // spottedCallback may by then be null or another functor.
    m_pInvoking = spottedCallback;
    m_pInvoking->Invoke();
    if (m_bDropAfterInvoke)
        delete m_pInvoking;
    m_pInvoking = nullptr;
    // A flag left standing would delete the next callback after its first run even though nobody
    // had dropped it.
    m_bDropAfterInvoke = false;
}

void CAIAgentPatrolBehaviour::GetVisionCone(float& angle, float& range) const
{
    // The comparison is strict: during STORY_STATE_ZOMBIES_ON_ROOF itself the wide cone still
    // applies.
    const bool late = CGameStateManager::GetInstance()->m_state > STORY_STATE_ZOMBIES_ON_ROOF;
    angle = late ? LATE_VISION_ANGLE : VISION_ANGLE;
    range = VISION_RANGE;
}
