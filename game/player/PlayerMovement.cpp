// The player's frame and his overrides of the movement steps: the order of the frame, the
// walking step, the rendered pose, the ledge fall, pushing and the head look toward a talk
// partner (see Player.h).
#include "player/Player.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "app/gui/GUIButton.h"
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

#include <algorithm>
#include <cmath>

namespace
{
constexpr float LEDGE_FALL_FLOOR = -260.0f;
constexpr float HEAD_LIMIT = 0.8f;
constexpr float NEAR_ONLY_DISTANCE = 50.0f;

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

void CPlayer::Update(float dt)
{

    CCharacterEntity::Update(dt);
    UpdateShockWave(dt);
    UpdateBoost(dt);
    AimShot();
    if (syncedAction && syncedAction->active)
        UpdateCatchStruggle();
    else
        Regenerate(frameTime);
    RemoveTeamMatesOnOtherFloors();
    UpdateHud();
}

void CPlayer::UpdateMovement()
{

    const bool slow = spraying || cover != nullptr;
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

            if (heading.x != 0.0f || heading.z != 0.0f)
            {
                rotation.y = std::atan2(heading.x, heading.z);
                SetDirection(heading);
            }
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
    CBaseEntity::UpdateModelRotation();
    if (carriedCharacter)
        carriedCharacter->SetRotationNow(renderedRotation - CVector3D(0.0f, 2.6f, 0.0f));
}

void CPlayer::UpdateModelPosition()
{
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
        gait = 0;
    CCharacterEntity::UpdateLocomotion();
}

void CPlayer::UpdateHeadLook()
{
    auto easeTo = [this](float angle, float rate)
    {
        neckYaw = Lerp(neckYaw, angle, frameTime * rate);
        if (std::isnan(neckYaw))
            neckYaw = 0.0f;
    };
    if (headLookOff || (Playing(*this, "gun") && !cover))
    {
        easeTo(0.0f, 10.0f);
        return;
    }
    if (!Playing(*this, "relax") && !Playing(*this, "run") && !Playing(*this, "walk") &&
        !Playing(*this, "talk") && !Playing(*this, "work"))
    {
        easeTo(0.0f, 5.0f);
        return;
    }
    float a = 0.0f;
    if (CBaseEntity* pTarget = FindTalkPartner())
    {
        CVector3D v(pTarget->position.x - renderedPosition.x, 0.0f,
                    pTarget->position.z - renderedPosition.z);
        const float length = v.GetMagnitude();
        const bool nearOnly = pTarget->kind == EEntityKind::OfficeWorker;
        if (length > 0.0f && (!nearOnly || length < NEAR_ONLY_DISTANCE))
        {
            a = std::acos(std::min(1.0f, CVector3D::Dot(facing, v / length)));
            if (CVector3D::SCross(facing, v).y < 0.0f)
                a = -a;
            a = std::fabs(a) < 1e-6f ? 0.0f : std::clamp(a, -HEAD_LIMIT, HEAD_LIMIT);
        }
    }
    if (std::isnan(a))
        a = 0.0f;
    easeTo(a, 5.0f);
    if (speech.timeLeft == 0.0f && model)
    {
        const CVector3D turn(0.0f, neckYaw, 0.0f);
        model->SetBoneRotation("neck", &turn);
    }
}

CBaseEntity* CPlayer::FindTalkPartner()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!pWorld->currentScenario)
        return nullptr;
    const float now = CTimer::GetInstance().m_fClock;
    if (std::fabs(now - talkTargetClock) <= 0.25f)
        return talkTargetName.GetLength() > 0 ? pWorld->FindEntity(talkTargetName.GetText(), false)
                                              : nullptr;
    talkTargetClock = now;
    talkTargetName = "";
    return nullptr;
}
