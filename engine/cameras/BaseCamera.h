/*
 * CBaseCamera: the state every engine camera shares (position, the three axes, the last
 * movement step, an orientation, zoom, angles and speed) and the getters on it. It is only a
 * part of a camera: its Update stays pure.
 */
#pragma once

#include "V7R/IBaseCamera.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Quat.h"
#include "shared/maths/Vector3D.h"

class CBaseCamera : public IBaseCamera
{
  public:
    CBaseCamera();
    ~CBaseCamera() override = default;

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
    // Back to the origin, looking along +z with no rotation, zoom 1.
    void Reset() override;
    // Incremental: the three angles (each wrapped once into a turn) rotate the orientation
    // further, the axes follow it, and the angles go back to 0.
    void UpdateOrientation() override;

    CVector3D m_Position;
    CVector3D m_Right;
    CVector3D m_Up;
    CVector3D m_Direction;
    CVector3D m_Velocity;
    CQuat m_Orientation;
    float m_fZoom;
    // Written by the angle-offset operations, read by nothing.
    float m_fAngleOffsetC;
    float m_fAngleOffsetA;
    float m_fAngleOffsetB;
    float m_fPitch; // radians about x
    float m_fYaw;   // radians about y
    float m_fRoll;  // radians about z
    float m_fSpeed;
    CMatrix4x4 m_RotationMatrix;
};
