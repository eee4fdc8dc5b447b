/*
 * CMatrix4x4: rotation builders, inverse, Euler angles and the vertex transforms (the 4 x 4
 * product is inline in the header). Every stored value is a float; sines, cosines, arc
 * functions and roots are taken in double and rounded.
 */
#include "shared/maths/Matrix4x4.h"

#include "shared/maths/CPUInfo.h"

#include <cmath>

namespace
{
float Sin(float a)
{
    return static_cast<float>(std::sin(static_cast<double>(a)));
}
float Cos(float a)
{
    return static_cast<float>(std::cos(static_cast<double>(a)));
}
float Sqrt(float a)
{
    return static_cast<float>(std::sqrt(static_cast<double>(a)));
}
float Atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

} // namespace

void CMatrix4x4::Identity()
{
    for (int i = 0; i < 16; ++i)
    {
        m[i] = 0.0f;
    }
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// Vectors are rows multiplied from the left (see operator*), so m[0..2], m[4..6] and m[8..10] are
// the images of the X, Y and Z axes. A positive quarter turn takes Y to Z here, Z to X in RotaY
// and X to Y in RotaZ. Each of these builders starts from Identity and so discards an existing
// translation.
void CMatrix4x4::RotaX(float a)
{
    const float c = Cos(a), s = Sin(a);
    Identity();
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
}

void CMatrix4x4::RotaY(float a)
{
    const float c = Cos(a), s = Sin(a);
    Identity();
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
}

void CMatrix4x4::RotaZ(float a)
{
    const float c = Cos(a), s = Sin(a);
    Identity();
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
}

void CMatrix4x4::Rota(const CVector3D& angles)
{
    Rota(angles.x, angles.y, angles.z);
}

// The product of the three single turns written out: a vector is turned about X first, then Y,
// then Z. The first row shows it: X is unmoved by the X turn, becomes (cy, 0, -sy) by the Y turn
// and (cz cy, sz cy, -sy) by the Z turn.
void CMatrix4x4::Rota(float ax, float ay, float az)
{
    const float cx = Cos(ax), sx = Sin(ax);
    const float cy = Cos(ay), sy = Sin(ay);
    const float cz = Cos(az), sz = Sin(az);
    Identity();
    m[0] = cz * cy;
    m[1] = sz * cy;
    m[2] = -sy;
    m[4] = cz * sy * sx - sz * cx;
    m[5] = cz * cx + sz * sy * sx;
    m[6] = cy * sx;
    m[8] = cz * sy * cx + sz * sx;
    m[9] = sz * sy * cx - cz * sx;
    m[10] = cy * cx;
}

// The turns are combined in another order than in Rota, so the same three angles generally give a
// different matrix. GetEulerAngles takes a matrix apart in this Z, X, Y order.
void CMatrix4x4::RotaZXY(float ax, float ay, float az)
{
    CMatrix4x4 rx, ry, rz;
    rx.RotaX(ax);
    ry.RotaY(ay);
    rz.RotaZ(az);
    *this = rz * rx * ry;
}

void CMatrix4x4::RotaArbi(const CVector3D& axis, float a)
{
    CVector3D n = axis;
    // An axis that is already of unit length is used untouched, which spares it another rounding.
    if (n.GetSqrMagnitude() != 1.0f)
    {
        n.Normalize();
    }
    const float c = Cos(a), s = Sin(a);
    const float t = 1.0f - c;
    const float x = n.x, y = n.y, z = n.z;

    // The sine terms carry the opposite sign to RotaX, RotaY and RotaZ: about (0, 0, 1) this gives
    // m[1] = -s and m[4] = s, the same matrix as RotaZ(-a). Keep this in mind when swapping one
    // builder for another.
    m[0] = x * x * t + c;
    m[1] = x * y * t - z * s;
    m[2] = x * z * t + y * s;
    m[4] = x * y * t + z * s;
    m[5] = y * y * t + c;
    m[6] = y * z * t - x * s;
    m[8] = x * z * t - y * s;
    m[9] = y * z * t + x * s;
    m[10] = z * z * t + c;
    m[3] = m[7] = m[11] = m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

void CMatrix4x4::BuildMatrixFromAxisAngle(const CVector3D& axis, float a)
{
    RotaArbi(axis, a);
}

// Gives a placement matrix, not a view matrix: the local origin goes to position and the local Z
// axis points at target. The two points must differ, or there is no direction to normalise.
void CMatrix4x4::LookAt(CVector3D position, CVector3D target, CVector3D up)
{
    CVector3D forward = target - position;
    forward.Normalize();
    Billboard(position, forward, up);
}

void CMatrix4x4::Billboard(CVector3D position, CVector3D direction, CVector3D up)
{
    const CVector3D& forward = direction;
    // Removes from up its part along forward, leaving the two perpendicular: up = (0, 1, 1) with
    // forward (0, 0, 1) becomes (0, 1, 0). This holds only for a direction of unit length, which
    // Billboard does not ensure itself, and up must not be parallel to it, or nothing is left to
    // normalise.
    CVector3D upright = up - forward * (up * forward);
    upright.Normalize();
    CVector3D right;
    // Both inputs are unit length and perpendicular, so right needs no normalising.
    right.Cross(upright, forward);

    m[0] = right.x;
    m[1] = right.y;
    m[2] = right.z;
    m[3] = 0.0f;
    m[4] = upright.x;
    m[5] = upright.y;
    m[6] = upright.z;
    m[7] = 0.0f;
    m[8] = forward.x;
    m[9] = forward.y;
    m[10] = forward.z;
    m[11] = 0.0f;
    m[12] = position.x;
    m[13] = position.y;
    m[14] = position.z;
    m[15] = 1.0f;
}

void CMatrix4x4::TransposeOf(const CMatrix4x4& a)
{
    // Through a copy, so that a may also be this matrix.
    float src[16];
    for (int i = 0; i < 16; ++i)
    {
        src[i] = a.m[i];
    }
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            m[4 * i + j] = src[4 * j + i];
        }
    }
}

void CMatrix4x4::InverseOf(const CMatrix4x4& a)
{
    // src is the transpose of a, so the cofactors come out directly as the adjugate.
    float src[16];
    for (int i = 0; i < 4; ++i)
    {
        // All of a is read before m is written at the end, so a may be this matrix itself.
        src[i] = a.m[4 * i];
        src[i + 4] = a.m[4 * i + 1];
        src[i + 8] = a.m[4 * i + 2];
        src[i + 12] = a.m[4 * i + 3];
    }

    // Each entry is one product of a 2 x 2 minor, shared by several cofactors. For each cofactor
    // the first line adds the positive terms and the second subtracts the negative ones.
    float p[12];
    float dst[16];

    // Pair products for the first eight cofactors.
    p[0] = src[10] * src[15];
    p[1] = src[11] * src[14];
    p[2] = src[9] * src[15];
    p[3] = src[11] * src[13];
    p[4] = src[9] * src[14];
    p[5] = src[10] * src[13];
    p[6] = src[8] * src[15];
    p[7] = src[11] * src[12];
    p[8] = src[8] * src[14];
    p[9] = src[10] * src[12];
    p[10] = src[8] * src[13];
    p[11] = src[9] * src[12];

    // These eight must be finished before p is filled again below, as the second half reuses the
    // same twelve slots for products of the first two rows of src.
    dst[0] = p[0] * src[5] + p[3] * src[6] + p[4] * src[7];
    dst[0] -= p[1] * src[5] + p[2] * src[6] + p[5] * src[7];
    dst[1] = p[1] * src[4] + p[6] * src[6] + p[9] * src[7];
    dst[1] -= p[0] * src[4] + p[7] * src[6] + p[8] * src[7];
    dst[2] = p[2] * src[4] + p[7] * src[5] + p[10] * src[7];
    dst[2] -= p[3] * src[4] + p[6] * src[5] + p[11] * src[7];
    dst[3] = p[5] * src[4] + p[8] * src[5] + p[11] * src[6];
    dst[3] -= p[4] * src[4] + p[9] * src[5] + p[10] * src[6];
    dst[4] = p[1] * src[1] + p[2] * src[2] + p[5] * src[3];
    dst[4] -= p[0] * src[1] + p[3] * src[2] + p[4] * src[3];
    dst[5] = p[0] * src[0] + p[7] * src[2] + p[8] * src[3];
    dst[5] -= p[1] * src[0] + p[6] * src[2] + p[9] * src[3];
    dst[6] = p[3] * src[0] + p[6] * src[1] + p[11] * src[3];
    dst[6] -= p[2] * src[0] + p[7] * src[1] + p[10] * src[3];
    dst[7] = p[4] * src[0] + p[9] * src[1] + p[10] * src[2];
    dst[7] -= p[5] * src[0] + p[8] * src[1] + p[11] * src[2];

    // Pair products for the second eight.
    p[0] = src[2] * src[7];
    p[1] = src[3] * src[6];
    p[2] = src[1] * src[7];
    p[3] = src[3] * src[5];
    p[4] = src[1] * src[6];
    p[5] = src[2] * src[5];
    p[6] = src[0] * src[7];
    p[7] = src[3] * src[4];
    p[8] = src[0] * src[6];
    p[9] = src[2] * src[4];
    p[10] = src[0] * src[5];
    p[11] = src[1] * src[4];

    dst[8] = p[0] * src[13] + p[3] * src[14] + p[4] * src[15];
    dst[8] -= p[1] * src[13] + p[2] * src[14] + p[5] * src[15];
    dst[9] = p[1] * src[12] + p[6] * src[14] + p[9] * src[15];
    dst[9] -= p[0] * src[12] + p[7] * src[14] + p[8] * src[15];
    dst[10] = p[2] * src[12] + p[7] * src[13] + p[10] * src[15];
    dst[10] -= p[3] * src[12] + p[6] * src[13] + p[11] * src[15];
    dst[11] = p[5] * src[12] + p[8] * src[13] + p[11] * src[14];
    dst[11] -= p[4] * src[12] + p[9] * src[13] + p[10] * src[14];
    dst[12] = p[2] * src[10] + p[5] * src[11] + p[1] * src[9];
    dst[12] -= p[4] * src[11] + p[0] * src[9] + p[3] * src[10];
    dst[13] = p[8] * src[11] + p[0] * src[8] + p[7] * src[10];
    dst[13] -= p[6] * src[10] + p[9] * src[11] + p[1] * src[8];
    dst[14] = p[6] * src[9] + p[11] * src[11] + p[3] * src[8];
    dst[14] -= p[10] * src[11] + p[2] * src[8] + p[7] * src[9];
    dst[15] = p[10] * src[10] + p[4] * src[8] + p[9] * src[9];
    dst[15] -= p[8] * src[9] + p[11] * src[10] + p[5] * src[8];

    // m0 C0 + m4 C1 + m8 C2 + m12 C3 (src holds a transposed).
    const float det = src[0] * dst[0] + src[1] * dst[1] + src[2] * dst[2] + src[3] * dst[3];
    // The matrix must be invertible, as the determinant is not tested. A scale by 2 on X, Y and Z
    // has dst[0] = 4 and det = 8, so m[0] becomes 4 x 0.125 = 0.5.
    const float inv = 1.0f / det;
    for (int i = 0; i < 16; ++i)
    {
        m[i] = dst[i] * inv;
    }
}

void CMatrix4x4::SetTranslation(CVector3D t, bool reset)
{
    // Without reset the rotation and scale stay as they are and only the position changes.
    if (reset)
    {
        Identity();
    }
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
}

// For turns about Z, then X, then Y the third row is (cos x sin y, -sin x, cos x cos y). Y comes
// from its first and last elements, and X from the middle one against b, the size of cos x. As b
// is not negative, X stays within a quarter turn either way.
CVector3D CMatrix4x4::GetEulerAngles() const
{
    const float b = Sqrt(m[8] * m[8] + m[10] * m[10]);
    const float ay = Atan2(m[8], m[10]);
    const float ax = Atan2(-m[9], b);
    float az;
    if (std::fabs(b) < 0.0001f)
    {
        // X is near a quarter turn: take Z from the first row with X and Y undone.
        const float cx = Cos(-ax), sx = Sin(-ax);
        const float cy = Cos(-ay), sy = Sin(-ay);
        // Y and Z turn about the same line here, so Y may come out arbitrary; Z is computed from
        // that Y and makes up the rest. The sines are those of the negated angles, and the two
        // arguments amount to sin z and cos z.
        az = Atan2(m[1] * cx - (m[2] * cy - m[0] * sy) * sx, m[0] * cy + m[2] * sy);
    }
    else
    {
        // Same result as the branch above without more sine and cosine calls: b d is cos x, m[9] d
        // is -sin x, p is cos y and q is -sin y. Dividing by b is what rules this way out near a
        // quarter turn.
        const float d = 1.0f / Sqrt(b * b + m[9] * m[9]);
        const float p = m[10] / b;
        const float q = -m[8] / b;
        az = Atan2(b * d * m[1] - (m[2] * p - m[0] * q) * m[9] * d, m[0] * p + m[2] * q);
    }
    return CVector3D(ax, ay, az);
}

void CMatrix4x4::FillSM(SIMPLE_MATRIX* out) const
{
    for (int i = 0; i < 16; ++i)
    {
        out->m[i] = m[i];
    }
}

CVector3D CMatrix4x4::operator*(const CVector3D& v) const
{
    const float x = v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12];
    const float y = v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13];
    const float z = v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14];
    const float w = v.x * m[3] + v.y * m[7] + v.z * m[11] + m[15];
    // The point is taken with w = 1 and divided by the resulting w, so projections work too. With
    // a last column of 0, 0, 0, 1 the divisor is 1 and changes nothing.
    return CVector3D(x / w, y / w, z / w);
}

CVector3D CMatrix4x4::operator*(const SIMPLE_VERTEX& v) const
{
    return *this * CVector3D(v);
}

void CMatrix4x4::Multiply(SIMPLE_VERTEX& v) const
{
    // The copy is needed because the other overload writes out.x before it reads in.x again for y
    // and z.
    const SIMPLE_VERTEX in = v;
    Multiply(in, v);
}

// in and out must be different vertices. Unlike operator* there is no division by w, so the two
// agree only for matrices whose last column is 0, 0, 0, 1.
void CMatrix4x4::Multiply(const SIMPLE_VERTEX& in, SIMPLE_VERTEX& out) const
{
    out.x = in.x * m[0] + in.y * m[4] + in.z * m[8] + m[12];
    out.y = in.x * m[1] + in.y * m[5] + in.z * m[9] + m[13];
    out.z = in.x * m[2] + in.y * m[6] + in.z * m[10] + m[14];
}

void CMatrix4x4::ApplyInverseRota(CVector3D* v) const
{
    const float x = v->x, y = v->y, z = v->z;
    // Takes the dot product with each row, which multiplies by the transpose; that undoes a pure
    // rotation without computing an inverse. After RotaZ by a quarter turn, (0, 1, 0) goes back to
    // (1, 0, 0). The translation is ignored, and a scale in the matrix would be applied again
    // rather than undone.
    v->Set(x * m[0] + y * m[1] + z * m[2], x * m[4] + y * m[5] + z * m[6],
           x * m[8] + y * m[9] + z * m[10]);
}
