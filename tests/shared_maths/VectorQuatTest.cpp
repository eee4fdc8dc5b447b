// Vectors and quaternions: the w tag, length operations, products, Euler conversions and
// interpolation.
#include "MathsTestUtil.h"

#include "shared/maths/Quat.h"
#include "shared/maths/Vector2D.h"

#include <cmath>
#include <numbers>

namespace
{
const float kPi = std::numbers::pi_v<float>;
}

TEST(Vector3D, EveryBuilderSetsWToOne)
{
    // The two operands carry different w values, neither of them 1, so a builder that copied or
    // combined w would show up: 7 + 9 = 16, 7 - 9 = -2, 7 * 2 = 14.
    CVector3D tagged(1.0f, 2.0f, 3.0f);
    tagged.w = 7.0f;
    CVector3D other(4.0f, 5.0f, 6.0f);
    other.w = 9.0f;

    // A new vector already has w = 1, which would hide a method that never writes w. These three
    // therefore start from w = 0.
    CVector3D set;
    set.w = 0.0f;
    set.Set(1.0f, 1.0f, 1.0f);
    CVector3D diff;
    diff.w = 0.0f;
    diff.Difference(tagged, other);
    CVector3D cross;
    cross.w = 0.0f;
    cross.Cross(tagged, other);
    CMatrix4x4 id = MakeIdentity();

    const CVector3D built[] = {CVector3D(),
                               CVector3D(SIMPLE_VERTEX{1, 2, 3}),
                               set,
                               diff,
                               cross,
                               tagged.CutX(),
                               tagged.CutY(),
                               tagged.CutZ(),
                               tagged + other,
                               tagged - other,
                               tagged * 2.0f,
                               tagged / 2.0f,
                               -tagged,
                               tagged * id,
                               CVector3D::SCross(tagged, other)};
    for (const CVector3D& v : built)
    {
        EXPECT_EQ(v.w, 1.0f);
    }

    // In-place operations keep whatever w was there.
    CVector3D kept = tagged;
    // This also backs the array above: copying carries w along, so the entries set, diff and cross
    // report the w their own methods wrote.
    EXPECT_EQ(kept.w, 7.0f); // assignment copies w
    kept += other;
    kept -= other;
    kept *= 2.0f;
    kept /= 2.0f;
    kept.Negate();
    // From here the length goes 1, 2, 1: KeepIn has to stretch the unit vector to its lower limit
    // 2 and ClampMax has to cut it back to 1, so both really rescale the vector before w is
    // checked.
    kept.Normalize();
    kept.KeepIn(2.0f, 3.0f);
    kept.ClampMax(1.0f);
    kept.RotateWith(id);
    kept.InvRotateWith(id);
    EXPECT_EQ(kept.w, 7.0f);
}

TEST(Vector3D, LengthOperations)
{
    struct Case
    {
        const char* name;
        CVector3D in;
        void (*op)(CVector3D&);
        CVector3D out;
    };
    // ClampMin and ClampMax are held to the same results: both are upper limits, leaving length 2
    // alone and cutting 10 to 5. Only KeepIn lengthens, and it leaves a zero vector alone because
    // there is no direction to stretch it in.
    const Case cases[] = {
        {"normalise zero", CVector3D(0, 0, 0), [](CVector3D& v) { v.Normalize(); },
         CVector3D(0, 0, 0)},
        {"normalise 3-0-4", CVector3D(3, 0, 4), [](CVector3D& v) { v.Normalize(); },
         CVector3D(0.6f, 0, 0.8f)},
        {"clamp-min keeps short", CVector3D(0, 2, 0), [](CVector3D& v) { v.ClampMin(5); },
         CVector3D(0, 2, 0)},
        {"clamp-min shortens long", CVector3D(0, 10, 0), [](CVector3D& v) { v.ClampMin(5); },
         CVector3D(0, 5, 0)},
        {"clamp-max shortens long", CVector3D(0, 10, 0), [](CVector3D& v) { v.ClampMax(5); },
         CVector3D(0, 5, 0)},
        {"clamp-max keeps short", CVector3D(0, 2, 0), [](CVector3D& v) { v.ClampMax(5); },
         CVector3D(0, 2, 0)},
        {"keep-in lengthens", CVector3D(0, 0, 2), [](CVector3D& v) { v.KeepIn(5, 8); },
         CVector3D(0, 0, 5)},
        {"keep-in shortens", CVector3D(0, 0, 10), [](CVector3D& v) { v.KeepIn(5, 8); },
         CVector3D(0, 0, 8)},
        {"keep-in leaves inside", CVector3D(6, 0, 0), [](CVector3D& v) { v.KeepIn(5, 8); },
         CVector3D(6, 0, 0)},
        {"keep-in zero stays", CVector3D(0, 0, 0), [](CVector3D& v) { v.KeepIn(5, 8); },
         CVector3D(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The operations work in place and the table is const, so each one gets its own copy.
        CVector3D v = c.in;
        c.op(v);
        ExpectNear(v, c.out.x, c.out.y, c.out.z);
    }
}

TEST(Vector3D, ProductsDistancesAndComparison)
{
    CVector3D d;
    // The result is the second argument minus the first: 5 - 1, 5 - 2, 5 - 3.
    d.Difference(CVector3D(1, 2, 3), CVector3D(5, 5, 5));
    EXPECT_EQ(d, CVector3D(4, 3, 2));

    EXPECT_EQ(CVector3D::SCross(CVector3D(1, 0, 0), CVector3D(0, 1, 0)), CVector3D(0, 0, 1));
    EXPECT_EQ(CVector3D(1, 2, 3) * CVector3D(4, 5, 6), 32.0f);
    EXPECT_EQ(CVector3D::SqrDist(CVector3D(1, 1, 1), CVector3D(2, 3, 4)), 14.0f);
    // The negative y shows that absolute values are summed: 1 + 4 + 3 = 8.
    EXPECT_EQ(CVector3D::ManhattanDistance(CVector3D(1, 1, 1), CVector3D(2, -3, 4)), 8.0f);
    EXPECT_EQ(CVector3D(3, 0, 4).GetMagnitude(), 5.0f);
    EXPECT_EQ(CVector3D(1, 2, 3).SqrDistanceToVertex(SIMPLE_VERTEX{1, 2, 5}), 4.0f);

    // Crosses of vectors off the axes: every component is a difference of two products, the
    // result stands square to both and turns round with the operands.
    const struct
    {
        // The inputs are small whole numbers and halves, so products and sums are exact in float
        // and can be compared without a tolerance. First row: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 -
        // 2*4 = -3.
        CVector3D a, b, cross;
    } crosses[] = {
        {CVector3D(1, 2, 3), CVector3D(4, 5, 6), CVector3D(-3, 6, -3)},
        {CVector3D(2, -1, 0.5f), CVector3D(-3, 4, 2), CVector3D(-4, -5.5f, 5)},
        {CVector3D(0, 3, 4), CVector3D(5, 0, 0), CVector3D(0, 20, -15)},
    };
    for (const auto& c : crosses)
    {
        const CVector3D n = CVector3D::SCross(c.a, c.b);
        EXPECT_EQ(n, c.cross);
        EXPECT_EQ(CVector3D::SCross(c.b, c.a), -c.cross);
        EXPECT_EQ(n * c.a, 0.0f);
        EXPECT_EQ(n * c.b, 0.0f);
        // Cross may be given itself as either operand.
        CVector3D first = c.a, second = c.b;
        // Writing x before y and z are worked out would spoil this: in the first row y would
        // become 3*4 - (-3)*6 = 30 instead of 6.
        first.Cross(first, c.b);
        second.Cross(c.a, second);
        EXPECT_EQ(first, c.cross);
        EXPECT_EQ(second, c.cross);
    }

    // w takes no part in comparisons; -0 equals +0.
    CVector3D p(1, 2, 3), q(1, 2, 3);
    q.w = 5.0f;
    EXPECT_TRUE(p == q);
    EXPECT_FALSE(p != q);
    EXPECT_TRUE(CVector3D(-0.0f, 0, 0) == CVector3D(0.0f, 0, 0));
    // Comparison has no tolerance: a difference of 0.0001 in one component is enough.
    EXPECT_TRUE(CVector3D(1, 2, 3) != CVector3D(1, 2, 3.0001f));
}

TEST(Vector3D, AngleWith)
{
    EXPECT_NEAR(CVector3D(1, 0, 0).AngleWith(CVector3D(0, 3, 0)), kPi / 2, 1e-6f);
    // A vector with itself: 0, or NaN when the rounded cosine passes 1. Never anything else.
    const CVector3D v(0.3f, 0.7f, 0.1f);
    const float self = v.AngleWith(v);
    // The arc cosine is steep near 1: a cosine one rounding step short, about 1 - 6e-8, already
    // gives an angle near 3.5e-4, hence the bound of 1e-3.
    EXPECT_TRUE(std::isnan(self) || self < 1e-3f);
    EXPECT_TRUE(std::isnan(CVector3D(0, 0, 0).AngleWith(CVector3D(1, 0, 0))));
}

TEST(Vector3D, RotateWithAndBack)
{
    CMatrix4x4 r;
    r.Rota(0.3f, -1.2f, 2.1f);
    r.Translate(100, 200, 300); // ignored by both
    CVector3D v(1, 2, 3);
    v.RotateWith(r);
    // A translation that leaked in could cancel out on the way back, so the length is checked
    // between the two turns as well.
    EXPECT_NEAR(v.GetMagnitude(), std::sqrt(14.0f), 1e-5f);
    v.InvRotateWith(r);
    ExpectNear(v, 1, 2, 3, 1e-5f);
}

TEST(Vector2D, MagnitudeAndNormalize)
{
    CVector2D v(3, 4);
    EXPECT_EQ(v.GetMagnitude(), 5.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    CVector2D zero;
    zero.Normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
}

namespace
{
// Compares component by component, so q and -q count as different although they are the same
// rotation. The Slerp tests rely on this.
void ExpectQuatNear(const CQuat& a, const CQuat& b, float eps = 1e-6f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
    EXPECT_NEAR(a.w, b.w, eps);
}

// n must have unit length, or the result is not a unit quaternion. The angle is halved because q v
// q~ applies it twice: a quarter turn about Z gives (0, 0, 0.7071, 0.7071).
CQuat AxisAngle(const CVector3D& n, float a)
{
    const float s = std::sin(a / 2);
    return CQuat(n.x * s, n.y * s, n.z * s, std::cos(a / 2));
}
} // namespace

TEST(Quat, EulerRoundTrips)
{
    CQuat q;
    q.MakeFromEuler(0, 0, 0);
    ExpectQuatNear(q, CQuat(0, 0, 0, 1), 0.0f);

    // The same rotation can be written with other angles, so a round trip returns the input only
    // while Y stays within a quarter turn (1.2 < 1.571) and X and Z within a half turn (3.0 <
    // 3.142). New rows must keep to that.
    const float angles[][3] = {
        {0.3f, -0.2f, 1.1f}, {-1.0f, 0.5f, -2.5f}, {2.0f, 1.2f, 0.1f}, {0, 0, 3.0f}};
    for (const auto& a : angles)
    {
        SCOPED_TRACE(testing::Message() << a[0] << ", " << a[1] << ", " << a[2]);
        q.MakeFromEuler(a[0], a[1], a[2]);
        float ax, ay, az;
        q.GetEulers(&ax, &ay, &az);
        EXPECT_NEAR(ax, a[0], 1e-5f);
        EXPECT_NEAR(ay, a[1], 1e-5f);
        EXPECT_NEAR(az, a[2], 1e-5f);
    }

    // Straight along Y: X is folded into Z, but the rotation is the same.
    q.MakeFromEuler(0.4f, kPi / 2, 0.3f);
    float ax, ay, az;
    q.GetEulers(&ax, &ay, &az);
    // With Y at a quarter turn only the difference of Z and X matters, so Z comes back near 0.3 -
    // 0.4 = -0.1. That is why the rotations are compared below and not the angles.
    EXPECT_EQ(ax, 0.0f);
    EXPECT_NEAR(ay, kPi / 2, 1e-6f);
    CQuat back;
    back.MakeFromEuler(ax, ay, az);
    const CVector3D probe(0.2f, 0.5f, -0.8f);
    const CVector3D r1 = q.Rotate(probe), r2 = back.Rotate(probe);
    ExpectNear(r1, r2.x, r2.y, r2.z, 1e-5f);
}

TEST(Quat, MakeFromEulerAppliesXThenYThenZ)
{
    const float ax = 0.7f, ay = -0.4f, az = 1.3f;
    CQuat q;
    q.MakeFromEuler(ax, ay, az);
    const CQuat qz = AxisAngle(CVector3D(0, 0, 1), az);
    const CQuat qy = AxisAngle(CVector3D(0, 1, 0), ay);
    const CQuat qx = AxisAngle(CVector3D(1, 0, 0), ax);
    // Rotate computes q v q~, so the rightmost factor acts on the vector first.
    ExpectQuatNear(q, qz * qy * qx);
}

TEST(Quat, GetMatrixAgainstRotationMatrices)
{
    CMatrix4x4 m;
    CQuat().GetMatrix(&m);
    EXPECT_EQ(MaxDiff(m, MakeIdentity()), 0.0f);

    // The quaternion turns v one way, its matrix (row-vector convention) the other way.
    const float a = 0.9f;
    const CQuat qz = AxisAngle(CVector3D(0, 0, 1), a);
    ExpectNear(qz.Rotate(CVector3D(1, 0, 0)), std::cos(a), std::sin(a), 0);
    qz.GetMatrix(&m);
    CMatrix4x4 rz;
    rz.RotaZ(-a);
    EXPECT_LT(MaxDiff(m, rz), 1e-6f);

    // For Euler angles the quaternion's matrix is the transpose of Rota.
    CQuat q;
    q.MakeFromEuler(0.3f, -0.2f, 1.1f);
    q.GetMatrix(&m);
    CMatrix4x4 rota, transposed;
    rota.Rota(0.3f, -0.2f, 1.1f);
    transposed.TransposeOf(rota);
    EXPECT_LT(MaxDiff(m, transposed), 1e-6f);
}

TEST(Quat, ProductsAndConjugates)
{
    // Neither quaternion has unit length: the product is plain algebra and must not normalise. The
    // values are exact in float, for example x = -8 + 3 + 2 - 1.5 = -4.5.
    const CQuat p(1, 2, 3, 4), q(-2, 0.5f, 1, 3);
    const CQuat pq = p * q;
    // Hamilton product, written out.
    ExpectQuatNear(pq,
                   CQuat(4 * -2 + 1 * 3 + 2 * 1 - 3 * 0.5f, 4 * 0.5f - 1 * 1 + 2 * 3 + 3 * -2,
                         4 * 1 + 1 * 0.5f - 2 * -2 + 3 * 3, 4 * 3 - 1 * -2 - 2 * 0.5f - 3 * 1),
                   0.0f);
    CQuat c;
    c.Conjugate(p);
    ExpectQuatNear(c, ~p, 0.0f);
    ExpectQuatNear(~p, CQuat(-1, -2, -3, 4), 0.0f);

    CQuat z(0, 0, 0, 0);
    z.Normalize();
    ExpectQuatNear(z, CQuat(0, 0, 0, 0), 0.0f);

    // Rotate(q, r) = q r q~ turns a pure quaternion like Rotate(v).
    const CQuat unit = AxisAngle(CVector3D(0, 1, 0), 0.5f);
    CQuat turned;
    // The vector travels in x, y, z with w = 0. The turning quaternion must be unit, as q r q~
    // scales by its squared length.
    turned.Rotate(unit, CQuat(1, 2, 3, 0));
    const CVector3D v = unit.Rotate(CVector3D(1, 2, 3));
    ExpectNear(v, turned.x, turned.y, turned.z);
}

TEST(Quat, SlerpEndsAndOppositeQuaternion)
{
    const CQuat q1 = AxisAngle(CVector3D(0, 1, 0), 0.2f);
    const CQuat q2 = AxisAngle(CVector3D(1, 0, 0), 2.0f);
    // The dot product of q1 and q2 is cos(0.1) * cos(1), about 0.54, so q2 is on the near side and
    // neg2, at -0.54, has to be flipped.
    const CQuat neg2(-q2.x, -q2.y, -q2.z, -q2.w);
    CQuat out;

    CQuat::Slerp(q1, q2, 0.0f, out);
    ExpectQuatNear(out, q1);
    CQuat::Slerp(q1, q2, 1.0f, out);
    ExpectQuatNear(out, q2);
    // The far end is taken on the near hemisphere: -q2, the same rotation.
    CQuat::Slerp(q1, neg2, 1.0f, out);
    ExpectQuatNear(out, q2);

    // Halfway stays unit and halfway in angle.
    CQuat::Slerp(q1, q2, 0.5f, out);
    EXPECT_NEAR(out.GetMagnitude(), 1.0f, 1e-6f);
    // Equal dot products with both ends mean equal angles to both.
    EXPECT_NEAR(CQuat::Dot(out, q1), CQuat::Dot(out, q2), 1e-6f);

    // Once flipped, the far end equals q1 and the angle between them is 0, where dividing by its
    // sine would fail. Any t must still give q1.
    const CQuat opposite(-q1.x, -q1.y, -q1.z, -q1.w);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        CQuat::Slerp(q1, opposite, t, out);
        ExpectQuatNear(out, q1);
    }

    // Lerp normalises.
    CQuat::Lerp(CQuat(0, 0, 0, 2), CQuat(0, 0, 2, 0), 0.5f, out);
    // The midpoint (0, 0, 1, 1) has length sqrt(2), and dividing by it gives 0.7071 twice.
    ExpectQuatNear(out, CQuat(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)));
}
