/*
 * CAnimatedParticle: a slot particle that plays the frames of a strip texture (frames side by
 * side, left to right, each the full height) at a fixed rate, and ends after its last frame or
 * with its life, whichever comes first.
 */
#pragma once

#include "fx/Particle.h"

class CAnimatedParticle : public CParticle
{
  public:
    CAnimatedParticle(const char* texture, const CVector3D* position, const float colour[4],
                      float size, float life, int blendSource, int blendDestination,
                      FXParticleCallback callback, int frameCount, float atlasWidth,
                      int framesPerSecond);

    int m_nFramesPerSecond;
    int m_nMaterial;
    float m_fUMin = 0.0f;
    int m_nCurrentFrame = -1;
    int m_nFrameCount;
    float m_fAtlasWidth;
};
