/*
 * Axis-aligned boxes: culling against plane sets, ray and overlap tests, and the six face
 * planes. The tests read the two corners only; the centre is kept for callers.
 */
#pragma once

#include "shared/maths/Vector3D.h"

class CObb;
class CPlane;
class CRay;

class CAabb
{
  public:
    CVector3D minimum{0.0f, 0.0f, 0.0f};
    CVector3D maximum{0.0f, 0.0f, 0.0f};
    CVector3D centre{0.0f, 0.0f, 0.0f};

    CAabb() = default;
    // Stores the corners; centre = (min + max) x 0.5.
    CAabb(CVector3D min, CVector3D max);

    // The box around an oriented box, about its centre; the centre member is not changed.
    void Construct(const CObb* box);

    // Against planes in form A pointing out of the volume: 4 outside one of them, 3 reaching
    // one, 5 inside all (also for count 0 or less).
    int Cull(const CPlane* planes, int count) const;

    // Slab test (parallel threshold 1.1920929e-7).
    bool Intersects(const CRay& ray, float* t) const;
    bool Intersects(const CRay& ray, float length, float* t) const;
    // Touching boxes intersect.
    bool Intersects(const CAabb& other) const;
    // v within the box, the faces included.
    bool Intersects(const CVector3D& v) const;
    // Both the origin and origin + direction x length lie in the box.
    bool Contains(const CRay& ray, float length) const;

    // Six planes with outward normals (form A), in the order +X, -X, -Z, +Z, +Y, -Y. Does
    // nothing for a null pointer.
    void GetPlanes(CPlane* six) const;

    // The corner furthest against n (vmin) and the one furthest along it (vmax).
    void GetCornersAlong(const CVector3D& n, CVector3D* vmin, CVector3D* vmax) const;
};
