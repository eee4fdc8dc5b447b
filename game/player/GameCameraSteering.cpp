/*
 * CGameCamera's steering help: turning the player's stick by the camera's heading.
 */
#include "player/GameCamera.h"

#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"

#include <algorithm>
#include <cmath>

CVector3D CGameCamera::RotateByYaw(const CVector3D& v) const
{
    CVector3D vForward(direction.x, 0.0f, direction.z);
    if (vForward.GetSqrMagnitude() == 0.0f)
        return v; // looking straight down: no heading
    vForward.Normalize();
    // The angle to +z; the cosine is clamped so rounding never gives NaN.
    const float fAngle = WrapAngle(std::acos(std::clamp(vForward.z, -1.0f, 1.0f)));
    const float fYaw = vForward.x < 0.0f ? -fAngle : fAngle;
    CMatrix4x4 mTurn;
    mTurn.RotaY(fYaw);
    CVector3D vTurned = v;
    vTurned.RotateWith(mTurn);
    return vTurned;
}
