// CResizingParticle: construction; the growth is CParticleFunctors::GrowAndFade.
#include "fx/ResizingParticle.h"

#include "billboards/Billboard.h"
#include "fx/FXManager.h"

CResizingParticle::CResizingParticle(const char* texture, const CVector3D* position,
                                     const float colour[4], float size, float targetSize,
                                     float life, int blendSource, int blendDestination,
                                     FXParticleCallback callback)
    : m_fTargetSize(targetSize)
{
    m_bOwnCache = 1;
    // The material and the target size are set before Init, because Init already runs the callback
    // once.
    m_nMaterial = CFXManager::GetInstance()->GetMaterials().GetParticleMaterial(
        texture, colour, blendSource, blendDestination);
    Init(position, size, life, callback, m_nMaterial, colour, 0.0f, 0.0f, 1.0f, 1.0f);
    // This has to follow Init, which sets the flag to 0; set earlier, it would be lost and the
    // ring would not lie flat.
    m_pBillboard->m_bLieFlat = 1;
}
