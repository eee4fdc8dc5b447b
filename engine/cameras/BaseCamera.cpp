// CBaseCamera: the shared camera state and its incremental orientation.
#include "cameras/BaseCamera.h"

namespace
{

// Brings an angle back by one turn when it is past one turn either way.
float WrapOnce(float angle)
{
    if (angle > 6.2831853f)
        return angle - 6.2831855f;
    if (angle < -6.2831853f)
        return angle + 6.2831855f;
    return angle;
}

} // namespace

CBaseCamera::CBaseCamera()
{
    Reset();
}

void CBaseCamera::Reset()
{
    m_Position.Set(0.0f, 0.0f, 0.0f);
    m_Right.Set(1.0f, 0.0f, 0.0f);
    m_Up.Set(0.0f, 1.0f, 0.0f);
    m_Direction.Set(0.0f, 0.0f, 1.0f);
    m_Velocity.Set(0.0f, 0.0f, 0.0f);
    m_Orientation = CQuat(0.0f, 0.0f, 0.0f, 1.0f);
    m_fZoom = 1.0f;
    m_fAngleOffsetC = 0.0f;
    m_fAngleOffsetA = 0.0f;
    m_fAngleOffsetB = 0.0f;
    m_fPitch = 0.0f;
    m_fYaw = 0.0f;
    m_fRoll = 0.0f;
    m_fSpeed = 0.0f;
    m_RotationMatrix.Identity();
}

void CBaseCamera::UpdateOrientation()
{
    m_fPitch = WrapOnce(m_fPitch);
    m_fYaw = WrapOnce(m_fYaw);
    m_fRoll = WrapOnce(m_fRoll);
    CQuat rotation;
    rotation.MakeFromEuler(m_fPitch, m_fYaw, m_fRoll);
    m_Orientation *= rotation;
    CMatrix4x4 m;
    m_Orientation.GetMatrix(&m);
    m_Right.Set(m.m[0], m.m[4], m.m[8]);
    m_Up.Set(m.m[1], m.m[5], m.m[9]);
    m_Direction.Set(m.m[2], m.m[6], m.m[10]);
    m_fPitch = 0.0f;
    m_fYaw = 0.0f;
    m_fRoll = 0.0f;
}
