/*
 * The helicopter's answer to the player's explosive shot: only while the HelicopterHit
 * sequence runs, it bursts into flames, shudders and starts its burning fall towards the
 * roof, and tells the sequence.
 */
#include "props/Vehicles.h"

#include "entities/ActionController.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"

#include "V7R/IModel.h"
#include "V7R/RenderValues.h"
#include "story/kit/StorySettings.h"
#include "story/kit/StorySignals.h"

namespace
{
constexpr float BLAST_SCALE = 100.0f;
const CVector3D BLAST_OFFSET(0.0f, 20.0f, 60.0f);
const CVector3D FIRE_OFFSET(0.0f, 25.0f, 0.0f);
constexpr float FIRE_SCALE = 1.0f;
constexpr float FIRST_BURN_LEVEL = 0.25f;
// The fall bends up to this far to a side, rising a little first, and ends on the roof.
constexpr float FALL_SWAY = 150.0f;
constexpr float FALL_RISE = 40.0f;
const CVector3D CRASH_POINT(100.0f, 80.0f, 150.0f);

// A point given from the bone in the helicopter's own axes, so it turns with the hull.
CVector3D BoneInWorld(CBaseEntity& entity, const char* pszBone, const CVector3D& offset)
{
    CVector3D at = entity.position;
    if (!entity.model)
        return at;
    CMatrix4x4 bone;
    entity.model->GetBoneMatrix(&bone, pszBone);
    entity.LocalToWorld(at, bone.GetTranslation() + offset);
    return at;
}
} // namespace

void CHelicopter::OnShotHit()
{
    if (!StorySetting(EStorySetting::HelicopterFallsWhenShot))
        return;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->SpawnEffect(BoneInWorld(*this, "bone03", BLAST_OFFSET), EFFECT_FIREBALL, BLAST_SCALE,
                        nullptr, nullptr, nullptr);
    if (actions)
        actions->SetAction(actions->GetAction("impact"));
    burning = true;
    fireEffect =
        pWorld->SpawnEffect(FIRE_OFFSET, EFFECT_BURNING, FIRE_SCALE, model, nullptr, nullptr);
    burnLevel = FIRST_BURN_LEVEL;
    flightStart = position;
    const float swayZ = RandomFloat(-FALL_SWAY, FALL_SWAY);
    const float swayX = RandomFloat(-FALL_SWAY, FALL_SWAY);
    flightControl = flightStart + CVector3D(swayX, FALL_RISE, swayZ);
    flightEnd = CRASH_POINT;
    flightProgress = 0.0f;
    state = FALLING;
    if (actions)
        actions->PlayAction("flyburden", false);
    RaiseStorySignal(EStorySignal::HelicopterShot, this);
}
