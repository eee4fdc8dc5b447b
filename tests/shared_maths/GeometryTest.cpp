// Planes, rays and boxes: classification, the ray tests, culling and the overlap tests.
#include "MathsTestUtil.h"

#include "shared/maths/Aabb.h"
#include "shared/maths/Obb.h"
#include "shared/maths/Plane.h"
#include "shared/maths/Polygon.h"
#include "shared/maths/Ray.h"

#include <cmath>
#include <numbers>

namespace
{
// Checks the geometry classes on shapes small enough to work out by hand, most of them made by
// MakePlane, MakeObb and TurnedObb. Planes come in two forms that run through several tests: one
// built by Set satisfies n.x + d = 0, while the one a CPolygon returns satisfies n.x = d. Ray
// results are multiples of the direction vector, so t is a distance only when the direction has
// length 1. Where two classes offer the same test, both are called and must agree.
const float kPi = std::numbers::pi_v<float>;

// The plane through p with normal n, in the form where d = -(n.p).
CPlane MakePlane(const CVector3D& n, const CVector3D& p)
{
    CPlane plane;
    plane.Set(n, p);
    return plane;
}

// An axis-aligned oriented box.
CObb MakeObb(const CVector3D& centre, float ex, float ey, float ez)
{
    CObb box;
    box.centre = centre;
    box.axis[0] = CVector3D(1, 0, 0);
    box.axis[1] = CVector3D(0, 1, 0);
    box.axis[2] = CVector3D(0, 0, 1);
    box.extent[0] = ex;
    box.extent[1] = ey;
    box.extent[2] = ez;
    return box;
}

// The same box turned about Z.
CObb TurnedObb(const CVector3D& centre, float angle, float e)
{
    CObb box = MakeObb(centre, e, e, e);
    box.axis[0] = CVector3D(std::cos(angle), std::sin(angle), 0);
    box.axis[1] = CVector3D(-std::sin(angle), std::cos(angle), 0);
    return box;
}
} // namespace

TEST(Plane, BuildersAndClassification)
{
    const CPlane p = MakePlane(CVector3D(0, 1, 0), CVector3D(0, 5, 0));
    // d = -(0*0 + 1*5 + 0*0) = -5.
    EXPECT_EQ(p.d, -5.0f);
    EXPECT_EQ(p.Classify(CVector3D(0, 6, 0)), CLASSIFY_FRONT);
    EXPECT_EQ(p.Classify(CVector3D(0, 4, 0)), CLASSIFY_BACK);
    // About a millionth off the plane still counts as on it, so Classify works with a tolerance.
    EXPECT_EQ(p.Classify(CVector3D(0, 5.000001f, 0)), CLASSIFY_ON);

    CPlane three;
    three.Set(CVector3D(0, 0, 2), CVector3D(3, 0, 2), CVector3D(0, 3, 2));
    // The normal is the cross product of the edges from the first point, (3, 0, 0) x (0, 3, 0) =
    // (0, 0, 9), scaled to length 1. Swapping two points would turn the plane round.
    ExpectNear(three.normal, 0, 0, 1, 0.0f);
    EXPECT_EQ(three.d, -2.0f);

    CPlane given;
    // The d passed in has to agree with the normal and point: -(1 * 4) = -4.
    given.Set(CVector3D(1, 0, 0), CVector3D(4, 0, 0), -4.0f);
    EXPECT_EQ(given.d, -4.0f);
    EXPECT_EQ(given.Classify(CVector3D(5, 0, 0)), CLASSIFY_FRONT);
}

TEST(Plane, DistanceReadsTheFormThePlaneWasBuiltIn)
{
    // A plane from Set (d = -5) and a collision polygon's plane (d = 5) through the same
    // points both measure 1 to (0, 6, 0).
    const CPlane built = MakePlane(CVector3D(0, 1, 0), CVector3D(0, 5, 0));
    EXPECT_EQ(built.Distance(CVector3D(0, 6, 0)), 1.0f);
    // The point lies behind the plane (2 - 5 = -3), and the result is still positive: Distance
    // gives no side, Classify does.
    EXPECT_EQ(built.Distance(CVector3D(0, 2, 0)), 3.0f);

    const CVector3D tri[] = {CVector3D(0, 5, 0), CVector3D(0, 5, 1), CVector3D(1, 5, 0)};
    CPolygon poly;
    poly.Set(tri, 3);
    const CPlane polyPlane = poly.GetPlane();
    // The opposite sign to the plane from Set, for the same points: here d = n.p = 5. Read in the
    // other form, the point (0, 6, 0) would measure 6 + 5 = 11 instead of 1.
    ASSERT_EQ(polyPlane.d, 5.0f);
    ExpectNear(polyPlane.normal, 0, 1, 0, 0.0f);
    EXPECT_EQ(polyPlane.Distance(CVector3D(0, 6, 0)), 1.0f);
    // Classification of that plane agrees with the one built by Set.
    EXPECT_EQ(polyPlane.Classify(CVector3D(0, 6, 0)), CLASSIFY_FRONT);
    EXPECT_EQ(polyPlane.Classify(CVector3D(0, 4, 0)), CLASSIFY_BACK);
}

TEST(Plane, ClassifyPolygon)
{
    const CPlane z0 = MakePlane(CVector3D(0, 0, 1), CVector3D(0, 0, 0));
    struct Case
    {
        const char* name;
        CVector3D p[3];
        int expected;
    };
    // Vertices on the plane do not decide the side: with z values 0, 1 and 1 the triangle is in
    // front. Only vertices on both sides make it spanning, and only a triangle wholly in the plane
    // counts as on it.
    const Case cases[] = {
        {"in the plane", {CVector3D(0, 0, 0), CVector3D(1, 0, 0), CVector3D(0, 1, 0)}, 2},
        {"touching, else in front",
         {CVector3D(0, 0, 0), CVector3D(1, 0, 1), CVector3D(0, 1, 1)},
         0},
        {"behind", {CVector3D(0, 0, -1), CVector3D(1, 0, -1), CVector3D(0, 1, -2)}, 1},
        {"spanning", {CVector3D(0, 0, -1), CVector3D(1, 0, 1), CVector3D(0, 1, 1)}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPolygon poly;
        poly.Set(c.p, 3);
        EXPECT_EQ(z0.Classify(poly), c.expected);
    }
}

TEST(Plane, ClipRay)
{
    const CPlane z0 = MakePlane(CVector3D(0, 0, 1), CVector3D(0, 0, 0));
    CRay front, back;

    const CRay fromFront(CVector3D(1, 2, 5), CVector3D(0, 0, -1));
    // The ray meets the plane after 5 of its 10 units. The front piece keeps the original origin,
    // and the back piece starts at the crossing point (1, 2, 0) with the same direction.
    ASSERT_TRUE(z0.Clip(&fromFront, 10.0f, &front, &back));
    ExpectNear(front.origin, 1, 2, 5, 0.0f);
    ExpectNear(back.origin, 1, 2, 0, 0.0f);
    ExpectNear(back.direction, 0, 0, -1, 0.0f);

    const CRay fromBack(CVector3D(0, 0, -3), CVector3D(0, 0, 1));
    // Coming from behind, it is the front piece that starts at the crossing. An output that is not
    // wanted may be null.
    ASSERT_TRUE(z0.Clip(&fromBack, 10.0f, &front, nullptr));
    ExpectNear(front.origin, 0, 0, 0, 0.0f);

    EXPECT_FALSE(z0.Clip(&fromFront, 4.0f, &front, &back)); // stops short of the plane

    // A ray that starts on the plane is not split and does not claim to be.
    const CRay onPlane(CVector3D(0, 0, 0), CVector3D(0, 0, 1));
    // Marker values, so that the check below can tell that a refused split leaves its output
    // alone.
    front.Set(CVector3D(9, 9, 9), CVector3D(9, 9, 9));
    EXPECT_FALSE(z0.Clip(&onPlane, 10.0f, &front, &back));
    ExpectNear(front.origin, 9, 9, 9, 0.0f);
}

TEST(Plane, PlaneAndShapeIntersections)
{
    // x = 1 and y = 2 meet in the line through (1, 2, 0) along z, whatever form each plane is in.
    CPlane x1 = MakePlane(CVector3D(1, 0, 0), CVector3D(1, 0, 0));
    const CVector3D wall[] = {CVector3D(0, 2, 0), CVector3D(1, 2, 0), CVector3D(0, 2, 1)};
    CPolygon poly;
    poly.Set(wall, 3); // form B: normal (0, -1, 0), d = -2
    CRay line;
    // The two planes store d with opposite conventions. Reading the wall's normal (0, -1, 0) and d
    // = -2 in the form Set uses would put the line at y = -2.
    ASSERT_TRUE(x1.Intersects(poly.GetPlane(), &line));
    ExpectNear(line.origin, 1, 2, 0);
    // The line may run either way along z, so only the size of the component is checked.
    EXPECT_NEAR(std::fabs(line.direction.z), 1.0f, 1e-6f);
    EXPECT_TRUE(x1.Intersects(poly.GetPlane(), nullptr));
    // Parallel planes have no common line, even when one normal is longer and points the other
    // way.
    EXPECT_FALSE(x1.Intersects(MakePlane(CVector3D(-2, 0, 0), CVector3D(5, 0, 0)), &line));

    // The corners have x values 0, 2 and 0, on both sides of x = 1. In the next triangle they are
    // 2, 3 and 2, all on one side.
    EXPECT_TRUE(x1.Intersects(CVector3D(0, 0, 0), CVector3D(2, 0, 0), CVector3D(0, 1, 0)));
    EXPECT_FALSE(x1.Intersects(CVector3D(2, 0, 0), CVector3D(3, 0, 0), CVector3D(2, 1, 0)));

    const CAabb box(CVector3D(-1, -1, -1), CVector3D(1, 1, 1));
    EXPECT_TRUE(MakePlane(CVector3D(1, 0, 0), CVector3D(0.5f, 0, 0)).Intersects(box));
    EXPECT_TRUE(MakePlane(CVector3D(1, 0, 0), CVector3D(1, 0, 0)).Intersects(box)); // a face
    EXPECT_FALSE(MakePlane(CVector3D(1, 0, 0), CVector3D(3, 0, 0)).Intersects(box));
    // The plane is tried on both sides of the box, since a test that ignored the sign of the
    // distance could pass one and fail the other.
    EXPECT_FALSE(MakePlane(CVector3D(1, 0, 0), CVector3D(-3, 0, 0)).Intersects(box));

    const CObb turned = TurnedObb(CVector3D(0, 0, 0), kPi / 4, 1.0f);
    // The turned box reaches 1.414 along x, so x = 1.4 cuts it and x = 1.5 does not, although its
    // half-size is only 1.
    EXPECT_TRUE(MakePlane(CVector3D(1, 0, 0), CVector3D(1.4f, 0, 0)).Intersects(turned));
    EXPECT_FALSE(MakePlane(CVector3D(1, 0, 0), CVector3D(1.5f, 0, 0)).Intersects(turned));
}

TEST(Ray, Triangle)
{
    const CVector3D p0(0, 1, 0), p1(1, -1, 0), p2(-1, -1, 0); // faces -Z, towards the ray
    const CRay ray(CVector3D(0, 0, -5), CVector3D(0, 0, 1));
    for (bool cull : {false, true})
    {
        SCOPED_TRACE(cull ? "cull" : "no cull");
        float t = -1.0f;
        EXPECT_TRUE(ray.Intersects(p0, p1, p2, cull, &t));
        EXPECT_FLOAT_EQ(t, 5.0f);
        // The reversed winding is a miss for both values of cull, so passing false does not make
        // the triangle two-sided.
        EXPECT_FALSE(ray.Intersects(p2, p1, p0, cull, &t)); // the other winding
        EXPECT_TRUE(ray.Intersects(p0, p1, p2, cull, 6.0f, &t));
        t = -1.0f;
        // The plane of the triangle is 5 away and the limit is 4. Since t is filled in even so, a
        // caller must go by the return value and not by t.
        EXPECT_FALSE(ray.Intersects(p0, p1, p2, cull, 4.0f, &t));
        EXPECT_FLOAT_EQ(t, 5.0f); // written before the length check
    }
    // Hits behind the origin count; misses beside the triangle do not.
    float t;
    // The triangle lies 5 units behind this origin, hence the negative t. A caller interested only
    // in what lies ahead must check the sign itself.
    EXPECT_TRUE(CRay(CVector3D(0, 0, 5), CVector3D(0, 0, 1)).Intersects(p0, p1, p2, false, &t));
    EXPECT_FLOAT_EQ(t, -5.0f);
    EXPECT_FALSE(CRay(CVector3D(3, 0, -5), CVector3D(0, 0, 1)).Intersects(p0, p1, p2, false, &t));
}

TEST(Ray, AxisAlignedBox)
{
    const CAabb box(CVector3D(-1, -1, -1), CVector3D(1, 1, 1));
    struct Case
    {
        const char* name;
        CRay ray;
        float length;
        bool hit;
        float t;
    };
    const float inf = INFINITY;
    // t is the first crossing, or the exit when the ray starts inside. With direction (2, 0, 0)
    // the face at x = -1 is reached from -5 after 4 / 2 = 2. Running exactly along a face is a
    // hit, and so is a length limit equal to t, as in the last case.
    const Case cases[] = {
        {"from outside", CRay(CVector3D(-5, 0, 0), CVector3D(1, 0, 0)), inf, true, 4.0f},
        {"half-speed direction", CRay(CVector3D(-5, 0, 0), CVector3D(2, 0, 0)), inf, true, 2.0f},
        {"start inside: exit", CRay(CVector3D(0.5f, 0, 0), CVector3D(1, 0, 0)), inf, true, 0.5f},
        {"parallel inside a slab", CRay(CVector3D(-5, 0.5f, 0.5f), CVector3D(1, 0, 0)), inf, true,
         4.0f},
        {"parallel on a face", CRay(CVector3D(-5, 1, 0), CVector3D(1, 0, 0)), inf, true, 4.0f},
        {"parallel outside", CRay(CVector3D(-5, 2, 0), CVector3D(1, 0, 0)), inf, false, 0},
        {"pointing away", CRay(CVector3D(-5, 0, 0), CVector3D(-1, 0, 0)), inf, false, 0},
        {"diagonal miss", CRay(CVector3D(-5, 0, 0), CVector3D(1, 1, 0)), inf, false, 0},
        {"too short", CRay(CVector3D(-5, 0, 0), CVector3D(1, 0, 0)), 3.0f, false, 0},
        {"long enough", CRay(CVector3D(-5, 0, 0), CVector3D(1, 0, 0)), 4.0f, true, 4.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No case expects -1, so finding it afterwards means the call did not write t.
        float t1 = -1.0f, t2 = -1.0f;
        // An infinite length stands for the overload that takes no limit. Each case goes through
        // the ray's method and the box's, which must give the same answer.
        const bool viaRay =
            c.length == inf ? c.ray.Intersects(box, &t1) : c.ray.Intersects(box, c.length, &t1);
        const bool viaBox =
            c.length == inf ? box.Intersects(c.ray, &t2) : box.Intersects(c.ray, c.length, &t2);
        EXPECT_EQ(viaRay, c.hit);
        EXPECT_EQ(viaBox, c.hit);
        if (c.hit)
        {
            EXPECT_FLOAT_EQ(t1, c.t);
            EXPECT_FLOAT_EQ(t2, c.t);
        }
        else
        {
            EXPECT_EQ(t1, -1.0f); // t is written only for a hit
        }
    }
}

TEST(Ray, OrientedBoxAndPlane)
{
    const CObb turned = TurnedObb(CVector3D(10, 0, 0), kPi / 4, 1.0f);
    float t;
    ASSERT_TRUE(CRay(CVector3D(0, 0, 0), CVector3D(1, 0, 0)).Intersects(turned, &t));
    // The ray meets an upright edge of the turned box first, at 10 - 1.414 = 8.586. The 5.0 limit
    // below stops short of that.
    EXPECT_NEAR(t, 10.0f - std::sqrt(2.0f), 1e-5f);
    ASSERT_TRUE(turned.Intersects(CRay(CVector3D(10, 0, 0), CVector3D(0, 0, 1)), &t));
    EXPECT_NEAR(t, 1.0f, 1e-6f); // from inside: the exit
    EXPECT_FALSE(turned.Intersects(CRay(CVector3D(0, 0, 0), CVector3D(1, 0, 0)), 5.0f, &t));
    // At z = 3 the ray passes above the box, which reaches only to z = 1.
    EXPECT_FALSE(CRay(CVector3D(0, 0, 3), CVector3D(1, 0, 0)).Intersects(turned, &t));

    const CPlane z0 = MakePlane(CVector3D(0, 0, 1), CVector3D(0, 0, 0));
    CVector3D point;
    const CRay down(CVector3D(1, 2, 4), CVector3D(0, 0, -2));
    ASSERT_TRUE(down.Intersects(z0, true, &t, &point));
    // The start is 4 above the plane and the direction has length 2, so t is 2. The limit of 1
    // below is therefore too short.
    EXPECT_EQ(t, 2.0f);
    ExpectNear(point, 1, 2, 0, 0.0f);
    EXPECT_FALSE(down.Intersects(z0, true, 1.0f, &t, &point));
    const CRay up(CVector3D(1, 2, -4), CVector3D(0, 0, 1));
    EXPECT_FALSE(up.Intersects(z0, true, &t, nullptr)); // runs along the normal: culled
    EXPECT_TRUE(up.Intersects(z0, false, &t, nullptr));
    // A plane behind the origin is a miss, unlike a triangle behind it, which is reported with a
    // negative t.
    EXPECT_FALSE(CRay(CVector3D(0, 0, 4), CVector3D(0, 0, 1)).Intersects(z0, false, &t, nullptr));
    // Parallel to the plane and off it, so there is no crossing to report.
    EXPECT_FALSE(CRay(CVector3D(0, 0, 4), CVector3D(1, 0, 0)).Intersects(z0, false, &t, nullptr));
}

TEST(Ray, DeTransformMatchesTheMovedBox)
{
    CMatrix4x4 m;
    m.Rota(0.3f, 1.0f, -0.4f);
    m.Translate(20, -5, 7);
    const CObb local = MakeObb(CVector3D(0, 0, 0), 1, 2, 3);
    CObb world;
    world.DeTransform(local, m);
    // The local box is centred on the origin, so rotation does not move its centre and only the
    // translation shows.
    ExpectNear(world.centre, 20, -5, 7, 0.0f);

    // The first ray is aimed at the centre and the third passes within 1 unit of it, less than the
    // smallest half-size, so both hit. The second passes about 9.7 from the centre, beyond the
    // box's half-diagonal of sqrt(14) = 3.74, and misses. Both outcomes are thus compared.
    const CRay rays[] = {CRay(CVector3D(0, 0, 0), world.centre),
                         CRay(CVector3D(0, 0, 0), CVector3D(20, 5, 7)),
                         CRay(CVector3D(30, -5, 7), CVector3D(-1, 0.1f, 0))};
    for (const CRay& worldRay : rays)
    {
        float tWorld = 0, tLocal = 0;
        const bool hitWorld = worldRay.Intersects(world, &tWorld);
        // DeTransform changes the ray in place, so it works on a copy. It takes the ray into the
        // space of the local box, which is the cheaper way to test a moved box.
        CRay localRay = worldRay;
        localRay.DeTransform(m);
        const bool hitLocal = localRay.Intersects(local, &tLocal);
        EXPECT_EQ(hitWorld, hitLocal);
        if (hitWorld)
        {
            // The two t values agree because a rotation and a translation keep lengths. A matrix
            // that scales would not allow this comparison.
            EXPECT_NEAR(tWorld, tLocal, 1e-4f);
        }
    }
}

TEST(Aabb, ConstructBoundsATurnedBox)
{
    CAabb box;
    box.centre = CVector3D(7, 7, 7); // left alone
    const CObb turned = TurnedObb(CVector3D(1, 2, 3), kPi / 4, 1.0f);
    box.Construct(&turned);
    const float h = std::sqrt(2.0f);
    // In x and y the bounds are the centre plus or minus 1.414; in z, the axis of the turn, they
    // stay 3 - 1 = 2 and 3 + 1 = 4.
    ExpectNear(box.minimum, 1 - h, 2 - h, 2, 1e-5f);
    ExpectNear(box.maximum, 1 + h, 2 + h, 4, 1e-5f);
    ExpectNear(box.centre, 7, 7, 7, 0.0f);

    // A box given with negated axes has the same bounds.
    CObb flipped = MakeObb(CVector3D(0, 0, 0), 1, 2, 3);
    flipped.axis[0] = CVector3D(-1, 0, 0);
    flipped.axis[2] = CVector3D(0, 0, -1);
    box.Construct(&flipped);
    // Each axis must contribute by its absolute value. Adding signed axes would swap minimum and
    // maximum along x and z here.
    ExpectNear(box.minimum, -1, -2, -3, 0.0f);
    ExpectNear(box.maximum, 1, 2, 3, 0.0f);
}

TEST(Aabb, CullOverlapAndPlanes)
{
    const CAabb big(CVector3D(-10, -10, -10), CVector3D(10, 10, 10));
    CPlane planes[6];
    big.GetPlanes(planes);
    // The order of the faces is part of what is checked: +x, -x, -z, +z, +y, -y. The normals point
    // out of the box, so each plane has d = -10 and the inside lies behind all six.
    const CVector3D normals[6] = {CVector3D(1, 0, 0), CVector3D(-1, 0, 0), CVector3D(0, 0, -1),
                                  CVector3D(0, 0, 1), CVector3D(0, 1, 0),  CVector3D(0, -1, 0)};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(planes[i].normal, normals[i]);
        EXPECT_EQ(planes[i].d, -10.0f);
    }
    // A null array is accepted; the call has only to return.
    big.GetPlanes(nullptr);

    struct Case
    {
        const char* name;
        CAabb box;
        int count;
        int expected;
    };
    // With no planes nothing can reject a box, so even a distant one is inside. The clipped box
    // spans x = 9 to 11 across the face at 10, and the outside one starts at y = 20, wholly in
    // front of the +y plane.
    const Case cases[] = {
        {"no planes", CAabb(CVector3D(50, 50, 50), CVector3D(60, 60, 60)), 0, CULL_INSIDE},
        {"inside", CAabb(CVector3D(-1, -1, -1), CVector3D(1, 1, 1)), 6, CULL_INSIDE},
        {"crossing a face", CAabb(CVector3D(9, -1, -1), CVector3D(11, 1, 1)), 6, CULL_CLIPPED},
        {"outside", CAabb(CVector3D(-1, 20, -1), CVector3D(1, 22, 1)), 6, CULL_OUTSIDE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.box.Cull(planes, c.count), c.expected);
        // The same box as an oriented box culls alike.
        const CVector3D ctr = (c.box.minimum + c.box.maximum) * 0.5f;
        const CVector3D ext = (c.box.maximum - c.box.minimum) * 0.5f;
        EXPECT_EQ(MakeObb(ctr, ext.x, ext.y, ext.z).Cull(planes, c.count), c.expected);
    }

    const CAabb a(CVector3D(0, 0, 0), CVector3D(1, 1, 1));
    // The constructor works out the centre, whereas Construct leaves it untouched.
    ExpectNear(a.centre, 0.5f, 0.5f, 0.5f, 0.0f);
    EXPECT_TRUE(a.Intersects(CAabb(CVector3D(1, 0, 0), CVector3D(2, 1, 1)))); // shared face
    EXPECT_FALSE(a.Intersects(CAabb(CVector3D(1.01f, 0, 0), CVector3D(2, 1, 1))));
    // Overlap on x and y is not enough: along z the boxes are 0.5 apart.
    EXPECT_FALSE(a.Intersects(CAabb(CVector3D(0, 0, -2), CVector3D(1, 1, -0.5f))));
    EXPECT_TRUE(a.Intersects(CVector3D(1, 0.5f, 0.5f))); // on a face
    EXPECT_FALSE(a.Intersects(CVector3D(1.01f, 0.5f, 0.5f)));
    // The whole stretch must lie inside, not just the origin. It ends at x = 0.1 + 0.9 = 1, on the
    // face, which still counts; a length of 1 ends at 1.1.
    EXPECT_TRUE(a.Contains(CRay(CVector3D(0.1f, 0.1f, 0.1f), CVector3D(1, 0, 0)), 0.9f));
    EXPECT_FALSE(a.Contains(CRay(CVector3D(0.1f, 0.1f, 0.1f), CVector3D(1, 0, 0)), 1.0f));
}

TEST(Obb, Overlaps)
{
    const CObb a = MakeObb(CVector3D(0, 0, 0), 1, 1, 1);
    EXPECT_TRUE(a.Intersects(a));
    // Two half-sizes of 1 add up to 2, so the centres may be at most 2 apart along x.
    EXPECT_FALSE(a.Intersects(MakeObb(CVector3D(2.01f, 0, 0), 1, 1, 1)));
    EXPECT_TRUE(a.Intersects(MakeObb(CVector3D(1.99f, 0, 0), 1, 1, 1)));
    EXPECT_TRUE(a.Intersects(MakeObb(CVector3D(2.0f, 0, 0), 1, 1, 1))); // touching

    // A box turned 45 degrees reaches sqrt(2) along x.
    EXPECT_TRUE(a.Intersects(TurnedObb(CVector3D(2.3f, 0, 0), kPi / 4, 1.0f)));
    // Along x the half-sizes add up to 1 + 1.414 = 2.414, which lies between the two distances
    // tried.
    EXPECT_FALSE(a.Intersects(TurnedObb(CVector3D(2.5f, 0, 0), kPi / 4, 1.0f)));
    // A thin rod passing an edge of the cube, separated only along the cross product of the
    // cube's x axis and the rod's length.
    const float s = std::sqrt(0.5f);
    // Along the separating axis (0, -s, s) the centres are exactly dist apart. The cube reaches 2s
    // = 1.414 and the rod 0.1 * s + 0.1 * s = 0.141, together 1.556. At 1.6 there is a gap and at
    // 1.5 there is none, and the 1.55 below just tells the two apart.
    for (float dist : {1.6f, 1.5f})
    {
        CObb rod;
        rod.centre = CVector3D(0, -dist * s, dist * s);
        rod.axis[0] = CVector3D(0, s, s);
        rod.axis[1] = CVector3D(s, -0.5f, 0.5f);
        rod.axis[2] = CVector3D(s, 0.5f, -0.5f);
        rod.extent[0] = 5.0f;
        rod.extent[1] = rod.extent[2] = 0.1f;
        EXPECT_EQ(a.Intersects(rod), dist < 1.55f) << dist;
    }

    EXPECT_FALSE(a.Intersects(CVector3D(10, 10, 10), CVector3D(11, 10, 10), CVector3D(10, 11, 10)));
    // All three corners lie outside the box, yet the triangle cuts through it at z = 0, so testing
    // the corners alone would miss this.
    EXPECT_TRUE(a.Intersects(CVector3D(-5, -5, 0), CVector3D(5, -5, 0), CVector3D(0, 5, 0)));
    // A triangle whose plane passes beside the box.
    EXPECT_FALSE(a.Intersects(CVector3D(3, 0, -5), CVector3D(3, 0, 5), CVector3D(3, 5, 0)));

    CVector3D corners[8];
    MakeObb(CVector3D(0, 0, 0), 1, 2, 3).GetCorners(corners);
    // Pins the order of the corners for code that picks them by index. It is not a binary count:
    // corner 1 negates x, corner 3 negates all three axes, and corner 7 negates x and z.
    ExpectNear(corners[0], 1, 2, 3, 0.0f);
    ExpectNear(corners[1], -1, 2, 3, 0.0f);
    ExpectNear(corners[3], -1, -2, -3, 0.0f);
    ExpectNear(corners[7], -1, 2, -3, 0.0f);
}
