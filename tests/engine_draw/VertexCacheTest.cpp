// The immediate caches: what fits, what is dropped, and where appended indices point.
#include "batch/VertexCache.h"
#include "shared/maths/Vector3D.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};

TEST(VertexCache, TheLineCacheHoldsAThousandLinesAFrame)
{
    CVertexCache lines("Cache de lineas", 2000, VERTEX_CACHE_LINES);
    const CVector3D a(0.0f, 0.0f, 0.0f), b(1.0f, 2.0f, 3.0f);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(lines.AddLine(a, b, kRed)) << i;
    EXPECT_FALSE(lines.AddLine(b, a, kRed));
    EXPECT_EQ(lines.GetVertexCount(), 2000);
    // The last stored line is the 1,000th, untouched by the refused one.
    EXPECT_EQ(lines.GetPositions()[3 * 1999 + 2], 3.0f);
    EXPECT_EQ(lines.GetColours()[4 * 1999], 1.0f);
    // Lines only: a triangle or a mesh is of another kind.
    EXPECT_FALSE(lines.AddTriangle(a, b, a, kRed));
    const float p[9] = {};
    const unsigned int i[3] = {0, 1, 2};
    EXPECT_FALSE(lines.Append(3, p, nullptr, 3, i, nullptr, 1.0f));
}

TEST(VertexCache, TheTriangleCacheDropsTheTriangleThatDoesNotFit)
{
    CVertexCache triangles("Cache de filled tris", 5000, VERTEX_CACHE_TRIANGLES);
    const CVector3D a(0.0f, 0.0f, 0.0f), b(1.0f, 0.0f, 0.0f), c(0.0f, 1.0f, 0.0f);
    for (int n = 0; n < 1666; ++n)
        ASSERT_TRUE(triangles.AddTriangle(a, b, c, kRed)) << n;
    EXPECT_FALSE(triangles.AddTriangle(a, b, c, kRed));
    EXPECT_EQ(triangles.GetVertexCount(), 4998);
    EXPECT_FALSE(triangles.AddLine(a, b, kRed));
}

TEST(VertexCache, MeshAppendsAreStoredWholeOrNotAtAll)
{
    CVertexCache mesh("Particle cache(0)", 8, VERTEX_CACHE_MESH);
    const float quad[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    const unsigned int indices[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(mesh.Append(4, quad, nullptr, 6, indices, nullptr, 0.5f));
    ASSERT_TRUE(mesh.Append(4, quad, quad, 6, indices, nullptr, 0.25f));
    EXPECT_EQ(mesh.GetIndexCount(), 12);
    EXPECT_EQ(mesh.GetIndices()[6], 4u);
    EXPECT_EQ(mesh.GetIndices()[11], 7u);
    EXPECT_TRUE(mesh.HasNormals());
    EXPECT_EQ(mesh.GetAlphaFactor(), 0.25f);
    // Full of vertices.
    EXPECT_FALSE(mesh.Append(1, quad, nullptr, 0, nullptr, nullptr, 1.0f));

    // Indices have room for three per vertex: more are refused even when the vertices fit,
    // instead of being written past the array.
    CVertexCache small("Particle cache(1)", 4, VERTEX_CACHE_MESH);
    std::vector<unsigned int> many(13, 0);
    EXPECT_FALSE(small.Append(1, quad, nullptr, 13, many.data(), nullptr, 1.0f));
    ASSERT_TRUE(small.Append(1, quad, nullptr, 12, many.data(), nullptr, 1.0f));
    EXPECT_FALSE(small.Append(1, quad, nullptr, 1, many.data(), nullptr, 1.0f));
    EXPECT_EQ(small.GetVertexCount(), 1);
    EXPECT_EQ(small.GetIndexCount(), 12);
    // Too many vertices at once.
    std::vector<float> big(3 * 5, 0.0f);
    EXPECT_FALSE(small.Append(5, big.data(), nullptr, 0, nullptr, nullptr, 1.0f));
}

} // namespace
