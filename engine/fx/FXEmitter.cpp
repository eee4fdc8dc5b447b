// CFXEmitter: emission by rate and the reading of a followed model.
#include "fx/FXEmitter.h"

#include "V7R/IModel.h"
#include "fx/FXManager.h"
#include "shared/maths/Matrix4x4.h"

#include <cmath>
#include <cstdio>

// Turns elapsed time into calls of a spawn callback. The constructor fixes the interval as 1 /
// rate, 0.005 s for a rate of 200, and fetches the shared material; Update then counts whole
// intervals and makes one call for each. TrackModel fills the attach point and model position that
// the model-following callbacks read, and those emit nothing before its first reading.
CFXEmitter::CFXEmitter(float life, const char* texture, const CVector3D* position,
                       const CVector3D* velocity, const CVector3D* acceleration, float rate,
                       const float colour[4], float particleLife, float particleSize,
                       int blendSource, int blendDestination, FXSpawnCallback spawn,
                       FXParticleCallback particle, IModel* model, const CVector3D* offset)
    : m_Position(*position), m_fLife(life), m_SpawnPoint(*position), m_Velocity(*velocity),
      m_Acceleration(*acceleration), m_fRate(rate), m_fParticleLife(particleLife),
      m_fParticleSize(particleSize), m_fInterval(1.0f / rate), m_pModel(model),
      m_Offset(offset ? *offset : CVector3D(0.0f, 0.0f, 0.0f)), m_pfnSpawn(spawn),
      m_pfnParticle(particle), m_nBlendSource(blendSource), m_nBlendDestination(blendDestination),
      m_bEndless(life < 0.0f ? 1 : 0)
{
    std::snprintf(m_szTexture, sizeof(m_szTexture), "%s", texture ? texture : "");
    for (int i = 0; i < 4; ++i)
        m_fColour[i] = colour[i];
    m_nMaterial = CFXManager::GetInstance()->GetMaterials().GetEmitterMaterial(
        m_szTexture, m_fColour, blendSource, blendDestination);
}

void CFXEmitter::Update(float dt)
{
    m_fLife -= dt;
    m_fElapsed += dt;
    m_fAccumulator += dt;
    if (m_fAccumulator >= m_fInterval && (m_fLife > 0.0f || m_bEndless))
    {
        // At 500 a second, an update of 0.0167 s holds 8.3 intervals and emits 8.
        const int count = static_cast<int>(m_fAccumulator / m_fInterval);
        CFXEmitterFunctors& functors = CFXEmitterFunctors::GetInstance();
        // A failed spawn does not end the loop.
        for (int i = 0; i < count && !m_bFinished; ++i)
            (functors.*m_pfnSpawn)(this, dt);
        m_fAccumulator = 0.0f;
    }
    if (!m_bEndless && m_fLife <= 0.0f)
        m_bFinished = 1;
}

void CFXEmitter::Stop()
{
    // Cleared so that the life test in Update applies again.
    m_bEndless = 0;
    m_fLife = 0.0f;
    m_bFinished = 1;
}

void CFXEmitter::TrackModel()
{
    if (!m_pModel)
        return;
    CMatrix4x4 offset;
    offset.Identity();
    offset.Translate(m_Offset.x, m_Offset.y, m_Offset.z);
    // The offset comes first in the product, so the model's rotation turns it too. A null matrix
    // keeps the previous attach point.
    if (const CMatrix4x4* world = m_pModel->GetWorldMatrix())
        m_AttachPoint = (offset * *world).GetTranslation();
    if (const CVector3D* position = m_pModel->GetPosition())
        m_ModelPosition = *position;
    m_bTracked = true;
}
