// The helpers the sequences' camera rows share (see SequenceShots.h).
#include "story/shots/SequenceShots.h"

#include "V7R/IModel.h"
#include "entities/ActionController.h"
#include "entities/BaseEntity.h"
#include "player/GameCamera.h"
#include "shared/maths/Matrix4x4.h"
#include "world/GameWorld.h"

#include <cmath>

namespace ShotKit
{
// Gives the rows their vector, entity and sway helpers. The sways share one phase kept in the
// camera, which Advance moves on and returns, so a second call in the same frame speeds the sway
// up and a change of shot carries the phase over.
CVector3D Normalized(CVector3D v)
{
    v.Normalize();
    return v;
}

CBaseEntity* Named(const char* pszName)
{
    return CGameWorld::GetInstance()->FindEntity(pszName, false);
}

CVector3D BonePosition(CBaseEntity* pEntity, const char* pszBone)
{
    CVector3D local(0.0f, 0.0f, 0.0f);
    // Without a model the local point stays at zero, and the result is the entity's own origin.
    if (pEntity->model)
    {
        CMatrix4x4 bone;
        pEntity->model->GetBoneMatrix(&bone, pszBone);
        local = bone.GetTranslation();
    }
    CVector3D world;
    pEntity->LocalToWorld(world, local);
    return world;
}

float ActionFrame(CBaseEntity* pEntity)
{
    return pEntity->actions ? static_cast<float>(pEntity->actions->GetFrame()) : 0.0f;
}

float Advance(STShotInput& in, float rate)
{
    // With h 0.02 and rate 5 the phase grows by 0.1.
    in.camera.sequenceSwayPhase += in.h * rate;
    return in.camera.sequenceSwayPhase;
}

void SwayAfterAim(STShotInput& in, STShotPose& pose, float k)
{
    // Must come before the eye moves, since AimFrom copies the point.
    pose.AimFrom(pose.eye);
    pose.eye = pose.eye + pose.look * (k * std::sin(Advance(in)));
}

void SwayBeforeAim(STShotInput& in, STShotPose& pose, float k)
{
    // No AimFrom here, so the direction is taken from the moved eye.
    pose.eye = pose.eye + pose.look * (k * std::sin(Advance(in)));
}

CVector3D Wobble(float phase)
{
    return CVector3D(std::sin(phase), std::cos(phase), std::sin(phase));
}

void Fixed(STShotPose& pose, const CVector3D& eye, const CVector3D& look)
{
    pose.eye = eye;
    pose.look = look;
}
} // namespace ShotKit
