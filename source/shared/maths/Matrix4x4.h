/*
 * 4 x 4 transform matrices: entity and model placement, bone transforms, camera orientation.
 *
 * The sixteen elements are in OpenGL order. A point is a row vector multiplied on the left,
 * (x, y, z, 1) times M:
 *     x' = x m0 + y m4 + z m8 + m12        y' = x m1 + y m5 + z m9 + m13
 *     z' = x m2 + y m6 + z m10 + m14       w' = x m3 + y m7 + z m11 + m15
 * so m12..m14 hold the translation and the rows m0-m2, m4-m6, m8-m10 are the images of the
 * local X, Y and Z axes. The product A * B transforms by A first, then by B.
 *
 * Matrices handed to GL or written to files go through FillSM and SIMPLE_MATRIX.
 */
#pragma once

#include "shared/maths/CPUInfo.h"
#include "shared/maths/Vector3D.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

struct SIMPLE_MATRIX
{
    float m[16];
};

class CMatrix4x4
{
  public:
    // The in-place transforms keep their working copies on the stack, not in the matrix, so
    // one matrix can be read by several threads at once.
    float m[16];

    // Leaves the elements uninitialised; every builder writes the whole matrix.
    CMatrix4x4() = default;

    // Builders: each overwrites the whole matrix.
    void Identity();
    void RotaX(float a);
    void RotaY(float a);
    void RotaZ(float a);
    // RotaX(ax) * RotaY(ay) * RotaZ(az), written out.
    void Rota(const CVector3D& angles);
    void Rota(float ax, float ay, float az);
    // RotaZ(az) * RotaX(ax) * RotaY(ay): Z is applied first, then X, then Y.
    void RotaZXY(float ax, float ay, float az);
    // Rotation about an axis (normalised here when needed). With the row-vector convention it
    // turns by -a, the opposite sense of RotaX/RotaY/RotaZ: RotaArbi(X, a) == RotaX(-a).
    void RotaArbi(const CVector3D& axis, float a);
    void BuildMatrixFromAxisAngle(const CVector3D& axis, float a);
    // Places an object at position with its local +Z axis towards the target (not a view
    // matrix).
    void LookAt(CVector3D position, CVector3D target, CVector3D up);
    // As LookAt with a direction, which is taken as it is (not normalised).
    void Billboard(CVector3D position, CVector3D direction, CVector3D up);
    void TransposeOf(const CMatrix4x4& a);
    // General inverse by cofactors; a may be this matrix. A singular matrix gives infinities or
    // NaNs, which callers avoid by only inverting affine, invertible transforms.
    void InverseOf(const CMatrix4x4& a);

    // Partial setters and getters.
    void SetTranslation(CVector3D t, bool reset);
    // A plain set of the translation, not a multiplication.
    void Translate(float x, float y, float z)
    {
        m[12] = x;
        m[13] = y;
        m[14] = z;
    }
    CVector3D GetTranslation() const { return CVector3D(m[12], m[13], m[14]); }
    // Angles (ax, ay, az) such that RotaZXY(ax, ay, az) rebuilds the rotation.
    CVector3D GetEulerAngles() const;
    void FillSM(SIMPLE_MATRIX* out) const;

    // this * b; four-wide when the CPU probe reports SSE, otherwise element by element. Both
    // forms sum in the same order and give the same floats. Inline (below): bone and camera
    // code multiplies in tight loops and a call costs as much as the product.
    CMatrix4x4 operator*(const CMatrix4x4& b) const;
    // (v, 1) times the matrix with x', y', z' divided by w' (not tested for 0).
    CVector3D operator*(const CVector3D& v) const;
    CVector3D operator*(const SIMPLE_VERTEX& v) const;
    // v = (x', y', z') in place, without the division by w'.
    void Multiply(SIMPLE_VERTEX& v) const;
    // out = (x', y', z') of in, without the division.
    void Multiply(const SIMPLE_VERTEX& in, SIMPLE_VERTEX& out) const;
    // v times the transposed upper-left 3 x 3 block (undoes a pure rotation); w = 1.
    void ApplyInverseRota(CVector3D* v) const;
};

inline CMatrix4x4 CMatrix4x4::operator*(const CMatrix4x4& b) const
{
    CMatrix4x4 r;
#if defined(__SSE__)
    if (CCPUInfo::GetInstance().m_bSSE)
    {
        // Each result row is the rows of b scaled by the elements of this row, added in order
        // k = 0..3. Separate multiplies and adds (no fused multiply-add) keep the rounding of
        // the scalar form.
        const __m128 b0 = _mm_loadu_ps(b.m);
        const __m128 b1 = _mm_loadu_ps(b.m + 4);
        const __m128 b2 = _mm_loadu_ps(b.m + 8);
        const __m128 b3 = _mm_loadu_ps(b.m + 12);
        const auto row = [&](int i)
        {
            const __m128 a = _mm_loadu_ps(m + 4 * i);
            __m128 sum = _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(0, 0, 0, 0)), b0);
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(1, 1, 1, 1)), b1));
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 2, 2, 2)), b2));
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 3, 3, 3)), b3));
            _mm_storeu_ps(r.m + 4 * i, sum);
        };
        row(0);
        row(1);
        row(2);
        row(3);
        return r;
    }
#endif
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            float sum = m[4 * i] * b.m[j];
            sum += m[4 * i + 1] * b.m[4 + j];
            sum += m[4 * i + 2] * b.m[8 + j];
            sum += m[4 * i + 3] * b.m[12 + j];
            r.m[4 * i + j] = sum;
        }
    }
    return r;
}
