// Zombie Brad's hunt inside his area and his walk home (see BradChaseBehaviour.h).
#include "story/cast/BradChaseBehaviour.h"

#include "ai/core/AIBase.h"
#include "entities/ActionController.h"
#include "entities/BaseEntity.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

namespace
{
// A missing player counts as beyond the area, so callers that get false may rely on there being
// one. The limit itself is inside: x = 200 still allows the hunt.
bool PlayerBeyondArea()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    return !pPlayer || pPlayer->position.x > CAIBradChaseAndAttackEnemyBehaviour::AREA_LIMIT_X;
}
} // namespace

bool CAIBradChaseAndAttackEnemyBehaviour::MayHunt()
{
    return !PlayerBeyondArea() && !CTimeLineManager::GetInstance()->GetCurrent();
}

// Height is left out, and the circle's edge does not count. At (103, 24) the squared distance is 9
// + 16 = 25, below 36, so he is home; at (106, 20) it is exactly 36 and he is not.
bool CAIBradChaseAndAttackEnemyBehaviour::IsAtHome() const
{
    if (!controller || !controller->owner)
        return false;
    const CVector3D& at = controller->owner->position;
    const CVector3D home = HomePoint();
    const float dx = at.x - home.x;
    const float dz = at.z - home.z;
    return dx * dx + dz * dz < HOME_RADIUS * HOME_RADIUS;
}

bool CAIBradChaseAndAttackEnemyBehaviour::IsTargetClose() const
{
    CBaseEntity* pTarget = FindTarget();
    return pTarget && (pTarget->position - controller->owner->position).GetSqrMagnitude() <=
                          CLOSE_DISTANCE * CLOSE_DISTANCE;
}

// Besides starting the behaviour, this is how Update and OnArrived renew the approach once the
// waypoints have run out and the target is not yet close.
void CAIBradChaseAndAttackEnemyBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    ApproachTarget();
    controller->SetOwnerMovementMode(GAIT_WALK); // zombie Brad always walks
    if (!PlayerBeyondArea())
    {
        bradState = HUNTING;
        return;
    }
    CBaseEntity* pOwner = controller->owner;
    bradState = HOME;
    pOwner->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
    controller->ClearPath();
    // A path that ends where he stands: the home walk starts from the next update.
    controller->PathTo(pOwner->position, pOwner->position, CAIBase::SHORT_SEARCH_NODES);
}

void CAIBradChaseAndAttackEnemyBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    CBaseEntity* pOwner = controller->owner;
    if (MayHunt())
    {
        // ATTACK_STARTED therefore lasts no longer than the next update of a hunt. What keeps a
        // running swipe from being restarted is the check of the playing action in StartAttack.
        bradState = HUNTING;
        TrackTarget(dt);
        if (bradState != HOME && controller->targetName.GetLength() > 0 && FindTarget())
        {
            if (IsTargetClose())
            {
                if (bradState == HUNTING)
                    StartAttack();
            }
            else if (controller->waypoints.GetCount() == 0)
                Enter();
        }
        return;
    }
    // The way home is laid when he leaves another state, and again if the waypoints run out short
    // of home. While waypoints remain it is left alone, since a new path every update would
    // discard his progress.
    if (bradState != HOME || (controller->waypoints.GetCount() == 0 && !IsAtHome()))
    {
        controller->ClearPath();
        controller->PathTo(pOwner->position, HomePoint(), CAIBase::SHORT_SEARCH_NODES);
        bradState = HOME;
    }
    // Repeated on every update he spends at home, so he stays still and facing +x until the hunt
    // resumes.
    if (IsAtHome())
    {
        pOwner->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
        pOwner->SetDirection(CVector3D(1.0f, 0.0f, 0.0f));
    }
}

// Close to the target he swipes at once, without waiting for the next update; otherwise a hunt
// whose path is used up gets a new one.
void CAIBradChaseAndAttackEnemyBehaviour::OnArrived()
{
    if (IsTargetClose())
    {
        if (bradState == HUNTING)
            StartAttack();
    }
    else if (bradState == HUNTING && controller->waypoints.GetCount() == 0)
        Enter();
}

void CAIBradChaseAndAttackEnemyBehaviour::StartAttack()
{
    CBaseEntity* pTarget = FindTarget();
    if (!pTarget)
        return;
    CBaseEntity* pOwner = controller->owner;
    CVector3D toTarget = pTarget->position - pOwner->position;
    toTarget.y = 0.0f;
    // With the target straight above or below him the flattened vector is zero and has no
    // direction to normalize.
    if (toTarget.GetSqrMagnitude() > 0.0f)
        toTarget.Normalize();
    pOwner->moveInput = toTarget;
    pOwner->SetDirection(toTarget);
    // This comes after the turn, so during a swipe he keeps following the target with his facing
    // and movement, while the animation runs on undisturbed.
    if (!pOwner->actions || pOwner->actions->IsPlayingLike("attack"))
        return;
    bradState = ATTACK_STARTED;
    CActionController& actions = *pOwner->actions;
    actions.SetAction(actions.GetAction(KvoRand() % 2 == 0 ? "attack1" : "attack2"));
}
