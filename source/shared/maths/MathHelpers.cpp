/*
 * The free maths helpers.
 */
#include "shared/maths/MathHelpers.h"

#include "shared/Random.h"
#include "shared/maths/Polygon.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

float Clamp01(float t)
{
    // A NaN fails both comparisons and comes back unchanged.
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}
} // namespace

float RandomFloat(float a, float b)
{
    // The mask keeps the low 15 bits, which matches the division by 32767 below.
    const int r = KvoRand() & 0x7FFF;
    return a + static_cast<float>(r) * (1.0f / 32767.0f) * (b - a);
}

namespace
{
float RandomComponent(float low, float high)
{
    // RandomFloat would use up a draw even for equal ends, so dropping this test would shift all
    // later values of a seeded run.
    return low == high ? low : RandomFloat(low, high);
}
} // namespace

CVector3D RandomVector(const CVector3D& low, const CVector3D& high)
{
    const float x = RandomComponent(low.x, high.x);
    const float y = RandomComponent(low.y, high.y);
    const float z = RandomComponent(low.z, high.z);
    return CVector3D(x, y, z);
}

CVector3D QuadraticBezier(const CVector3D& start, const CVector3D& control, const CVector3D& end,
                          float t)
{
    const float u = 1.0f - t;
    // The weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
    return start * (u * u) + control * (2.0f * t * u) + end * (t * t);
}

CVector3D CubicBezier(const CVector3D& start, const CVector3D& control1, const CVector3D& control2,
                      const CVector3D& end, float t)
{
    const float u = 1.0f - t;
    return start * (u * u * u) + control1 * (3.0f * t * u * u) + control2 * (3.0f * t * t * u) +
           end * (t * t * t);
}

float WrapAngle(float angle)
{
    // The floor brings r to about 0..2 pi, for negative angles too: -4 gives k = -1 and r = 2.283.
    // An infinite or NaN angle makes r NaN, which fails every comparison below and is returned.
    const float k = std::floor(angle / kTwoPi);
    float r = angle - k * kTwoPi;
    // For huge angles the float product k x 2 pi is off by many turns, and a step of 2 pi may
    // even be lost in rounding; rather than stepping for ever, reduce those in double precision.
    if (std::isfinite(r) && std::fabs(r) > 4.0f * kTwoPi)
    {
        r = static_cast<float>(std::remainder(static_cast<double>(angle), 2.0 * std::numbers::pi));
        // The remainder can land on -pi, which the half-open range excludes, so that end is folded
        // onto pi.
        return r <= -kPi ? kPi : r;
    }
    // Lifts r to at least pi, and the next loop brings anything above pi down one turn. An angle
    // of 4 skips this loop and ends at -2.283; exactly pi passes both loops untouched.
    while (r < kPi)
    {
        r = r + kTwoPi;
    }
    while (r > kPi)
    {
        r = r - kTwoPi;
    }
    return r;
}

bool SphereOverlap(const CVector3D& c1, float r1, const CVector3D& c2, float r2,
                   CVector3D* direction, CVector3D* point)
{
    const float reach = r1 + r2;
    const CVector3D between = c2 - c1;
    // Written as a negated comparison so that a NaN distance also counts as no overlap. The
    // outputs are then left unwritten.
    if (!(between.GetMagnitude() < reach))
    {
        return false;
    }
    CVector3D unit = between;
    unit.Normalize();
    if (direction != nullptr)
    {
        *direction = unit;
    }
    // With c1 at the origin, c2 = (2, 0, 0), r1 = 1 and r2 = 2, the point is (3, 0, 0): c2 pushed
    // out until the spheres touch.
    if (point != nullptr)
    {
        *point = c1 + unit * reach;
    }
    return true;
}

bool SegmentSphereIntersect(const CVector3D& start, const CVector3D& end, const CVector3D& centre,
                            float radius, CVector3D* point)
{
    if (start == end)
    {
        return false;
    }
    const CVector3D d = end - start;
    const CVector3D m = start - centre;
    // Putting start + d t into the sphere equation gives a t^2 + b t + c = 0, whose roots are
    // where the line enters and leaves the sphere.
    const float a = d * d;
    const float b = 2.0f * (d * m);
    const float c = m * m - radius * radius;
    // a is the squared length, so segments shorter than about 3.5e-6 count as misses too; this
    // keeps the divisions by 2a away from zero.
    if (std::fabs(a) <= 1.1920929e-11f)
    {
        return false;
    }
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f)
    {
        return false;
    }
    const float s = static_cast<float>(std::sqrt(static_cast<double>(disc)));
    const float t1 = (s - b) / (2.0f * a);
    const float t2 = (-s - b) / (2.0f * a);
    const float tmin = t1 < t2 ? t1 : t2;
    const float tmax = t1 < t2 ? t2 : t1;
    float t;
    // From (0, 0, 0) to (10, 0, 0) with a sphere of radius 2 at (5, 0, 0), disc is 1600 and the
    // roots are 0.3 and 0.7, so the hit is at x = 3.
    if (tmin >= 0.0f)
    {
        if (tmin > 1.0f)
        {
            return false;
        }
        t = tmin;
    }
    else
    {
        if (tmax < 0.0f)
        {
            return false; // the sphere lies behind the start
        }
        t = 0.0f; // the start is inside the sphere
    }
    if (point != nullptr)
    {
        *point = start + d * t;
    }
    return true;
}

// Only the polygon's plane is tested, not its edges: a result of 1 does not mean that the point
// lies within the polygon.
int SegmentPlaneIntersect(const CVector3D& start, const CVector3D& end, const CPolygon& polygon,
                          CVector3D* point)
{
    if (polygon.GetNumPoints() == 0)
    {
        return 0; // no plane to cross
    }
    const CVector3D normal = polygon.GetPlane().normal;
    const CVector3D dir = end - start;
    // Any point of the plane serves here, so the first vertex is taken. A start 3 in front and an
    // end 1 behind give num = -3, den = -4 and t = 0.75.
    const float num = -(normal * (start - polygon.GetPoints()[0]));
    const float den = normal * dir;
    if (std::fabs(den) < 0.0001f)
    {
        // The in-plane case needs num to be exactly 0, and point is not written for it.
        return num == 0.0f ? 2 : 0;
    }
    const float t = num / den;
    // A segment that starts on the plane (t = 0) does not cross it, while one that ends on it (t =
    // 1) does.
    if (t < 0.0001f || t > 1.0f)
    {
        return 0;
    }
    if (point != nullptr)
    {
        *point = start + dir * t;
    }
    return 1;
}

float Lerp(float a, float b, float t)
{
    t = Clamp01(t);
    return (1.0f - t) * a + t * b;
}

CVector3D LerpVector(const CVector3D& from, const CVector3D& to, float t)
{
    t = Clamp01(t);
    return from * (1.0f - t) + to * t;
}

bool IsNearlyEqual(float a, float b, float tolerance)
{
    const float diff = a - b;
    // NaN never compares equal, and neither do two equal infinities, since their difference is
    // NaN.
    return std::fabs(diff) <= tolerance;
}

float PointSegmentDistance(const CVector3D& p, const CVector3D& start, const CVector3D& end,
                           CVector3D* closest)
{
    const float len = CVector3D::SqrDist(start, end);
    // len is the squared length; a segment with no length would divide by zero below, so it is
    // treated as a point.
    if (len == 0.0f)
    {
        return (p - start).GetMagnitude();
    }
    // Projects p onto the line as a fraction of the segment: p = (3, 4, 0) against (0, 0, 0) to
    // (10, 0, 0) gives t = 0.3 and a distance of 4.
    const float t = ((p - start) * (end - start)) / len;
    if (t < 0.0f)
    {
        return (p - start).GetMagnitude();
    }
    if (t > 1.0f)
    {
        return (p - end).GetMagnitude();
    }
    const CVector3D c = start + (end - start) * t;
    if (closest != nullptr)
    {
        *closest = c;
    }
    return (p - c).GetMagnitude();
}

CVector3D Flat(const CVector3D& v)
{
    return CVector3D(v.x, 0.0f, v.z);
}

CVector3D FlatUnit(const CVector3D& v)
{
    CVector3D flat = Flat(v);
    // The height is dropped before the length is taken, so (3, 4, 4) becomes (0.6, 0, 0.8).
    flat.Normalize();
    return flat;
}

float FlatDistance(const CVector3D& a, const CVector3D& b)
{
    return Flat(a - b).GetMagnitude();
}

float FlatSquaredDistance(const CVector3D& a, const CVector3D& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

bool StepCountdown(float& countdown, float dt)
{
    if (countdown < 0.0f)
        return false;
    // A countdown left at 0 answers true on every further call until the caller sets it anew.
    if (countdown == 0.0f)
        return true;
    countdown -= dt;
    // Without this stop an overshoot would read as disarmed: 0.01 stepped by 0.016 would stay at
    // -0.006 and never report its end.
    if (countdown < 0.0f)
        countdown = 0.0f;
    return countdown == 0.0f;
}

CVector3D ForceForStep(const CVector3D& displacement, float dt)
{
    return displacement / (dt > 0.0f ? dt : 1.0f);
}
