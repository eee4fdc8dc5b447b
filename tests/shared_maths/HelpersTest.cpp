// The free maths helpers.
#include "MathsTestUtil.h"

#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Polygon.h"

#include <numbers>

namespace
{
// Checks the free maths functions against values worked out by hand, with a tolerance of 0 where
// the result must be exact. Tests that depend on a random sequence first reseed the shared
// generator with KvoSrand, so they do not depend on the order in which tests run. Output vectors
// are often preset to 9, 9, 9, a value no case produces, to show whether a call wrote to them.
const float kPi = std::numbers::pi_v<float>;
}

TEST(MathHelpers, RandomFloat)
{
    KvoSrand(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i)
    {
        EXPECT_EQ(RandomFloat(2.0f, 2.0f), 2.0f);
        const float r = RandomFloat(0.0f, 1.0f);
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 1.0f);
        // The range checks alone would pass for a constant. Of 2000 even draws about 200 fall in
        // each outer tenth, so both flags should be set.
        sawLow |= r < 0.1f;
        sawHigh |= r > 0.9f;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // Drawn from the shared generator: the same seed gives the same numbers.
    KvoSrand(7);
    const float first = RandomFloat(-5.0f, 5.0f);
    KvoSrand(7);
    EXPECT_EQ(RandomFloat(-5.0f, 5.0f), first);
}

TEST(MathHelpers, RandomVectorDrawsAcrossThenUpThenAlongAndSkipsFixedComponents)
{
    KvoSrand(9);
    // Separate statements fix the order of these reference draws; as arguments of a single call
    // their order would be unspecified in C++.
    const float x = RandomFloat(0.0f, 10.0f);
    const float y = RandomFloat(5.0f, 15.0f);
    const float z = RandomFloat(-4.0f, 4.0f);
    // Marks the generator's position: after RandomVector has taken its draws, this must be the
    // next number.
    const float after = RandomFloat(0.0f, 1.0f);
    KvoSrand(9);
    ExpectNear(RandomVector(CVector3D(0, 5, -4), CVector3D(10, 15, 4)), x, y, z, 0.0f);
    EXPECT_EQ(RandomFloat(0.0f, 1.0f), after) << "three draws, no more";
    // A flat offset: y stays, and only x and z take a draw each.
    KvoSrand(9);
    // The z range equals that of the second reference draw, 5 to 15, so z must come out as y. The
    // third draw is then still unused.
    ExpectNear(RandomVector(CVector3D(0, 3, 5), CVector3D(10, 3, 15)), x, 3.0f, y, 0.0f);
    EXPECT_EQ(RandomFloat(-4.0f, 4.0f), z);
}

TEST(MathHelpers, BezierPoints)
{
    const CVector3D s(0, 0, 0), c(4, 8, 0), c2(8, 8, 4), e(12, 0, 4);
    ExpectNear(QuadraticBezier(s, c, e, 0.0f), 0, 0, 0, 0.0f);
    ExpectNear(QuadraticBezier(s, c, e, 1.0f), 12, 0, 4, 0.0f);
    // The weights at one half are 1/4, 1/2, 1/4, so y is 8 / 2 = 4.
    ExpectNear(QuadraticBezier(s, c, e, 0.5f), 0 / 4.0f + 2 + 3, 4, 1, 1e-6f);
    ExpectNear(CubicBezier(s, c, c2, e, 0.0f), 0, 0, 0, 0.0f);
    ExpectNear(CubicBezier(s, c, c2, e, 1.0f), 12, 0, 4, 0.0f);
    // Here the weights are 1/8, 3/8, 3/8, 1/8: y is (24 + 24) / 8 = 6 and z is (12 + 4) / 8 = 2.
    ExpectNear(CubicBezier(s, c, c2, e, 0.5f), (0 + 3 * 4 + 3 * 8 + 12) / 8.0f, 6, 2, 1e-6f);
    EXPECT_EQ(CubicBezier(s, c, c2, e, 0.5f).w, 1.0f);
}

TEST(MathHelpers, WrapAngle)
{
    // The result range is open at -pi and closed at pi, so -pi maps to pi. Tolerances grow with
    // the input because float spacing does: 100 loses 16 whole turns and ends near -0.53.
    const struct
    {
        float in, out, eps;
    } cases[] = {
        {4.0f, 4.0f - 2 * kPi, 1e-6f},
        {-kPi, kPi, 0.0f},
        {kPi, kPi, 0.0f},
        {0.5f, 0.5f, 1e-6f},
        {-0.5f, -0.5f, 1e-6f},
        {7.0f, 7.0f - 2 * kPi, 1e-6f},
        {-10.0f, -10.0f + 4 * kPi, 1e-5f},
        {100.0f, 100.0f - 32 * kPi, 1e-4f},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(WrapAngle(c.in), c.out, c.eps) << c.in;
    }
    // Huge angles still come back in range, and promptly.
    for (float huge : {1e12f, -3e20f, 1e38f})
    {
        // At 1e12 neighbouring floats are 65536 apart, so taking off one turn at a time would
        // never change the value and such a loop would not end.
        const float r = WrapAngle(huge);
        EXPECT_GT(r, -kPi) << huge;
        EXPECT_LE(r, kPi) << huge;
    }
}

TEST(MathHelpers, SphereOverlap)
{
    CVector3D dir(9, 9, 9), point(9, 9, 9);
    // Centres 2 apart with radii 1 + 1 only touch, which does not count as overlap.
    EXPECT_FALSE(SphereOverlap(CVector3D(0, 0, 0), 1, CVector3D(2, 0, 0), 1, &dir, &point));
    ExpectNear(dir, 9, 9, 9, 0.0f); // nothing written
    // The direction runs from the first centre to the second. The point is where the second centre
    // would have to be for the spheres just to touch: 1 + 2 = 3 in y.
    ASSERT_TRUE(SphereOverlap(CVector3D(1, 1, 1), 1, CVector3D(1, 2.9f, 1), 1, &dir, &point));
    ExpectNear(dir, 0, 1, 0, 0.0f);
    ExpectNear(point, 1, 3, 1, 0.0f);
    EXPECT_TRUE(SphereOverlap(CVector3D(0, 0, 0), 1, CVector3D(0, 0, 0), 1, &dir, nullptr));
    ExpectNear(dir, 0, 0, 0, 0.0f); // same centre: no direction
}

TEST(MathHelpers, SegmentSphereIntersect)
{
    const CVector3D centre(0, 0, 0);
    CVector3D p;
    ASSERT_TRUE(SegmentSphereIntersect(CVector3D(-5, 0, 0), CVector3D(5, 0, 0), centre, 1, &p));
    ExpectNear(p, -1, 0, 0, 1e-6f);
    ASSERT_TRUE(SegmentSphereIntersect(CVector3D(0.5f, 0, 0), CVector3D(5, 0, 0), centre, 1, &p));
    ExpectNear(p, 0.5f, 0, 0, 0.0f); // from inside: the start
    ASSERT_TRUE(SegmentSphereIntersect(CVector3D(-3, 0, 0), CVector3D(-1, 0, 0), centre, 1, &p));
    ExpectNear(p, -1, 0, 0, 1e-6f); // ends on the surface: t = 1
    EXPECT_FALSE(SegmentSphereIntersect(CVector3D(-5, 0, 0), CVector3D(-2, 0, 0), centre, 1, &p));
    EXPECT_FALSE(SegmentSphereIntersect(CVector3D(2, 0, 0), CVector3D(5, 0, 0), centre, 1, &p));
    EXPECT_FALSE(SegmentSphereIntersect(CVector3D(-5, 3, 0), CVector3D(5, 3, 0), centre, 1, &p));
    // A segment without length is a miss even at the centre, unlike the longer one above that
    // starts inside.
    EXPECT_FALSE(SegmentSphereIntersect(CVector3D(0, 0, 0), CVector3D(0, 0, 0), centre, 1, &p));
}

TEST(MathHelpers, SegmentPlaneIntersect)
{
    const CVector3D tri[] = {CVector3D(0, 0, 0), CVector3D(0, 0, 1), CVector3D(1, 0, 0)};
    CPolygon floor;
    floor.Set(tri, 3); // y = 0, facing up
    CVector3D p(9, 9, 9);
    // The result is a code, not a flag: 1 for a crossing, 2 for a segment lying in the plane, 0
    // for neither.
    EXPECT_EQ(SegmentPlaneIntersect(CVector3D(1, 2, 1), CVector3D(1, -2, 1), floor, &p), 1);
    ExpectNear(p, 1, 0, 1, 0.0f);
    EXPECT_EQ(SegmentPlaneIntersect(CVector3D(0, 0, 0), CVector3D(5, 0, 5), floor, &p), 2);
    EXPECT_EQ(SegmentPlaneIntersect(CVector3D(0, 1, 0), CVector3D(5, 1, 5), floor, &p), 0);
    // Starting on the plane and leaving on the side it faces is no crossing.
    EXPECT_EQ(SegmentPlaneIntersect(CVector3D(1, 0, 1), CVector3D(1, 3, 1), floor, &p), 0);
    EXPECT_EQ(SegmentPlaneIntersect(CVector3D(1, 2, 1), CVector3D(1, 1, 1), floor, &p), 0);
    EXPECT_EQ(SegmentPlaneIntersect(CVector3D(1, 2, 1), CVector3D(1, -2, 1), CPolygon(), &p), 0);
}

TEST(MathHelpers, InterpolationAndCompare)
{
    // The factor is clamped to 0..1, so 1.5 gives the end value and -1 the start.
    EXPECT_EQ(Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Lerp(2, 4, -1), 2.0f);
    EXPECT_EQ(Lerp(2, 4, 0.25f), 2.5f);
    ExpectNear(LerpVector(CVector3D(0, 0, 0), CVector3D(4, 8, -4), 0.25f), 1, 2, -1, 0.0f);
    ExpectNear(LerpVector(CVector3D(0, 0, 0), CVector3D(4, 8, -4), 3.0f), 4, 8, -4, 0.0f);
    // The tolerance is inclusive; 1, 1.5 and 0.5 are exact in binary, so this really tests the
    // boundary.
    EXPECT_TRUE(IsNearlyEqual(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(IsNearlyEqual(1.0f, 1.6f, 0.5f));
}

TEST(MathHelpers, PointSegmentDistance)
{
    const CVector3D p(0, 3, 0);
    CVector3D closest(9, 9, 9);
    EXPECT_EQ(PointSegmentDistance(p, CVector3D(0, 0, 0), CVector3D(0, 0, 0), &closest), 3.0f);
    EXPECT_EQ(PointSegmentDistance(p, CVector3D(-1, 0, 0), CVector3D(1, 0, 0), &closest), 3.0f);
    ExpectNear(closest, 0, 0, 0, 0.0f);
    closest = CVector3D(9, 9, 9);
    // The perpendicular foot at x = 0 lies before the start, so the distance is to the nearer end:
    // sqrt(1 + 9).
    EXPECT_FLOAT_EQ(PointSegmentDistance(p, CVector3D(1, 0, 0), CVector3D(2, 0, 0), &closest),
                    std::sqrt(10.0f));
    ExpectNear(closest, 9, 9, 9, 0.0f); // beyond the ends: left as it was
    EXPECT_FLOAT_EQ(PointSegmentDistance(p, CVector3D(-2, 0, 0), CVector3D(-1, 0, 0), nullptr),
                    std::sqrt(10.0f));
}

TEST(MathHelpers, CountdownsRunWhileNotNegativeAndFireAtZero)
{
    // Negative means off, so the step must stop at 0: 0.2 - 0.25 = -0.05 would otherwise read as
    // disarmed.
    struct STCase
    {
        float start;
        float dt;
        bool fires;
        float after;
    };
    const STCase cases[] = {
        {-1.0f, 0.5f, false, -1.0f}, // disarmed: untouched
        {1.0f, 0.25f, false, 0.75f},
        {0.2f, 0.25f, true, 0.0f}, // stops at 0 in the frame it runs out
        {0.0f, 0.25f, true, 0.0f}, // and fires while it stands there
    };
    for (const STCase& test : cases)
    {
        float countdown = test.start;
        EXPECT_EQ(StepCountdown(countdown, test.dt), test.fires) << test.start;
        EXPECT_FLOAT_EQ(countdown, test.after) << test.start;
    }
}

TEST(MathHelpers, AForceForAStepStaysFiniteWithoutFrameTime)
{
    const CVector3D step(3.0f, -6.0f, 1.5f);
    for (float dt : {0.0f, -0.1f})
    {
        // Without positive frame time the step comes back undivided, which avoids an infinite or
        // reversed force.
        const CVector3D force = ForceForStep(step, dt);
        EXPECT_EQ(force.x, 3.0f);
        EXPECT_EQ(force.y, -6.0f);
    }
    EXPECT_FLOAT_EQ(ForceForStep(step, 0.5f).x, 6.0f);
}

TEST(MathHelpers, FlatDistanceIgnoresHeight)
{
    EXPECT_EQ(FlatSquaredDistance(CVector3D(0, 50, 0), CVector3D(3, -20, 4)), 25.0f);
}

TEST(MathHelpers, FlatVectorsDropTheHeightAndTheZeroVectorStaysZero)
{
    const CVector3D flat = Flat(CVector3D(3, 7, -4));
    EXPECT_EQ(flat.x, 3.0f);
    EXPECT_EQ(flat.y, 0.0f);
    EXPECT_EQ(flat.z, -4.0f);
    const CVector3D unit = FlatUnit(CVector3D(3, 7, -4));
    // The length is taken after the height is dropped: 3 / 5 and -4 / 5.
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_EQ(unit.y, 0.0f);
    EXPECT_FLOAT_EQ(unit.z, -0.8f);
    // Only height was present, so nothing is left to normalise, and dividing by that zero length
    // would give NaN.
    const CVector3D zero = FlatUnit(CVector3D(0, 9, 0));
    EXPECT_EQ(zero.GetSqrMagnitude(), 0.0f);
    EXPECT_EQ(FlatDistance(CVector3D(0, 50, 0), CVector3D(3, -20, 4)), 5.0f);
}
