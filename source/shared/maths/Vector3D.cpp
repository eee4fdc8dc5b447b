/*
 * The out-of-line members of CVector3D: the ones that take roots or arc functions (done in
 * double precision and rounded to float) and the ones that read a matrix.
 */
#include "shared/maths/Vector3D.h"

#include "shared/maths/Matrix4x4.h"

#include <cmath>

float CVector3D::GetMagnitude() const
{
    const float sum = x * x + y * y + z * z;
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

void CVector3D::Normalize()
{
    const float len = GetMagnitude();
    if (len == 0.0f)
    {
        return;
    }
    x /= len;
    y /= len;
    z /= len;
}

void CVector3D::ClampMax(float m)
{
    if (GetMagnitude() > m)
    {
        Normalize();
        x *= m;
        y *= m;
        z *= m;
    }
}

void CVector3D::ClampMin(float m)
{
    ClampMax(m);
}

void CVector3D::KeepIn(float lo, float hi)
{
    const float len = GetMagnitude();
    float target;
    // A vector of length 5 such as (3, 4, 0), kept in 6 to 10, becomes (3.6, 4.8, 0).
    if (len < lo)
    {
        target = lo;
    }
    else if (len > hi)
    {
        target = hi;
    }
    else
    {
        return;
    }
    Normalize();
    x *= target;
    y *= target;
    z *= target;
}

CVector3D CVector3D::operator*(const CMatrix4x4& m) const
{
    return m * *this;
}

void CVector3D::RotateWith(const CMatrix4x4& m)
{
    const float* e = m.m;
    // Rows 0, 1 and 2 of m are the images of the X, Y and Z axes. The sums go into temporaries
    // because each one needs the old x, y and z.
    const float nx = x * e[0] + y * e[4] + z * e[8];
    const float ny = x * e[1] + y * e[5] + z * e[9];
    const float nz = x * e[2] + y * e[6] + z * e[10];
    x = nx;
    y = ny;
    z = nz;
}

void CVector3D::InvRotateWith(const CMatrix4x4& m)
{
    const float* e = m.m;
    // Each result is a dot product with one row, which undoes RotateWith only if the rows are of
    // unit length and at right angles. A matrix scaled by 2 would give the vector back 4 times as
    // long.
    const float nx = x * e[0] + y * e[1] + z * e[2];
    const float ny = x * e[4] + y * e[5] + z * e[6];
    const float nz = x * e[8] + y * e[9] + z * e[10];
    x = nx;
    y = ny;
    z = nz;
}

float CVector3D::AngleWith(const CVector3D& b) const
{
    const float lengths = GetMagnitude() * b.GetMagnitude();
    // Dividing by both lengths lets the vectors have any length but zero. (2, 0, 0) and (0, 3, 0)
    // give cosine 0 and an angle of 1.5708 radians.
    const float cosine = (*this * b) / lengths;
    return static_cast<float>(std::acos(static_cast<double>(cosine)));
}

void CVector3D::Cross(const CVector3D& a1, const CVector3D& a2)
{
    // Computed into temporaries first, so that this may also be one of the operands.
    const float cx = a1.y * a2.z - a1.z * a2.y;
    const float cy = a1.z * a2.x - a1.x * a2.z;
    const float cz = a1.x * a2.y - a1.y * a2.x;
    Set(cx, cy, cz);
}

float CVector3D::ManhattanDistance(const CVector3D& a1, const CVector3D& a2)
{
    const float dx = a1.x - a2.x;
    const float dy = a1.y - a2.y;
    const float dz = a1.z - a2.z;
    return std::fabs(dy) + std::fabs(dx) + std::fabs(dz);
}
