/*
 * CFreeCamera: the perspective camera the device hands out. The game places and turns it
 * every frame; the input handlers let a person fly it with keyboard and mouse for inspection.
 * Its orientation is absolute: pitch, yaw and roll (radians about x, y, z) give the axes.
 *
 * The IFreeCamera part comes first (with the projection mode the device reads in place), then
 * the shared camera state; every IBaseCamera operation reached through either part is the
 * free camera's.
 */
#pragma once

#include "V7R/IFreeCamera.h"
#include "cameras/BaseCamera.h"

struct STInputState;

class CFreeCamera : public IFreeCamera, public CBaseCamera
{
  public:
    CFreeCamera();
    ~CFreeCamera() override = default;

    // Moves along the direction by speed x t, then rebuilds the axes from the angles.
    void Update(float t) override;
    float GetZoom() override { return m_fZoom; }
    CVector3D* GetPosition() override { return &m_Position; }
    CVector3D* GetRight() override { return &m_Right; }
    CVector3D* GetUp() override { return &m_Up; }
    CVector3D* GetDirection() override { return &m_Direction; }
    CVector3D* GetVelocity() override { return &m_Velocity; }
    float GetPitch() override { return m_fPitch; }
    float GetYaw() override { return m_fYaw; }
    float GetRoll() override { return m_fRoll; }
    CMatrix4x4* GetRotationMatrix() override { return &m_RotationMatrix; }
    // The camera state only: the projection mode and mouse look stay.
    void Reset() override { CBaseCamera::Reset(); }
    // The axes from the absolute angles (z turned first, then x, then y).
    void UpdateOrientation() override;

    void MoveForward(float d) override;
    void MoveBackward(float d) override;
    // Adds to the angles; an angle past one turn is brought back below it (negative angles are
    // left as they are).
    void Rotate(float dPitch, float dYaw, float dRoll) override;
    void StrafeLeft(float d) override;
    void StrafeRight(float d) override;
    void AddAngleOffsets(float a, float b, float c) override;
    void SetAngleOffsets(float a, float b, float c) override;
    void SetAngleOffsetA(float value) override { m_fAngleOffsetA = value; }
    void SetAngleOffsetB(float value) override { m_fAngleOffsetB = value; }
    void SetAngleOffsetC(float value) override { m_fAngleOffsetC = value; }
    void AddSpeed(float value) override { m_fSpeed += value; }
    void SetSpeed(float value) override { m_fSpeed = value; }
    // Horizontal distance only: height does not count against the engine's draw range.
    bool IsInDrawRange(const CVector3D* point) override;
    void SetAngles(float pitch, float yaw, float roll) override;
    void SetPosition(const CVector3D* position) override { m_Position = *position; }
    void SetRight(const CVector3D* right) override { m_Right = *right; }
    void SetUp(const CVector3D* up) override { m_Up = *up; }
    // Looks along v (normalised); the angles follow, with no roll.
    void SetDirection(const CVector3D* direction) override;
    void HandleFlyInput(STInputState* input) override;
    void HandleStepInput(STInputState* input) override;
    void HandleMouseLookInput(STInputState* input) override;
    void HandlePanZoomInput(STInputState* input) override {}
    void SetZoom(float zoom) override { m_fZoom = zoom; }
    // Stereo views from eyes 8 units to either side, both aimed 1000 units ahead.
    void GetLeftEyeView(CVector3D* right, CVector3D* up, CVector3D* direction,
                        CVector3D* position) override;
    void GetRightEyeView(CVector3D* right, CVector3D* up, CVector3D* direction,
                         CVector3D* position) override;
    void GetViewVectors(CVector3D* right, CVector3D* up, CVector3D* direction,
                        CVector3D* position) override;

    bool m_bMouseLook;

  protected:
    void GetEyeView(float side, CVector3D* right, CVector3D* up, CVector3D* direction,
                    CVector3D* position);
};

// What the camera input handlers read of the input record.
namespace CameraInput
{
// The key went down this frame, in either letter case ('D' and 'd').
bool KeyWentDown(const STInputState* input, char upperCase);
// The four direction bytes after the key table.
bool Up(const STInputState* input);
bool Down(const STInputState* input);
bool Left(const STInputState* input);
bool Right(const STInputState* input);
// The first mouse's field after the wheel holds this while the wheel is not to be read.
constexpr float WHEEL_LOCKED = -999999.0f;
} // namespace CameraInput
