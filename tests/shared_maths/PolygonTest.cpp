// Polygons: builders and their plane forms, hit tests, culling, splitting and clipping, text
// output and ownership of the arrays.
#include "MathsTestUtil.h"

#include "shared/maths/Polygon.h"
#include "shared/maths/Ray.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
CPolygon Triangle(const CVector3D& a, const CVector3D& b, const CVector3D& c)
{
    const CVector3D p[] = {a, b, c};
    CPolygon poly;
    poly.Set(p, 3);
    return poly;
}

CPolygon Square()
{
    const CVector3D p[] = {CVector3D(-1, -1, 0), CVector3D(1, -1, 0), CVector3D(1, 1, 0),
                           CVector3D(-1, 1, 0)};
    const unsigned idx[] = {0, 1, 2, 0, 2, 3};
    CPolygon poly;
    poly.Set(p, 4, idx, 6);
    return poly;
}

std::string Printed(const CPolygon& poly)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    poly.Print(f);
    std::fclose(f);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}
} // namespace

TEST(Polygon, PlaneFormByBuilder)
{
    const CPolygon ground = Triangle(CVector3D(0, 0, 0), CVector3D(1, 0, 0), CVector3D(0, 1, 0));
    ExpectNear(ground.GetPlane().normal, 0, 0, 1, 0.0f);
    EXPECT_EQ(ground.GetPlane().d, 0.0f);

    const CVector3D raised[] = {CVector3D(0, 0, 2), CVector3D(1, 0, 2), CVector3D(0, 1, 2)};
    CPolygon poly;
    poly.Set(raised, 3);
    EXPECT_EQ(poly.GetPlane().d, 2.0f); // n . v = d
    const unsigned idx[] = {0, 1, 2};
    poly.Set(raised, 3, idx, 3);
    EXPECT_EQ(poly.GetPlane().d, -2.0f); // n . v + d = 0
    // Either way the plane measures and classifies alike.
    EXPECT_EQ(poly.GetPlane().Distance(CVector3D(5, 5, 5)), 3.0f);
    EXPECT_EQ(poly.GetPlane().Classify(CVector3D(0, 0, 1)), CLASSIFY_BACK);

    const CAabb box = poly.GetAabb();
    ExpectNear(box.minimum, 0, 0, 2, 0.0f);
    ExpectNear(box.maximum, 1, 1, 2, 0.0f);
    ExpectNear(box.centre, 0.5f, 0.5f, 2, 0.0f);
}

TEST(Polygon, PlaneSkipsCollinearEdges)
{
    // Three collinear points, then one off the line: the plane comes from the fourth point.
    const CVector3D exact[] = {CVector3D(0, 0, 0), CVector3D(1, 0, 0), CVector3D(2, 0, 0),
                               CVector3D(0, 0, 1)};
    CPolygon poly;
    poly.Set(exact, 4);
    ExpectNear(poly.GetPlane().normal, 0, -1, 0, 1e-6f);

    // The same with points only collinear up to rounding, along a slanted line: the normal is
    // still that of the true plane, not zero.
    const CVector3D base(0.1f, 0.2f, 0.3f), dir(0.7f, 0.7f, 0.7f);
    const CVector3D rounded[] = {base, base + dir, base + dir * 1.3f, base + CVector3D(0, 0, 1)};
    poly.Set(rounded, 4);
    const CVector3D n = poly.GetPlane().normal;
    EXPECT_NEAR(n.GetMagnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(n * dir, 0.0f, 1e-5f);
    EXPECT_NEAR(n.z, 0.0f, 1e-5f);
}

TEST(Polygon, PointInsideAndRayHits)
{
    const CPolygon tri = Triangle(CVector3D(0, 0, 0), CVector3D(2, 0, 0), CVector3D(0, 2, 0));
    EXPECT_TRUE(tri.IsPointInside(CVector3D(0, 0, 0))); // a vertex
    EXPECT_TRUE(tri.IsPointInside(CVector3D(1, 0, 0))); // on an edge
    EXPECT_TRUE(tri.IsPointInside(CVector3D(0.5f, 0.5f, 0)));
    EXPECT_FALSE(tri.IsPointInside(CVector3D(1, -0.01f, 0))); // just outside an edge
    EXPECT_FALSE(tri.IsPointInside(CVector3D(1.1f, 1.1f, 0)));

    // The face (p1 - p0) x (p2 - p0) points to +Z: a ray from above meets its front, a ray
    // from below its back.
    const CRay fromBelow(CVector3D(0.5f, 0.5f, -3), CVector3D(0, 0, 1));
    const CRay fromAbove(CVector3D(0.5f, 0.5f, 3), CVector3D(0, 0, -1));
    float t = 0;
    EXPECT_TRUE(tri.Intersects(fromAbove, true, &t));
    EXPECT_FLOAT_EQ(t, 3.0f);
    EXPECT_FALSE(tri.Intersects(fromBelow, true, &t));
    t = 0;
    EXPECT_TRUE(tri.Intersects(fromBelow, false, &t));
    EXPECT_FLOAT_EQ(t, 3.0f);
    EXPECT_FALSE(tri.Intersects(fromBelow, false, 2.0f, &t));
    EXPECT_TRUE(tri.Intersects(fromBelow, false, 3.0f, &t));

    // A polygon of four points has four identity indices: only the first whole triangle is
    // walked.
    const CVector3D quad[] = {CVector3D(0, 0, 0), CVector3D(2, 0, 0), CVector3D(2, 2, 0),
                              CVector3D(0, 2, 0)};
    CPolygon poly;
    poly.Set(quad, 4);
    EXPECT_TRUE(poly.Intersects(CRay(CVector3D(1.5f, 0.5f, 3), CVector3D(0, 0, -1)), false, &t));
    EXPECT_FALSE(poly.Intersects(CRay(CVector3D(0.5f, 1.5f, 3), CVector3D(0, 0, -1)), false, &t));
}

TEST(Polygon, SphereIntersects)
{
    // A collision polygon at height 5 facing up, as the collision meshes build them.
    const CPolygon floor = Triangle(CVector3D(0, 5, 0), CVector3D(0, 5, 4), CVector3D(4, 5, 0));
    ASSERT_EQ(floor.GetPlane().normal, CVector3D(0, 1, 0));
    CVector3D contact;

    EXPECT_TRUE(floor.SphereIntersects(CVector3D(1, 7, 1), 2.0f, &contact, false)); // touching
    ExpectNear(contact, 1, 5, 1, 0.0f);
    EXPECT_FALSE(floor.SphereIntersects(CVector3D(1, 7.5f, 1), 2.0f, &contact, false));

    // From behind the plane the contact is still the foot point on the polygon.
    contact = CVector3D(9, 9, 9);
    EXPECT_TRUE(floor.SphereIntersects(CVector3D(1, 4, 1), 2.0f, &contact, false));
    ExpectNear(contact, 1, 5, 1, 0.0f);

    // Foot point outside: only the edge test finds the rim, and only with edges set.
    EXPECT_FALSE(floor.SphereIntersects(CVector3D(-0.5f, 5.5f, 1), 1.0f, &contact, false));
    EXPECT_TRUE(floor.SphereIntersects(CVector3D(-0.5f, 5.5f, 1), 1.0f, &contact, true));
    ExpectNear(contact, 0, 5, 1, 0.0f);
    EXPECT_FALSE(floor.SphereIntersects(CVector3D(-3, 5.5f, 1), 1.0f, &contact, true));

    // The same polygon built with an index list (form A) answers alike.
    const CVector3D p[] = {CVector3D(0, 5, 0), CVector3D(0, 5, 4), CVector3D(4, 5, 0)};
    const unsigned idx[] = {0, 1, 2};
    CPolygon indexed;
    indexed.Set(p, 3, idx, 3);
    EXPECT_TRUE(indexed.SphereIntersects(CVector3D(1, 7, 1), 2.0f, &contact, false));
    ExpectNear(contact, 1, 5, 1, 0.0f);
    EXPECT_FALSE(indexed.SphereIntersects(CVector3D(1, 7.5f, 1), 2.0f, nullptr, false));
}

TEST(Polygon, CullAgainstABox)
{
    const CAabb box(CVector3D(-2, -2, -2), CVector3D(2, 2, 2));
    struct Case
    {
        const char* name;
        CVector3D p[3];
        int expected;
    };
    const Case cases[] = {
        {"far away", {CVector3D(10, 10, 0), CVector3D(11, 10, 0), CVector3D(10, 11, 0)}, 4},
        {"inside", {CVector3D(0, 0, 0), CVector3D(1, 0, 0), CVector3D(0, 1, 0)}, 5},
        {"crossing a face", {CVector3D(0, 0, 0), CVector3D(3, 0, 0), CVector3D(0, 1, 0)}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Triangle(c.p[0], c.p[1], c.p[2]).Cull(box), c.expected);
    }
}

TEST(Polygon, SplitByAPlane)
{
    const CPolygon square = Square();
    CPlane x0;
    x0.Set(CVector3D(1, 0, 0), CVector3D(0, 0, 0));
    CPolygon front, back;
    square.Clip(x0, &front, &back);

    const unsigned fan[] = {0, 1, 2, 0, 2, 3};
    for (const CPolygon* half : {&front, &back})
    {
        ASSERT_EQ(half->GetNumPoints(), 4);
        ASSERT_EQ(half->GetNumIndis(), 6);
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ(half->GetIndices()[i], fan[i]);
        }
        ExpectNear(half->GetPlane().normal, 0, 0, 1, 0.0f); // faces the way the square does
    }
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_GE(front.GetPoints()[i].x, 0.0f);
        EXPECT_LE(back.GetPoints()[i].x, 0.0f);
    }
    ExpectNear(front.GetPoints()[0], 0, -1, 0, 0.0f);
    ExpectNear(back.GetPoints()[0], -1, -1, 0, 0.0f);

    // A first point on the plane is listed once, not again when the outline closes.
    const CPolygon tri = Triangle(CVector3D(0, 0, 0), CVector3D(1, 1, 0), CVector3D(1, -1, 0));
    CPolygon right, left;
    left.Set(&square.GetPoints()[0], 1); // a marker: an output that gets no polygon stays as is
    tri.Clip(x0, &right, &left);
    EXPECT_EQ(right.GetNumPoints(), 3);
    EXPECT_EQ(right.GetNumIndis(), 3);
    EXPECT_EQ(left.GetNumPoints(), 1);

    // The parts of a polygon facing down face down too.
    const CVector3D down[] = {CVector3D(-1, 1, 0), CVector3D(1, 1, 0), CVector3D(1, -1, 0),
                              CVector3D(-1, -1, 0)};
    const unsigned idx[] = {0, 1, 2, 0, 2, 3};
    CPolygon facingDown;
    facingDown.Set(down, 4, idx, 6);
    facingDown.Clip(x0, &front, nullptr);
    ExpectNear(front.GetPlane().normal, 0, 0, -1, 0.0f);
}

TEST(Polygon, ClipToABox)
{
    CPolygon inside = Triangle(CVector3D(0, 0, 0), CVector3D(1, 0, 0), CVector3D(0, 1, 0));
    inside.Clip(CAabb(CVector3D(-5, -5, -5), CVector3D(5, 5, 5)));
    EXPECT_EQ(inside.GetNumPoints(), 3);
    EXPECT_EQ(inside.GetPlane().d, 0.0f);

    // A box that cuts the corner at (4, 0) off the triangle leaves a quadrilateral fan.
    CPolygon cut = Triangle(CVector3D(0, 0, 0), CVector3D(4, 0, 0), CVector3D(0, 4, 0));
    cut.Clip(CAabb(CVector3D(-1, -1, -1), CVector3D(3, 5, 1)));
    ASSERT_EQ(cut.GetNumPoints(), 4);
    EXPECT_EQ(cut.GetNumIndis(), 6);
    for (int i = 0; i < cut.GetNumPoints(); ++i)
    {
        EXPECT_LE(cut.GetPoints()[i].x, 3.0f + 1e-6f);
    }
    ExpectNear(cut.GetPlane().normal, 0, 0, 1, 0.0f);

    // Wholly outside: left unchanged.
    CPolygon outside = Triangle(CVector3D(10, 0, 0), CVector3D(11, 0, 0), CVector3D(10, 1, 0));
    outside.Clip(CAabb(CVector3D(-1, -1, -1), CVector3D(1, 1, 1)));
    EXPECT_EQ(outside.GetNumPoints(), 3);
    ExpectNear(outside.GetPoints()[0], 10, 0, 0, 0.0f);
}

TEST(Polygon, CopiesOwnTheirArrays)
{
    CPolygon original = Square();
    original.SetFlag(7);
    original.SetCollisionEnabled(false);
    CPolygon copy(original);
    CPolygon assigned;
    assigned = original;
    original.SwapFaces();
    original.Set(original.GetPoints(), 2); // rebuilt from its own array

    for (const CPolygon* p : {&copy, &assigned})
    {
        EXPECT_EQ(p->GetNumIndis(), 6);
        EXPECT_EQ(p->GetIndices()[5], 3u);
        EXPECT_NE(p->GetIndices(), original.GetIndices());
        EXPECT_EQ(p->GetFlag(), 7u);
        EXPECT_FALSE(p->IsCollisionEnabled());
        ExpectNear(p->GetPlane().normal, 0, 0, 1, 0.0f);
    }
    EXPECT_EQ(original.GetNumPoints(), 2);

    CPolygon self = Square();
    self.CopyOf(self);
    EXPECT_EQ(self.GetNumPoints(), 4);
    ExpectNear(self.GetPoints()[2], 1, 1, 0, 0.0f);

    // SwapFaces reverses the indices and turns the plane round.
    CPolygon swapped = Square();
    const float d = swapped.GetPlane().d;
    swapped.SwapFaces();
    EXPECT_EQ(swapped.GetIndices()[0], 3u);
    EXPECT_EQ(swapped.GetIndices()[5], 0u);
    ExpectNear(swapped.GetPlane().normal, 0, 0, -1, 0.0f);
    EXPECT_EQ(swapped.GetPlane().d, -d);

    // The owner field holds a whole pointer.
    CPolygon owned;
    EXPECT_EQ(owned.GetOwner(), nullptr);
    EXPECT_TRUE(owned.IsCollisionEnabled());
    int marker = 0;
    owned.SetOwner(&marker);
    EXPECT_EQ(owned.GetOwner(), &marker);
}

TEST(Polygon, Print)
{
    EXPECT_EQ(Printed(CPolygon()), "POLYGON { \n"
                                   "   NumPoints 0 \n"
                                   "   NumIndis  0 \n"
                                   "   Vertices { \n"
                                   "      } \n"
                                   "   } // END_POLYGON \n");
    const std::string tri =
        Printed(Triangle(CVector3D(1, 2, 3), CVector3D(-1, 0, 0), CVector3D(0.5f, 0, 1)));
    EXPECT_NE(tri.find("   NumPoints 3 \n   NumIndis  3 \n   Vertices { \n"
                       "      (1.000000, 2.000000, 3.000000)\n"
                       "      (-1.000000, 0.000000, 0.000000)\n"),
              std::string::npos);
    CPolygon().Print(nullptr);
}
