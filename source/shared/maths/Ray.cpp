/*
 * CRay: the ray tests against triangles, boxes and planes.
 */
#include "shared/maths/Ray.h"

#include "shared/maths/Aabb.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Obb.h"
#include "shared/maths/Plane.h"

#include <cmath>
#include <limits>

namespace
{
// No finite hit exceeds infinity, so the forms without a length share the code of those with one.
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// Narrows [tnear, tfar] to one slab, given the distances to its two faces in either order;
// false when nothing is left of it or all of it lies behind the origin.
bool NarrowSlab(float t1, float t2, float* tnear, float* tfar)
{
    if (t1 > t2)
    {
        const float swap = t1;
        t1 = t2;
        t2 = swap;
    }
    if (t1 > *tnear)
    {
        *tnear = t1;
    }
    if (t2 < *tfar)
    {
        *tfar = t2;
    }
    return !(*tfar < *tnear || *tfar < 0.0f);
}
} // namespace

void CRay::DeTransform(const CMatrix4x4& m)
{
    CMatrix4x4 rotation = m;
    rotation.Translate(0.0f, 0.0f, 0.0f);
    CMatrix4x4 inverse;
    inverse.InverseOf(rotation);

    // RotateWith reads only the 3 x 3 block, so the origin has to lose the translation before it
    // is turned back; a direction has none to lose. Both go through the same inverse, so a
    // distance t means the same point in either frame.
    origin -= m.GetTranslation();
    origin.RotateWith(inverse);
    direction.RotateWith(inverse);
}

bool CRay::Intersects(const CVector3D& p0, const CVector3D& p1, const CVector3D& p2, bool cull,
                      float* t) const
{
    return Intersects(p0, p1, p2, cull, kNoLimit, t);
}

bool CRay::Intersects(const CVector3D& p0, const CVector3D& p1, const CVector3D& p2, bool cull,
                      float length, float* t) const
{
    const CVector3D e1 = p1 - p0;
    const CVector3D e2 = p2 - p0;
    const CVector3D h = CVector3D::SCross(direction, e2);
    // det is minus the direction dotted with the face normal e1 x e2, so it is positive when the
    // ray runs against the normal.
    const float det = e1 * h;
    if (cull && det < 0.0001f)
    {
        return false;
    }
    if (det > -0.0001f && det < 0.0001f)
    {
        return false;
    }
    const CVector3D s = origin - p0;
    const float u = s * h;
    // u and v are still scaled by det, which puts off the division until the triangle is known to
    // be met. Origin (0.25, 0.25, 5), direction (0, 0, -1) and the triangle (0, 0, 0), (1, 0, 0),
    // (0, 1, 0) give det 1, u 0.25, v 0.25 and hit 5. A negative det fails here whatever u is.
    if (u < 0.0f || u > det)
    {
        return false;
    }
    const CVector3D q = CVector3D::SCross(s, e1);
    const float v = direction * q;
    if (v < 0.0f || u + v > det)
    {
        return false;
    }
    const float hit = (e2 * q) * (1.0f / det);
    if (t != nullptr)
    {
        *t = hit;
    }
    return !(length < hit);
}

bool CRay::SlabTest(const CAabb& box, float parallel, float length, float* t) const
{
    // The starting interval is a limit too: a box first met beyond 999999.875 times the direction
    // is a miss even without a length.
    float tnear = -999999.875f;
    float tfar = 999999.875f;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float dir[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {box.minimum.x, box.minimum.y, box.minimum.z};
    const float hi[3] = {box.maximum.x, box.maximum.y, box.maximum.z};
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(dir[i]) < parallel)
        {
            if (o[i] < lo[i] || o[i] > hi[i])
            {
                return false;
            }
            // Parallel and inside this slab: the axis sets no limit. Dividing by the tiny
            // component instead would give 0/0 for an origin on a face.
            continue;
        }
        if (!NarrowSlab((hi[i] - o[i]) / dir[i], (lo[i] - o[i]) / dir[i], &tnear, &tfar))
        {
            return false;
        }
    }
    // For a box from -1 to 1, a ray along +1 from -3 enters at 2, while one from 0 has tnear -1
    // and gets its exit, 1.
    const float hit = tnear > 0.0f ? tnear : tfar;
    if (length < hit)
    {
        return false;
    }
    if (t != nullptr)
    {
        *t = hit;
    }
    return true;
}

bool CRay::Intersects(const CAabb& box, float* t) const
{
    return SlabTest(box, 0.00001f, kNoLimit, t);
}

bool CRay::Intersects(const CAabb& box, float length, float* t) const
{
    return SlabTest(box, 0.00001f, length, t);
}

bool CRay::Intersects(const CObb& box, float* t) const
{
    return Intersects(box, kNoLimit, t);
}

bool CRay::Intersects(const CObb& box, float length, float* t) const
{
    float tnear = -99999.8984375f;
    float tfar = 99999.8984375f;
    const CVector3D p = box.centre - origin;
    for (int i = 0; i < 3; ++i)
    {
        const float ext = box.extent[i];
        // Everything is measured along the box's own axis: e is the way to the centre, f the
        // progress per unit of t. With e = 10, ext = 2 and f = 1 the faces lie at 8 and 12.
        const float e = box.axis[i] * p;
        const float f = box.axis[i] * direction;
        if (std::fabs(f) > 0.00001f)
        {
            if (!NarrowSlab((e - ext) / f, (e + ext) / f, &tnear, &tfar))
            {
                return false;
            }
        }
        else if (-e - ext > 0.0f || ext - e < 0.0f)
        {
            return false;
        }
    }
    const float hit = tnear > 0.0f ? tnear : tfar;
    if (hit > length)
    {
        return false;
    }
    if (t != nullptr)
    {
        *t = hit;
    }
    return true;
}

bool CRay::Intersects(const CPlane& plane, bool cull, float* t, CVector3D* point) const
{
    return Intersects(plane, cull, kNoLimit, t, point);
}

bool CRay::Intersects(const CPlane& plane, bool cull, float length, float* t,
                      CVector3D* point) const
{
    const float nd = plane.normal * direction;
    if (std::fabs(nd) < 0.00001f)
    {
        return false;
    }
    if (cull && nd > 0.0f)
    {
        return false;
    }
    // GetDA gives d in form A, where points on the plane satisfy normal * p + d = 0. For the plane
    // y = 2 (d = -2), an origin at y = 5 and direction (0, -1, 0), hit is -(5 - 2) / -1 = 3.
    const float hit = -(plane.normal * origin + plane.GetDA()) / nd;
    if (hit < 0.0f || hit > length)
    {
        return false;
    }
    if (point != nullptr)
    {
        *point = origin + direction * hit;
    }
    if (t != nullptr)
    {
        *t = hit;
    }
    return true;
}
