// CBezierParticle: the arc, and its trail; the flight is CParticleFunctors::FollowBezier.
#include "fx/BezierParticle.h"

#include "billboards/Billboard.h"
#include "fx/FXManager.h"
#include "shared/maths/MathHelpers.h"

// Picks a random arc at construction and draws the particle as six quads along it. FollowBezier
// advances m_fT and m_fSize, and Render reads both, so the three curve points stay fixed for the
// whole flight.
CBezierParticle::CBezierParticle(const char* texture, const CVector3D* position,
                                 const float colour[4], float size, float maximumSize, float life,
                                 int blendSource, int blendDestination, FXParticleCallback callback)
    : m_fMaximumSize(maximumSize), m_fSpeed(1.5f + RandomFloat(0.0f, 1.0f)), m_Start(*position),
      m_Control(*position), m_End(*position)
{
    m_nMaterial = CFXManager::GetInstance()->GetMaterials().GetParticleMaterial(
        texture, colour, blendSource, blendDestination);
    Init(position, size, life, callback, m_nMaterial, colour, 0.0f, 0.0f, 1.0f, 1.0f);

    // The drop lands within 40 units of where it starts, after an arc 60 to 80 units high.
    m_Start = *position;
    const float dz = RandomFloat(-40.0f, 40.0f);
    const float dx = RandomFloat(-40.0f, 40.0f);
    m_End = m_Start + CVector3D(dx, 0.0f, dz);
    // The control point pulls the curve only halfway: raised 70 above the midpoint, it lifts the
    // path 35 at parameter 0.5.
    m_Control = (m_Start + m_End) * 0.5f + CVector3D(0.0f, RandomFloat(60.0f, 80.0f), 0.0f);
}

void CBezierParticle::Render()
{
    if (m_fLife <= 0.0f)
        return;
    static const float kTrail[6][2] = {{1.0f, 0.0f},   {0.75f, 0.05f}, {0.5f, 0.1f},
                                       {0.25f, 0.15f}, {0.125f, 0.2f}, {0.125f, 0.25f}};
    for (const auto& [widthFactor, stepBack] : kTrail)
    {
        // Only the width tapers; the height stays m_fSize.
        m_pBillboard->SetSize(m_fSize * widthFactor, m_fSize);
        // With m_fT at 0.5 the six quads sit at 0.5, 0.45, 0.4, 0.35, 0.3 and 0.25.
        const CVector3D point = QuadraticBezier(m_Start, m_Control, m_End, m_fT - stepBack);
        SetPosition(&point);
        DrawQuad(m_fAlpha, m_bOwnCache != 0);
    }
}
