/*
 * Blood running down a wall: it lengthens and slides down until it is twice its height, and
 * goes five seconds after it leaves the view.
 */
#include "props/PooledEffects.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "shared/Random.h"

namespace
{
constexpr const char* MODEL_FILE = "models/wallsplat/wallsplat.cds";
constexpr const char* SECOND_MODEL_FILE = "models/wallsplat2/wallsplat2.cds";
constexpr float RUN_LENGTH = 2.0f; // scale y at which the blood stops running
constexpr float RUN_RATE_LOW = 0.1f;
constexpr float RUN_RATE_SPREAD = 0.15f;
constexpr float SLIDE_PER_RUN = 20.0f; // how far it moves down per unit of lengthening
constexpr float HIDDEN_LIMIT = 5.0f;

float Unit()
{
    return static_cast<float>(KvoRand()) / static_cast<float>(KVO_RAND_MAX);
}
} // namespace

CWallSplat::CWallSplat()
{
    rotationMode = 1; // faces its wall at once
    castsShadow = false;
}

void CWallSplat::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    const CVector3D origin(0.0f, 0.0f, 0.0f);
    if (device && !model)
        model = device->CreateModel(KvoRand() % 2 == 0 ? SECOND_MODEL_FILE : MODEL_FILE, &origin,
                                    &origin);
    if (model)
        model->Prepare();
}

void CWallSplat::ResetForPool()
{
    const float r = Unit();
    modelScale = CVector3D(0.5f + r, 1.0f, 0.5f + Unit());
    age = 0.0f;
    killed = false;
}

void CWallSplat::UpdateMovement()
{
    const float dt = frameTime;
    if (modelScale.y < RUN_LENGTH)
    {
        const float g = dt * (RUN_RATE_LOW + RUN_RATE_SPREAD * Unit());
        modelScale.y += g;
        position.y -= SLIDE_PER_RUN * g;
        SetPositionNow(position);
        FaceDirection(facing);
        if (model)
            model->SetScale(&modelScale);
    }
    if (model && model->IsInFrustum())
        return;
    age += dt;
    if (age > HIDDEN_LIMIT)
        Kill();
}
