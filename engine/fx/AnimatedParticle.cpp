// CAnimatedParticle: construction; the frames are stepped by CParticleFunctors::AnimateFrames.
#include "fx/AnimatedParticle.h"

#include "fx/FXManager.h"

// Sets up a strip particle in two steps whose order matters: the material is fetched first because
// Init takes it, together with the full 0 to 1 texture rectangle. AnimateFrames narrows that
// rectangle to one frame on its first update, since m_nCurrentFrame starts at -1.
CAnimatedParticle::CAnimatedParticle(const char* texture, const CVector3D* position,
                                     const float colour[4], float size, float life, int blendSource,
                                     int blendDestination, FXParticleCallback callback,
                                     int frameCount, float atlasWidth, int framesPerSecond)
    : m_nFramesPerSecond(framesPerSecond), m_nFrameCount(frameCount), m_fAtlasWidth(atlasWidth)
{
    m_nMaterial = CFXManager::GetInstance()->GetMaterials().GetParticleMaterial(
        texture, colour, blendSource, blendDestination);
    Init(position, size, life, callback, m_nMaterial, colour, 0.0f, 0.0f, 1.0f, 1.0f);
}
