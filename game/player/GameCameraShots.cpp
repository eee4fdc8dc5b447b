/*
 * The camera's side of the sequences' scripted shots (see GameCamera.h): it finds the current
 * sequence's row (story/shots/) and plays it, blending, cutting or aiming as the row says. Four
 * shots have routines of their own here. A shot whose anchor entity is missing leaves the
 * camera alone for that frame.
 */
#include "player/GameCamera.h"

#include "V7R/IFreeCamera.h"
#include "entities/ActionController.h"
#include "entities/BaseEntity.h"
#include "entities/CharacterEntity.h"
#include "player/Player.h"
#include "props/Vehicles.h"
#include "shared/maths/MathHelpers.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "story/shots/SequenceShots.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>

namespace
{
// The zombie form of the ZombiesKillBrad shot dollies along +x for the whole program run.
float s_fBradDolly = 0.0f;
constexpr float BRAD_DOLLY_SPEED = 22.0f;
// The eye starts at x 30 and reaches this after about 5.5 scaled seconds. The look point has no
// such limit, so from then on the camera turns instead of travelling.
constexpr float BRAD_DOLLY_MAX_EYE_X = 150.0f;
} // namespace

using ShotKit::Named;
using ShotKit::Normalized;

// The two positions differ when a shot shakes only the picture: the fields then keep the steady
// place. They are written even without a device camera, which is what lets DevicePosition and
// DeviceDirection fall back on them.
void CGameCamera::SendShotPose(const CVector3D& devicePosition, const CVector3D& storedPosition,
                               const CVector3D& viewDirection, bool directionFirst)
{
    position = storedPosition;
    direction = viewDirection;
    if (!deviceCamera)
        return;
    if (directionFirst)
        deviceCamera->SetDirection(&direction);
    deviceCamera->SetPosition(&devicePosition);
    if (!directionFirst)
        deviceCamera->SetDirection(&direction);
}

CVector3D CGameCamera::DevicePosition() const
{
    return deviceCamera ? *deviceCamera->GetPosition() : position;
}

CVector3D CGameCamera::DeviceDirection() const
{
    return deviceCamera ? *deviceCamera->GetDirection() : direction;
}

// False hands the frame on to the cover and follow framings. True ends it, also where no pose was
// sent and the camera is meant to stand still.
bool CGameCamera::UpdateScriptedShot(CBaseEntity* pSubject, float h)
{
    CTimeLine* pSequence = CTimeLineManager::GetInstance()->GetCurrent();
    if (!pSequence || !pSubject)
        return false;
    const STSequenceShots* pEntry = FindSequenceShots(pSequence->m_id);
    if (!pEntry)
        return false;
    CBaseEntity* pPlayer = static_cast<CBaseEntity*>(CGameWorld::GetInstance()->player);
    STShotInput in{*this, pSubject, pPlayer, pSequence, h};

    const ETimeLine id = pSequence->m_id;
    const STShotRow* pRow = nullptr;
    // The key says what selects the row: the sequence's flag, its shot number, or nothing beyond
    // the sequence itself. Special entries bypass the rows.
    switch (pEntry->key)
    {
    case EShotKey::Special:
        if (id == ETimeLine::JumpToHelicopter)
        {
            ShotJumpToHelicopter(pSubject, pPlayer, h);
            return true;
        }
        if (id == ETimeLine::HelicopterArnold)
        {
            ShotHelicopterArnold(pSubject, h);
            return true;
        }
        // ZombiesKillBrad frames anyone but the player.
        if (pSubject == pPlayer)
            return false;
        ShotZombiesKillBrad(pSubject, h);
        return true;
    case EShotKey::Flag:
        // Until the sequence raises its flag, the ordinary framings stay in charge.
        if (!pSequence->m_cameraFlag)
            return false;
        pRow = FindShotRow(*pEntry, -1);
        break;
    case EShotKey::Always:
        // The subject filter is optional; an entry without one takes any subject.
        if (pEntry->framesSubject && !pEntry->framesSubject(pSubject))
            return false;
        pRow = FindShotRow(*pEntry, -1);
        break;
    case EShotKey::Number:
    {
        const int number = pSequence->m_shotNumber;
        for (int frozen : pEntry->frozenNumbers)
            if (frozen >= 0 && number == frozen)
                return true;
        if (id == ETimeLine::HelicopterHit && number == 0)
        {
            ShotHelicopterHitArnold(pSubject, h);
            return true;
        }
        pRow = FindShotRow(*pEntry, number);
        // For a number without a row, the entry decides between holding the camera and giving the
        // frame back to the follow framing.
        if (!pRow)
            return pEntry->otherNumbersFreeze;
        break;
    }
    }
    if (!pRow)
        return false;

    STShotPose pose;
    if (!pRow->pose(in, pose))
        return true; // the anchor is missing: the camera stays where it is
    // A row may aim from a point other than its eye, which gives a view that doesn't lead exactly
    // to the look point. AimedAfter ignores this and aims from where the camera really lands.
    const CVector3D aimFrom = pose.aimFromSet ? pose.aimFrom : pose.eye;
    const CVector3D view = Normalized(pose.look - aimFrom);
    const CVector3D shake = pRow->shake ? shakeOffset : CVector3D(0.0f, 0.0f, 0.0f);
    // The stored pose and the device's can differ, as ShotJumpToHelicopter keeps its shake out of
    // the field. A stored row therefore blends from the steady place.
    const CVector3D fromPosition = pRow->stored ? position : DevicePosition();
    const CVector3D fromDirection = pRow->stored ? direction : DeviceDirection();
    CVector3D placed, aimed;
    switch (pRow->blend)
    {
    case EBlend::Cut:
        // The view was computed from the unshaken pose, so the shake shifts the picture without
        // turning it.
        placed = pose.eye + shake;
        aimed = view;
        break;
    case EBlend::Smooth:
        placed = LerpVector(fromPosition, pose.eye, pRow->positionBlend * h) + shake;
        aimed = LerpVector(fromDirection, view, pRow->directionBlend * h);
        break;
    case EBlend::DirectionOnly:
        placed = pose.eye + shake;
        aimed = LerpVector(fromDirection, view, pRow->directionBlend * h);
        break;
    case EBlend::AimedAfter:
        placed = LerpVector(fromPosition, pose.eye, pRow->positionBlend * h) + shake;
        // Aims after the blend and the shake, so the target direction stays on the look point
        // while the eye is still travelling.
        aimed = Normalized(
            LerpVector(fromDirection, Normalized(pose.look - placed), pRow->directionBlend * h));
        break;
    }
    SendShotPose(placed, placed, aimed, false);
    return true;
}

// Frames the helicopter in one of three ways by its flight stage, and any other subject in a
// closer shot that takes in a living zombie. Where directionRate isn't set here, the value of an
// earlier frame carries on.
void CGameCamera::ShotHelicopterArnold(CBaseEntity* pSubject, float h)
{
    const CVector3D p = pSubject->position;
    CVector3D eye, look;
    if (pSubject->kind == EEntityKind::Helicopter)
    {
        CActionController* pActions = pSubject->actions;
        // The test of current comes first so that a null action can't equal a null result of
        // GetAction and pass for landing.
        const bool bLandsOrRests = pActions && pActions->current &&
                                   (pActions->current == pActions->GetAction("land") ||
                                    pActions->current == pActions->GetAction("relax"));
        bool bShake = false;
        if (!bLandsOrRests)
        {
            eye = p + CVector3D(100, 370, -370);
            look = p + CVector3D(0, 0, -60);
            positionRate = 5.0f;
            auto* pHelicopter = dynamic_cast<CHelicopter*>(pSubject);
            if (pHelicopter && pHelicopter->approaching)
            {
                // The far, shaken view lasts while more than 2 remain on the countdown. After that
                // the framing is the same as for landing, so the touchdown changes the rate but
                // not the picture.
                if (pHelicopter->approachCountdown > 2.0f)
                {
                    eye = p + CVector3D(100, 380, -600);
                    look = p + CVector3D(0, -140, -80);
                    positionRate = directionRate = 2.0f;
                    bShake = true;
                }
                else
                {
                    eye = p + CVector3D(80, 150, -200);
                    look = p + CVector3D(0, 0, 50);
                    positionRate = 2.0f;
                }
            }
            // Five times the usual pace: the eye swings 10 units either way about every 1.3
            // seconds.
            sequenceSwayPhase += 5.0f * h;
            eye.x += 10.0f * std::sin(sequenceSwayPhase);
        }
        else
        {
            eye = p + CVector3D(80, 150, -200);
            look = p + CVector3D(0, 0, 50);
            positionRate = 1.0f;
        }
        // Tested before the countdown, unlike in ApplyFraming, so even a snap shorter than h cuts
        // for one frame. No device camera is needed, as the pose helpers fall back on the fields.
        const bool bSmooth = smoothing && hasPreviousFrame && snapTime == 0.0f;
        if (snapTime >= 0.0f)
            snapTime = std::max(0.0f, snapTime - h);
        CVector3D placed = bSmooth ? LerpVector(DevicePosition(), eye, positionRate * h) : eye;
        if (bShake)
            placed = placed + shakeOffset;
        const CVector3D view = Normalized(look - placed);
        const CVector3D aimed =
            bSmooth ? LerpVector(DeviceDirection(), view, directionRate * h) : view;
        SendShotPose(placed, placed, aimed, false);
        return;
    }
    eye = p + CVector3D(50, 95, -120);
    look = p + CVector3D(-40, -10, 15);
    CBaseEntity* pZombie = Named("ZOMBIEHELI");
    if (pZombie && pZombie->health > 0.0f)
    {
        eye = p + CVector3D(20, 120, -130);
        // Looks at the point halfway between the two, so both stay in view: at x 0 and x 100 it is
        // x 50.
        look = (p + pZombie->position) * 0.5f;
    }
    positionRate = 0.8f;
    // Taken before the sway is added, so the sway moves the eye without changing the direction
    // aimed at.
    const CVector3D view = Normalized(look - eye);
    sequenceSwayPhase += h;
    eye = eye + look * (0.025f * std::sin(sequenceSwayPhase));
    // This form blends even while a snap is pending, and doesn't count the snap down.
    const CVector3D placed = LerpVector(DevicePosition(), eye, positionRate * h) + shakeOffset;
    const CVector3D aimed = LerpVector(DeviceDirection(), view, directionRate * h);
    SendShotPose(placed, placed, aimed, false);
}

// Starts from a wide framing and, when the named character is the subject, closes in on him along
// nearly the same line of sight.
void CGameCamera::ShotHelicopterHitArnold(CBaseEntity* pSubject, float h)
{
    const CVector3D p = pSubject->position;
    const CVector3D eye0 = p + CVector3D(100, 350, -400);
    CVector3D look = p + CVector3D(0, 0, -50);
    CVector3D eye = eye0;
    positionRate = 4.0f;
    directionRate = 1.0f;
    CBaseEntity* pArnold = Named("ARNOLD_RIZADI");
    if (pArnold && pArnold == pSubject)
    {
        // A subject of another class gives null here and is then judged by its action alone.
        auto* pFlyer = dynamic_cast<CCharacterEntity*>(pArnold);
        if (pFlyer && pFlyer->IsOnBoard())
        {
            look = p + CVector3D(0, 60, -20);
            // Keeps the wide shot's angle and changes only the distance: the offset from look to
            // eye0 is about 488 units long and is cut to 200.
            eye = look + Normalized(eye0 - look) * 200.0f;
            positionRate = 4.0f;
        }
        else if (pArnold->actions && pArnold->actions->IsPlayingLike("draw"))
        {
            look = p + CVector3D(-20, 20, -50);
            eye = look + Normalized(eye0 - look) * 200.0f;
            positionRate = 1.0f;
        }
        else
        {
            look = p + CVector3D(0, 20, -40);
            eye = look + Normalized(eye0 - look) * 150.0f;
            // The fastest of the three rates: at 30 frames a second the eye covers a third of the
            // way per frame.
            positionRate = 10.0f;
        }
    }
    const CVector3D placed = LerpVector(DevicePosition(), eye, positionRate * h) + shakeOffset;
    const CVector3D aimed =
        Normalized(LerpVector(DeviceDirection(), Normalized(look - placed), directionRate * h));
    SendShotPose(placed, placed, aimed, true);
}

void CGameCamera::ShotJumpToHelicopter(CBaseEntity* pSubject, CBaseEntity* pPlayer, float h)
{
    const CVector3D p = pSubject->position;
    CVector3D eye, look;
    if (pSubject == pPlayer)
    {
        // The offset is in the player's own space, so the eye turns with him.
        pSubject->LocalToWorld(eye, CVector3D(-200, 20, 30));
        look = p + CVector3D(0, 30, 0);
        positionRate = 2.0f;
        directionRate = 3.0f;
    }
    else
    {
        // Neither rate is set for other subjects, so the blend goes on at those of the previous
        // framing.
        eye = p + CVector3D(0, 150, -300);
        look = p + CVector3D(0, -150, 100);
    }
    const CVector3D placed = LerpVector(DevicePosition(), eye, positionRate * h);
    const CVector3D aimed =
        Normalized(LerpVector(DeviceDirection(), Normalized(look - placed), directionRate * h));
    // The device gets the shake but the field doesn't, and the aim was taken from the steady
    // place, so the picture shifts without turning.
    SendShotPose(placed + shakeOffset, placed, aimed, false);
}

void CGameCamera::ShotZombiesKillBrad(CBaseEntity* pSubject, float h)
{
    const CVector3D p = pSubject->position;
    if (pSubject->kind != EEntityKind::Zombie)
    {
        CVector3D eye = p + CVector3D(120, 140, -60);
        const CVector3D look = p + CVector3D(-5, -5, -20);
        const CVector3D view = Normalized(look - eye);
        sequenceSwayPhase += h;
        // The pose is set afresh each frame without a blend, so this small sway is the only motion
        // added to the subject's own: 4 units at a look x of 400.
        eye = eye + look * (0.01f * std::sin(sequenceSwayPhase));
        SendShotPose(eye, eye, view, false);
        return;
    }
    // These are world coordinates: the zombie's position plays no part, and the subject only
    // selects this form.
    const CVector3D look(200.0f + s_fBradDolly, -50.0f, 32.0f);
    const CVector3D eye(std::min(30.0f + s_fBradDolly, BRAD_DOLLY_MAX_EYE_X), 150.0f, -70.0f);
    // Advanced after use, so the first frame shows the starting pose. It moves with h and stops
    // when time is scaled to 0.
    s_fBradDolly += BRAD_DOLLY_SPEED * h;
    const CVector3D view = Normalized(look - eye);
    // The rates are fixed here, so the rate fields keep their values for the framing that follows.
    const CVector3D placed = LerpVector(DevicePosition(), eye, 2.0f * h) + shakeOffset;
    const CVector3D aimed = LerpVector(DeviceDirection(), view, 1.0f * h);
    SendShotPose(placed, placed, aimed, false);
}
