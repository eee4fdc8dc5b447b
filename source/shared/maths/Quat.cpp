/*
 * Quaternion products, conversions to and from matrices and Euler angles, and interpolation.
 * Sines, cosines, arc functions and roots are taken in double precision and rounded to float.
 */
#include "shared/maths/Quat.h"

#include "shared/maths/Matrix4x4.h"

#include <cmath>

namespace
{
// The double overload is used and only the result is rounded to float.
float Sin(float a)
{
    return static_cast<float>(std::sin(static_cast<double>(a)));
}
float Cos(float a)
{
    return static_cast<float>(std::cos(static_cast<double>(a)));
}
float Atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
} // namespace

float CQuat::GetMagnitude() const
{
    const float sum = x * x + y * y + z * z + w * w;
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

void CQuat::Normalize()
{
    const float len = GetMagnitude();
    if (len == 0.0f)
    {
        return;
    }
    x /= len;
    y /= len;
    z /= len;
    w /= len;
}

// Terms are gathered in r and copied out at the end, so an operand may also be the target, as in
// operator*=. The order counts: i * j gives k, while j * i gives -k.
CQuat CQuat::operator*(const CQuat& q) const
{
    CQuat r;
    r.w = w * q.w - x * q.x - y * q.y - z * q.z;
    r.x = w * q.x + x * q.w + y * q.z - z * q.y;
    r.y = w * q.y - x * q.z + y * q.w + z * q.x;
    r.z = w * q.z + x * q.y - y * q.x + z * q.w;
    return r;
}

CQuat CQuat::operator*(const CVector3D& v) const
{
    return *this * CQuat(v.x, v.y, v.z, 0.0f);
}

void CQuat::Rotate(const CQuat& q, const CQuat& r)
{
    *this = q * r * ~q;
}

CVector3D CQuat::Rotate(const CVector3D& v) const
{
    // The conjugate stands in for the inverse, which holds for unit length only. A quaternion of
    // length 2 would also stretch v by 4. The scalar part of the product is dropped.
    const CQuat t = (*this * v) * ~*this;
    return CVector3D(t.x, t.y, t.z);
}

void CQuat::GetMatrix(CMatrix4x4* out) const
{
    float* m = out->m;
    for (int i = 0; i < 16; ++i)
    {
        m[i] = 0.0f;
    }
    m[15] = 1.0f;

    // The formulas assume unit length. With z = w = 0.7071, a quarter turn about Z, m[0] is 0,
    // m[1] is -1 and m[4] is 1.
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y - z * w);
    m[2] = 2.0f * (x * z + y * w);

    m[4] = 2.0f * (x * y + z * w);
    m[5] = 1.0f - 2.0f * (x * x + z * z);
    m[6] = 2.0f * (y * z - x * w);

    m[8] = 2.0f * (x * z - y * w);
    m[9] = 2.0f * (y * z + x * w);
    m[10] = 1.0f - 2.0f * (x * x + y * y);
}

void CQuat::MakeFromEuler(float ax, float ay, float az)
{
    const float hx = ax * 0.5f;
    const float hy = ay * 0.5f;
    const float hz = az * 0.5f;
    const float cx = Cos(hx), sx = Sin(hx);
    const float cy = Cos(hy), sy = Sin(hy);
    const float cz = Cos(hz), sz = Sin(hz);

    // These are the terms of the product qz * qy * qx of the three half-angle turns, so under
    // Rotate the X turn reaches a vector first.
    w = cx * cy * cz + sx * sy * sz;
    x = sx * cy * cz - cx * sy * sz;
    y = cx * sy * cz + sx * cy * sz;
    z = cx * cy * sz - sx * sy * cz;
}

void CQuat::GetEulers(float* ax, float* ay, float* az) const
{
    const float e = 2.0f * (x * z - y * w);
    // For a unit quaternion e is minus the sine of the Y angle. The branch starts about 0.08
    // degrees short of a quarter turn and also takes values that rounding pushed past 1, for which
    // asin would give NaN.
    if (std::fabs(e) > 0.999999f)
    {
        // Looking straight along Y: the X and Z turns cannot be told apart, so X takes none.
        *ax = 0.0f;
        *ay = -(e * 1.570796325f / std::fabs(e));
        *az = Atan2(2.0f * (z * w - x * y), -2.0f * e * (x * z + y * w));
        return;
    }
    *ax = Atan2(2.0f * (x * w + y * z), w * w - x * x - y * y + z * z);
    *ay = static_cast<float>(std::asin(static_cast<double>(-e)));
    *az = Atan2(2.0f * (z * w + x * y), w * w + x * x - y * y - z * z);
}

void CQuat::Lerp(const CQuat& q1, const CQuat& q2, float t, CQuat& out)
{
    const CQuat b = q2 * t;
    const CQuat a = q1 * (1.0f - t);
    out = a + b;
    out.Normalize();
}

void CQuat::Slerp(const CQuat& q1, const CQuat& q2, float t, CQuat& out)
{
    float d = Dot(q1, q2);
    CQuat other = q2;
    // q and -q are the same rotation, so the sign is flipped to take the shorter arc.
    if (d < 0.0f)
    {
        other = CQuat(-q2.x, -q2.y, -q2.z, -q2.w);
        d = -d;
    }
    // Close to 1, sinAngle would become a vanishing divisor, and a dot product rounded above 1
    // would leave the domain of acos. Lerp needs neither.
    if (d >= 0.95f)
    {
        Lerp(q1, other, t, out);
        return;
    }
    const float angle = static_cast<float>(std::acos(static_cast<double>(d)));
    const float sinAngle = Sin(angle);
    const float sinT = Sin(angle * t);
    const float sinRest = Sin((1.0f - t) * angle);
    out = (other * sinT + q1 * sinRest) / sinAngle;
}
