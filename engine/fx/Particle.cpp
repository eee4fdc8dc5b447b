// CParticle: the pooled particle and the base of the slot particles.
#include "fx/Particle.h"

#include "billboards/Billboard.h"
#include "fx/FXManager.h"

CParticle::CParticle() : m_pBillboard(new CBillboard)
{
    // The geometry is built once per particle; Init then only sets up the same billboard again
    // when the particle is reused.
    m_pBillboard->BuildGeometry();
}

CParticle::~CParticle()
{
    delete m_pBillboard;
}

void CParticle::Update(float dt)
{
    if (m_fLife <= 0.0f)
        return;
    // The life may drop below zero: with 0.01 s left and a dt of 0.016 it becomes -0.006, the
    // callback still runs, and LifeRatio is then slightly negative.
    m_fLife -= dt;
    // The callback is a member of the shared functors object, so the particle is passed along as
    // the state to work on.
    if (m_pfnUpdate)
        (CParticleFunctors::GetInstance().*m_pfnUpdate)(this, dt);
}

void CParticle::Render()
{
    if (m_fLife > 0.0f)
        DrawQuad(m_fAlpha, m_bOwnCache != 0);
}

void CParticle::Init(const CVector3D* position, float size, float life, FXParticleCallback callback,
                     int material, const float colour[4], float uMin, float vMin, float uMax,
                     float vMax)
{
    SetPosition(position);
    m_fLife = life;
    m_fTotalLife = life;
    m_fSize = size;
    m_Velocity.Set(0.0f, 0.0f, 0.0f);
    m_pBillboard->Setup(position, size, size, material, uMin, vMin, uMax, vMax);
    // Without a colour, opaque white is recorded. This fills the field only; SetColor is what also
    // colours the quad's corners.
    for (int i = 0; i < 4; ++i)
        m_fColour[i] = colour ? colour[i] : 1.0f;
    m_pfnUpdate = callback;
    m_pBillboard->m_bLieFlat = 0;
    // Zero seconds take no life, but let the callback set its starting values before the first
    // draw. With a life of 0 or less Update returns first and the callback is not run.
    Update(0.0f);
}

void CParticle::SetPosition(const CVector3D* position)
{
    m_pBillboard->m_Position = *position;
}

CVector3D* CParticle::GetPosition()
{
    // The position is held only by the billboard, so writing through this pointer moves the quad.
    return &m_pBillboard->m_Position;
}

void CParticle::SetSize(float width, float height)
{
    m_fSize = width;
    m_pBillboard->SetSize(width, height);
}

void CParticle::SetLife(float seconds)
{
    m_fLife = seconds;
    m_fTotalLife = seconds;
    for (float& c : m_fColour)
        c = 0.0f;
}

void CParticle::SetVelocity(const CVector3D* velocity)
{
    m_Velocity = *velocity;
}

void CParticle::SetAcceleration(const CVector3D* acceleration)
{
    m_Acceleration = *acceleration;
}

void CParticle::SetColor(float red, float green, float blue, float alpha)
{
    m_fColour[0] = red;
    m_fColour[1] = green;
    m_fColour[2] = blue;
    m_fColour[3] = alpha;
    m_pBillboard->SetColor(red, green, blue, alpha);
}

void CParticle::SetUVRect(float uMin, float vMin, float uMax, float vMax)
{
    m_pBillboard->SetUVRect(uMin, vMin, uMax, vMax);
}

void CParticle::DrawQuad(float alpha, bool ownCache)
{
    // The camera of the pass, not the device's current one: the main thread moves that while
    // this thread builds.
    CFXManager* manager = CFXManager::GetInstance();
    // The quad is turned first, since the call below hands over its transformed vertices: four
    // corners and six indices, which make two triangles.
    m_pBillboard->FaceCamera(manager->GetPassView());
    manager->AddToParticleCache(m_pBillboard->m_nBillboardMaterial, 4,
                                m_pBillboard->GetTransformedVertices(), 6, m_pBillboard->m_pIndices,
                                m_pBillboard->m_pTexCoords, m_pBillboard->m_pNormals, alpha,
                                ownCache);
}
