/*
 * CPlane: builders, classification and the plane tests.
 */
#include "shared/maths/Plane.h"

#include "shared/maths/Aabb.h"
#include "shared/maths/Obb.h"
#include "shared/maths/Polygon.h"
#include "shared/maths/Ray.h"

#include <cmath>

namespace
{
// Measured in SignedDistance units, so it is a true distance only for a unit normal.
constexpr float kOnPlane = 0.00001f;
}

// For n = (0, 1, 0) and p = (0, 5, 0), d is -5. Writing the form as well matters when the plane
// held form B before.
void CPlane::Set(const CVector3D& n, const CVector3D& p)
{
    normal = n;
    point = p;
    d = -(n * p);
    form = PLANE_FORM_A;
}

void CPlane::Set(const CVector3D& n, const CVector3D& p, float dA)
{
    normal = n;
    point = p;
    d = dA;
    form = PLANE_FORM_A;
}

// Swapping two of the points turns the normal round, and so exchanges front and back.
void CPlane::Set(const CVector3D& a, const CVector3D& b, const CVector3D& c)
{
    CVector3D n = CVector3D::SCross(b - a, c - a);
    n.Normalize();
    Set(n, a);
}

float CPlane::Distance(const CVector3D& v) const
{
    return std::fabs(SignedDistance(v));
}

int CPlane::Classify(const CVector3D& v) const
{
    const float s = SignedDistance(v);
    if (s > kOnPlane)
    {
        return CLASSIFY_FRONT;
    }
    if (s < -kOnPlane)
    {
        return CLASSIFY_BACK;
    }
    return CLASSIFY_ON;
}

int CPlane::Classify(const CPolygon& poly) const
{
    const CVector3D* points = poly.GetPoints();
    const int count = poly.GetNumPoints();
    int front = 0, back = 0, on = 0;
    for (int i = 0; i < count; ++i)
    {
        switch (Classify(points[i]))
        {
        case CLASSIFY_FRONT:
            ++front;
            break;
        case CLASSIFY_BACK:
            ++back;
            break;
        default:
            // A point on the plane fits either side, so it counts in all three totals. Two points
            // on and two in front give front = 4, back = 2, on = 2: the polygon is in front.
            ++on;
            ++front;
            ++back;
            break;
        }
    }
    // Must be tested first, since when every point is on the plane, front and back equal count
    // too. A polygon without points also ends here.
    if (on == count)
    {
        return CLASSIFY_ON;
    }
    if (front == count)
    {
        return CLASSIFY_FRONT;
    }
    if (back == count)
    {
        return CLASSIFY_BACK;
    }
    return CULL_CLIPPED;
}

bool CPlane::Clip(const CRay* ray, float length, CRay* front, CRay* back) const
{
    float t;
    CVector3D hit;
    if (!ray->Intersects(*this, false, length, &t, &hit))
    {
        return false;
    }
    const float s = SignedDistance(ray->origin);
    if (s > kOnPlane)
    {
        if (front != nullptr)
        {
            *front = *ray;
        }
        if (back != nullptr)
        {
            back->Set(hit, ray->direction);
        }
        return true;
    }
    if (s < -kOnPlane)
    {
        if (back != nullptr)
        {
            *back = *ray;
        }
        if (front != nullptr)
        {
            front->Set(hit, ray->direction);
        }
        return true;
    }
    // A ray that starts on the plane is not split: nothing is written, so say so.
    return false;
}

bool CPlane::Intersects(const CPlane& other, CRay* line) const
{
    const CVector3D& na = normal;
    const CVector3D& nb = other.normal;
    const CVector3D dir = CVector3D::SCross(na, nb);
    // The squared length compares with the squared sine of the angle, so unit normals within about
    // 0.0001 radians count as parallel.
    if (dir.GetSqrMagnitude() < 1e-8f)
    {
        return false;
    }
    if (line == nullptr)
    {
        return true;
    }
    const float a = na * na;
    const float b = na * nb;
    const float c = nb * nb;
    const float det = c * a - b * b;
    if (std::fabs(det) < 1e-8f)
    {
        return false;
    }
    const float da = GetDB();
    const float db = other.GetDB();
    // Solves na . origin = da and nb . origin = db with origin in the span of both normals, hence
    // form B. For normals X and Y with da = 2 and db = 3 the origin is (2, 3, 0).
    const CVector3D origin = na * ((c * da - b * db) / det) + nb * ((a * db - b * da) / det);
    line->Set(origin, dir);
    return true;
}

bool CPlane::Intersects(const CVector3D& a, const CVector3D& b, const CVector3D& c) const
{
    const int ca = Classify(a);
    // One corner touching the plane counts as a hit, but a triangle lying wholly in it does not,
    // because its three codes agree.
    return !(ca == Classify(b) && ca == Classify(c));
}

bool CPlane::Intersects(const CAabb& box) const
{
    CVector3D vmin, vmax;
    box.GetCornersAlong(normal, &vmin, &vmax);
    // If even the corner least far along the normal is in front, the whole box is.
    if (normal * vmin + GetDA() > 0.0f)
    {
        return false;
    }
    return normal * vmax + GetDA() >= 0.0f;
}

bool CPlane::Intersects(const CObb& box) const
{
    // Both sides scale with the normal's length, so it need not be a unit vector. Touching counts.
    return box.ProjectedRadius(normal) >= std::fabs(SignedDistance(box.centre));
}
