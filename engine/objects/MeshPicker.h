/*
 * CMeshPicker: finds which of a list of objects a ray hits first. Each candidate answers the
 * ray test of IMesh (Stub12) and carries the id of the ground cell it stands for; the grass
 * manager asks for the cell under a point with a downward ray. The candidates are not owned.
 */
#pragma once

#include "shared/KvoVector.h"

class CRay;
class CVector3D;
class IMesh;

struct STPickCandidate
{
    IMesh* mesh;
    int cell;
};

class CMeshPicker
{
  public:
    static constexpr int NO_CELL = 0xffff;

    void AddCandidate(IMesh* mesh, int cell);
    int GetCandidateCount() const { return static_cast<int>(m_Candidates.GetCount()); }

    // The candidate whose hit point is nearest to the ray's origin; null when none is hit.
    const STPickCandidate* PickNearest(const CRay* ray);
    // The cell of the candidate hit first straight below the point; NO_CELL when none is.
    int CellBelow(const CVector3D* point);

  private:
    CKvoVector<STPickCandidate> m_Candidates;
};
