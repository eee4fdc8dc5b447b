// CMeshPicker: nearest hit of a ray over the candidates, in list order.
#include "objects/MeshPicker.h"

#include "V7R/IMesh.h"
#include "shared/maths/Ray.h"

// Candidates are tried one after another, and the one whose mesh reports the hit closest to the
// ray's origin wins; CellBelow does this with a ray along negative y. The returned pointer refers
// into m_Candidates, so use it before the list changes.
void CMeshPicker::AddCandidate(IMesh* mesh, int cell)
{
    m_Candidates.At(m_Candidates.GetCount()) = STPickCandidate{mesh, cell};
}

const STPickCandidate* CMeshPicker::PickNearest(const CRay* ray)
{
    float best = 1e10f;
    const STPickCandidate* result = nullptr;
    for (unsigned int i = 0; i < m_Candidates.GetCount(); ++i)
    {
        const STPickCandidate& candidate = m_Candidates.At(i);
        CVector3D hit;
        if (candidate.mesh != nullptr && candidate.mesh->Stub12(ray, &hit))
        {
            const float distance = (ray->origin - hit).GetMagnitude();
            // The strict comparison lets the earlier candidate win a tie, and hits at 1e10 or
            // farther are ignored.
            if (distance < best)
            {
                best = distance;
                result = &candidate;
            }
        }
    }
    return result;
}

int CMeshPicker::CellBelow(const CVector3D* point)
{
    const CRay down(*point, CVector3D(0.0f, -1.0f, 0.0f));
    const STPickCandidate* hit = PickNearest(&down);
    return hit != nullptr ? hit->cell : NO_CELL;
}
