/*
 * Rays and segments: an origin and a direction that is not normalised. Distances along a ray are
 * multiples of the direction (t = 1 is origin + direction). Used for picking models and for the
 * collision tests against polygons.
 */
#pragma once

#include "shared/maths/Vector3D.h"

class CMatrix4x4;
class CAabb;
class CObb;
class CPlane;

class CRay
{
  public:
    CVector3D origin{0.0f, 0.0f, 0.0f};
    CVector3D direction{0.0f, 0.0f, 0.0f};

    CRay() = default;
    CRay(const CVector3D& o, const CVector3D& dir) : origin(o), direction(dir) {}

    void Set(CVector3D o, CVector3D dir)
    {
        origin = o;
        direction = dir;
    }

    // Brings the ray into the local frame of m (m's translation, then its rotation undone).
    void DeTransform(const CMatrix4x4& m);

    // Ray against the triangle p0, p1, p2. Only the face whose normal (p1 - p0) x (p2 - p0)
    // points back towards the ray is hit, whatever cull says; hits behind the origin (t < 0)
    // count. The length form rejects hits beyond length (t is still written).
    bool Intersects(const CVector3D& p0, const CVector3D& p1, const CVector3D& p2, bool cull,
                    float* t) const;
    bool Intersects(const CVector3D& p0, const CVector3D& p1, const CVector3D& p2, bool cull,
                    float length, float* t) const;

    // Slab tests. t is the entry distance, or the exit distance when the origin is inside.
    bool Intersects(const CAabb& box, float* t) const;
    bool Intersects(const CAabb& box, float length, float* t) const;
    bool Intersects(const CObb& box, float* t) const;
    bool Intersects(const CObb& box, float length, float* t) const;

    // Ray against a plane. With cull set, a ray running along the normal (towards the back)
    // misses. t and point are written when given.
    bool Intersects(const CPlane& plane, bool cull, float* t, CVector3D* point) const;
    bool Intersects(const CPlane& plane, bool cull, float length, float* t, CVector3D* point) const;

    // The slab test against an axis-aligned box with a given parallel threshold.
    bool SlabTest(const CAabb& box, float parallel, float length, float* t) const;
};
