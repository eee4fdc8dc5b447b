// The free, flat and editor cameras: orientation from angles and directions, angle wrapping,
// movement, draw range and the input handlers.
#include "cameras/EditorCamera.h"
#include "cameras/FlatCamera.h"
#include "cameras/FreeCamera.h"

#include "V7R/STInputState.h"
#include "settings/EngineSettings.h"
#include "shared/Timer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Non-fatal checks, so one call reports every component that is off.
void ExpectNear(const CVector3D& a, const CVector3D& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Takes its argument by value, so the caller's vector keeps its length.
CVector3D Normalized(CVector3D v)
{
    v.Normalize();
    return v;
}

STInputState NoInput()
{
    STInputState input = {};
    return input;
}

struct CameraFixture : ::testing::Test
{
    void SetUp() override
    {
        CEngineSettings* settings = CEngineSettings::GetInstance();
        // Compared with a squared distance: 1e8 is 10000 units squared, which is why the draw
        // range test uses 9999 and 10001.
        settings->m_fDrawRange = 1e8f;
        // The mouse look test depends on this height: its cursor at 895 is near the bottom edge,
        // and the middle it returns to is 900 / 2 = 450.
        settings->m_nHeight = 900;
    }
    void TearDown() override { CEngineSettings::DestroyInstance(); }
};

} // namespace

TEST_F(CameraFixture, DirectionGivesTheAnglesAndTheAxes)
{
    CFreeCamera camera;
    IFreeCamera* c = &camera;
    const CVector3D ahead(0.0f, 0.0f, 1.0f);
    // Looking along +z is the rest position: zero angles, right along +x and up along +y.
    c->SetDirection(&ahead);
    EXPECT_EQ(c->GetPitch(), 0.0f);
    EXPECT_EQ(c->GetYaw(), 0.0f);
    ExpectNear(*c->GetRight(), CVector3D(1, 0, 0));
    ExpectNear(*c->GetUp(), CVector3D(0, 1, 0));
    ExpectNear(*c->GetDirection(), CVector3D(0, 0, 1));

    // Lengths vary on purpose, since SetDirection must normalize: (0, -3, 4) comes back as (0,
    // -0.6, 0.8). None points straight up or down, where a level right axis would not be
    // determined.
    const CVector3D directions[] = {{1, 0, 0},      {-1, 0.5f, 0}, {0, -3, 4},        {2, 2, -1},
                                    {-0.3f, 0, -1}, {5, -1, 5},    {0.1f, 0.9f, 0.2f}};
    for (const CVector3D& v : directions)
    {
        c->SetDirection(&v);
        CVector3D n = v;
        n.Normalize();
        ExpectNear(*c->GetDirection(), n);
        // The axes stay an orthonormal, level basis (no roll).
        EXPECT_NEAR(*c->GetRight() * *c->GetDirection(), 0.0f, 1e-5f);
        EXPECT_NEAR(*c->GetUp() * *c->GetDirection(), 0.0f, 1e-5f);
        EXPECT_NEAR(c->GetRight()->y, 0.0f, 1e-5f);
    }
}

TEST_F(CameraFixture, RotateWrapsOnlyPositiveAngles)
{
    CFreeCamera camera;
    IFreeCamera* c = &camera;
    // The arguments are pitch, yaw and roll in radians. A yaw of 7 is past one turn and becomes
    // about 0.717.
    c->Rotate(0.0f, 7.0f, 0.0f);
    EXPECT_FLOAT_EQ(c->GetYaw(), 7.0f - 6.2831853f);
    c->SetAngles(0.0f, 0.0f, 0.0f);
    // The negative yaw stays at -7, while a roll of 20 loses three whole turns, not just one, and
    // ends near 1.15.
    c->Rotate(0.0f, -7.0f, 20.0f);
    EXPECT_FLOAT_EQ(c->GetYaw(), -7.0f);
    EXPECT_NEAR(c->GetRoll(), 20.0f - 3.0f * 6.2831853f, 1e-5f);
    // Far beyond a float's turn resolution the wrap still ends.
    c->Rotate(1e30f, 0.0f, 0.0f);
    // In a float, 1e30 minus one turn is 1e30 again, so plain repeated subtraction would never
    // finish. The remainder carries no meaning at this size; only the upper bound is checked.
    EXPECT_LE(c->GetPitch(), 6.2831853f);
}

TEST_F(CameraFixture, UpdateMovesBySpeedAndTime)
{
    CFreeCamera camera;
    IFreeCamera* c = &camera;
    const CVector3D start(10, 20, 30);
    c->SetPosition(&start);
    c->SetSpeed(4.0f);
    c->AddSpeed(1.0f);
    // A step of no time must not move the camera, although its speed is already 4 + 1 = 5.
    c->Update(0.0f);
    ExpectNear(*c->GetPosition(), start);
    ExpectNear(*c->GetVelocity(), CVector3D(0, 0, 0));
    c->Update(2.0f);
    ExpectNear(*c->GetPosition(), CVector3D(10, 20, 40));
    // The velocity is the distance covered in this update, 5 * 2 = 10 along the view, not a rate
    // per second.
    ExpectNear(*c->GetVelocity(), CVector3D(0, 0, 10));

    c->Reset();
    ExpectNear(*c->GetPosition(), CVector3D(0, 0, 0));
    EXPECT_EQ(c->GetZoom(), 1.0f);
    EXPECT_EQ(c->m_nProjectionMode, 0);
}

TEST_F(CameraFixture, DrawRangeIgnoresHeight)
{
    CFreeCamera camera;
    IFreeCamera* c = &camera;
    // Twice the range away, but straight up. It still counts as in range because only x and z are
    // measured.
    const CVector3D above(0.0f, 20000.0f, 0.0f);
    const CVector3D far(10001.0f, 0.0f, 0.0f);
    const CVector3D near(9999.0f, 0.0f, 0.0f);
    EXPECT_TRUE(c->IsInDrawRange(&above));
    EXPECT_FALSE(c->IsInDrawRange(&far));
    EXPECT_TRUE(c->IsInDrawRange(&near));
}

TEST_F(CameraFixture, BaseOrientationTurnsIncrementally)
{
    // The base part's own orientation: each call turns further and clears the angles, so two
    // half turns make one whole.
    CFreeCamera halves;
    halves.m_fPitch = 0.2f;
    // The qualified name bypasses virtual dispatch and runs the base class's version on a free
    // camera.
    halves.CBaseCamera::UpdateOrientation();
    // The angle is used up by the call. If it stayed, the yaw steps below would apply the pitch
    // again.
    EXPECT_EQ(halves.m_fPitch, 0.0f);
    for (int i = 0; i < 2; ++i)
    {
        halves.m_fYaw = 0.5f;
        halves.CBaseCamera::UpdateOrientation();
        EXPECT_EQ(halves.m_fYaw, 0.0f);
    }

    CFreeCamera whole;
    whole.m_fPitch = 0.2f;
    whole.CBaseCamera::UpdateOrientation();
    whole.m_fYaw = 1.0f;
    whole.CBaseCamera::UpdateOrientation();
    ExpectNear(halves.m_Direction, whole.m_Direction);
    ExpectNear(halves.m_Right, whole.m_Right);
    EXPECT_NEAR(halves.m_Direction.GetMagnitude(), 1.0f, 1e-5f);
}

TEST_F(CameraFixture, EyeViewsLookAtOnePoint)
{
    CFreeCamera camera;
    IFreeCamera* c = &camera;
    const CVector3D dir(1, 0, 1);
    c->SetDirection(&dir);
    CVector3D r, u, d, p, r2, u2, d2, p2;
    // The eyes sit 8 units to either side of the camera, and each gets axes of its own.
    c->GetLeftEyeView(&r, &u, &d, &p);
    c->GetRightEyeView(&r2, &u2, &d2, &p2);
    ExpectNear(p, *c->GetPosition() - *c->GetRight() * 8.0f);
    ExpectNear(p2, *c->GetPosition() + *c->GetRight() * 8.0f);
    const CVector3D target = *c->GetPosition() + *c->GetDirection() * 1000.0f;
    const CVector3D toTarget = Normalized(target - p);
    ExpectNear(d, toTarget);
    EXPECT_NEAR(d.GetMagnitude(), 1.0f, 1e-5f);
    // The eye's right axis has to be squared to its turned direction. The camera's own right axis
    // would give about 8 / 1000 = 0.008 here, far beyond the tolerance.
    EXPECT_NEAR(r * d, 0.0f, 1e-5f);
}

TEST_F(CameraFixture, FlyInputIsForFreeCamerasOnly)
{
    CTimer::GetInstance().m_fDelta = 0.01f; // 10 units per press
    STInputState input = NoInput();
    input.keys['w'][0] = 1;
    input.keys['D'][0] = 1;

    CFreeCamera free;
    static_cast<IFreeCamera*>(&free)->HandleFlyInput(&input);
    // One lower-case and one upper-case key both count. Each moves the full 10 units, so the
    // diagonal is not shortened.
    ExpectNear(free.m_Position, CVector3D(10, 0, 10), 1e-4f);

    CEditorCamera editor;
    static_cast<IFreeCamera*>(&editor)->HandleFlyInput(&input);
    ExpectNear(editor.m_Position, CVector3D(0, 0, 0));

    // Clearing the keys leaves mouse motion alone: 100 counts turn the yaw by 0.1, or 0.001
    // radians per count.
    input = NoInput();
    input.mice[0].rawDeltaX = 100;
    static_cast<IFreeCamera*>(&free)->HandleFlyInput(&input);
    EXPECT_FLOAT_EQ(free.m_fYaw, 0.1f);
}

TEST_F(CameraFixture, EditorCameraMoves)
{
    CEditorCamera editor;
    IFreeCamera* c = &editor;
    EXPECT_EQ(c->m_nProjectionMode, 0);
    EXPECT_EQ(editor.m_fOrthoWidth, 1000.0f);
    const CVector3D dir(1, 0, 0);
    c->SetDirection(&dir); // right is now -z
    c->MoveForward(10.0f);
    c->StrafeRight(2.0f);
    // 10 forward along +x and 2 to the right along -z; the opposite moves then take back 4 and 2,
    // leaving (6, 0, 0).
    ExpectNear(*c->GetPosition(), CVector3D(10, 0, -2));
    c->MoveBackward(4.0f);
    c->StrafeLeft(2.0f);
    ExpectNear(*c->GetPosition(), CVector3D(6, 0, 0));

    // Step input: direction bytes move in the camera's plane, the wheel zooms.
    STInputState input = NoInput();
    input.reserved[0] = 1; // up
    input.reserved[6] = 1; // right
    input.mice[0].wheel = 120.0f;
    c->HandleStepInput(&input);
    // Each direction byte moves 3 units, up along +y and right along -z, and one wheel notch of
    // 120 adds 0.03 to the zoom.
    ExpectNear(*c->GetPosition(), CVector3D(6, 3, -3));
    EXPECT_FLOAT_EQ(c->GetZoom(), 1.03f);
    // The lock holds only the zoom. The direction bytes are still set, so the camera moves another
    // 3 units each way.
    input.mice[0].reservedFloat = CameraInput::WHEEL_LOCKED;
    c->HandleStepInput(&input);
    EXPECT_FLOAT_EQ(c->GetZoom(), 1.03f);
    ExpectNear(*c->GetPosition(), CVector3D(6, 6, -6));

    // Mouse look: the wheel walks, the cursor's vertical motion pitches while it is on.
    input = NoInput();
    input.mice[0].wheel = -120.0f;
    c->HandleMouseLookInput(&input);
    // A notch backwards walks 3 units against the view, from x = 6 to 3, instead of changing the
    // zoom.
    ExpectNear(*c->GetPosition(), CVector3D(3, 6, -6), 1e-4f);
    input = NoInput();
    input.mice[0].reserved[0] = 1; // mouse look on
    input.mice[0].previousCursorY = 400;
    input.mice[0].cursorY = 300;
    c->HandleMouseLookInput(&input);
    EXPECT_TRUE(editor.m_bMouseLook);
    // The cursor rose by 100 pixels, from 400 to 300, which pitches by 0.1: 0.001 radians per
    // pixel.
    EXPECT_FLOAT_EQ(c->GetPitch(), 0.1f);

    // Near the bottom edge the cursor returns to the middle of the screen, and the record
    // with it.
    input = NoInput();
    // Neither switch byte is set in this record, so mouse look is still on from the call before.
    input.mice[0].previousCursorY = 880;
    input.mice[0].cursorY = 895;
    c->HandleMouseLookInput(&input);
    EXPECT_EQ(input.mice[0].cursorY, 450);
    input.mice[0].reserved[1] = 1; // off
    c->HandleMouseLookInput(&input);
    EXPECT_FALSE(editor.m_bMouseLook);
}

TEST_F(CameraFixture, FlatCameraPansAndKeepsItsZoomInRange)
{
    CFlatCamera flat;
    IFreeCamera* c = &flat;
    EXPECT_EQ(c->m_nProjectionMode, 2);
    // Unlike the editor camera, which starts with a width of 1000, the flat camera starts with -1
    // for both sizes.
    EXPECT_EQ(flat.m_fOrthoWidth, -1.0f);
    EXPECT_EQ(flat.m_fOrthoHeight, -1.0f);

    STInputState input = NoInput();
    input.keys['a'][0] = 1;
    input.reserved[0] = 1; // up
    c->SetZoom(2.0f);
    c->HandlePanZoomInput(&input);
    // The key moves left and the direction byte up in the same call, 25 units each at zoom 2.
    ExpectNear(*c->GetPosition(), CVector3D(-25, 25, 0));

    input = NoInput();
    input.mice[0].wheel = 120.0f;
    // Far more notches than needed, so the zoom must stop exactly at its upper limit; the 200
    // notches back then take it to the lower one.
    for (int i = 0; i < 100; ++i)
        c->HandlePanZoomInput(&input);
    EXPECT_FLOAT_EQ(c->GetZoom(), 3000.0f);
    input.mice[0].wheel = -120.0f;
    for (int i = 0; i < 200; ++i)
        c->HandlePanZoomInput(&input);
    EXPECT_FLOAT_EQ(c->GetZoom(), 0.1f);

    // The free camera has no pan-and-zoom.
    CFreeCamera free;
    // The record still holds a wheel notch, so a camera that handled it would not keep its zoom of
    // 1.
    static_cast<IFreeCamera*>(&free)->HandlePanZoomInput(&input);
    EXPECT_EQ(free.m_fZoom, 1.0f);
}
