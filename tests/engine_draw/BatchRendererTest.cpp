// The batch renderer without OpenGL: which batch takes each geometry, when the fullest batch is
// drawn and reused, the order and projections of the flushes, the sprite queue's limit, and the
// wire sphere's lines.
#include "BatchRecorder.h"

#include "batch/BatchRenderer.h"
#include "batch/DebugDraw.h"
#include "shared/maths/Vector3D.h"
#include "skins/SkinManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
const float kGreen[4] = {0.0f, 1.0f, 0.0f, 1.0f};

class BatchRendererTest : public testing::Test
{
  protected:
    void SetUp() override { Start(200000, 2000, 2000); }
    void TearDown() override
    {
        CBatchRenderer::DestroyInstance();
        CSkinManager::DestroyInstance();
    }

    void Start(int geometry, int screen, int colour)
    {
        CBatchRenderer::DestroyInstance();
        m_pBatch = CBatchRenderer::GetInstance();
        m_pBatch->SetDrawer(&m_Recorder);
        m_pBatch->Init(geometry, screen, colour);
        m_Recorder.records.clear();
    }

    // A quad of n vertices (n a multiple of 4) with texture coordinates, two triangles each.
    int QueueQuads(int quads, int skin, int program, int kind)
    {
        std::vector<float> positions(12 * quads, 0.5f);
        std::vector<float> uv(8 * quads, 0.0f);
        std::vector<unsigned int> indices;
        for (int q = 0; q < quads; ++q)
            for (unsigned int i : {0u, 1u, 2u, 2u, 1u, 3u})
                indices.push_back(4 * q + i);
        return m_pBatch->QueueGeometry(4 * quads, positions.data(), nullptr,
                                       static_cast<int>(indices.size()), indices.data(), uv.data(),
                                       skin, program, BATCH_TRIANGLES, kind);
    }

    CBatchRecorder m_Recorder;
    CBatchRenderer* m_pBatch = nullptr;
};

TEST_F(BatchRendererTest, BatchesAreMadeWithoutTouchingTheirRoom)
{
    // 90 batches of 200000 vertices would be hundreds of megabytes; none is allocated yet.
    for (int kind = 0; kind < 4; ++kind)
        for (int slot = 0; slot < BATCH_GROUP_SIZE; ++slot)
            EXPECT_FALSE(m_pBatch->GetBatch(kind, slot)->IsAllocated());
    EXPECT_EQ(m_Recorder.polygonMode, BATCH_POLYGON_FILLED);
    ASSERT_EQ(QueueQuads(1, 7, 5, 3), 0);
    int allocated = 0;
    for (int slot = 0; slot < BATCH_GROUP_SIZE; ++slot)
        allocated += m_pBatch->GetBatch(3, slot)->IsAllocated() ? 1 : 0;
    EXPECT_EQ(allocated, 1);
}

TEST_F(BatchRendererTest, SameLookSharesABatchAndThe31stSkinReusesTheFullest)
{
    // Skins 0..29 fill the 30 batches from the last slot down; skin 3 gets the most geometry.
    for (int skin = 0; skin < BATCH_GROUP_SIZE; ++skin)
        ASSERT_EQ(QueueQuads(skin == 3 ? 5 : 1, skin, 5, 3), 0);
    EXPECT_EQ(m_pBatch->GetBatch(3, 29)->GetSkin(), 0);
    EXPECT_EQ(m_pBatch->GetBatch(3, 26)->GetSkin(), 3);
    // The same skin, program and primitive again: no new batch.
    ASSERT_EQ(QueueQuads(1, 0, 5, 3), 0);
    EXPECT_EQ(m_pBatch->GetBatch(3, 29)->GetVertexCount(), 8);
    // Another program is another batch: the group is full, so the fullest (skin 3) is drawn.
    ASSERT_TRUE(m_Recorder.records.empty());
    ASSERT_EQ(QueueQuads(1, 0, 6, 3), 0);
    ASSERT_EQ(m_Recorder.Of("geometry").size(), 1u);
    EXPECT_EQ(m_Recorder.records[0].skin, 3);
    EXPECT_EQ(m_Recorder.records[0].vertices, 20);
    const CGeometryBatch* reused = m_pBatch->GetBatch(3, 26);
    EXPECT_EQ(reused->GetSkin(), 0);
    EXPECT_EQ(reused->GetProgram(), 6);
    EXPECT_EQ(reused->GetVertexCount(), 4);
    EXPECT_GE(m_Recorder.skinsForgotten, 1);

    // Now skin 0's first batch is the fullest, the others holding one quad each.
    m_Recorder.records.clear();
    ASSERT_EQ(QueueQuads(1, 40, 5, 3), 0);
    ASSERT_EQ(m_Recorder.records.size(), 1u);
    EXPECT_EQ(m_Recorder.records[0].slot, 29);
    EXPECT_EQ(m_Recorder.records[0].vertices, 8);
}

TEST_F(BatchRendererTest, ColouredVerticesShareABatchPerColour)
{
    const float line[6] = {0, 0, 0, 1, 1, 1};
    EXPECT_EQ(m_pBatch->AddColouredVertices(2, line, kRed), 0);
    EXPECT_EQ(m_pBatch->AddColouredVertices(2, line, kRed), 0);
    int holding = 0;
    for (int i = 0; i < BATCH_GROUP_SIZE; ++i)
        holding += m_pBatch->GetColourBatch(i)->GetVertexCount() > 0 ? 1 : 0;
    EXPECT_EQ(holding, 1);
    EXPECT_EQ(m_pBatch->GetColourBatch(29)->GetVertexCount(), 4);

    // 29 more colours fill the group; a 31st draws the fullest (red) and takes its batch.
    for (int c = 1; c < BATCH_GROUP_SIZE; ++c)
    {
        const float colour[4] = {0.0f, 0.0f, static_cast<float>(c) / 100.0f, 1.0f};
        ASSERT_EQ(m_pBatch->AddColouredVertices(2, line, colour), 0);
    }
    EXPECT_TRUE(m_Recorder.records.empty());
    ASSERT_EQ(m_pBatch->AddColouredVertices(2, line, kGreen), 0);
    ASSERT_EQ(m_Recorder.records.size(), 1u);
    EXPECT_EQ(m_Recorder.records[0].what, "colour");
    EXPECT_EQ(m_Recorder.records[0].colour[0], 1.0f);
    EXPECT_EQ(m_Recorder.records[0].vertices, 4);
    EXPECT_EQ(m_pBatch->GetColourBatch(29)->GetColour()[1], 1.0f);

    // More vertices than a colour batch holds are refused whole.
    std::vector<float> many(3 * 2002, 0.0f);
    EXPECT_EQ(m_pBatch->AddColouredVertices(2002, many.data(), kGreen), 2);
    EXPECT_EQ(m_pBatch->GetColourBatch(29)->GetVertexCount(), 2);
}

TEST_F(BatchRendererTest, FlushesRunInTheirOrderAndProjections)
{
    const float line[6] = {0, 0, 0, 1, 1, 1};
    const float corners[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    const float uv[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    QueueQuads(1, 10, 5, 0);
    QueueQuads(1, 11, 5, 2);
    QueueQuads(1, 12, 5, 3);
    QueueQuads(1, 13, 5, 1);
    m_pBatch->AddColouredVertices(2, line, kRed);
    m_pBatch->QueueSprite(corners, uv, 20, 5, 0.25f);
    m_pBatch->QueueSprite(corners, uv, 21, 5, 0.5f);

    m_Recorder.SetProjectionMode(0);
    m_Recorder.cameraProjection = 0;
    m_Recorder.SetProjectionMode(2);
    EXPECT_EQ(m_pBatch->FlushAll(), 0);
    const auto& r = m_Recorder.records;
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].skin, 12); // world geometry, in the projection it was in
    EXPECT_EQ(r[0].projection, 2);
    EXPECT_EQ(r[1].skin, 11);
    EXPECT_EQ(r[1].projection, 2);
    EXPECT_EQ(r[2].skin, 10);
    EXPECT_EQ(r[2].projection, 0);
    EXPECT_EQ(r[3].what, "begin colours");
    EXPECT_EQ(r[4].what, "colour");
    EXPECT_EQ(r[5].what, "end colours");
    EXPECT_EQ(m_Recorder.GetProjectionMode(), 0); // the camera's afterwards

    // The screen: the sprites in queue order, then the screen batches, in window pixels.
    m_Recorder.records.clear();
    m_pBatch->FlushScreen();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].what, "sprite");
    EXPECT_EQ(r[0].skin, 20);
    EXPECT_EQ(r[0].alpha, 0.25f);
    EXPECT_EQ(r[1].skin, 21);
    EXPECT_EQ(r[2].what, "geometry");
    EXPECT_EQ(r[2].skin, 13);
    for (const STDrawRecord& record : r)
        EXPECT_EQ(record.projection, 1);
    EXPECT_EQ(m_Recorder.GetProjectionMode(), 0);
    EXPECT_EQ(m_pBatch->GetQueuedSpriteCount(), 0);

    // Everything was emptied: a second round draws nothing.
    m_Recorder.records.clear();
    m_pBatch->FlushAll();
    m_pBatch->FlushScreen();
    EXPECT_TRUE(m_Recorder.Of("geometry").empty());
    EXPECT_TRUE(m_Recorder.Of("sprite").empty());
}

TEST_F(BatchRendererTest, TheSpriteQueueHoldsAThousand)
{
    const float corners[12] = {};
    const float uv[8] = {};
    for (int i = 0; i < BATCH_MAX_SPRITES + 1; ++i)
        m_pBatch->QueueSprite(corners, uv, i, 5, 1.0f);
    EXPECT_EQ(m_pBatch->GetQueuedSpriteCount(), BATCH_MAX_SPRITES);
    EXPECT_EQ(m_pBatch->GetQueuedSprite(BATCH_MAX_SPRITES - 1)->skin, BATCH_MAX_SPRITES - 1);
    m_pBatch->FlushScreen();
    const auto sprites = m_Recorder.Of("sprite");
    ASSERT_EQ(sprites.size(), static_cast<size_t>(BATCH_MAX_SPRITES));
    EXPECT_EQ(sprites.back().skin, BATCH_MAX_SPRITES - 1);
    // The next frame's queue starts empty and reuses the records.
    m_pBatch->QueueSprite(corners, uv, 5000, 5, 1.0f);
    EXPECT_EQ(m_pBatch->GetQueuedSpriteCount(), 1);
    EXPECT_EQ(m_pBatch->GetQueuedSprite(0)->skin, 5000);
}

TEST_F(BatchRendererTest, GeometryThatDoesNotFitIsRefusedOrDrawnFirst)
{
    Start(200000, 8, 2000);
    // More than a screen batch holds: refused, nothing stored.
    EXPECT_EQ(QueueQuads(3, 1, 5, 1), 2);
    EXPECT_EQ(m_pBatch->GetBatch(1, 29)->GetVertexCount(), 0);
    // A kind outside 0 to 3.
    EXPECT_EQ(QueueQuads(1, 1, 5, 4), 2);
    EXPECT_EQ(QueueQuads(1, 1, 5, -1), 2);

    // A full screen batch is drawn in window pixels, whatever the projection of the moment,
    // and keeps its look for what follows.
    m_Recorder.SetProjectionMode(0);
    ASSERT_EQ(QueueQuads(2, 1, 5, 1), 0);
    ASSERT_EQ(QueueQuads(1, 1, 5, 1), 0);
    ASSERT_EQ(m_Recorder.records.size(), 1u);
    EXPECT_EQ(m_Recorder.records[0].projection, 1);
    EXPECT_EQ(m_Recorder.records[0].vertices, 8);
    EXPECT_EQ(m_Recorder.GetProjectionMode(), 0);
    EXPECT_EQ(m_pBatch->GetBatch(1, 29)->GetVertexCount(), 4);
    EXPECT_EQ(m_pBatch->GetBatch(1, 29)->GetSkin(), 1);

    // Geometry that fills the batch exactly to its room still goes in: nothing is drawn until
    // the next vertex would not fit.
    ASSERT_EQ(QueueQuads(1, 1, 5, 1), 0);
    EXPECT_EQ(m_Recorder.records.size(), 1u);
    EXPECT_EQ(m_pBatch->GetBatch(1, 29)->GetVertexCount(), 8);
    // One more vertex on the screen batches, with its indices when given.
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    auto queuePoint = [&](int indexCount, const unsigned int* indices)
    {
        return m_pBatch->QueueGeometry(1, origin, nullptr, indexCount, indices, nullptr, 1, 5,
                                       BATCH_TRIANGLES, 1);
    };
    ASSERT_EQ(queuePoint(0, nullptr), 0);
    ASSERT_EQ(m_Recorder.records.size(), 2u);
    EXPECT_EQ(m_Recorder.records[1].vertices, 8);
    EXPECT_EQ(m_pBatch->GetBatch(1, 29)->GetVertexCount(), 1);

    // The indices have room for four per vertex, filled exactly the same way; here they run
    // out while the vertices still have room.
    Start(200000, 4, 2000);
    const unsigned int indices[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(queuePoint(8, indices), 0);
    ASSERT_EQ(queuePoint(8, indices), 0);
    EXPECT_EQ(m_Recorder.records.size(), 0u);
    EXPECT_EQ(m_pBatch->GetBatch(1, 29)->GetIndexCount(), 16);
    ASSERT_EQ(queuePoint(1, indices), 0);
    ASSERT_EQ(m_Recorder.records.size(), 1u);
    EXPECT_EQ(m_Recorder.records[0].vertices, 2);
    EXPECT_EQ(m_pBatch->GetBatch(1, 29)->GetIndexCount(), 1);
}

TEST_F(BatchRendererTest, IndicesFollowTheQueuedVertices)
{
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const unsigned int indices[3] = {2, 1, 0};
    m_pBatch->QueueGeometry(3, positions, nullptr, 3, indices, nullptr, 4, 5, BATCH_TRIANGLES, 3);
    m_pBatch->QueueGeometry(3, positions, nullptr, 3, indices, nullptr, 4, 5, BATCH_TRIANGLES, 3);
    // Without indices, one per vertex.
    m_pBatch->QueueGeometry(3, positions, nullptr, 0, nullptr, nullptr, 4, 5, BATCH_TRIANGLES, 3);
    const CGeometryBatch* batch = m_pBatch->GetBatch(3, 29);
    ASSERT_EQ(batch->GetIndexCount(), 9);
    const unsigned int expected[9] = {2, 1, 0, 5, 4, 3, 6, 7, 8};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(batch->GetIndices()[i], expected[i]) << i;
    // Normals not given point up.
    EXPECT_EQ(batch->GetNormals()[1], 1.0f);
    EXPECT_EQ(batch->GetNormals()[0], 0.0f);
}

struct STSphereCase
{
    float radius;
    int segments, rings;
    int lines;
};

TEST_F(BatchRendererTest, WireSpheresQueueTheirLines)
{
    const STSphereCase cases[] = {
        {0.0f, 8, 8, 0},      {-1.0f, 8, 8, 0},    {2.0f, 8, 0, 8 * 15},
        {2.0f, 8, 8, 8 * 15}, {1.0f, 6, 4, 6 * 7}, {1.0f, 3, 1, 3},
    };
    const CVector3D centre(10.0f, 20.0f, 30.0f);
    for (const STSphereCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.segments << " " << c.rings);
        Start(200000, 2000, 2000);
        QueueWireSphere(*m_pBatch, centre, c.radius, kRed, c.segments, c.rings);
        int vertices = 0;
        for (int slot = 0; slot < BATCH_GROUP_SIZE; ++slot)
            vertices += m_pBatch->GetBatch(3, slot)->GetVertexCount();
        EXPECT_EQ(vertices, 2 * c.lines);
        if (c.lines == 0)
            continue;
        // One coloured line batch of program 0; every point on the sphere; the first line
        // leaves the top pole, the last ends at the bottom pole.
        const CGeometryBatch* batch = m_pBatch->GetBatch(3, 29);
        ASSERT_EQ(batch->GetVertexCount(), 2 * c.lines);
        EXPECT_TRUE(batch->IsColourBatch());
        EXPECT_EQ(batch->GetPrimitive(), BATCH_LINES);
        EXPECT_EQ(batch->GetProgram(), 0);
        const float* p = batch->GetPositions();
        for (int v = 0; v < batch->GetVertexCount(); ++v)
        {
            const float dx = p[3 * v] - centre.x, dy = p[3 * v + 1] - centre.y,
                        dz = p[3 * v + 2] - centre.z;
            EXPECT_NEAR(dx * dx + dy * dy + dz * dz, c.radius * c.radius, 1e-3f) << v;
        }
        EXPECT_FLOAT_EQ(p[1], centre.y + c.radius);
        EXPECT_FLOAT_EQ(p[3 * (2 * c.lines - 1) + 1], centre.y - c.radius);
    }
}

} // namespace
