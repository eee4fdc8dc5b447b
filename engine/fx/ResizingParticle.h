/*
 * CResizingParticle: a slot particle lying flat that grows toward a target size and fades
 * (shock and fire rings). It draws into a particle cache of its own, so its fading alpha is
 * not shared with other quads.
 */
#pragma once

#include "fx/Particle.h"

class CResizingParticle : public CParticle
{
  public:
    CResizingParticle(const char* texture, const CVector3D* position, const float colour[4],
                      float size, float targetSize, float life, int blendSource,
                      int blendDestination, FXParticleCallback callback);

    float m_fTargetSize;
    int m_nMaterial;
};
