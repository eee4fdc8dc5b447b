/*
 * CShadowProjector: the state of variance shadow maps (shadow level 4): the light's camera,
 * projection and view, the shadow-map targets and the blur direction the VSMBlur program reads.
 * Created on first use through GetInstance, deleted by the device's shutdown.
 *
 * Nothing creates its shadow-map target yet, so binding leaves the texture unbound and only
 * sets up the texture matrix.
 */
#pragma once

#include "shared/Singleton.h"
#include "shared/maths/Matrix4x4.h"

class IFreeCamera;

// Loads the texture matrix that carries a point through modelView and projection into a
// shadow map's 0..1 texture space; the matrix mode is left at the model view.
void LoadShadowTextureMatrix(const CMatrix4x4& projection, const CMatrix4x4& modelView);

class CShadowProjector : public ISingleton<CShadowProjector>
{
  public:
    // "None" in an index into the engine's registries.
    static constexpr int NO_TARGET = 0xffff;

    CShadowProjector();
    ~CShadowProjector();

    // Binds the shadow map's colour texture to the unit as the current program's sampler
    // "ShadowMap" and loads the unit's texture matrix with the light's projection and view
    // (after the model matrix when one is given), biased into 0..1. Unit 0 is active after.
    void BindShadowMap(int unit, const CMatrix4x4* model);

    // Passed to the shaders as "MaxVariance".
    float m_fMaxVariance;
    int m_nShadowTarget;
    int m_nSecondTarget;
    // Deleted with the projector unless it is the device's active camera then.
    IFreeCamera* m_pLightCamera;
    CMatrix4x4 m_LightProjection;
    CMatrix4x4 m_LightView;
    // Read by the skin code for the VSMBlur program.
    bool m_bBlurHorizontal;
};
