// The view and projection state: clip-plane rules, the projections' shape, visibility at the
// frustum's planes, and the pixel <-> world mappings in all three modes.
#include "view/ViewProjection.h"

#include "shared/maths/Obb.h"
#include "shared/maths/Plane.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Takes its argument by value, so the caller's vector keeps its length and the normalised copy is
// returned.
CVector3D Normalized(CVector3D v)
{
    v.Normalize();
    return v;
}

// An orthonormal, left-handed camera basis looking along direction.
void Basis(const CVector3D& direction, CVector3D& right, CVector3D& up, CVector3D& dir)
{
    dir = Normalized(direction);
    // World up crossed with dir gives right: for dir (0, 0, 1) that is (1, 0, 0). A direction
    // parallel to the Y axis would make this product zero and leave no basis, so callers must pass
    // a direction with some x or z.
    right.Cross(CVector3D(0.0f, 1.0f, 0.0f), dir);
    right.Normalize();
    up.Cross(dir, right);
    up.Normalize();
}

struct ViewFixture : ::testing::Test
{
    CViewProjection view;
    CVector3D right, up, dir;
    CVector3D position{120.0f, 35.0f, -40.0f};

    void SetUp() override
    {
        ASSERT_EQ(view.SetViewport(1600, 900), 0);
        view.SetClipPlanes(1.0f, 50000.0f);
        // The direction has a part along all three axes, so a swapped axis or a wrong sign in the
        // view matrix shows up in the results.
        Basis(CVector3D(1.0f, -0.5f, 2.0f), right, up, dir);
        view.SetProjectionMode(PROJECTION_PERSPECTIVE);
        view.SetView(right, up, dir, position);
    }
};

} // namespace

TEST(ViewProjection, ClipPlanesAreKeptInOrder)
{
    struct Case
    {
        float nearIn, farIn, nearOut, farOut;
    };
    // Near is held to at least 0.01 and far to at least 1. When near is not below far, near takes
    // far's value and far becomes one more: (5, 2) gives (2, 3) and (10, 10) gives (10, 11).
    // Planes already in order are left as they are.
    const Case cases[] = {
        {0.0f, 0.0f, 0.01f, 1.0f},    {5.0f, 2.0f, 2.0f, 3.0f},
        {-3.0f, 0.5f, 0.01f, 1.0f},   {1.0f, 50000.0f, 1.0f, 50000.0f},
        {10.0f, 10.0f, 10.0f, 11.0f}, {0.1f, 500.0f, 0.1f, 500.0f},
    };
    for (const Case& c : cases)
    {
        CViewProjection view;
        view.SetViewport(800, 600);
        view.SetClipPlanes(c.nearIn, c.farIn);
        EXPECT_FLOAT_EQ(view.m_fNear, c.nearOut) << c.nearIn << ", " << c.farIn;
        EXPECT_FLOAT_EQ(view.m_fFar, c.farOut) << c.nearIn << ", " << c.farIn;
        // Both matrices must be built from the corrected planes, not from the arguments. For (2,
        // 3) the perspective term is 3 / (3 - 2) = 3 and the orthographic one is 1 / (3 - 2) = 1.
        EXPECT_FLOAT_EQ(view.m_PerspectiveProjection.m[10], c.farOut / (c.farOut - c.nearOut));
        EXPECT_FLOAT_EQ(view.m_OrthoProjection.m[10], 1.0f / (c.farOut - c.nearOut));
    }
}

TEST(ViewProjection, AspectIsTheViewportShapeInFloat)
{
    CViewProjection view;
    ASSERT_EQ(view.SetViewport(1600, 900), 0);
    const CMatrix4x4& p = view.m_PerspectiveProjection;
    // The ratio is 0.5625 here; dividing the integer sizes would give 0 and flatten the
    // projection.
    EXPECT_FLOAT_EQ(p.m[0] / p.m[5], 900.0f / 1600.0f);
    // This is the cotangent of 0.4, half of a vertical field of view of 0.8 radians, about 2.365.
    EXPECT_FLOAT_EQ(p.m[5], std::cos(0.4f) / std::sin(0.4f));
    // With m[11] at 1 and m[15] at 0, the w of a projected point is its view-space depth, which is
    // what the perspective divide needs.
    EXPECT_EQ(p.m[11], 1.0f);
    EXPECT_EQ(p.m[15], 0.0f);

    // A rectangle away from the origin has the aspect of its own size.
    const int rect[4] = {100, 50, 800, 450};
    view.SetViewportRect(rect);
    // 450 / 800 is 0.5625. Taking the right and bottom edges for the size would give 500 / 900,
    // about 0.556, and fail.
    EXPECT_FLOAT_EQ(view.m_PerspectiveProjection.m[0] / view.m_PerspectiveProjection.m[5],
                    450.0f / 800.0f);
    EXPECT_EQ(view.m_nViewportX, 100);
    EXPECT_EQ(view.m_nViewportHeight, 450);
}

TEST(ViewProjection, DegeneratePerspectiveIsRefused)
{
    CViewProjection view;
    view.SetViewport(640, 480);
    // A field of view of 0.01 radians is too narrow to build from and is answered with 2. The next
    // case has a usable angle, but a depth range of only 0.005.
    EXPECT_EQ(view.BuildPerspective(0.01f, 0.75f), 2);
    view.SetClipPlanes(5.0f, 5.005f);
    EXPECT_EQ(view.BuildPerspective(0.8f, 0.75f), 2);
    view.SetClipPlanes(5.0f, 2.0f); // moved to (2, 3)
    EXPECT_EQ(view.BuildPerspective(0.8f, 0.75f), 0);
}

TEST_F(ViewFixture, PointStraightAheadIsTheScreenCentre)
{
    int pixel[2];
    view.WorldToScreen(position + dir * 250.0f, pixel);
    EXPECT_EQ(pixel[0], 800);
    EXPECT_EQ(pixel[1], 450);

    // Odd sizes use whole-pixel halves.
    view.SetViewport(1601, 901);
    // The remaining steps of SetUp are repeated for the new size, so the result does not depend on
    // what a resize keeps of the old state.
    view.SetClipPlanes(1.0f, 50000.0f);
    view.SetProjectionMode(PROJECTION_PERSPECTIVE);
    view.SetView(right, up, dir, position);
    view.WorldToScreen(position + dir * 250.0f, pixel);
    EXPECT_EQ(pixel[0], 800);
    EXPECT_EQ(pixel[1], 450);
}

TEST_F(ViewFixture, PointsBehindTheCameraComeOutMirrored)
{
    int ahead[2], behind[2];
    view.WorldToScreen(position + dir * 200.0f + right * 50.0f + up * 20.0f, ahead);
    view.WorldToScreen(position - dir * 200.0f + right * 50.0f + up * 20.0f, behind);
    // Pixel rows count downwards, so a point above the axis lands on a row below 450 in number.
    EXPECT_GT(ahead[0], 800);
    EXPECT_LT(ahead[1], 450);
    // Behind the camera w is negative, and dividing by it flips both axes. The sideways offset 50
    // / 200 is about 266 pixels, so the two points land near columns 1066 and 534; one pixel of
    // tolerance covers the rounding to integers.
    EXPECT_NEAR(behind[0] - 800, 800 - ahead[0], 1);
    EXPECT_NEAR(behind[1] - 450, 450 - ahead[1], 1);
}

TEST_F(ViewFixture, CentrePixelRayIsTheCameraDirection)
{
    const int centre[2] = {800, 450};
    CVector3D origin, direction;
    view.ScreenToWorld(centre, origin, direction, PROJECTION_CURRENT);
    EXPECT_NEAR(direction.x, dir.x, 1e-5f);
    EXPECT_NEAR(direction.y, dir.y, 1e-5f);
    EXPECT_NEAR(direction.z, dir.z, 1e-5f);
    // In perspective the ray starts at the camera itself. The tolerance is wider than for the
    // direction because coordinates of this size carry a larger absolute rounding error.
    EXPECT_NEAR(origin.x, position.x, 1e-3f);
    EXPECT_NEAR(origin.y, position.y, 1e-3f);
    EXPECT_NEAR(origin.z, position.z, 1e-3f);
}

TEST_F(ViewFixture, PickRayLeadsBackToItsPixel)
{
    const int pixels[][2] = {{0, 0}, {1200, 450}, {800, 100}, {1599, 899}, {333, 777}};
    for (int mode : {PROJECTION_PERSPECTIVE, PROJECTION_ORTHOGRAPHIC})
    {
        view.SetProjectionMode(mode);
        view.SetZoom(1.0f);
        // A zoom moves the near plane to 0.1, so the clip planes are set after it. The mode is
        // then chosen again, following the clip planes as in SetUp.
        view.SetClipPlanes(1.0f, 50000.0f);
        view.SetProjectionMode(mode);
        for (const auto& pixel : pixels)
        {
            CVector3D origin, direction;
            view.ScreenToWorld(pixel, origin, direction, PROJECTION_CURRENT);
            // The direction must have unit length for the 700 below to be a distance in world
            // units. That point lies well between the clip planes and must project back to the
            // pixel the ray came from.
            EXPECT_NEAR(direction.GetMagnitude(), 1.0f, 1e-5f);
            int back[2];
            view.WorldToScreen(origin + direction * 700.0f, back);
            EXPECT_NEAR(back[0], pixel[0], 1) << "mode " << mode;
            EXPECT_NEAR(back[1], pixel[1], 1) << "mode " << mode;
        }
    }
}

TEST(ViewProjection, PixelModeMapsWindowPixelsToThemselves)
{
    CViewProjection view;
    view.SetViewport(1280, 720);
    view.SetClipPlanes(0.1f, 500.0f);
    view.SetProjectionMode(PROJECTION_PIXELS);
    const int pixels[][2] = {{0, 0}, {640, 360}, {1000, 20}, {17, 700}};
    for (const auto& p : pixels)
    {
        int out[2];
        // No view is set in this mode: x and y are window pixels already, with y growing
        // downwards, and they must come back exactly.
        view.WorldToScreen(CVector3D(static_cast<float>(p[0]), static_cast<float>(p[1]), 0.0f),
                           out);
        EXPECT_EQ(out[0], p[0]);
        EXPECT_EQ(out[1], p[1]);
    }
}

TEST(ViewProjection, PointsOnAFrustumPlaneAreNotVisible)
{
    CViewProjection view;
    view.SetViewport(1600, 900);
    view.SetClipPlanes(1.0f, 50000.0f);
    // The camera sits at the origin along the world axes, so the points in the table can be read
    // as camera coordinates.
    view.SetView(CVector3D(1, 0, 0), CVector3D(0, 1, 0), CVector3D(0, 0, 1), CVector3D(0, 0, 0));

    struct Case
    {
        int mode;
        CVector3D point;
        bool visible;
    };
    // The orthographic view covers one world unit per pixel here, 800 to each side and 450 up and
    // down. A point exactly on a plane counts as outside.
    const Case cases[] = {
        {PROJECTION_PERSPECTIVE, CVector3D(0, 0, 1), false}, // on the near plane
        {PROJECTION_PERSPECTIVE, CVector3D(0, 0, 1.01f), true},
        {PROJECTION_PERSPECTIVE, CVector3D(0, 0, -5), false}, // behind
        {PROJECTION_PERSPECTIVE, CVector3D(0, 0, 60000), false},
        {PROJECTION_ORTHOGRAPHIC, CVector3D(800, 0, 10), false},  // on the right plane
        {PROJECTION_ORTHOGRAPHIC, CVector3D(0, -450, 10), false}, // on the bottom plane
        {PROJECTION_ORTHOGRAPHIC, CVector3D(799.5f, 449.5f, 10), true},
    };
    for (const Case& c : cases)
    {
        view.SetProjectionMode(c.mode);
        EXPECT_EQ(view.IsPointVisible(c.point), c.visible)
            << "mode " << c.mode << " (" << c.point.x << ", " << c.point.y << ", " << c.point.z
            << ")";
    }
}

TEST(ViewProjection, OrthographicZoomNarrowsTheView)
{
    CViewProjection view;
    view.SetViewport(1600, 900);
    view.SetClipPlanes(1.0f, 50000.0f);
    view.SetProjectionMode(PROJECTION_ORTHOGRAPHIC);
    view.SetView(CVector3D(1, 0, 0), CVector3D(0, 1, 0), CVector3D(0, 0, 1), CVector3D(0, 0, 0));
    const CVector3D point(500.0f, 0.0f, 10.0f);
    view.SetZoom(1.0f);
    // At zoom 1 the view reaches 800 units to the right and holds the point at 500; at zoom 2 it
    // reaches only 400.
    EXPECT_TRUE(view.IsPointVisible(point));
    view.SetZoom(2.0f);
    EXPECT_FALSE(view.IsPointVisible(point));
    // The zoom has replaced the near plane of 1 set above, so code that needs its own clip planes
    // must set them again after zooming.
    EXPECT_FLOAT_EQ(view.m_fNear, 0.1f);
}

TEST_F(ViewFixture, BoxesAgainstTheFrustumPlanes)
{
    CPlane planes[6];
    ASSERT_EQ(view.GetFrustumPlanes(planes), 0);
    for (int i = 0; i < 6; ++i)
    {
        float p[4];
        view.GetFrustumPlane(i, p);
        // Culling compares distances to the planes with box sizes, which works only when the
        // normals have unit length.
        EXPECT_FLOAT_EQ(planes[i].normal.GetMagnitude(), 1.0f);
        // Both getters must give the same planes in the same order, with the distance as a*x + b*y
        // + c*z + d.
        EXPECT_FLOAT_EQ(planes[i].SignedDistance(position + dir * 100.0f),
                        p[0] * (position.x + dir.x * 100.0f) +
                            p[1] * (position.y + dir.y * 100.0f) +
                            p[2] * (position.z + dir.z * 100.0f) + p[3]);
    }

    // The box is turned with the camera, so its extent along dir can be compared directly with the
    // near plane's distance.
    auto box = [&](const CVector3D& centre, float extent)
    {
        CObb b;
        b.axis[0] = right;
        b.axis[1] = up;
        b.axis[2] = dir;
        b.extent[0] = b.extent[1] = b.extent[2] = extent;
        b.centre = centre;
        return b.Cull(planes, 6);
    };
    // At 500 units ahead the view reaches about 376 units sideways and 211 up, so this box fits
    // with room to spare.
    EXPECT_EQ(box(position + dir * 500.0f, 10.0f), CULL_INSIDE);
    // Straddling the near plane, which lies one unit ahead of the camera.
    EXPECT_EQ(box(position + dir * 1.0f, 5.0f), CULL_CLIPPED);
    EXPECT_EQ(box(position - dir * 50.0f, 10.0f), CULL_OUTSIDE);
    // At 100 units ahead the view reaches only about 75 units sideways, so this box is beyond the
    // right plane although its depth is in range.
    EXPECT_EQ(box(position + dir * 100.0f + right * 5000.0f, 10.0f), CULL_OUTSIDE);
}
