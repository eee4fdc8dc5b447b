/*
 * CDoor's swing: the rest values taken at the first frame, the sequences' swing-open and
 * swing-shut requests, the knock's rattle, and pushes that turn the leaf in ten swept steps,
 * moving what stands in its way or giving up when something cannot give way.
 */
#include "props/Building.h"

#include "ai/zombies/Zombie.h"
#include "sound/SoundGroupManager.h"
#include "entities/EntityKind.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Polygon.h"
#include "floor/Scenario.h"

#include "V7R/IModel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
constexpr float kShutRate = 15.0f;
constexpr float kOpenRate = 10.0f;
constexpr float kYawTolerance = 0.01f;
// A push counts only from the leaf's side of the hinge and not straight along the leaf.
constexpr float kPusherSideDot = 0.5f;
constexpr float kAlongLeaf = 0.01f;
// The leaf is at its stop on a side when the handle points this close to the stop.
constexpr float kAtStopDot = 0.95f;
constexpr int kSweepSteps = 10;
// Beyond this depth across the leaf an entity lies behind the way it turns.
constexpr float kSweepDepth = 32.0f;
constexpr float kRattleFrequency = 50.0f;
constexpr float kRattleAmplitude = 0.8f;

} // namespace

CDoor::CDoor()
{
    kind = EEntityKind::Door;
    rotationMode = 2;
    meleeTarget = true;
    cameraObstacle = true;
    health = DOOR_HEALTH;
    maxHealth = DOOR_HEALTH;
    radius = DOOR_RADIUS;
    heightOffset = 0.0f;
}

CVector3D CDoor::HandlePoint(float x, float y)
{
    CVector3D out;
    LocalToWorld(out, CVector3D(x, y, 0.0f));
    return out;
}

void CDoor::CaptureRest()
{
    SetRotationNow(rotation);
    SetPositionNow(position);
    restHandleDirection = FlatUnit(HandlePoint(28.0f) - position);
    CVector3D stop;
    LocalToWorld(stop, CVector3D(-2.0f, 0.0f, 5.0f));
    stopDirectionA = stop - position;
    stopDirectionA.Normalize();
    LocalToWorld(stop, CVector3D(-2.0f, 0.0f, -5.0f));
    stopDirectionB = stop - position;
    stopDirectionB.Normalize();
    latchedRotation = rotation;
    setUp = true;
}

void CDoor::UpdateMovement()
{
    const float dt = frameTime;
    if (!setUp)
        CaptureRest();
    if (swingShutRequest)
    {
        const float t = std::clamp(dt * kShutRate, 0.0f, 1.0f);
        SetRotation(
            CVector3D(rotation.x, (1.0f - t) * rotation.y + t * latchedRotation.y, rotation.z));
        if (std::fabs(rotation.y - latchedRotation.y) <= kYawTolerance)
        {
            SetRotation(CVector3D(rotation.x, latchedRotation.y, rotation.z));
            latched = true;
            swingShutRequest = false;
            CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_DOOR_SLAM, this, false,
                                                              true, nullptr);
            ShakeCamera(2.0f, 0.2f);
        }
    }
    else if (swingOpenRequest)
    {
        const float t = std::clamp(dt * kOpenRate, 0.0f, 1.0f);
        SetRotation(CVector3D(rotation.x, Lerp(rotation.y, SWUNG_OPEN_YAW, t), rotation.z));
        if (std::fabs(rotation.y - SWUNG_OPEN_YAW) <= kYawTolerance)
        {
            latched = false;
            SetRotation(CVector3D(rotation.x, SWUNG_OPEN_YAW, rotation.z));
            swingOpenRequest = false;
        }
    }
    UpdateUseHint();
    UpdateRattle();
}

void CDoor::UpdateRattle()
{
    if (rattleTime <= 0.0f)
    {
        renderedPositionSnaps = 1;
        return;
    }
    // An unlatched door keeps its rattle time until it is latched again.
    if (!latched)
        return;
    rattleTime = std::max(rattleTime - frameTime, 0.0f);
    CVector3D across = stopDirectionB - stopDirectionA;
    across.Normalize();
    renderedPositionSnaps = 0;
    renderedPosition += across * (std::sin(rattleTime * kRattleFrequency) * kRattleAmplitude);
}

void CDoor::Slam()
{
    if (rattleTime != 0.0f)
        return;
    CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_DOOR_SLAM, this, false, true,
                                                      nullptr);
    rattleTime = 0.5f;
    ShakeCamera(1.0f, 0.15f);
}

bool CDoor::Push(CBaseEntity* pPusher, const CVector3D& pushPoint)
{
    if (!pPusher || latched)
        return false;
    const CVector3D toPusher = FlatUnit(pPusher->renderedPosition - position);
    const CVector3D toHandle = FlatUnit(HandlePoint(28.0f) - position);
    if (!(toPusher * toHandle > kPusherSideDot))
        return false;
    CVector3D pushDirection = pushPoint - pPusher->position;
    pushDirection.Normalize();
    const float c = CVector3D::SCross(pushDirection, toHandle).y;
    float step;
    const CVector3D* pStop;
    if (c > kAlongLeaf)
    {
        step = -pushSpeed;
        pStop = &stopDirectionA;
    }
    else if (c < -kAlongLeaf)
    {
        step = pushSpeed;
        pStop = &stopDirectionB;
    }
    else
        return false;
    if (toHandle * *pStop > kAtStopDot)
        return false;
    step *= frameTime * 2.0f;
    if (step == 0.0f)
        return false;
    const CVector3D remembered = renderedRotation;
    const float turnSign = step > 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < kSweepSteps; ++i)
    {
        SetRotation(CVector3D(rotation.x, rotation.y + step / kSweepSteps, rotation.z));
        if (SweepLeaf(pPusher, turnSign))
        {
            SetRotation(remembered);
            return false;
        }
    }
    return true;
}

bool CDoor::SweepLeaf(CBaseEntity* pPusher, float turnSign)
{
    if (!floor || !model)
        return false;
    const CMatrix4x4* pWorld = model->GetWorldMatrix();
    if (!pWorld)
        return false;
    CMatrix4x4 toModel;
    toModel.InverseOf(*pWorld);
    for (auto* pEntry = floor->flaggedByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pEntity = pEntry->value;
        if (!pEntity || pEntity->hidden || pEntity == pPusher || pEntity->health <= 0.0f)
            continue;
        if (auto* pZombie = dynamic_cast<CZombie*>(pEntity); pZombie && pZombie->trappedInWasteBin)
            continue;
        const CVector3D local = pEntity->renderedPosition * toModel;
        if ((local.z > kSweepDepth && turnSign < 0.0f) ||
            (local.z < -kSweepDepth && turnSign > 0.0f))
            continue;
        const CPolygon* pNearest = nullptr;
        float nearest = FLT_MAX;
        for (auto* node = collisionPolygons.GetHead(); node; node = node->next)
        {
            CVector3D contact;
            if (!node->value->SphereIntersects(pEntity->renderedPosition, pEntity->GetRadius(),
                                               &contact, false))
                continue;
            const float distance = CVector3D::SqrDist(contact, pEntity->renderedPosition);
            if (distance < nearest)
            {
                nearest = distance;
                pNearest = node->value;
            }
        }
        if (!pNearest)
            continue;
        // A door swung open by a sequence passes through zombies.
        if (swingOpenRequest && pEntity->kind == EEntityKind::Zombie)
            continue;
        // The push takes the pusher's place: the door stands a radius behind the face, so
        // the entity is moved along the face's normal.
        const CVector3D from = pEntity->renderedPosition - pNearest->GetPlane().normal * radius;
        if (!pEntity->Push(this, from))
            return true;
    }
    return false;
}
