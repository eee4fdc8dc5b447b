/*
 * IParticle and CParticle: a camera-facing textured quad (its own CBillboard) with a life, a
 * size, a velocity and an acceleration, advanced by an update callback. The effects manager
 * keeps a pool of them that emitters reuse (a pooled particle is free while its life is 0 or
 * less); the kinds that stand in an effect slot by themselves derive from CParticle.
 */
#pragma once

#include "fx/FXEffect.h"
#include "fx/FXFunctors.h"
#include "shared/maths/Vector3D.h"

class CBillboard;

class IParticle : public IFXEffect
{
  public:
    // Restarts the particle: position, size (width and height), life, callback, material,
    // recorded colour and texture rectangle. The velocity is reset; the acceleration is kept.
    // Ends with an update of zero seconds.
    virtual void Init(const CVector3D* position, float size, float life,
                      FXParticleCallback callback, int material, const float colour[4], float uMin,
                      float vMin, float uMax, float vMax) = 0;
    virtual void SetPosition(const CVector3D* position) = 0;
    virtual CVector3D* GetPosition() = 0;
    // The size field becomes width; the quad becomes width x height.
    virtual void SetSize(float width, float height) = 0;
    // Life and total life; clears the recorded colour.
    virtual void SetLife(float seconds) = 0;
    virtual void SetVelocity(const CVector3D* velocity) = 0;
    virtual void SetAcceleration(const CVector3D* acceleration) = 0;
    // Records the colour and gives it to the quad's corners.
    virtual void SetColor(float red, float green, float blue, float alpha) = 0;
    virtual void SetUVRect(float uMin, float vMin, float uMax, float vMax) = 0;
    virtual CBillboard* GetBillboard() = 0;
    virtual CBillboard* GetBillboardAlias() = 0;
};

class CParticle : public IParticle
{
  public:
    CParticle();
    ~CParticle() override;
    CParticle(const CParticle&) = delete;
    CParticle& operator=(const CParticle&) = delete;

    // While alive: the life counts down, then the callback runs (also on the update that
    // ends the life).
    void Update(float dt) override;
    // While alive: the quad into the particle caches.
    void Render() override;
    void Stop() override {}
    bool IsFinished() override { return m_fLife <= 0.0f; }

    void Init(const CVector3D* position, float size, float life, FXParticleCallback callback,
              int material, const float colour[4], float uMin, float vMin, float uMax,
              float vMax) override;
    void SetPosition(const CVector3D* position) override;
    CVector3D* GetPosition() override;
    void SetSize(float width, float height) override;
    void SetLife(float seconds) override;
    void SetVelocity(const CVector3D* velocity) override;
    void SetAcceleration(const CVector3D* acceleration) override;
    void SetColor(float red, float green, float blue, float alpha) override;
    void SetUVRect(float uMin, float vMin, float uMax, float vMax) override;
    CBillboard* GetBillboard() override { return m_pBillboard; }
    CBillboard* GetBillboardAlias() override { return m_pBillboard; }

    // The quad at its current size and place, turned toward the pass's camera, into the
    // particle caches.
    void DrawQuad(float alpha, bool ownCache);
    // The share of the life left (life / total life); 0 when there was no life.
    float LifeRatio() const { return m_fTotalLife > 0.0f ? m_fLife / m_fTotalLife : 0.0f; }

    float m_fLife = 0.0f;
    float m_fTotalLife = 0.0f;
    float m_fSize = 0.0f;
    float m_fAlpha = 1.0f;
    unsigned char m_bOwnCache = 0;
    CVector3D m_Velocity{0.0f, 0.0f, 0.0f};
    CVector3D m_Acceleration{0.0f, 0.0f, 0.0f};
    float m_fColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    FXParticleCallback m_pfnUpdate = nullptr;
    CBillboard* m_pBillboard;
};
