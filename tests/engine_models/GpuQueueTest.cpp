// The frame's mesh draw queue on a recording backend: material order, the outline rule, the
// depth pass's shadow types and programs, and the buffers a geometry keeps.
#include "ModelFixture.h"

#include "V7R/IFreeCamera.h"
#include "shared/maths/Matrix4x4.h"

namespace
{

// Sets up six known materials and one-triangle geometries, then reads back what the queue sent to
// the recording backend. The tests write material ids as plain numbers, so the order of
// registration in SetUp must stay as it is.
class GpuQueue : public ModelTest
{
  protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Six materials, ids 0 to 5, told apart by their diffuse red.
        for (int i = 0; i < 6; ++i)
        {
            const float colour[4] = {0.1f * static_cast<float>(i), 0, 0, 1};
            const std::string name = "queue_m" + std::to_string(i);
            // Distinct reds keep the registry from merging the six as equal materials. Even ids
            // get program 30 and odd ids 31, and the assertion stops the set-up if an id is not
            // the loop index.
            ASSERT_EQ(Materials()->AddMaterial(name.c_str(), colour, colour, colour, colour, 1.0f,
                                               30 + i % 2),
                      i);
        }
        // The outline materials come after the six, so they do not take any of the ids 0 to 5.
        Materials()->CreateOutlineMaterials();
        m_World.Identity();
    }

    int Geometry(int material)
    {
        const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const float uvs[6] = {0, 0, 1, 0, 0, 1};
        const unsigned indices[3] = {0, 1, 2};
        return Gpu()->CreateGeometry(3, positions, positions, 3, indices, uvs, material);
    }

    // An outline of 0 asks for none, and a null world stands for the identity matrix in m_World.
    // GEOMETRY_DEFAULT_MATERIAL as material leaves the choice to the geometry.
    void Queue(int geometry, int material, float outline = 0.0f, CMatrix4x4* world = nullptr)
    {
        Gpu()->QueueGeometry(geometry, world ? world : &m_World, nullptr, material, 0.5f, outline,
                             0, 0.0f, 1.0f, 0.0f);
    }

    // Copies the recorded draws of one pass in the order in which they were made.
    std::vector<CRecordingMeshBackend::STDraw> Draws(EMeshPass pass) const
    {
        std::vector<CRecordingMeshBackend::STDraw> out;
        for (const auto& d : m_Backend.draws)
            if (d.pass == pass)
                out.push_back(d);
        return out;
    }

    static CGPUMeshManager* Gpu() { return CGPUMeshManager::GetInstance(); }

    CMatrix4x4 m_World;
};

TEST_F(GpuQueue, DrawsInMaterialOrderKeepingTheQueueOrderOfEqualMaterials)
{
    const int a = Geometry(5), b = Geometry(3), c = Geometry(5), d = Geometry(1), e = Geometry(4);
    Queue(a, GEOMETRY_DEFAULT_MATERIAL);
    Queue(b, 3);
    Queue(c, 5);
    Queue(d, 1);
    // The draw's own material goes before the geometry's.
    Queue(e, 2);
    EXPECT_EQ(Gpu()->GetQueuedCount(), 5);
    Gpu()->FlushQueue();
    EXPECT_EQ(Gpu()->GetQueuedCount(), 0);

    const auto main = Draws(EMeshPass::Main);
    ASSERT_EQ(main.size(), 5u);
    // The queue held a5, b3, c5, d1 and e2, where e's own 4 gives way to the draw's 2. Sorted by
    // material that is d1, e2, b3, a5, c5, with a still before c because it was queued first.
    const int geometries[] = {d, e, b, a, c};
    const int materials[] = {1, 2, 3, 5, 5};
    for (size_t i = 0; i < main.size(); ++i)
    {
        EXPECT_EQ(main[i].geometry, geometries[i]) << i;
        EXPECT_EQ(main[i].material, materials[i]) << i;
        EXPECT_EQ(main[i].program, 30 + materials[i] % 2) << i;
    }
    // Triangles drawn are counted.
    EXPECT_EQ(CEngineSettings::GetInstance()->m_fStaticTrianglesRendered, 5.0f);
    // A second flush has nothing left to draw.
    m_Backend.draws.clear();
    // FlushQueue empties the queue, so without new QueueGeometry calls nothing reaches the
    // backend.
    Gpu()->FlushQueue();
    EXPECT_TRUE(m_Backend.draws.empty());
}

TEST_F(GpuQueue, DrawsWithoutAMaterialAreSkipped)
{
    const int g = Geometry(MATERIAL_NONE);
    Queue(g, GEOMETRY_DEFAULT_MATERIAL);
    // No material 40 is registered, so this draw is dropped just like the one whose geometry has
    // none.
    Queue(g, 40);
    Queue(g, 2);
    Gpu()->FlushQueue();
    const auto main = Draws(EMeshPass::Main);
    ASSERT_EQ(main.size(), 1u);
    // A valid material on the draw is enough, even when the geometry was made without one.
    EXPECT_EQ(main[0].material, 2);
}

TEST_F(GpuQueue, OutlinesOnlyWithinRangeOfTheActiveCamera)
{
    const int g = Geometry(2);
    CMatrix4x4 near, far, edge;
    near.Identity();
    near.Translate(0, 0, 999);
    far.Identity();
    far.Translate(0, 0, 1001);
    // 600 and 800 are the short sides of a right triangle with a long side of 1000, which puts
    // this matrix exactly on the limit.
    edge.Identity();
    edge.Translate(600, 0, 800); // exactly 1000 away: not within

    // No camera: no outline at all.
    Queue(g, 2, 1.0f, &near);
    Gpu()->FlushQueue();
    EXPECT_TRUE(Draws(EMeshPass::Outline).empty());
    EXPECT_EQ(Draws(EMeshPass::Main).size(), 1u);

    // The outline rule measures from the active camera, and creating camera 0 is enough to have
    // one. It is put at the origin so that the translations above are the distances.
    IFreeCamera* camera = CV7REngineOGL::GetInstance()->CreateCamera(0);
    CVector3D origin(0, 0, 0);
    camera->SetPosition(&origin);
    m_Backend.draws.clear();
    Queue(g, 2, 1.0f, &near);
    Queue(g, 2, 1.0f, &far);
    Queue(g, 2, 1.0f, &edge);
    Queue(g, 2, 0.0f, &near);
    Gpu()->FlushQueue();
    const auto outlines = Draws(EMeshPass::Outline);
    // Of the four draws only the first gets an outline: 1001 and 1000 are not below 1000, and the
    // last asks for an outline of 0.
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].material, Materials()->GetOutlineMaterial());
    // The outline is drawn with the outline material's program 33, not with the 30 of material 2.
    EXPECT_EQ(outlines[0].program, 33);
    // Outlines come before the main pass.
    EXPECT_EQ(m_Backend.draws.front().pass, EMeshPass::Outline);
    // Distance affects the outline alone; all four draws still reach the main pass.
    EXPECT_EQ(Draws(EMeshPass::Main).size(), 4u);
}

TEST_F(GpuQueue, DepthDrawsFollowTheShadowTypeAndTheMaterialName)
{
    const int castReceive = Geometry(0), noReceive = Geometry(1), noCast = Geometry(2),
              neither = Geometry(3), unknown = Geometry(MATERIAL_NONE);
    Materials()->SetShadowType(1, MATERIAL_SHADOW_NO_RECEIVE);
    Materials()->SetShadowType(2, MATERIAL_SHADOW_NO_CAST);
    Materials()->SetShadowType(3, MATERIAL_SHADOW_NO_CAST_NO_RECEIVE);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    // The grey differs from the six set-up colours. An equal material would be shared and the new
    // name dropped, and the name is what selects the alpha program. The geometry needs no vertices
    // for this.
    const int alpha = Gpu()->CreateGeometry(
        0, nullptr, nullptr, 0, nullptr, nullptr,
        Materials()->AddMaterial("leaf_alpha_cut", grey, grey, grey, grey, 1.0f, 30));

    // DrawDepth reaches the backend directly, with no queue and no flush, so the draws are
    // recorded in call order.
    for (int g : {castReceive, noReceive, noCast, neither, unknown, alpha})
        Gpu()->DrawDepth(g, &m_World, nullptr);
    const auto depth = Draws(EMeshPass::Depth);
    // Materials 2 and 3 do not cast and are left out. A material that merely does not receive
    // still casts, and a geometry without a material is drawn here although the main pass skips
    // it.
    ASSERT_EQ(depth.size(), 4u);
    EXPECT_EQ(depth[0].geometry, castReceive);
    EXPECT_EQ(depth[1].geometry, noReceive);
    EXPECT_EQ(depth[2].geometry, unknown);
    EXPECT_EQ(depth[3].geometry, alpha);
    EXPECT_EQ(depth[0].program, DEPTH_PROGRAM);
    EXPECT_EQ(depth[2].program, DEPTH_PROGRAM);
    EXPECT_EQ(depth[3].program, DEPTH_PROGRAM_ALPHA);
    // Texture coordinates are bound for the alpha program, while the plain depth draw goes without
    // them.
    EXPECT_TRUE(depth[3].uvs);
    EXPECT_FALSE(depth[0].uvs);
    EXPECT_FALSE(depth[0].attributes);
}

TEST_F(GpuQueue, GeometryKeepsItsBuffersAndReleasesThemAtTheEnd)
{
    const float positions[6] = {0, 0, 0, 1, 1, 1};
    const float uvs[4] = {0, 0, 1, 1};
    // Without indices a geometry is drawn as its vertices.
    const int g = Gpu()->CreateGeometry(2, positions, positions, 0, nullptr, uvs, 4);
    const StaticGeometryData* data = Gpu()->GetGeometry(g);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->indexBuffer, NO_INDEX_BUFFER);
    // Without indices, indexCount holds the number of vertices, here 2.
    EXPECT_EQ(data->indexCount, 2);
    EXPECT_EQ(data->material, 4);
    // Two vertices with two floats each make the four floats expected in the buffer.
    EXPECT_EQ(m_Backend.Floats(data->uvBuffer), std::vector<float>(uvs, uvs + 4));
    const float packed[2] = {0.25f, 0.5f};
    Gpu()->AddVertexAttrib(g, "tangentPkg", 2, 0x1406, 1, packed, 4);
    ASSERT_EQ(data->attributes.GetCount(), 1u);
    const VertexAttrib& attribute = const_cast<StaticGeometryData*>(data)->attributes.At(0);
    EXPECT_STREQ(attribute.name, "tangentPkg");
    EXPECT_EQ(m_Backend.Floats(attribute.buffer), std::vector<float>(packed, packed + 2));
    // This is the only geometry, so the next index must already give null.
    EXPECT_EQ(Gpu()->GetGeometry(g + 1), nullptr);
    EXPECT_EQ(Gpu()->GetGeometry(-1), nullptr);

    // The number of buffers is noted before the manager goes. Destroying it must delete all of
    // them, including the one AddVertexAttrib added later.
    const size_t made = m_Backend.buffers.size();
    CGPUMeshManager::DestroyInstance();
    EXPECT_EQ(m_Backend.deleted.size(), made);
}

} // namespace
