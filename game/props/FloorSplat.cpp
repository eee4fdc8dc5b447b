/*
 * Blood on the floor: it grows to full size, rests, and shrinks away at the end of its life;
 * once it has been seen it goes early after ten seconds out of view. Running players leave
 * bloody footsteps through it.
 */
#include "props/PooledEffects.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "sound/SoundGroupManager.h"
#include "entities/ActionController.h"
#include "entities/Action.h"
#include "player/Player.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"

#include <cmath>
#include <cstring>
#include "story/StoryStates.h"
#include "sound/SoundGroups.h"
#include "story/kit/StorySettings.h"
#include <V7R/RenderValues.h>

namespace
{
constexpr const char* MODEL_FILE = "models/floorsplat/floorsplat.cds";
constexpr float FULL_TURN = 6.28f;
// Out of view for this long, a splat that has been seen goes.
constexpr float UNSEEN_LIMIT = 10.0f;
// From this story state on splats stay, in view or not.
// Splats east of this lie on the office floor and are held just above it.
constexpr float FLOOR_AREA_WEST_EDGE = -320.0f;
constexpr float FLOOR_HEIGHT = 0.25f;
// While the building blows up the splats live this long.
constexpr float EXPLOSION_LIFETIME = 5.0f;
// It grows during the first quarter of its life up to this size, and shrinks in the last.
constexpr float GROW_SHARE = 0.25f;
constexpr float SHRINK_SHARE = 0.75f;
constexpr float FULL_SIZE = 3.0f;
constexpr float GROW_RATE = 2.5f;
constexpr float SHRINK_RATE = 1.0f;
// Bloody footsteps: the player this close (squared) running, on every fifth frame, at most so
// often for all splats together.
constexpr float FOOTSTEP_REACH_SQUARED = 16.0f;
constexpr int FOOTSTEP_FRAME_STEP = 5;
constexpr float FOOTSTEP_INTERVAL = 0.1f;
const CVector3D FOOTSTEP_EFFECT_LIFT(0.0f, 3.0f, 0.0f);
} // namespace

CFloorSplat::CFloorSplat()
{
    rotationMode = 1; // lies flat at once
    castsShadow = false;
}

void CFloorSplat::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    LoadModelFile(MODEL_FILE);
    radius = 1.0f;
    rotation.y = RandomFloat(0.0f, FULL_TURN);
    const float yaw = RandomFloat(0.0f, FULL_TURN);
    facing = CVector3D(std::sin(yaw), 0.0f, std::cos(yaw));
}

void CFloorSplat::ResetForPool()
{
    splatLifetime = DEFAULT_LIFETIME;
    age = 0.0f;
    unseenTime = 0.0f;
    scale = CVector3D(0.2f, 1.0f, 0.2f);
    seen = false;
    killed = false;
}

void CFloorSplat::UpdateMovement()
{
    const float dt = frameTime;
    const bool inView = model && model->IsInFrustum();
    if (inView)
        seen = true;
    else if (seen && !CTimeLineManager::GetInstance()->GetCurrent() &&
             CGameStateManager::GetInstance()->m_state < STORY_STATE_ON_THE_ROOF)
    {
        unseenTime += dt;
        if (unseenTime > UNSEEN_LIMIT && splatLifetime < KEPT_LIFETIME)
        {
            Kill();
            return;
        }
    }
    if (position.x > FLOOR_AREA_WEST_EDGE)
        position.y = FLOOR_HEIGHT;
    if (StorySetting(EStorySetting::SplatsLastTheBlast))
        splatLifetime = EXPLOSION_LIFETIME;

    age += dt;
    if (age < splatLifetime * GROW_SHARE && scale.x < FULL_SIZE)
    {
        scale.x += GROW_RATE * dt;
        scale.z += GROW_RATE * dt;
    }
    if (age > splatLifetime * SHRINK_SHARE)
    {
        scale.x -= SHRINK_RATE * dt;
        scale.z -= SHRINK_RATE * dt;
    }
    SetPosition(position);
    FaceDirection(facing);
    PlayBloodyFootstep();

    if (model)
        model->SetScale(&scale);
    if (scale.x < 0.0f)
        Kill();
}

void CFloorSplat::PlayBloodyFootstep()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    const double now = CGameWorld::GetInstance()->playSeconds;
    if (!pPlayer || now - s_LastFootstepClock < FOOTSTEP_INTERVAL)
        return;
    const float dx = pPlayer->position.x - position.x;
    const float dz = pPlayer->position.z - position.z;
    if (dx * dx + dz * dz >= FOOTSTEP_REACH_SQUARED)
        return;
    const CActionController* pActions = pPlayer->actions;
    if (!pActions || !pActions->IsPlayingLike("run") ||
        pActions->GetFrame() % FOOTSTEP_FRAME_STEP != 0)
        return;
    s_LastFootstepClock = now;
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_FOOTSTEPS_BLOOD, pPlayer,
                                                          false, true, nullptr);
    CGameWorld::GetInstance()->SpawnEffect(position + FOOTSTEP_EFFECT_LIFT, EFFECT_BLOOD_SMALL,
                                           1.0f, nullptr, nullptr, nullptr);
}
