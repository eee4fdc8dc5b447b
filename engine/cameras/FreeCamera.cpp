// CFreeCamera: absolute orientation, movement, and the fly, step and mouse-look handlers.
#include "cameras/FreeCamera.h"

#include "V7R/STInputState.h"
#include "platform/Platform.h"
#include "settings/EngineSettings.h"
#include "shared/Timer.h"

#include <cmath>

namespace
{

// Moves and turns a camera whose absolute pitch, yaw and roll are the source of its axes.
// UpdateOrientation overwrites right, up and direction from the angles, so an axis set on its own
// lasts only until the next rebuild. The input handlers translate keys and mouse into the movement
// methods and Rotate, and since Rotate rebuilds the axes at once, later moves follow the new
// heading.
constexpr float TURN = 6.2831853f;

// Steps an angle down by whole turns until it is no longer past one. Far past it (where a
// turn is lost in the float's precision) the remainder is taken at once.
float WrapPositive(float angle)
{
    // An angle of 7.0 becomes about 0.717 in one step; negative angles skip the loop and come back
    // unchanged.
    while (angle > TURN)
    {
        const float next = angle - TURN;
        // At 1e9 neighbouring floats are 64 apart, so taking off 6.28 changes nothing and the loop
        // would never end without this exit.
        if (next == angle)
            return std::fmod(angle, TURN);
        angle = next;
    }
    return angle;
}

} // namespace

namespace CameraInput
{

// Expects a letter: 'D' (68) gives 'd' (100) by the fixed distance between the cases, while a
// digit or sign would pair with an unrelated key.
bool KeyWentDown(const STInputState* input, char upperCase)
{
    const int upper = static_cast<unsigned char>(upperCase);
    const int lower = upper - 'A' + 'a';
    return input->keys[upper][0] != 0 || input->keys[lower][0] != 0;
}

// The direction states sit at the even offsets of the reserved bytes: 0 up, 2 down, 4 left, 6
// right.
bool Up(const STInputState* input)
{
    return input->reserved[0] != 0;
}

bool Down(const STInputState* input)
{
    return input->reserved[2] != 0;
}

bool Left(const STInputState* input)
{
    return input->reserved[4] != 0;
}

bool Right(const STInputState* input)
{
    return input->reserved[6] != 0;
}

} // namespace CameraInput

CFreeCamera::CFreeCamera() : m_bMouseLook(false)
{
    // Reset leaves this field alone, so it is set here; CFlatCamera's constructor runs later and
    // replaces it with 2.
    m_nProjectionMode = 0;
    CBaseCamera::Reset();
}

void CFreeCamera::Update(float t)
{
    // A step, not a rate: speed 10 and t 0.5 give a length of 5. It uses the direction from before
    // the axes are rebuilt below.
    m_Velocity = m_Direction * (m_fSpeed * t);
    m_Position += m_Velocity;
    UpdateOrientation();
}

void CFreeCamera::UpdateOrientation()
{
    // Starting from identity makes the axes depend on the current angles alone. CBaseCamera's
    // version instead accumulates into its quaternion and zeroes the angles.
    m_RotationMatrix.Identity();
    m_RotationMatrix.RotaZXY(m_fPitch, m_fYaw, m_fRoll);
    m_Direction = CVector3D(0.0f, 0.0f, 1.0f) * m_RotationMatrix;
    m_Right = CVector3D(1.0f, 0.0f, 0.0f) * m_RotationMatrix;
    m_Up = CVector3D(0.0f, 1.0f, 0.0f) * m_RotationMatrix;
}

void CFreeCamera::MoveForward(float d)
{
    // The direction includes the pitch, so a camera that looks down also loses height as it moves
    // forward.
    m_Position += m_Direction * d;
}

void CFreeCamera::MoveBackward(float d)
{
    m_Position -= m_Direction * d;
}

void CFreeCamera::StrafeLeft(float d)
{
    m_Position -= m_Right * d;
}

void CFreeCamera::StrafeRight(float d)
{
    m_Position += m_Right * d;
}

void CFreeCamera::Rotate(float dPitch, float dYaw, float dRoll)
{
    m_fPitch = WrapPositive(m_fPitch + dPitch);
    m_fYaw = WrapPositive(m_fYaw + dYaw);
    m_fRoll = WrapPositive(m_fRoll + dRoll);
    // Zero time rebuilds the axes without moving the camera, but it also sets the velocity to
    // zero.
    Update(0.0f);
}

void CFreeCamera::AddAngleOffsets(float a, float b, float c)
{
    m_fAngleOffsetA += a;
    m_fAngleOffsetB += b;
    m_fAngleOffsetC += c;
}

void CFreeCamera::SetAngleOffsets(float a, float b, float c)
{
    m_fAngleOffsetA = a;
    m_fAngleOffsetB = b;
    m_fAngleOffsetC = c;
}

bool CFreeCamera::IsInDrawRange(const CVector3D* point)
{
    CVector3D d = m_Position - *point;
    d.y = 0.0f;
    // The left side is a squared length, so the setting works in squared units: 10000 admits
    // points closer than 100.
    return d.GetSqrMagnitude() < CEngineSettings::GetInstance()->m_fDrawRange;
}

void CFreeCamera::SetAngles(float pitch, float yaw, float roll)
{
    m_fPitch = pitch;
    m_fYaw = yaw;
    m_fRoll = roll;
    UpdateOrientation();
}

void CFreeCamera::SetDirection(const CVector3D* direction)
{
    // Copied first, because the pointer may be the one GetDirection returns, and m_Direction is
    // changed before the angles are worked out.
    const CVector3D v = *direction;
    m_Direction = v;
    m_Direction.Normalize();
    const float yaw = static_cast<float>(std::atan2(static_cast<double>(v.x), v.z));
    const double horizontal =
        std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.z) * v.z);
    // Looking down gives a positive pitch: (0, -1, 1) yields yaw 0 and pitch about 0.785. A
    // vertical vector has no heading and gets yaw 0.
    const float pitch = static_cast<float>(std::atan2(-static_cast<double>(v.y), horizontal));
    SetAngles(pitch, yaw, 0.0f);
}

void CFreeCamera::GetEyeView(float side, CVector3D* right, CVector3D* up, CVector3D* direction,
                             CVector3D* position)
{
    const CVector3D eye = m_Position + m_Right * side;
    const CVector3D target = m_Position + m_Direction * 1000.0f;
    // Both eyes aim at the same point, so each view turns slightly inward, about 0.46 degrees for
    // a side of 8.
    CVector3D dir = target - eye;
    dir.Normalize();
    CVector3D r;
    // Up can stay the camera's own because the eye shifts only along right; the right axis must be
    // rebuilt to stay square to the turned direction.
    r.Cross(m_Up, dir);
    r.Normalize();
    *direction = dir;
    *up = m_Up;
    *right = r;
    *position = eye;
}

void CFreeCamera::GetLeftEyeView(CVector3D* right, CVector3D* up, CVector3D* direction,
                                 CVector3D* position)
{
    GetEyeView(-8.0f, right, up, direction, position);
}

void CFreeCamera::GetRightEyeView(CVector3D* right, CVector3D* up, CVector3D* direction,
                                  CVector3D* position)
{
    GetEyeView(8.0f, right, up, direction, position);
}

void CFreeCamera::GetViewVectors(CVector3D* right, CVector3D* up, CVector3D* direction,
                                 CVector3D* position)
{
    *right = m_Right;
    *up = m_Up;
    *direction = m_Direction;
    *position = m_Position;
}

void CFreeCamera::HandleFlyInput(STInputState* input)
{
    // Scaled by the timer's delta to keep the pace independent of the frame rate: a delta of 0.016
    // gives a step of 16.
    const float d = CTimer::GetInstance().m_fDelta.load() * 1000.0f;
    if (CameraInput::KeyWentDown(input, 'D'))
        StrafeRight(d);
    if (CameraInput::KeyWentDown(input, 'A'))
        StrafeLeft(d);
    if (CameraInput::KeyWentDown(input, 'W'))
        MoveForward(d);
    if (CameraInput::KeyWentDown(input, 'S'))
        MoveBackward(d);
    const STMouseInput& mouse = input->mice[0];
    // Raw mouse movement is already a distance, so it is not scaled by time; 100 counts turn the
    // camera by 0.1 radians.
    if (mouse.rawDeltaX != 0 || mouse.rawDeltaY != 0)
        Rotate(static_cast<float>(mouse.rawDeltaY) * 0.001f,
               static_cast<float>(mouse.rawDeltaX) * 0.001f, 0.0f);
}

void CFreeCamera::HandleStepInput(STInputState* input)
{
    if (CameraInput::Right(input))
        StrafeRight(3.0f);
    if (CameraInput::Left(input))
        StrafeLeft(3.0f);
    if (CameraInput::Up(input))
        m_Position += m_Up * 3.0f;
    if (CameraInput::Down(input))
        m_Position -= m_Up * 3.0f;
    const STMouseInput& mouse = input->mice[0];
    // Comes after the moves, so a locked wheel holds back only the zoom.
    if (mouse.reservedFloat == CameraInput::WHEEL_LOCKED)
        return;
    if (mouse.wheel > 0.0f)
        m_fZoom += 0.03f;
    else if (mouse.wheel < 0.0f)
        m_fZoom -= 0.03f;
}

void CFreeCamera::HandleMouseLookInput(STInputState* input)
{
    if (CameraInput::Right(input))
        StrafeRight(3.0f);
    if (CameraInput::Left(input))
        StrafeLeft(3.0f);
    if (CameraInput::Up(input))
    {
        // Rises along the world's y axis whatever the pitch, where HandleStepInput follows the
        // camera's own up.
        const CVector3D p = m_Position + CVector3D(0.0f, 3.0f, 0.0f);
        SetPosition(&p);
    }
    if (CameraInput::Down(input))
    {
        const CVector3D p = m_Position - CVector3D(0.0f, 3.0f, 0.0f);
        SetPosition(&p);
    }
    // Not const as in the other handlers, because the warp below writes the cursor row back into
    // the input record.
    STMouseInput& mouse = input->mice[0];
    if (mouse.reserved[0])
    {
        m_bMouseLook = true;
        Sys_ShowCursor(false);
    }
    // Tested after the start flag, so when both are set in one call mouse look ends up off and the
    // cursor shown.
    if (mouse.reserved[1])
    {
        m_bMouseLook = false;
        Sys_ShowCursor(true);
    }
    if (mouse.wheel > 0.0f)
        MoveForward(3.0f);
    else if (mouse.wheel < 0.0f)
        MoveBackward(3.0f);

    if (m_bMouseLook && mouse.previousCursorY != mouse.cursorY)
    {
        // Only the pitch changes: a cursor going from row 500 to 480 adds 0.02 radians.
        Rotate(static_cast<float>(mouse.previousCursorY - mouse.cursorY) * 0.001f, 0.0f, 0.0f);
        // Near the top or bottom edge the cursor goes back to the middle of the screen, so that
        // looking can go on; the record follows it, so the next frame sees no jump.
        const int height = CEngineSettings::GetInstance()->m_nHeight;
        // With a height of 1080 the warp happens below row 1072 or above row 10, and goes to row
        // 540.
        if (mouse.cursorY > height - 8 || mouse.cursorY < 10)
        {
            Sys_WarpCursor(mouse.cursorX, height / 2);
            mouse.cursorY = height / 2;
        }
    }
}
