/*
 * Spilled whisky: it spreads to full size and goes five seconds after leaving the view, but
 * stays while a sequence runs and throughout the whisky fire's story state, which follows it.
 */
#include "props/Decor.h"

#include "V7R/IModel.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"

namespace
{
constexpr float FULL_TURN = 6.28f;
const CVector3D START_SCALE(0.3f, 1.0f, 0.3f);
constexpr float FULL_SIZE = 1.0f;
constexpr float GROW_RATE = 1.5f;
constexpr float UNSEEN_LIMIT = 5.0f;
// The whisky fire burns along the splats in this story state: none may go.
constexpr int WHISKY_FIRE_STATE = 21;
constexpr float EDITOR_HEIGHT = 0.15f;
} // namespace

CWhiskySplat::CWhiskySplat()
{
    rotationMode = 1; // lies flat at once
    castsShadow = false;
}

void CWhiskySplat::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    scale = START_SCALE;
    if (model)
        model->SetScale(&scale);
    radius = 1.0f;
    rotation.y = RandomFloat(0.0f, FULL_TURN);
    facing = CVector3D(0.0f, 0.0f, -1.0f);
}

void CWhiskySplat::ResetForPool()
{
    splatLifetime = 100.0f;
    age = 0.0f;
    unseenTime = 0.0f;
    scale = START_SCALE;
    killed = false;
}

void CWhiskySplat::UpdateMovement()
{
    const float dt = frameTime;
    if (CGameWorld::GetInstance()->editorEnabled)
    {
        position.y = EDITOR_HEIGHT;
        SetPosition(position);
        FaceDirection(facing);
        scale = CVector3D(1.0f, 1.0f, 1.0f);
        if (model)
            model->SetScale(&scale);
        return;
    }
    if (scale.x < FULL_SIZE)
    {
        scale.x += GROW_RATE * dt;
        scale.z += GROW_RATE * dt;
        if (model)
            model->SetScale(&scale);
        SetPosition(position);
        FaceDirection(facing);
    }
    if (CTimeLineManager::GetInstance()->GetCurrent())
        unseenTime = 0.0f;
    if (CGameStateManager::GetInstance()->m_state == WHISKY_FIRE_STATE)
        return;
    if (model && model->IsInFrustum())
    {
        unseenTime = 0.0f;
        return;
    }
    unseenTime += dt;
    if (unseenTime > UNSEEN_LIMIT)
        Kill();
}
