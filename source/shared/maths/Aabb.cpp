/*
 * CAabb: culling, slab and overlap tests, face planes.
 */
#include "shared/maths/Aabb.h"

#include "shared/maths/Obb.h"
#include "shared/maths/Plane.h"
#include "shared/maths/Ray.h"

#include <cmath>
#include <limits>

// Answers its queries from the two corners: Cull tests the pair that GetCornersAlong picks for
// each plane, the ray tests hand the box to the ray's SlabTest, and Contains builds on the point
// test. The corners are stored as given and not sorted, so the tests rely on minimum <= maximum on
// each axis. In this file only the constructor computes the centre; it does not follow later
// changes to the corners.
CAabb::CAabb(CVector3D min, CVector3D max) : minimum(min), maximum(max)
{
    centre = (min + max) * 0.5f;
}

void CAabb::Construct(const CObb* box)
{
    // Per world axis the half-size is the sum of the absolute projections of the three scaled
    // box axes, so a turned box stays inside its bounds.
    const CVector3D a0 = box->axis[0] * box->extent[0];
    const CVector3D a1 = box->axis[1] * box->extent[1];
    const CVector3D a2 = box->axis[2] * box->extent[2];
    // A cube of extents 1 turned 45 degrees about Y gives h = (1.414, 1, 1.414).
    const CVector3D h(std::fabs(a0.x) + std::fabs(a1.x) + std::fabs(a2.x),
                      std::fabs(a0.y) + std::fabs(a1.y) + std::fabs(a2.y),
                      std::fabs(a0.z) + std::fabs(a1.z) + std::fabs(a2.z));
    minimum = box->centre - h;
    maximum = box->centre + h;
}

void CAabb::GetCornersAlong(const CVector3D& n, CVector3D* vmin, CVector3D* vmax) const
{
    // Choosing per component gives the least and greatest dot product with n without trying all
    // eight corners: n = (1, 0, -1) takes minimum.x and maximum.z for vmin. Where n is 0 either
    // side gives the same product.
    vmin->Set(n.x >= 0.0f ? minimum.x : maximum.x, n.y >= 0.0f ? minimum.y : maximum.y,
              n.z >= 0.0f ? minimum.z : maximum.z);
    vmax->Set(n.x >= 0.0f ? maximum.x : minimum.x, n.y >= 0.0f ? maximum.y : minimum.y,
              n.z >= 0.0f ? maximum.z : minimum.z);
}

int CAabb::Cull(const CPlane* planes, int count) const
{
    int result = CULL_INSIDE;
    for (int i = 0; i < count; ++i)
    {
        const CPlane& p = planes[i];
        CVector3D vmin, vmax;
        GetCornersAlong(p.normal, &vmin, &vmax);
        // If even the corner furthest against the normal is in front of the plane, the whole box
        // is. For the plane x = 10, a box from x = 11 to 12 gives 1 and is outside.
        if (p.normal * vmin + p.GetDA() > 0.0f)
        {
            return CULL_OUTSIDE;
        }
        if (p.normal * vmax + p.GetDA() >= 0.0f)
        {
            // No return here, since a later plane may still put the box outside.
            result = CULL_CLIPPED;
        }
    }
    return result;
}

bool CAabb::Intersects(const CRay& ray, float* t) const
{
    return ray.SlabTest(*this, 1.1920929e-7f, std::numeric_limits<float>::infinity(), t);
}

bool CAabb::Intersects(const CRay& ray, float length, float* t) const
{
    return ray.SlabTest(*this, 1.1920929e-7f, length, t);
}

bool CAabb::Intersects(const CAabb& other) const
{
    if (other.maximum.x < minimum.x || maximum.x < other.minimum.x)
    {
        return false;
    }
    if (other.maximum.y < minimum.y || maximum.y < other.minimum.y)
    {
        return false;
    }
    if (other.maximum.z < minimum.z || maximum.z < other.minimum.z)
    {
        return false;
    }
    return true;
}

bool CAabb::Intersects(const CVector3D& v) const
{
    return v.x >= minimum.x && v.x <= maximum.x && v.y >= minimum.y && v.y <= maximum.y &&
           v.z >= minimum.z && v.z <= maximum.z;
}

bool CAabb::Contains(const CRay& ray, float length) const
{
    // A box is convex, so with both ends inside the whole segment is.
    return Intersects(ray.origin) && Intersects(ray.origin + ray.direction * length);
}

void CAabb::GetPlanes(CPlane* six) const
{
    if (six == nullptr)
    {
        return;
    }
    // The maximum corner lies on the three positive faces and the minimum on the three negative
    // ones, so two points serve all six planes.
    six[0].Set(CVector3D(1, 0, 0), maximum);
    six[1].Set(CVector3D(-1, 0, 0), minimum);
    six[2].Set(CVector3D(0, 0, -1), minimum);
    six[3].Set(CVector3D(0, 0, 1), maximum);
    six[4].Set(CVector3D(0, 1, 0), maximum);
    six[5].Set(CVector3D(0, -1, 0), minimum);
}
