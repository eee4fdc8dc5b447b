// Billboards and grass: facing the camera, lying flat under a pitched camera, the stored
// texture rectangle, grass standing on its base and leaning half as far, the grass record in
// its file, and placing patches through the device.
#include "ObjectsFixture.h"
#include "batch/VertexCache.h"
#include "billboards/Grass.h"
#include "fx/FXManager.h"
#include "objects/GrassManager.h"
#include "objects/MeshPicker.h"
#include "shared/maths/Ray.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
using Billboard = ObjectsTest;
using Grass = ObjectsTest;

// The view matrix of a camera at eye turned by pitch (about x) and heading (about y).
CMatrix4x4 ViewOf(float pitch, float heading, const CVector3D& eye)
{
    CMatrix4x4 camera;
    camera.Rota(pitch, heading, 0.0f);
    camera.Translate(eye.x, eye.y, eye.z);
    CMatrix4x4 view;
    view.InverseOf(camera);
    return view;
}

CVector3D Corner(const float* p, int i)
{
    return CVector3D(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
}

void ExpectUV(const float* uv, std::initializer_list<float> expected)
{
    int i = 0;
    for (float value : expected)
    {
        EXPECT_FLOAT_EQ(uv[i], value) << "coordinate " << i;
        ++i;
    }
}

TEST_F(Billboard, FacesAnUnturnedCameraAboutItsPosition)
{
    CBillboard billboard;
    const CVector3D position(5, 0, 0);
    billboard.Setup(&position, 10, 20, 3, 0, 0, 1, 1);
    EXPECT_EQ(billboard.GetTag(), 6);
    EXPECT_EQ(billboard.m_nGeometryId, CGeometricObject::NONE);

    // The camera's own position does not matter, only its turn.
    billboard.FaceCamera(ViewOf(0, 0, CVector3D(-40, 7, 300)));
    ExpectPoints(billboard.GetTransformedVertices(),
                 {{0, -10, 0}, {10, -10, 0}, {0, 10, 0}, {10, 10, 0}});

    // Turned with the camera: the quad's plane is the camera's, so it faces it.
    billboard.FaceCamera(ViewOf(0.4f, 1.1f, CVector3D(0, 0, 0)));
    const float* p = billboard.GetTransformedVertices();
    CMatrix4x4 camera;
    camera.Rota(0.4f, 1.1f, 0.0f);
    const CVector3D forward(camera.m[8], camera.m[9], camera.m[10]);
    EXPECT_NEAR((Corner(p, 1) - Corner(p, 0)) * forward, 0.0f, 1e-4f);
    EXPECT_NEAR((Corner(p, 2) - Corner(p, 0)) * forward, 0.0f, 1e-4f);

    // Translate moves the position.
    const CVector3D up(0, 3, 0);
    billboard.Translate(&up);
    EXPECT_EQ(billboard.m_Position, CVector3D(5, 3, 0));

    // Draw faces the device's camera and hands that quad to a particle cache of its material.
    billboard.Draw(0.5f, false);
    const CVertexCache* cache = CFXManager::GetInstance()->GetCache(0);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->GetMaterial(), 3);
    ASSERT_EQ(cache->GetVertexCount(), 4);
    EXPECT_EQ(cache->GetIndexCount(), 6);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_FLOAT_EQ(cache->GetPositions()[i], billboard.GetTransformedVertices()[i]) << i;
    }
}

TEST_F(Billboard, LiesFlatUnderAPitchedCameraTurnedWithItsHeading)
{
    CBillboard billboard;
    const CVector3D position(0, 2, 0);
    billboard.Setup(&position, 10, 20, 3, 0, 0, 1, 1);
    billboard.m_bLieFlat = 1;
    for (float pitch : {0.0f, 0.5f, 1.2f, -0.7f})
    {
        const float heading = 0.8f;
        billboard.FaceCamera(ViewOf(pitch, heading, CVector3D(10, 50, 10)));
        const float* p = billboard.GetTransformedVertices();
        // Tipped by 1.57 rather than a whole quarter turn: flat within a hair.
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(p[3 * i + 1], 2.0f, 0.02f) << "pitch " << pitch << " corner " << i;
        }
        // The width runs along the camera's right, which has no height for a level camera.
        CMatrix4x4 camera;
        camera.Rota(pitch, heading, 0.0f);
        const CVector3D right(camera.m[0], camera.m[1], camera.m[2]);
        const CVector3D width = Corner(p, 1) - Corner(p, 0);
        EXPECT_NEAR(width * right, 10.0f, 1e-3f) << "pitch " << pitch;
        EXPECT_NEAR((Corner(p, 2) - Corner(p, 0)).GetMagnitude(), 20.0f, 1e-3f);
    }
}

TEST_F(Billboard, SetSizeBringsBackTheStoredRectangleAndColoursGoToTheNormals)
{
    CBillboard billboard;
    const CVector3D position(0, 0, 0);
    billboard.Setup(&position, 2, 2, 3, 0.25f, 0, 0.5f, 1);
    ExpectUV(billboard.m_pTexCoords, {0.25f, 0, 0.5f, 0, 0.25f, 1, 0.5f, 1});
    billboard.SetUVRect(0.5f, 0, 0.75f, 1);
    ExpectUV(billboard.m_pTexCoords, {0.5f, 0, 0.75f, 0, 0.5f, 1, 0.75f, 1});
    billboard.SetSize(4, 4);
    ExpectUV(billboard.m_pTexCoords, {0.25f, 0, 0.5f, 0, 0.25f, 1, 0.5f, 1});
    ExpectPoints(billboard.m_pPositions, {{-2, -2, 0}, {2, -2, 0}, {-2, 2, 0}, {2, 2, 0}});

    ExpectPoints(billboard.m_pNormals, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    billboard.SetColor(0.1f, 0.2f, 0.3f, 0.4f);
    ExpectPoints(billboard.m_pNormals,
                 {{0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}});
    EXPECT_FLOAT_EQ(billboard.m_fColour[3], 0.4f);
}

TEST_F(Grass, StandsOnItsBaseAndLeansHalfAsFar)
{
    const CVector3D origin(0, 0, 0);
    CGrass grass(&origin, 4, 2, "Textures/grass.tga", 0, 0, 1, 1, 6);
    ExpectPoints(grass.m_pPositions, {{-2, 0, 0}, {2, 0, 0}, {-2, 2, 0}, {2, 2, 0}});
    EXPECT_EQ(CSkinManager::GetInstance()->GetSkin(grass.m_nGeometryId)->blendMode, 6);

    const CVector3D place(10, 0, 5);
    CGrass patch(&place, 4, 2, "Textures/grass.tga", 0, 0, 1, 1, 6);
    patch.FaceCamera(ViewOf(0, 0, CVector3D(0, 0, -100)));
    ExpectPoints(patch.GetTransformedVertices(), {{8, 0, 5}, {12, 0, 5}, {8, 2, 5}, {12, 2, 5}});

    // A camera looking down leans a billboard's top toward it; the patch's top leans less and
    // its base stays on the ground.
    const CMatrix4x4 view = ViewOf(0.9f, 0, CVector3D(0, 100, -100));
    patch.FaceCamera(view);
    const float* p = patch.GetTransformedVertices();
    EXPECT_NEAR(p[1], 0.0f, 1e-5f);
    EXPECT_NEAR(p[4], 0.0f, 1e-5f);
    const CVector3D grassUp = Corner(p, 2) - Corner(p, 0);

    CBillboard billboard;
    billboard.Setup(&place, 4, 2, 3, 0, 0, 1, 1);
    billboard.FaceCamera(view);
    const float* b = billboard.GetTransformedVertices();
    const CVector3D billboardUp = Corner(b, 2) - Corner(b, 0);
    EXPECT_GT(std::fabs(billboardUp.z), 0.5f);
    EXPECT_LT(std::fabs(grassUp.z), std::fabs(billboardUp.z));
}

TEST_F(Grass, RecordIsWrittenAndReadBackAtItsOffsets)
{
    const CVector3D place(1.5f, -2, 3);
    CGrass grass(&place, 4, 2, "Textures/grass.tga", 0.25f, 0.5f, 0.75f, 1, 7);
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(grass.Save(file), 1u);
    EXPECT_EQ(std::ftell(file), 108);

    unsigned char bytes[108];
    std::rewind(file);
    ASSERT_EQ(std::fread(bytes, 1, sizeof bytes, file), sizeof bytes);
    auto floatAt = [&](int offset)
    {
        float value;
        std::memcpy(&value, bytes + offset, 4);
        return value;
    };
    const struct
    {
        int offset;
        float value;
    } fields[] = {{0, 1.5f},  {4, -2.0f},  {8, 3.0f},  {12, 1.0f},  {16, 4.0f},
                  {20, 2.0f}, {88, 0.25f}, {92, 0.5f}, {96, 0.75f}, {100, 1.0f}};
    for (const auto& field : fields)
    {
        EXPECT_FLOAT_EQ(floatAt(field.offset), field.value) << "offset " << field.offset;
    }
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 24), "Textures/grass.tga");
    for (int i = 24 + 18; i < 88; ++i)
    {
        EXPECT_EQ(bytes[i], 0) << "name byte " << i;
    }
    EXPECT_EQ(bytes[104], 7);
    EXPECT_EQ(bytes[105] | bytes[106] | bytes[107], 0);

    std::rewind(file);
    STGrassRecord record;
    ASSERT_TRUE(ReadGrassRecord(file, &record));
    const STGrassRecord written = grass.ToRecord();
    EXPECT_EQ(std::memcmp(&record, &written, sizeof record), 0);
    EXPECT_FALSE(ReadGrassRecord(file, &record)); // the end of the file
    std::fclose(file);
}

TEST_F(Grass, ShortRecordsAndLongNamesAreHandled)
{
    // A name longer than the field keeps its first 63 characters.
    const std::string longName(100, 'g');
    const CVector3D origin(0, 0, 0);
    CGrass grass(&origin, 1, 1, longName.c_str(), 0, 0, 1, 1, 6);
    EXPECT_EQ(std::strlen(grass.GetTexture()), 63u);

    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    STGrassRecord record = grass.ToRecord();
    std::memset(record.texture, 'x', sizeof record.texture); // not terminated
    ASSERT_TRUE(WriteGrassRecord(file, record));
    std::rewind(file);
    STGrassRecord back;
    ASSERT_TRUE(ReadGrassRecord(file, &back));
    EXPECT_EQ(std::strlen(back.texture), 63u);

    // Less than a whole record left: refused, the record untouched.
    std::fwrite(&record, 1, 50, file);
    std::fseek(file, 108, SEEK_SET);
    STGrassRecord untouched = back;
    std::string error;
    EXPECT_FALSE(ReadGrassRecord(file, &untouched, &error));
    EXPECT_EQ(std::memcmp(&untouched, &back, sizeof back), 0);
    EXPECT_EQ(error, "the grass record at byte 108, at byte 24: a block needs 64 bytes, 26 left");
    std::fclose(file);
    EXPECT_FALSE(ReadGrassRecord(nullptr, &back));
    EXPECT_FALSE(WriteGrassRecord(nullptr, record));
}

// A ground that every downward ray from above hits at height 0.
class CGround : public CGrass
{
  public:
    CGround() : CGrass(&kOrigin, 1, 1, "Textures/ground.tga", 0, 0, 1, 1, 6) {}
    bool Stub12(const CRay* ray, CVector3D* hit) override
    {
        hit->Set(ray->origin.x, 0, ray->origin.z);
        return ray->origin.y >= 0;
    }

  private:
    static inline const CVector3D kOrigin{0, 0, 0};
};

TEST_F(Grass, PatchesAreRefusedWithoutAPickerOrACell)
{
    const CVector3D place(3, 1, 3);
    // The device's manager has no picker: nothing is placed, and nothing breaks.
    EXPECT_EQ(device->CreateGrass(&place, 4, 2, "Textures/grass.tga", 0, 0, 1, 1, 6), 0xffff);
    CGrassManager* grass = CGrassManager::GetInstance();
    EXPECT_EQ(grass->GetCellCount(), 0);
    grass->Clear();

    CGround ground;
    auto* picker = new CMeshPicker;
    picker->AddCandidate(&ground, 2);
    grass->SetPicker(picker, 4);
    EXPECT_EQ(device->CreateGrass(&place, 4, 2, "Textures/grass.tga", 0, 0, 1, 1, 6), 0);
    ASSERT_EQ(grass->GetCell(2)->GetCount(), 1u);
    EXPECT_EQ(grass->GetCell(2)->At(0)->m_Position, place);
    EXPECT_EQ(grass->GetCell(1)->GetCount(), 0u);

    // Nothing below the point, or a cell the manager does not have.
    const CVector3D under(3, -1, 3);
    EXPECT_EQ(device->CreateGrass(&under, 4, 2, "Textures/grass.tga", 0, 0, 1, 1, 6), 0xffff);
    auto* farPicker = new CMeshPicker;
    farPicker->AddCandidate(&ground, 9);
    grass->SetPicker(farPicker, 4);
    EXPECT_EQ(grass->GetCell(2)->GetCount(), 0u); // a new picker starts with empty cells
    EXPECT_EQ(device->CreateGrass(&place, 4, 2, "Textures/grass.tga", 0, 0, 1, 1, 6), 0xffff);

    // Unloading the level deletes the manager with its patches.
    grass->SetPicker(picker = new CMeshPicker, 1);
    picker->AddCandidate(&ground, 0);
    EXPECT_EQ(device->CreateGrass(&place, 4, 2, "Textures/grass.tga", 0, 0, 1, 1, 6), 0);
    device->UnloadLevel();
    EXPECT_FALSE(CGrassManager::HasInstance());
}
} // namespace
