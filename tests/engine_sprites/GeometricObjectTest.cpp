// CPU geometry: when the placement shows, what replaces what, normals with and without face
// records, the local box of flat and empty geometry, and a ray pick over plain objects.
#include "ObjectsFixture.h"
#include "objects/DynamicGeometricObject.h"
#include "objects/MeshPicker.h"
#include "shared/maths/Obb.h"
#include "shared/maths/Ray.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.14159265f;

// A unit square in the xy plane at z = 0, optionally with its two faces and normals.
class CSquare : public CDynamicGeometricObject
{
  public:
    explicit CSquare(bool faces)
    {
        BuildGeometry();
        if (faces)
        {
            m_nTriangleCount = 2;
            m_pFaces = new STGeometryFace[2]{{{0, 1, 2}, {}}, {{1, 3, 2}, {}}};
            ComputeNormals();
        }
        AllocateTransformedArrays();
    }

    void BuildGeometry() override
    {
        m_nVertexCount = 4;
        m_nIndexCount = 6;
        m_pPositions = new float[12]{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
        m_pTexCoords = new float[8]{0, 0, 1, 0, 0, 1, 1, 1};
        m_pIndices = new uint32_t[6]{0, 1, 2, 1, 3, 2};
    }

    const float* Drawn()
    {
        Render();
        return m_pTransformedPositions;
    }
};

using GeometricObject = ObjectsTest;

TEST_F(GeometricObject, PositionShowsOnlyOnceSomethingMarksTheGeometry)
{
    CSquare square(false);
    ExpectPoints(square.Drawn(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});

    square.SetPosition(10, 20, 30);
    ExpectPoints(square.Drawn(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    EXPECT_EQ(square.m_LastVector, CVector3D(10, 20, 30));

    square.SetScale(2, 2, 2);
    // Scaled first, then moved.
    ExpectPoints(square.Drawn(), {{10, 20, 30}, {12, 20, 30}, {10, 22, 30}, {12, 22, 30}});

    square.Translate(-1, 0, 0);
    ExpectPoints(square.Drawn(), {{-1, 0, 0}, {1, 0, 0}, {-1, 2, 0}, {1, 2, 0}});
}

TEST_F(GeometricObject, SetRotationDiscardsAccumulatedTurns)
{
    CSquare square(false);
    square.Render(); // a new object is drawn as it is placed at first
    square.RotateBy(0, 0, kPi / 2);
    CMatrix4x4 shift;
    shift.Identity();
    shift.Translate(5, 5, 5);
    square.Transform(&shift);
    EXPECT_EQ(square.m_LastVector, CVector3D(0, 0, kPi / 2));
    // Neither marks the geometry.
    ExpectPoints(square.Drawn(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});

    square.SetRotation(0, 0, 0);
    ExpectPoints(square.Drawn(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    const float* m = square.GetTransformMatrix()->m;
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_FLOAT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    }
}

TEST_F(GeometricObject, NormalsFromFacesTurnButDoNotMove)
{
    CSquare square(true);
    ASSERT_NE(square.m_pNormals, nullptr);
    // Both faces wind the same way; their normal is -z, summed where they share corners.
    for (int f = 0; f < 2; ++f)
    {
        EXPECT_FLOAT_EQ(square.m_pFaces[f].normal[2], -1.0f);
    }
    ExpectPoints(square.m_pNormals, {{0, 0, -1}, {0, 0, -2}, {0, 0, -2}, {0, 0, -1}});

    square.Translate(100, 0, 0);
    square.SetRotation(0, kPi / 2, 0);
    square.Render();
    // A quarter turn about y takes -z to -x; the translation does not reach the normals.
    ExpectPoints(square.m_pTransformedNormals, {{-1, 0, 0}, {-2, 0, 0}, {-2, 0, 0}, {-1, 0, 0}},
                 1e-5f);
}

TEST_F(GeometricObject, FaceNormalsOfSlopedTrianglesStandSquareToThem)
{
    // One triangle off every axis plane and one on its side, wound as the square's faces are.
    class CSloped : public CDynamicGeometricObject
    {
      public:
        CSloped()
        {
            BuildGeometry();
            m_nTriangleCount = 2;
            m_pFaces = new STGeometryFace[2]{{{0, 1, 2}, {}}, {{3, 4, 5}, {}}};
            ComputeNormals();
        }
        void BuildGeometry() override
        {
            m_nVertexCount = 6;
            m_pPositions = new float[18]{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 3};
        }
    } sloped;
    const float k = 1.0f / std::sqrt(3.0f);
    const float expected[2][3] = {{-k, -k, -k}, {-1, 0, 0}};
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(sloped.m_pFaces[f].normal[i], expected[f][i], 1e-6f) << f << " " << i;
    ExpectPoints(sloped.m_pNormals,
                 {{-k, -k, -k}, {-k, -k, -k}, {-k, -k, -k}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}},
                 1e-6f);
}

TEST_F(GeometricObject, GeometryWithoutFacesHasNoNormalsAndStillRenders)
{
    CSquare square(false);
    square.ComputeNormals();
    EXPECT_EQ(square.m_pNormals, nullptr);
    square.Translate(1, 2, 3);
    ExpectPoints(square.Drawn(), {{1, 2, 3}, {2, 2, 3}, {1, 3, 3}, {2, 3, 3}});
    // Nothing was stored in the batch renderer: neither pass draws a stored copy.
    EXPECT_EQ(square.m_nGeometryId, CGeometricObject::NONE);
    square.RenderDepth();
}

TEST_F(GeometricObject, LocalBoxOfAFlatQuadHasUnitAxes)
{
    CSquare square(false);
    square.Translate(50, 50, 50); // the box is of the untransformed vertices
    square.Render();
    CObb box;
    square.ComputeOBB(&box);
    EXPECT_FLOAT_EQ(box.extent[0], 0.5f);
    EXPECT_FLOAT_EQ(box.extent[1], 0.5f);
    EXPECT_FLOAT_EQ(box.extent[2], 0.0f);
    EXPECT_EQ(box.centre, CVector3D(0.5f, 0.5f, 0.0f));
    EXPECT_EQ(box.axis[0], CVector3D(1, 0, 0));
    EXPECT_EQ(box.axis[1], CVector3D(0, 1, 0));
    EXPECT_EQ(box.axis[2], CVector3D(0, 0, 1));

    // Geometry that was never built gives an empty box at the origin.
    class CEmpty : public CDynamicGeometricObject
    {
        void BuildGeometry() override {}
    } empty;
    CObb none;
    empty.ComputeOBB(&none);
    EXPECT_FLOAT_EQ(none.extent[0], 0.0f);
    EXPECT_EQ(none.centre, CVector3D(0, 0, 0));
    EXPECT_EQ(none.axis[2], CVector3D(0, 0, 1));
    empty.Render();
}

// A candidate that reports a hit at a fixed height below any ray.
class CFloorAt : public CSquare
{
  public:
    explicit CFloorAt(float height) : CSquare(false), m_fHeight(height) {}
    bool Stub12(const CRay* ray, CVector3D* hit) override
    {
        if (ray->origin.y < m_fHeight)
        {
            return false;
        }
        hit->Set(ray->origin.x, m_fHeight, ray->origin.z);
        return true;
    }

  private:
    float m_fHeight;
};

TEST_F(GeometricObject, PickerFindsTheNearestHitAndPlainObjectsAreNeverHit)
{
    CSquare plain(false);
    CFloorAt low(0.0f), high(5.0f), above(50.0f);
    CMeshPicker picker;
    const CVector3D point(0, 10, 0);
    EXPECT_EQ(picker.CellBelow(&point), CMeshPicker::NO_CELL);

    picker.AddCandidate(&plain, 1);
    EXPECT_EQ(picker.CellBelow(&point), CMeshPicker::NO_CELL);

    picker.AddCandidate(&low, 2);
    picker.AddCandidate(&high, 3);
    picker.AddCandidate(&above, 4);
    EXPECT_EQ(picker.CellBelow(&point), 3);
    const CRay down(point, CVector3D(0, -1, 0));
    const STPickCandidate* nearest = picker.PickNearest(&down);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->mesh, static_cast<IMesh*>(&high));
}
} // namespace
