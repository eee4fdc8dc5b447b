// The approach to a named target (see ChaseEnemyBehaviour.h).
#include "ai/core/ChaseEnemyBehaviour.h"

#include "ai/core/AIBase.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "entities/CharacterText.h"
#include "entities/EntityKind.h"
#include "entities/Rail.h"
#include "entities/SyncedAction.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "supply/WeaponDefinition.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"
#include "shared/maths/MathHelpers.h"

namespace
{
// Walks the controller's owner toward the entity its target name resolves to. ApproachTarget plans
// the first path and records where it aims in aimedPoint; TrackTarget then steps the pursuit,
// ending it close to the target or planning again once the target has drifted from aimedPoint.
// Both look the target up through FindTarget instead of keeping a pointer, so one that vanishes or
// hides is noticed at the next call. Both also try the point beside a player in cover before the
// ordinary approach.
CCharacterEntity* OwnerCharacter(const CAIBase* pController)
{
    return pController ? dynamic_cast<CCharacterEntity*>(pController->owner) : nullptr;
}

// The player in wall cover is approached at this point; false when the target is not him or
// he is not in cover.
bool CoverPoint(CBaseEntity* pTarget, CVector3D& out)
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    // pTarget is known to be set when it is compared, so a null player fails the comparison and is
    // never dereferenced for his cover.
    if (!pTarget || pTarget != static_cast<CBaseEntity*>(pPlayer) || !pPlayer->cover)
        return false;
    out = pPlayer->position + pPlayer->cover->direction * CAIChaseEnemyBehaviour::COVER_OFFSET;
    return true;
}
} // namespace

CBaseEntity* CAIChaseEnemyBehaviour::FindTarget() const
{
    if (!controller || !CGameWorld::GetInstance()->currentScenario)
        return nullptr;
    CBaseEntity* pTarget = controller->GetTargetEntity();
    return pTarget && !pTarget->hidden ? pTarget : nullptr;
}

// True means that the cover case applied and aimedPoint was moved, not that a path was found: the
// result of PathTo is not passed on.
bool CAIChaseEnemyBehaviour::PathToPlayerInCover(CBaseEntity* pTarget)
{
    CVector3D point;
    if (!CoverPoint(pTarget, point))
        return false;
    aimedPoint = point;
    controller->PathTo(controller->owner->position, aimedPoint, CAIBase::SHORT_SEARCH_NODES);
    return true;
}

void CAIChaseEnemyBehaviour::ApproachTarget()
{
    if (!controller || !controller->owner)
        return;
    CBaseEntity* pOwner = controller->owner;
    controller->SetOwnerMovementMode(GAIT_RUN);
    // Reset before the lookup, so after a lost target the drift test in TrackTarget measures from
    // the origin until a new plan sets the point.
    aimedPoint = CVector3D(0.0f, 0.0f, 0.0f);
    CBaseEntity* pTarget = FindTarget();
    if (!pTarget)
    {
        controller->PathToFreeTileAround(pOwner->position, LOST_TARGET_MINIMUM,
                                         LOST_TARGET_MAXIMUM);
        return;
    }
    float reach = DEFAULT_REACH;
    CCharacterEntity* pCharacter = OwnerCharacter(controller);
    const char* pszHeld = pCharacter ? pCharacter->GetHeldItemName() : "";
    // A reach of 17 replaces the default 64, while one of exactly 16 does not. The outer radius
    // therefore stays above VISIBLE_POINT_MINIMUM.
    if (const CWeaponDefinition* pHeld = CGameWorld::GetInstance()->FindWeaponDefinition(pszHeld);
        pHeld && pHeld->reach > LEAST_WEAPON_REACH)
        reach = pHeld->reach;
    aimedPoint = pTarget->position;
    if (PathToPlayerInCover(pTarget))
        return;
    controller->PathToVisiblePointAround(pOwner->position, aimedPoint, VISIBLE_POINT_MINIMUM,
                                         reach);
}

void CAIChaseEnemyBehaviour::TrackTarget(float dt)
{
    CBaseEntity* pTarget = FindTarget();
    if (!pTarget)
        return;
    CBaseEntity* pOwner = controller->owner;
    if (FlatSquaredDistance(pOwner->position, pTarget->position) <=
        ARRIVAL_DISTANCE * ARRIVAL_DISTANCE)
    {
        // Input and path are cleared before OnArrived, because the behaviour may plan a new path
        // there and a later clear would wipe it. Nothing may follow the call, as it can also
        // switch the behaviour.
        pOwner->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
        controller->ClearPath();
        if (controller->currentBehaviour)
            controller->currentBehaviour->OnArrived();
        return;
    }
    if (replanTimer > 0.0f)
    {
        replanTimer -= dt;
        // Clamped to exactly 0, which the test below relies on. From 0.5 with steps of 0.2 the
        // timer reads 0.3, 0.1, then 0 on the third frame.
        if (replanTimer < 0.0f)
            replanTimer = 0.0f;
    }
    if (replanTimer != 0.0f)
        return;
    // Wound up before the distance test, so a target that stands still is also checked only once
    // per interval.
    replanTimer = REPLAN_INTERVAL;
    if (FlatSquaredDistance(pTarget->position, aimedPoint) <= REPLAN_MOVE * REPLAN_MOVE)
        return;
    if (PathToPlayerInCover(pTarget))
        return;
    aimedPoint = pTarget->position;
    // The re-plan keeps to a short radius whatever the reach.
    controller->PathToVisiblePointAround(pOwner->position, aimedPoint, VISIBLE_POINT_MINIMUM,
                                         DEFAULT_REACH);
}
