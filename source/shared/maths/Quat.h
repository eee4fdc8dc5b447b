/*
 * Rotation quaternions (x, y, z, then the scalar part w). The engine's skeletal animation blends
 * bone rotations with Lerp every frame.
 *
 * A rotation by angle a about the unit axis n is (n sin(a/2), cos(a/2)). Note that GetMatrix,
 * applied with the row-vector convention of CMatrix4x4, turns the opposite way to Rotate: the
 * matrix of a rotation by a about Z equals CMatrix4x4::RotaZ(-a).
 */
#pragma once

#include "shared/maths/Vector3D.h"

class CMatrix4x4;

class CQuat
{
  public:
    float x, y, z, w;

    CQuat() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    CQuat(float fx, float fy, float fz, float fw) : x(fx), y(fy), z(fz), w(fw) {}

    CQuat operator~() const { return CQuat(-x, -y, -z, w); }
    void Conjugate(CQuat q)
    {
        x = -q.x;
        y = -q.y;
        z = -q.z;
        w = q.w;
    }

    static float Dot(const CQuat& q1, const CQuat& q2)
    {
        return q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    }

    float GetMagnitude() const;
    // A zero quaternion is left as it is.
    void Normalize();

    CQuat operator*(float s) const { return CQuat(x * s, y * s, z * s, w * s); }
    CQuat operator/(float s) const { return CQuat(x / s, y / s, z / s, w / s); }
    void operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
    }
    void operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
    }
    CQuat operator+(const CQuat& q) const { return CQuat(x + q.x, y + q.y, z + q.z, w + q.w); }
    void operator+=(const CQuat& q)
    {
        x += q.x;
        y += q.y;
        z += q.z;
        w += q.w;
    }

    // Hamilton product this * q.
    CQuat operator*(const CQuat& q) const;
    void operator*=(const CQuat& q) { *this = *this * q; }
    // Product with the pure quaternion (v, 0).
    CQuat operator*(const CVector3D& v) const;

    // this = q r q~
    void Rotate(const CQuat& q, const CQuat& r);
    // v turned by this (unit) quaternion: the vector part of this (v, 0) this~.
    CVector3D Rotate(const CVector3D& v) const;

    // Fills the whole matrix; the quaternion is not normalised first.
    void GetMatrix(CMatrix4x4* m) const;

    // Rotation about X by ax, then about Y by ay, then about Z by az.
    void MakeFromEuler(float ax, float ay, float az);
    // The three angles of MakeFromEuler back.
    void GetEulers(float* ax, float* ay, float* az) const;

    // out = normalise(q1 (1 - t) + q2 t); no hemisphere test.
    static void Lerp(const CQuat& q1, const CQuat& q2, float t, CQuat& out);
    // Spherical interpolation along the shorter arc; close ends fall back to Lerp.
    static void Slerp(const CQuat& q1, const CQuat& q2, float t, CQuat& out);
};
