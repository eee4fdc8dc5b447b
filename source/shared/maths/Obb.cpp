/*
 * CObb: movement by a matrix, corners, culling and the separating-axis tests.
 */
#include "shared/maths/Obb.h"

#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Plane.h"
#include "shared/maths/Ray.h"

#include <cmath>

// Extents are copied unchanged, so a scale in m is not carried into the box's size. The argument
// may be this same box, because each field is read before its new value is written.
void CObb::DeTransform(const CObb& box, const CMatrix4x4& m)
{
    for (int i = 0; i < 3; ++i)
    {
        extent[i] = box.extent[i];
        axis[i] = box.axis[i];
        axis[i].RotateWith(m);
    }
    centre = box.centre;
    // The turn comes before the translation, matching the row-vector product where m12..m14 are
    // added last. Adding the translation first would turn it as well.
    centre.RotateWith(m);
    centre += m.GetTranslation();
}

void CObb::GetCorners(CVector3D* eight) const
{
    // The half-edge vectors are combined with every choice of signs. The order is not a binary
    // count: opposite corners are 0 and 3, 1 and 5, 2 and 4, 6 and 7.
    const CVector3D a0 = axis[0] * extent[0];
    const CVector3D a1 = axis[1] * extent[1];
    const CVector3D a2 = axis[2] * extent[2];
    const CVector3D& c = centre;
    eight[0] = c + a0 + a1 + a2;
    eight[1] = c - a0 + a1 + a2;
    eight[2] = c - a0 - a1 + a2;
    eight[3] = c - a0 - a1 - a2;
    eight[4] = c + a0 + a1 - a2;
    eight[5] = c + a0 - a1 - a2;
    eight[6] = c + a0 - a1 + a2;
    eight[7] = c - a0 + a1 - a2;
}

// Taking absolute values picks the corner farthest along n. With extents 1, 2, 3 on the world axes
// and n = (0, 0.6, 0.8), the result is 2 * 0.6 + 3 * 0.8 = 3.6. It grows with the length of n, so
// compare it only with distances measured along the same n.
float CObb::ProjectedRadius(const CVector3D& n) const
{
    return extent[0] * std::fabs(n * axis[0]) + extent[1] * std::fabs(n * axis[1]) +
           extent[2] * std::fabs(n * axis[2]);
}

int CObb::Cull(const CPlane* planes, int count) const
{
    // With no planes the box counts as inside.
    int result = CULL_INSIDE;
    for (int i = 0; i < count; ++i)
    {
        const CPlane& p = planes[i];
        const float r = ProjectedRadius(p.normal);
        const float s = p.normal * centre + p.GetDA();
        // Here s is the centre's signed distance. For r = 2, s = 3 is outside, s = 1 is clipped
        // and s = -5 leaves the result as it was.
        if (s > r)
        {
            return CULL_OUTSIDE;
        }
        if (s >= -r)
        {
            // No return here, because a later plane may still put the box entirely outside.
            result = CULL_CLIPPED;
        }
    }
    return result;
}

bool CObb::Intersects(const CRay& ray, float* t) const
{
    return ray.Intersects(*this, t);
}

bool CObb::Intersects(const CRay& ray, float length, float* t) const
{
    return ray.Intersects(*this, length, t);
}

bool CObb::Intersects(const CObb& other) const
{
    const float* a = extent;
    const float* b = other.extent;
    float R[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            // R[i][j] is the other box's axis j measured along this box's axis i. With T, the
            // centre offset in the same frame, the tests below need no further vector products.
            R[i][j] = axis[i] * other.axis[j];
            absR[i][j] = std::fabs(R[i][j]);
        }
    }
    const CVector3D d = other.centre - centre;
    const float T[3] = {d * axis[0], d * axis[1], d * axis[2]};

    // This box's axes.
    for (int i = 0; i < 3; ++i)
    {
        const float rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
        if (a[i] + rb < std::fabs(T[i]))
        {
            return false;
        }
    }
    // The other box's axes.
    for (int j = 0; j < 3; ++j)
    {
        const float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
        const float dist = std::fabs(T[0] * R[0][j] + T[1] * R[1][j] + T[2] * R[2][j]);
        if (ra + b[j] < dist)
        {
            return false;
        }
    }
    // The nine cross products axis_i x other.axis_j.
    for (int i = 0; i < 3; ++i)
    {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j)
        {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // An axis perpendicular to axis i gets no share of extent i, so two extents per box
            // are enough. For i = 0, j = 0 this is a1|R20| + a2|R10| against |T2 R10 - T1 R20|.
            const float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
            const float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            const float dist = std::fabs(T[i2] * R[i1][j] - T[i1] * R[i2][j]);
            if (ra + rb < dist)
            {
                return false;
            }
        }
    }
    return true;
}

void CObb::ObbProj(const CObb& box, const CVector3D& axis, float* min, float* max)
{
    const float c = axis * box.centre;
    const float r = box.ProjectedRadius(axis);
    *min = c - r;
    *max = c + r;
}

void CObb::TriProj(const CVector3D& p0, const CVector3D& p1, const CVector3D& p2,
                   const CVector3D& axis, float* min, float* max)
{
    const float d0 = axis * p0, d1 = axis * p1, d2 = axis * p2;
    *min = std::fmin(d0, std::fmin(d1, d2));
    *max = std::fmax(d0, std::fmax(d1, d2));
}

bool CObb::Intersects(const CVector3D& p0, const CVector3D& p1, const CVector3D& p2) const
{
    // The last edge reduces to p2 - p1.
    const CVector3D e[3] = {p1 - p0, p2 - p0, (p2 - p0) - (p1 - p0)};
    float bmin, bmax, tmin, tmax;

    // The triangle's plane.
    const CVector3D n = CVector3D::SCross(e[0], e[1]);
    const float np = n * p0;
    ObbProj(*this, n, &bmin, &bmax);
    // All three corners project onto n at the same value np, so one number stands for the whole
    // triangle.
    if (np < bmin || np > bmax)
    {
        return false;
    }
    // The box's axes.
    for (int i = 0; i < 3; ++i)
    {
        TriProj(p0, p1, p2, axis[i], &tmin, &tmax);
        const float c = axis[i] * centre;
        if (tmax < c - extent[i] || tmin > c + extent[i])
        {
            return false;
        }
    }
    // Each triangle edge crossed with each box axis.
    for (int k = 0; k < 3; ++k)
    {
        for (int j = 0; j < 3; ++j)
        {
            // The axis is not normalised: both intervals scale by its length, so their comparison
            // still holds. An edge exactly parallel to the box axis gives a zero vector and two
            // intervals at 0, which separate nothing.
            const CVector3D l = CVector3D::SCross(e[k], axis[j]);
            TriProj(p0, p1, p2, l, &tmin, &tmax);
            ObbProj(*this, l, &bmin, &bmax);
            if (tmax < bmin || tmin > bmax)
            {
                return false;
            }
        }
    }
    return true;
}
