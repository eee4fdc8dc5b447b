/*
 * Three-component vectors: positions, directions, colours and Euler angles everywhere in both
 * deliverables, plus the bare SIMPLE_VERTEX record used where a plain vertex is exchanged.
 *
 * CVector3D carries a fourth component w. It is a tag, not a homogeneous coordinate: every
 * constructor, setter and binary operator makes it 1.0, the compound operators and the in-place
 * operations leave it alone, and nothing ever reads it. All arithmetic is 32-bit float; square
 * roots and arc functions are taken in double precision and rounded back to float.
 */
#pragma once

class CMatrix4x4;

struct SIMPLE_VERTEX
{
    float x, y, z;
};

class CVector3D
{
  public:
    float x, y, z, w;

    CVector3D() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    CVector3D(float fx, float fy, float fz) : x(fx), y(fy), z(fz), w(1.0f) {}
    CVector3D(const SIMPLE_VERTEX& v) : x(v.x), y(v.y), z(v.z), w(1.0f) {}

    void Set(float fx, float fy, float fz)
    {
        x = fx;
        y = fy;
        z = fz;
        w = 1.0f;
    }

    CVector3D CutX() const { return CVector3D(0.0f, y, z); }
    CVector3D CutY() const { return CVector3D(x, 0.0f, z); }
    CVector3D CutZ() const { return CVector3D(x, y, 0.0f); }

    SIMPLE_VERTEX ToSimpleVertex() const { return SIMPLE_VERTEX{x, y, z}; }

    float SqrDistanceToVertex(const SIMPLE_VERTEX& v) const
    {
        const float dx = v.x - x;
        const float dy = v.y - y;
        const float dz = v.z - z;
        return dx * dx + dy * dy + dz * dz;
    }

    float GetSqrMagnitude() const { return x * x + y * y + z * z; }
    float GetMagnitude() const;

    // A zero vector is left as it is.
    void Normalize();
    // Shortens a vector longer than m to length m.
    void ClampMax(float m);
    // Deliberately the same as ClampMax: it shortens, it never lengthens. Callers rely on it.
    void ClampMin(float m);
    // Brings the length into [lo, hi]; a zero vector stays zero.
    void KeepIn(float lo, float hi);

    void Negate()
    {
        x = -x;
        y = -y;
        z = -z;
    }

    // this = a2 - a1 (second minus first).
    void Difference(const CVector3D& a1, const CVector3D& a2)
    {
        Set(a2.x - a1.x, a2.y - a1.y, a2.z - a1.z);
    }

    CVector3D& operator=(const CVector3D&) = default;
    CVector3D(const CVector3D&) = default;

    void operator+=(const CVector3D& b)
    {
        x += b.x;
        y += b.y;
        z += b.z;
    }
    void operator-=(const CVector3D& b)
    {
        x -= b.x;
        y -= b.y;
        z -= b.z;
    }
    void operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
    }
    void operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
    }

    CVector3D operator/(float s) const { return CVector3D(x / s, y / s, z / s); }
    CVector3D operator*(float s) const { return CVector3D(x * s, y * s, z * s); }
    float operator*(const CVector3D& b) const { return x * b.x + y * b.y + z * b.z; }
    // The point (x, y, z, 1) times the matrix, divided by the resulting fourth coordinate.
    CVector3D operator*(const CMatrix4x4& m) const;
    CVector3D operator+(const CVector3D& b) const { return CVector3D(x + b.x, y + b.y, z + b.z); }
    CVector3D operator-(const CVector3D& b) const { return CVector3D(x - b.x, y - b.y, z - b.z); }
    CVector3D operator-() const { return CVector3D(-x, -y, -z); }

    // Exact comparison of x, y and z; w is ignored.
    bool operator==(const CVector3D& b) const { return x == b.x && y == b.y && z == b.z; }
    bool operator!=(const CVector3D& b) const { return !(*this == b); }

    // (x, y, z) times the upper-left 3 x 3 block of m (no translation).
    void RotateWith(const CMatrix4x4& m);
    // The same with the transposed block: undoes RotateWith for a pure rotation.
    void InvRotateWith(const CMatrix4x4& m);

    // Arc cosine of the normalised dot product. The cosine is not clamped, so a vector with
    // itself may give NaN when rounding pushes it past 1, and zero vectors give NaN.
    float AngleWith(const CVector3D& b) const;

    // this = a1 x a2.
    void Cross(const CVector3D& a1, const CVector3D& a2);

    static float Dot(const CVector3D& a1, const CVector3D& a2) { return a1 * a2; }
    static CVector3D SCross(const CVector3D& a1, const CVector3D& a2)
    {
        return CVector3D(a1.y * a2.z - a1.z * a2.y, a1.z * a2.x - a1.x * a2.z,
                         a1.x * a2.y - a1.y * a2.x);
    }
    static float SqrDist(const CVector3D& a1, const CVector3D& a2)
    {
        const float dx = a2.x - a1.x;
        const float dy = a2.y - a1.y;
        const float dz = a2.z - a1.z;
        return dx * dx + dy * dy + dz * dz;
    }
    static float ManhattanDistance(const CVector3D& a1, const CVector3D& a2);
};
