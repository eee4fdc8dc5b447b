// Matrices: rotation conventions, Euler round trips, inverse, placement builders and the two
// forms of the product.
#include "MathsTestUtil.h"

#include "shared/maths/CPUInfo.h"

#include <cstdio>
#include <numbers>
#include <random>

namespace
{
const float kPi = std::numbers::pi_v<float>;

// Restores the probe's answer after a test forced one product form.
class ForcedProduct
{
  public:
    explicit ForcedProduct(bool sse) : m_Saved(CCPUInfo::GetInstance().m_bSSE)
    {
        CCPUInfo::GetInstance().m_bSSE = sse;
    }
    ~ForcedProduct() { CCPUInfo::GetInstance().m_bSSE = m_Saved; }

  private:
    bool m_Saved;
};

CMatrix4x4 Product(const CMatrix4x4& a, const CMatrix4x4& b, bool sse)
{
    ForcedProduct forced(sse);
    return a * b;
}

CMatrix4x4 Rx(float a)
{
    CMatrix4x4 m;
    m.RotaX(a);
    return m;
}
CMatrix4x4 Ry(float a)
{
    CMatrix4x4 m;
    m.RotaY(a);
    return m;
}
CMatrix4x4 Rz(float a)
{
    CMatrix4x4 m;
    m.RotaZ(a);
    return m;
}
} // namespace

TEST(Matrix4x4, RotationsFollowTheRowVectorConvention)
{
    ExpectNear(Rz(kPi / 2) * CVector3D(1, 0, 0), 0, 1, 0);
    ExpectNear(Rx(kPi / 2) * CVector3D(0, 1, 0), 0, 0, 1);
    ExpectNear(Ry(kPi / 2) * CVector3D(0, 0, 1), 1, 0, 0);
    // A vector times a matrix is the same product.
    ExpectNear(CVector3D(1, 0, 0) * Rz(kPi / 2), 0, 1, 0);
}

TEST(Matrix4x4, RotaEqualsTheProductOfTheAxisRotations)
{
    const float angles[][3] = {{0.3f, -0.2f, 1.1f}, {2.5f, 1.0f, -3.0f}, {-kPi / 2, 0.7f, 0.0f}};
    for (bool sse : {false, true})
    {
        for (const auto& a : angles)
        {
            SCOPED_TRACE(testing::Message()
                         << "sse " << sse << " angles " << a[0] << ", " << a[1] << ", " << a[2]);
            CMatrix4x4 rota;
            rota.Rota(a[0], a[1], a[2]);
            const CMatrix4x4 product = Product(Product(Rx(a[0]), Ry(a[1]), sse), Rz(a[2]), sse);
            EXPECT_LT(MaxDiff(rota, product), 1e-6f);
            CMatrix4x4 fromVector;
            fromVector.Rota(CVector3D(a[0], a[1], a[2]));
            EXPECT_EQ(MaxDiff(rota, fromVector), 0.0f);
        }
    }
}

TEST(Matrix4x4, RotaArbiTurnsTheOtherWay)
{
    const float a = 0.8f;
    CMatrix4x4 m;
    m.RotaArbi(CVector3D(1, 0, 0), a);
    EXPECT_LT(MaxDiff(m, Rx(-a)), 1e-6f);
    m.RotaArbi(CVector3D(0, 0, 2), a); // the axis is normalised
    EXPECT_LT(MaxDiff(m, Rz(-a)), 1e-6f);
    m.BuildMatrixFromAxisAngle(CVector3D(0, 3, 0), a);
    EXPECT_LT(MaxDiff(m, Ry(-a)), 1e-6f);
}

TEST(Matrix4x4, EulerAnglesRebuildRotaZXY)
{
    const float cases[][3] = {{0.4f, -1.0f, 2.0f}, {1.2f, 2.5f, -3.0f}, {-0.3f, 0.0f, 3.1f}};
    for (const auto& a : cases)
    {
        SCOPED_TRACE(testing::Message() << a[0] << ", " << a[1] << ", " << a[2]);
        CMatrix4x4 m;
        m.RotaZXY(a[0], a[1], a[2]);
        ExpectNear(m.GetEulerAngles(), a[0], a[1], a[2], 1e-5f);
        EXPECT_EQ(m.GetEulerAngles().w, 1.0f);
    }

    // RotaZXY is Z first, then X, then Y.
    CMatrix4x4 m;
    m.RotaZXY(0.4f, -1.0f, 2.0f);
    EXPECT_LT(MaxDiff(m, Rz(2.0f) * Rx(0.4f) * Ry(-1.0f)), 1e-6f);

    // A quarter turn about X takes the near-vertical branch; the angles still rebuild it.
    for (float ax : {kPi / 2, -kPi / 2})
    {
        m.RotaZXY(ax, 0.6f, -0.9f);
        const CVector3D e = m.GetEulerAngles();
        CMatrix4x4 rebuilt;
        rebuilt.RotaZXY(e.x, e.y, e.z);
        EXPECT_LT(MaxDiff(m, rebuilt), 1e-5f);
    }
}

TEST(Matrix4x4, InverseInPlaceAndIntoAnother)
{
    CMatrix4x4 a;
    a.Rota(0.3f, 1.1f, -0.6f);
    a.m[0] *= 2.0f; // some scale and shear, not only a rotation
    a.m[5] *= 0.5f;
    a.m[4] += 0.25f;
    a.Translate(5, -7, 12);

    CMatrix4x4 other;
    other.InverseOf(a);
    CMatrix4x4 inPlace = a;
    inPlace.InverseOf(inPlace);
    EXPECT_EQ(MaxDiff(other, inPlace), 0.0f);
    EXPECT_LT(MaxDiff(other * a, MakeIdentity()), 1e-5f);
    EXPECT_LT(MaxDiff(a * other, MakeIdentity()), 1e-5f);

    // A general (projective) matrix as well.
    CMatrix4x4 g;
    const float values[16] = {2, 1, 0, 0.5f, -1, 3, 1, 0, 0, 2, 4, 1, 1, 0, -1, 2};
    for (int i = 0; i < 16; ++i)
    {
        g.m[i] = values[i];
    }
    CMatrix4x4 gi;
    gi.InverseOf(g);
    EXPECT_LT(MaxDiff(g * gi, MakeIdentity()), 1e-5f);
}

TEST(Matrix4x4, TransposeAndTransforms)
{
    CMatrix4x4 r;
    r.Rota(0.5f, 0.2f, -1.0f);
    CMatrix4x4 t;
    t.TransposeOf(r);
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            EXPECT_EQ(t.m[4 * i + j], r.m[4 * j + i]);
        }
    }
    CMatrix4x4 self = r;
    self.TransposeOf(self);
    EXPECT_EQ(MaxDiff(self, t), 0.0f);

    // Translate keeps the rotation and sets only the translation.
    CMatrix4x4 ry = Ry(0.7f);
    CMatrix4x4 moved = ry;
    moved.Translate(1, 2, 3);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(moved.m[i], ry.m[i]);
    }
    EXPECT_EQ(moved.m[15], 1.0f);
    ExpectNear(moved.GetTranslation(), 1, 2, 3, 0.0f);
    moved.Translate(4, 5, 6); // a set, not an accumulation
    ExpectNear(moved.GetTranslation(), 4, 5, 6, 0.0f);

    CMatrix4x4 st = ry;
    st.SetTranslation(CVector3D(7, 8, 9), false);
    EXPECT_EQ(st.m[0], ry.m[0]);
    st.SetTranslation(CVector3D(7, 8, 9), true);
    CMatrix4x4 expected = MakeIdentity();
    expected.Translate(7, 8, 9);
    EXPECT_EQ(MaxDiff(st, expected), 0.0f);

    // ApplyInverseRota undoes RotateWith.
    CVector3D v(1, -2, 0.5f);
    v.RotateWith(r);
    r.ApplyInverseRota(&v);
    ExpectNear(v, 1, -2, 0.5f, 1e-6f);

    // Multiply skips the division by w'; operator* divides.
    CMatrix4x4 p = MakeIdentity();
    p.m[3] = 1.0f; // w' = x + 1
    p.Translate(1, 0, 0);
    SIMPLE_VERTEX sv{1, 2, 3};
    p.Multiply(sv);
    EXPECT_EQ(sv.x, 2.0f);
    EXPECT_EQ(sv.y, 2.0f);
    SIMPLE_VERTEX out{};
    p.Multiply(SIMPLE_VERTEX{1, 2, 3}, out);
    EXPECT_EQ(out.x, 2.0f);
    ExpectNear(p * SIMPLE_VERTEX{1, 2, 3}, 1.0f, 1.0f, 1.5f, 0.0f);

    SIMPLE_MATRIX sm;
    r.FillSM(&sm);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(sm.m[i], r.m[i]);
    }
}

TEST(Matrix4x4, LookAtPlacesAnObject)
{
    CMatrix4x4 m;
    m.LookAt(CVector3D(1, 2, 3), CVector3D(1, 2, 13), CVector3D(0, 1, 0));
    // Local +Z points at the target; the rows are the local axes.
    ExpectNear(CVector3D(m.m[8], m.m[9], m.m[10]), 0, 0, 1);
    ExpectNear(CVector3D(m.m[4], m.m[5], m.m[6]), 0, 1, 0);
    ExpectNear(CVector3D(m.m[0], m.m[1], m.m[2]), 1, 0, 0);
    ExpectNear(m.GetTranslation(), 1, 2, 3, 0.0f);
    ExpectNear(m * CVector3D(0, 0, 10), 1, 2, 13);

    // A slanted up vector is made upright against the forward direction.
    m.LookAt(CVector3D(0, 0, 0), CVector3D(0, 0, 5), CVector3D(0, 1, 1));
    ExpectNear(CVector3D(m.m[4], m.m[5], m.m[6]), 0, 1, 0);

    // Target on the position: the forward row is zero.
    m.LookAt(CVector3D(4, 4, 4), CVector3D(4, 4, 4), CVector3D(0, 1, 0));
    ExpectNear(CVector3D(m.m[8], m.m[9], m.m[10]), 0, 0, 0, 0.0f);

    // Billboard does not normalise the direction.
    m.Billboard(CVector3D(0, 0, 0), CVector3D(0, 0, 2), CVector3D(0, 1, 0));
    ExpectNear(CVector3D(m.m[8], m.m[9], m.m[10]), 0, 0, 2, 0.0f);
}

TEST(Matrix4x4, ScalarAndFourWideProductsAgree)
{
    ASSERT_TRUE(CCPUInfo::GetInstance().m_bSSE) << "an x86-64 processor always reports SSE";

    std::mt19937 gen(1234);
    std::uniform_real_distribution<float> dist(-100.0f, 100.0f);
    float worst = 0.0f;
    for (int n = 0; n < 1000; ++n)
    {
        CMatrix4x4 a, b;
        for (int i = 0; i < 16; ++i)
        {
            a.m[i] = dist(gen);
            b.m[i] = dist(gen);
        }
        const CMatrix4x4 scalar = Product(a, b, false);
        const CMatrix4x4 wide = Product(a, b, true);
        worst = std::fmax(worst, MaxDiff(scalar, wide));

        // Both are the product of the definition, summed in the order k = 0..3.
        for (int i = 0; i < 4; ++i)
        {
            for (int j = 0; j < 4; ++j)
            {
                float r = a.m[4 * i] * b.m[j];
                r += a.m[4 * i + 1] * b.m[4 + j];
                r += a.m[4 * i + 2] * b.m[8 + j];
                r += a.m[4 * i + 3] * b.m[12 + j];
                ASSERT_EQ(scalar.m[4 * i + j], r);
            }
        }
    }
    std::printf("largest difference between the scalar and the SSE product: %g\n", worst);
    EXPECT_EQ(worst, 0.0f);
}
