// The agent's reaction to a noise (see AgentGetAlertedBehaviour.h).
#include "ai/agents/AgentGetAlertedBehaviour.h"

#include "ai/core/AIBase.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/BaseEntity.h"
#include "entities/Gaits.h"
#include "shared/maths/MathHelpers.h"

#include <cstring>

namespace
{
// Actions during which the agent cannot start listening afresh.
const char* const BUSY_FRAGMENTS[] = {"impact", "catch", "death"};

// Faces the point without walking: the movement direction and the facing.
void TurnTo(CBaseEntity* pOwner, const CVector3D& point)
{
    // Zero when the point is right where he stands. Both directions are then left as they were.
    const CVector3D d = FlatUnit(point - pOwner->position);
    if (d.GetSqrMagnitude() == 0.0f)
        return;
    pOwner->heading = d;
    pOwner->SetDirection(d);
}
} // namespace

void CAIAgentGetAlertedBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    CBaseEntity* pOwner = controller->owner;
    // Leaving here or below touches neither state nor timer, which is how an interrupted reaction
    // picks up where it was.
    if (!pOwner->IsAlive())
        return;
    if (pOwner->actions && pOwner->actions->current)
    {
        const char* pszName = pOwner->actions->current->name.GetText();
        // Looks for the fragment anywhere in the name, so numbered variants of an action match
        // too.
        for (const char* pszFragment : BUSY_FRAGMENTS)
            if (pszName && std::strstr(pszName, pszFragment))
                return;
    }
    state = TURNING;
    timer = 0.0f;
}

void CAIAgentGetAlertedBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    CAIBase& ai = *controller;
    CBaseEntity* pOwner = ai.owner;
    // One timer serves all the states. It is zeroed at each change, so it holds the time spent in
    // the present one. At the longest the whole reaction takes about 0.5 + 2 + 3 + 3 = 8.5
    // seconds.
    timer += dt;
    switch (state)
    {
    case TURNING:
        // Repeated at each update, so he keeps facing the noise even if something else turned him.
        TurnTo(pOwner, noisePosition);
        if (timer > TURN_TIME)
        {
            state = LOOKING;
            timer = 0.0f;
        }
        return;
    case LOOKING:
        TurnTo(pOwner, sourcePosition);
        if (timer > LOOK_TIME)
        {
            timer = 0.0f;
            // The position goes in as the start and comes back as the result, so it must be done
            // before the path is planned to it.
            ai.FindWalkablePoint(noisePosition, noisePosition);
            ai.PathTo(pOwner->position, noisePosition, CAIBase::SHORT_SEARCH_NODES);
            state = TO_NOISE;
        }
        return;
    case TO_NOISE:
        // A failed plan leaves no waypoints: the next leg follows at once.
        if (ai.waypoints.GetCount() == 0 || timer > WALK_TIME)
        {
            timer = 0.0f;
            // Planned from where he stands now, which may be short of the noise if the time ran
            // out.
            ai.PathTo(pOwner->position, sourcePosition, CAIBase::SHORT_SEARCH_NODES);
            state = TO_SOURCE;
        }
        return;
    default:
        // The last leg ends on arrival, on a failed plan or after 3 seconds. Nothing of this
        // behaviour is used after the call to Wander.
        if (ai.waypoints.GetCount() == 0 || timer > WALK_TIME)
            ai.Wander(GAIT_WALK);
        return;
    }
}
