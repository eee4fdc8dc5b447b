// Meshes of a loaded model: skin blocks read from a skeleton file's bytes, and tangents for
// normal-mapped materials.
#include "ModelFixture.h"

#include "models/Mesh.h"
#include "models/MeshPacking.h"
#include "models/Model.h"
#include "shared/MemoryFile.h"

namespace
{

using MeshData = ModelTest;

STMemoryFile Over(std::vector<char>& bytes)
{
    STMemoryFile file;
    file.data = bytes.data();
    file.size = static_cast<int>(bytes.size());
    return file;
}

void ExpectSkin(const CMesh* mesh, unsigned int vertex, const int bones[3], const int weights[3])
{
    int b[3];
    UnpackBytes3(mesh->GetSkinBones()[vertex], &b[0], &b[1], &b[2]);
    float w[3];
    UnpackFloat3(mesh->GetSkinWeights()[vertex], &w[0], &w[1], &w[2]);
    for (int j = 0; j < 3; ++j)
    {
        EXPECT_EQ(b[j], bones[j]) << "vertex " << vertex << " place " << j;
        EXPECT_NEAR(w[j], weights[j] / 100.0f, 0.01f) << "vertex " << vertex << " place " << j;
    }
}

TEST_F(MeshData, SkinBlocksOfEveryMeshAreReadFromTheirOwnPlace)
{
    WriteModel("models/man/man.cds", "man", {Material("man_body")},
               {Quad("body", "man_body"), Quad("head", "man_body")});
    CModel* model = CModelManager::GetInstance()->GetModel("models/man/man.cds");
    ASSERT_EQ(model->GetMeshCount(), 2);

    // The first block has two records more than its mesh has vertices, the second two fewer.
    std::vector<char> bytes;
    WriteSkinBlock({{{4, 7, 0, 0}, {0.5f, 0.3f, 0.2f, 0}},
                    {{1, 0, 5, 6}, {0.9f, 0.1f, 0, 0}},
                    {{1, 2, 3, 4}, {0.4f, 0.3f, 0.2f, 0.1f}},
                    {{2, 3, 0, 0}, {0.5f, 0.5f, 0, 0}},
                    {{9, 9, 9, 9}, {1, 0, 0, 0}},
                    {{9, 9, 9, 9}, {1, 0, 0, 0}}},
                   &bytes);
    WriteSkinBlock({{{6, 0, 0, 0}, {1, 0, 0, 0}}, {{3, 8, 0, 0}, {0.75f, 0.25f, 0, 0}}}, &bytes);
    STMemoryFile file = Over(bytes);
    CMesh* body = model->GetMesh(0);
    CMesh* head = model->GetMesh(1);
    ASSERT_TRUE(body->LoadSkin(&file));
    ASSERT_TRUE(head->LoadSkin(&file));
    EXPECT_EQ(file.position, file.size);

    const int b0[3] = {4, 7, 255}, w0[3] = {50, 30, 0};
    const int b1[3] = {1, 255, 255}, w1[3] = {90, 0, 0};
    const int b2[3] = {1, 2, 3}, w2[3] = {40, 30, 20};
    ExpectSkin(body, 0, b0, w0);
    ExpectSkin(body, 1, b1, w1);
    ExpectSkin(body, 2, b2, w2);
    const int h0[3] = {6, 255, 255}, hw0[3] = {100, 0, 0};
    const int h1[3] = {3, 8, 255}, hw1[3] = {75, 25, 0};
    const int rest[3] = {0, 255, 255}, restWeights[3] = {100, 0, 0};
    ExpectSkin(head, 0, h0, hw0);
    ExpectSkin(head, 1, h1, hw1);
    // Vertices without a record follow their first bone entirely.
    ExpectSkin(head, 2, rest, restWeights);
    ExpectSkin(head, 3, rest, restWeights);

    // The packed data goes to the GPU as two attributes, and the material draws skinned.
    const StaticGeometryData* geometry =
        CGPUMeshManager::GetInstance()->GetGeometry(body->GetGeometryId());
    ASSERT_EQ(geometry->attributes.GetCount(), 2u);
    auto& attributes = const_cast<StaticGeometryData*>(geometry)->attributes;
    EXPECT_STREQ(attributes.At(0).name, "skinInfoBoneIPkg");
    EXPECT_STREQ(attributes.At(1).name, "skinInfoBoneWPkg");
    EXPECT_EQ(m_Backend.Floats(attributes.At(1).buffer),
              std::vector<float>(body->GetSkinWeights(), body->GetSkinWeights() + 4));
    EXPECT_EQ(Materials()->GetMaterial(body->GetMaterial())->m_nShaderId, SKINNED_SHADER_ID);

    // A block cut short is refused.
    std::vector<char> cut;
    WriteSkinBlock({{{1, 0, 0, 0}, {1, 0, 0, 0}}}, &cut);
    cut.pop_back();
    STMemoryFile short_ = Over(cut);
    EXPECT_FALSE(body->LoadSkin(&short_));
}

TEST_F(MeshData, NormalMappedMaterialsGetPackedTangents)
{
    Write("models/wall/brick_NRM.tga", "normal map");
    STModelFileMesh flat = Quad("flat", "wall_plain");
    // All texture coordinates equal: no tangent can be derived.
    STModelFileMesh degenerate = Quad("degenerate", "wall_brick");
    degenerate.uvs.assign(8, 0.5f);
    degenerate.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    WriteModel("models/wall/wall.cds", "wall",
               {Material("wall_brick", "brick.tga"), Material("wall_plain", "plain.tga")},
               {Quad("bricks", "wall_brick"), flat, degenerate});
    CModel* model = CModelManager::GetInstance()->GetModel("models/wall/wall.cds");
    ASSERT_EQ(model->GetMeshCount(), 3);

    const CMesh* bricks = model->GetMesh(0);
    ASSERT_NE(bricks->GetTangents(), nullptr);
    float x, y, z, s;
    // The first triangle (0, 2, 1) runs u along +x and v along +y; its normal faces -z.
    UnpackDirection(bricks->GetTangents()[0], &x, &y, &z, &s);
    EXPECT_NEAR(x, 1.0f, 0.01f);
    EXPECT_NEAR(y, 0.0f, 0.01f);
    EXPECT_NEAR(z, 0.0f, 0.01f);
    EXPECT_EQ(s, -1.0f);
    const StaticGeometryData* geometry =
        CGPUMeshManager::GetInstance()->GetGeometry(bricks->GetGeometryId());
    ASSERT_EQ(geometry->attributes.GetCount(), 1u);
    EXPECT_STREQ(const_cast<StaticGeometryData*>(geometry)->attributes.At(0).name, "tangentPkg");

    // Without a normal map there is no tangent attribute.
    EXPECT_EQ(model->GetMesh(1)->GetTangents(), nullptr);
    EXPECT_EQ(CGPUMeshManager::GetInstance()
                  ->GetGeometry(model->GetMesh(1)->GetGeometryId())
                  ->attributes.GetCount(),
              0u);

    // Degenerate coordinates give the tangent (1, 0, 0); its sign follows (N x T) . (0, 1, 0).
    UnpackDirection(model->GetMesh(2)->GetTangents()[3], &x, &y, &z, &s);
    EXPECT_NEAR(x, 1.0f, 0.01f);
    EXPECT_NEAR(y, 0.0f, 0.01f);
    EXPECT_EQ(s, 1.0f);
}

} // namespace
