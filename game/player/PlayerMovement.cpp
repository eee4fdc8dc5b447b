// The player's frame and his overrides of the movement steps: the order of the frame, the fall
// with the destroyed building, the walking step, the rendered pose, the held-item pose in
// cover, the lighter's light, the ledge fall and pushing (see Player.h).
#include "player/Player.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "ai/core/AIBase.h"
#include "gui/GUIButton.h"
#include "entities/ActionController.h"
#include "entities/Rail.h"
#include "entities/SyncedAction.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

#include <algorithm>
#include <cmath>
#include <V7R/RenderValues.h>

namespace
{
constexpr float BUILDING_FALL_GRAVITY = 500.0f;
constexpr float LEDGE_FALL_FLOOR = -260.0f;
// The lighter's flame during the power cut.
constexpr float LIGHTER_FLAME_SCALE = 0.05f;
// Past this frame of a synced scene the lighter is put away.
constexpr int LIGHTER_LAST_FRAME = 20;
// The shadow sphere out of the way, this far under the player.
constexpr float LIGHT_PARKED_DEPTH = 100.0f;
// Turning in cover: the frame time used is at most this; a half-way vector this short or a
// turn this far back (dot product) turns toward the wall's normal instead.
constexpr float COVER_TURN_MAX_STEP = 0.1f;
constexpr float COVER_TURN_MIN_HALF = 0.00001f;
constexpr float COVER_TURN_BACK_DOT = -0.6f;
// The model's root offset in cover: pressed to a high wall, stepping in, and the lean out at
// either end of a low cover.
const CVector3D HIGH_COVER_OFFSET(0.0f, 0.0f, -0.6f);
const CVector3D HIGH_COVER_ENTRY_OFFSET(0.0f, 0.0f, 4.0f);
constexpr float LOW_COVER_LEAN = 8.0f;
constexpr float HIGH_COVER_RATE = 12.0f;
constexpr float LOW_COVER_RATE = 8.0f;
constexpr float LOW_COVER_SWAP_RATE = 4.0f;

bool Playing(const CBaseEntity& entity, const char* text)
{
    return entity.actions && entity.actions->IsPlayingLike(text);
}

// The current action is the one of that name (not merely none current).
bool IsCurrentAction(const CBaseEntity& entity, const char* name)
{
    return entity.actions && entity.actions->current && entity.actions->current->name == name;
}
} // namespace

bool CPlayer::FallsWithBuilding() const
{
    const CGameStateManager* pStory = CGameStateManager::GetInstance();
    return pStory->m_state == STORY_STATE_ROOF_BATTLE && pStory->IsBuildingDestroyed() &&
           !Playing(*this, "jumptoarnold");
}

void CPlayer::FallWithBuilding(float dt)
{
    frameTime = dt;
    m_verticalSpeed -= BUILDING_FALL_GRAVITY * dt * dt;
    CVector3D fallen = position;
    fallen.y += m_verticalSpeed * dt;
    SetPositionNow(fallen);
    if (actions)
        actions->Update(dt);
}

void CPlayer::Update(float dt)
{
    // Nothing but the fall and the animation while the building comes down.
    if (FallsWithBuilding())
    {
        FallWithBuilding(dt);
        return;
    }
    CCharacterEntity::Update(dt);
    UpdateShockWave(dt);
    UpdateBoost(dt);
    AimShot();
    if (syncedAction && syncedAction->active)
    {
        UpdateCatchStruggle();
        UpdateLighterLight();
    }
    else
    {
        Regenerate(frameTime);
    }
    RemoveTeamMatesOnOtherFloors();
    UpdateHud();
}

void CPlayer::UpdateMovement()
{
    if (CGameStateManager::GetInstance()->m_powerOff)
        UpdateLighterLight();
    // Hanging on under the helicopter: the hold point places him.
    if (heliJumpTarget)
        return;
    if (IsCurrentAction(*this, "jumptoarnoldinit") && TryJumpToHelicopter())
        return;
    const bool slow =
        spraying || cover != nullptr || (ai && ai->IsBehaviour(EBehaviourType::GoToAndCallback));
    turnSpeed = slow ? 10.0f : 30.0f;
    positionSpeed = slow ? 5.0f : 10.0f;
    const int state = CGameStateManager::GetInstance()->m_state;
    if (cover && state >= STORY_STATE_AGENTS_ARRIVE && state <= STORY_STATE_ROOF_BATTLE)
    {
        radius = 10.0f;
        coverTime += frameTime;
        if (cover->lowCover)
            MoveInLowCover();
        else
            MoveInCover();
    }
    else
    {
        radius = 5.0f;
        if (!IsCurrentAction(*this, "fencejump"))
        {
            UpdateLocomotion();
            MoveStep();

            // Standing still, the logical yaw is 0; the facing stays as it was.
            const bool moving = heading.x != 0.0f || heading.z != 0.0f;
            rotation.y = moving ? std::atan2(heading.x, heading.z) : 0.0f;
            if (moving)
                SetDirection(heading);
        }
    }
    UpdateWeaponTrail();
    ChooseUsableObject();
    UpdateHeldItemPose();
    UpdateSpineTurn();
    UpdateHeadLook();
    UpdateRegroupHint();
    UpdateSodaHint();
    UpdateCoffeeHint();
    UpdateDeskCell();
    repairGame.Update(frameTime);
}

void CPlayer::UpdateModelRotation()
{
    if (heliJumpTarget)
    {
        if (heliJumpTarget->model)
            SetRotationNow(*heliJumpTarget->model->GetRotation());
        return;
    }
    if (!cover || Playing(*this, "stealthinit"))
        CBaseEntity::UpdateModelRotation();
    else
        TurnInCover();
    if (carriedCharacter)
        carriedCharacter->SetRotationNow(renderedRotation - CVector3D(0.0f, 2.6f, 0.0f));
}

void CPlayer::TurnInCover()
{
    const float t = std::min(COVER_TURN_MAX_STEP, CGameWorld::GetInstance()->timeScale *
                                                      CTimer::GetInstance().m_fDelta.load());
    facing.Normalize();
    // Half-way between the rendered facing and the facing: the turn never flips through the
    // wall when the two point nearly opposite ways.
    CVector3D half = renderedFacing + facing;
    half.Normalize();
    if (CVector3D::Dot(renderedFacing, facing) < COVER_TURN_BACK_DOT ||
        half.GetMagnitude() < COVER_TURN_MIN_HALF)
        half = cover->normal;
    renderedFacing = LerpVector(renderedFacing, half, turnSpeed * t);
    renderedFacing.Normalize();
    rotation.y = std::atan2(facing.x, facing.z);
    renderedRotation.y = std::atan2(renderedFacing.x, renderedFacing.z);
    if (model)
        model->SetRotation(&renderedRotation);
}

void CPlayer::UpdateHeldItemPose()
{
    if (!cover)
    {
        CCharacterEntity::UpdateHeldItemPose();
        return;
    }
    CVector3D target;
    float rate = HIGH_COVER_RATE;
    if (!cover->lowCover)
    {
        if (Playing(*this, "init"))
        {
            rootOffset = HIGH_COVER_ENTRY_OFFSET;
            if (model)
                model->SetRootTranslation(&rootOffset);
            return;
        }
        target = HIGH_COVER_OFFSET;
    }
    else
    {
        float lean = Playing(*this, "left") ? -LOW_COVER_LEAN : LOW_COVER_LEAN;
        rate = LOW_COVER_RATE;
        // Crossing from one end to the other the lean swaps at half the rate.
        if (Playing(*this, "lefttoright"))
        {
            lean = LOW_COVER_LEAN;
            rate = LOW_COVER_SWAP_RATE;
        }
        else if (Playing(*this, "righttoleft"))
        {
            lean = -LOW_COVER_LEAN;
            rate = LOW_COVER_SWAP_RATE;
        }
        target = CVector3D(lean, 0.0f, 0.0f);
    }
    rootOffset = LerpVector(rootOffset, target, frameTime * rate);
    if (model)
        model->SetRootTranslation(&rootOffset);
}

void CPlayer::UpdateLighterLight()
{
    if (!CGameStateManager::GetInstance()->m_powerOff || !device)
        return;
    IModel* pSphere = device->GetShadowSphere();
    if (!pSphere)
        return;
    const bool putAway =
        syncedAction && syncedAction->active &&
        ((actions && actions->GetFrame() > LIGHTER_LAST_FRAME) || Playing(*this, "fail"));
    if (putAway)
    {
        const CVector3D parked = position - CVector3D(0.0f, LIGHT_PARKED_DEPTH, 0.0f);
        pSphere->SetPosition(&parked);
        return;
    }
    const CVector3D light = BonePoint("right_hand", CVector3D(2.0f, 0.0f, 2.0f));
    pSphere->SetPosition(&light);
    const float walk = moveSpeed > 0.0f ? currentSpeed / moveSpeed : 0.0f;
    const CVector3D flame = BonePoint("right_hand", CVector3D(2.0f, 5.0f, 2.0f * walk + 1.0f));
    CGameWorld::GetInstance()->SpawnEffect(flame, EFFECT_LIGHTER_FIRE, LIGHTER_FLAME_SCALE, nullptr,
                                           nullptr, nullptr);
}

void CPlayer::UpdateModelPosition()
{
    if (heliJumpTarget)
    {
        SetPositionNow(GetHoldPoint(heliJumpTarget));
        return;
    }
    CBaseEntity::UpdateModelPosition();
    if (carriedCharacter && model)
    {
        CMatrix4x4 bone;
        model->GetBoneMatrix(&bone, "right_forearm");
        CVector3D at;
        LocalToWorld(at, bone.GetTranslation() +
                             CVector3D(6.25f, 1.0f - carriedCharacter->heightOffset, 4.0f));
        carriedCharacter->SetPositionNow(at);
    }
}

void CPlayer::AdjustToFloor(const CVector3D& in, CVector3D& out)
{
    if (!Playing(*this, "ledgefall"))
    {
        CBaseEntity::AdjustToFloor(in, out);
        return;
    }
    out = in;
    out.y = std::max(LEDGE_FALL_FLOOR, in.y - 9000.0f * frameTime * frameTime);
    out.z -= 10.0f * frameTime;
}

void CPlayer::OnPushing(CBaseEntity* pPushed)
{
    if (!pPushed || spineYawTarget != 0.0f)
        return;
    CVector3D d(pPushed->position.x - position.x, 0.0f, pPushed->position.z - position.z);
    d.Normalize();
    spineYawTarget = CVector3D::SCross(d, pPushed->facing).y;
}

void CPlayer::OnPushedBy(CBaseEntity* pPusher)
{
    CCharacterEntity::OnPushedBy(pPusher);
    if (pPusher && spineYawTarget == 0.0f && pPusher->kind == EEntityKind::OfficeWorker)
        OnPushing(pPusher);
}

void CPlayer::UpdateLocomotion()
{
    if (spraying || CGameStateManager::GetInstance()->m_powerOff)
        gait = GAIT_WALK;
    CCharacterEntity::UpdateLocomotion();
}
