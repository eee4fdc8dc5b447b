// The office worker's body on the floor: its walking step with stuck detection, passing
// through others while stuck, who gives way when two workers push each other, a team-mate's
// faster walk, and the body bursting.
#include "ai/workers/Pawn.h"

#include "V7R/RenderValues.h"

#include "V7R/IModel.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/EntityKind.h"
#include "entities/SyncedAction.h"
#include "player/GameCamera.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

namespace
{
// Closer than this to where it was, a walking pawn made no progress.
constexpr float NO_PROGRESS_SQUARED = 0.05f;
// Stuck this long, it may pass through other characters until it is clear of them.
constexpr float STUCK_SECONDS = 0.25f;
// A step changing the height by more than this is a glitch, not a stair.
constexpr float LARGEST_HEIGHT_STEP = 30.0f;
// A burst body.
constexpr int BLOOD_TRAILS = 15;
constexpr int BURST_EFFECTS = 3; // not shared: a count
constexpr int FLOOR_SPLATS = 5;
constexpr float BURST_SHAKE_AMPLITUDE = 5.0f;
constexpr float BURST_SHAKE_SECONDS = 0.25f;

const CAction* CurrentAction(const CBaseEntity* pEntity)
{
    return pEntity && pEntity->actions ? pEntity->actions->current : nullptr;
}
} // namespace

void CPawn::Update(float dt)
{
    CCharacterEntity::Update(dt);
    UpdateMoveFactor();
    OfferToPlayer();
}

void CPawn::UpdateMoveFactor()
{
    float factor = 1.0f;
    if (teamMember && !(syncedAction && syncedAction->active))
    {
        // The grid's own index rule; a point off the grid keeps the faster walk.
        const int cell = GetCellIndex(position);
        CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
        const CTile* pTile =
            pFloor && cell >= 0 && cell < CTile::COUNT ? pFloor->GetTile(cell) : nullptr;
        factor = pTile && pTile->stairs ? 1.0f : TEAM_MATE_MOVE_FACTOR;
    }
    animationSpeed = factor;
}

void CPawn::BreakIntoPieces()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    const CVector3D at = renderedPosition;
    pWorld->SpawnBloodTrails(at, BLOOD_TRAILS);
    for (int i = 0; i < BURST_EFFECTS; ++i)
    {
        const CVector3D offset =
            RandomVector(CVector3D(-5.0f, 2.5f, -5.0f), CVector3D(5.0f, 5.0f, 5.0f));
        pWorld->SpawnEffect(at + offset, EFFECT_BLOOD, 1.0f, nullptr, nullptr, nullptr);
    }
    for (int i = 0; i < FLOOR_SPLATS; ++i)
        pWorld->SpawnFloorSplat(position + RandomVector(CVector3D(-10.0f, 0.0f, -10.0f),
                                                        CVector3D(10.0f, 0.0f, 10.0f)));
    CGameCamera* pCamera = CGameCamera::GetInstance();
    if (model && model->IsInFrustum() && pCamera->shakeTime <= BURST_SHAKE_SECONDS)
    {
        pCamera->shakeAmplitude = BURST_SHAKE_AMPLITUDE;
        pCamera->shakeTime = BURST_SHAKE_SECONDS;
    }
    SpawnFleshDebris(DebrisSpawner::GetInstance(), at);
    Kill();
}

void CPawn::UpdateMovement()
{
    ClearPushedEntities();
    const CVector3D old = position;
    // The step goes where the controller wants to go; standing, the last way is kept.
    if (moveInput.GetSqrMagnitude() > 0.0f)
    {
        heading = moveInput;
        heading.y = 0.0f;
        heading.Normalize();
    }
    UpdateLocomotion();
    MoveStep();

    const CAction* pAction = CurrentAction(this);
    const bool trying = pAction && currentSpeed > 0.0f && moveInput.GetSqrMagnitude() > 0.0f &&
                        pAction->speedFactor > 0.0f;
    if (trying && CVector3D::SqrDist(old, position) < NO_PROGRESS_SQUARED)
    {
        stuckTime += frameTime;
        if (stuckTime > STUCK_SECONDS)
            passThrough = true;
    }
    else
        stuckTime = 0.0f;

    CVector3D moved = position - old;
    moved.y = 0.0f;
    if (trying && moved.GetSqrMagnitude() > 0.0f)
    {
        moved.Normalize();
        SetDirection(moved);
    }
    if (!CGameWorld::GetInstance()->editorEnabled &&
        (position.y - old.y > LARGEST_HEIGHT_STEP || old.y - position.y > LARGEST_HEIGHT_STEP))
        SetPosition(CVector3D(position.x, old.y, position.z));

    UpdateHeldItemPose();
    UpdateSpineTurn();
    UpdateHeadLook();
}

void CPawn::UpdatePassThrough()
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!passThrough || !pFloor)
        return;
    for (auto* pEntry = pFloor->entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pOther = pEntry->value;
        if (!pOther || pOther == this || pOther->killed || pOther->hidden ||
            pOther->IgnoresCollisionWith(this))
            continue;
        const bool considered =
            pOther->kind == EEntityKind::OfficeWorker || pOther->kind == EEntityKind::Zombie ||
            (pOther->kind == EEntityKind::Player && kind != EEntityKind::Zombie);
        if (!considered)
            continue;
        const float reach = pOther->GetRadius() + normalRadius;
        if (CVector3D::SqrDist(pOther->position, position) <= reach * reach)
            return; // still inside someone
    }
    passThrough = false;
    radius = normalRadius;
}

bool CPawn::IsPushableBy(CBaseEntity* pEntity)
{
    const CAction* pMine = CurrentAction(this);
    const CAction* pTheirs = CurrentAction(pEntity);
    if (pEntity && pEntity->kind == kind && pMine && pTheirs && pMine->pushable &&
        pTheirs->pushable)
        // A fixed order between the two: the older entity gives way, in every run.
        return serial < pEntity->serial;
    return pMine ? pMine->pushable : true;
}

bool CPawn::IgnoresCollisionWith(CBaseEntity* pEntity)
{
    if (pEntity && pEntity->kind == EEntityKind::Plain)
        return true;
    if (pEntity && pEntity->kind == EEntityKind::Door)
        return false;
    if (noCollision || passThrough)
        return true;
    const CAction* pAction = CurrentAction(this);
    return pAction && pAction->noCollision;
}
