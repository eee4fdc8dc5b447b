// Models from their folders: "model.ini" scale and offset, material texture paths, the
// "material.mtl" overrides, archives before loose files, one model per path, and damaged files
// refused whole.
#include "ModelFixture.h"

#include "materials/MaterialFile.h"
#include "models/Mesh.h"
#include "models/Model.h"
#include "shaders/ShaderManager.h"
#include "shared/CvkWriter.h"
#include "shared/Random.h"

namespace
{

using ModelLoad = ModelTest;

TEST_F(ModelLoad, ModelIniScalesAndRaisesEveryPosition)
{
    struct Case
    {
        const char* ini; // null: no model.ini
        float scale;
        float offset;
    };
    const Case cases[] = {
        {"2,2,2\n1.5\n", 2.0f, 1.5f},
        {nullptr, 1.0f, 0.0f},
        // A first line that is not "x,y,z" keeps the scale at 1 instead of collapsing the model.
        {"2 2 2\n1.5\n", 1.0f, 1.5f},
        {"\n1.5\n", 1.0f, 1.5f},
    };
    const STModelFileMesh quad = Quad("quad", "room_plain");
    // Every case gets its own folder, because the manager caches by path and would return the
    // first case's model again.
    int folder = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ini ? c.ini : "(none)");
        const std::string dir = "models/room" + std::to_string(folder++);
        WriteModel(dir + "/room.cds", "room", {Material("room_plain")}, {quad});
        if (c.ini)
            Write(dir + "/model.ini", c.ini);
        CModel* model = CModelManager::GetInstance()->GetModel((dir + "/room.cds").c_str());
        ASSERT_EQ(model->GetMeshCount(), 1);
        const CMesh* mesh = model->GetMesh(0);
        ASSERT_EQ(mesh->GetVertexCount(), 4u);
        for (int i = 0; i < 4; ++i)
        {
            // Exact comparison holds here: scales of 1 and 2 and an offset of 1.5 cause no
            // rounding on these small coordinates.
            EXPECT_EQ(mesh->GetPositions()[3 * i], c.scale * quad.positions[3 * i]);
            EXPECT_EQ(mesh->GetPositions()[3 * i + 1],
                      c.scale * quad.positions[3 * i + 1] + c.offset);
            EXPECT_EQ(mesh->GetPositions()[3 * i + 2], c.scale * quad.positions[3 * i + 2]);
            // Normals are kept as stored.
            EXPECT_EQ(mesh->GetNormals()[3 * i + 2], -1.0f);
        }
        // The GPU gets the moved positions, and the box holds them.
        const StaticGeometryData* geometry =
            CGPUMeshManager::GetInstance()->GetGeometry(mesh->GetGeometryId());
        ASSERT_NE(geometry, nullptr);
        // Four vertices of three floats. The buffer must equal the mesh's own positions, so
        // scaling has to happen before the upload.
        EXPECT_EQ(m_Backend.Floats(geometry->positionBuffer),
                  std::vector<float>(mesh->GetPositions(), mesh->GetPositions() + 12));
        EXPECT_EQ(geometry->indexCount, 6);
        // The extent is half the height and ignores the offset, while the centre moves with it.
        // For scale 2 and offset 1.5, y runs from 1.5 to 5.5: extent 2, centre 3.5.
        EXPECT_FLOAT_EQ(model->GetBoundingBox().extent[1], c.scale * 1.0f);
        EXPECT_FLOAT_EQ(model->GetBoundingBox().centre.y, c.scale * 1.0f + c.offset);
        // None of the cases has a third line, so no shader is named and the default one stays.
        EXPECT_EQ(model->GetShaderId(), MODEL_DEFAULT_SHADER_ID);
    }
}

TEST_F(ModelLoad, RecordTexturesResolveIntoTheModelFolder)
{
    // Paths are stored as the modelling machine knew them, with either kind of slash. Only the
    // part after the last one is kept and joined to the model's folder, and the extension may be
    // in capitals.
    WriteModel("models/room/room.cds", "room",
               {Material("room_wall", "C:\\art\\textures\\wall.tga"),
                Material("room_floor", "floor.bmp"), Material("room_unix", "/home/art/tile.TGA"),
                Material("room_dds", "C:\\art\\sky.dds"), Material("room_plain")},
               {Quad("quad", "room_wall")});
    CModelManager::GetInstance()->GetModel("models/room/room.cds");
    EXPECT_EQ(TextureOf("room_wall"), "models/room/wall.tga");
    EXPECT_EQ(TextureOf("room_floor"), "models/room/floor.bmp");
    EXPECT_EQ(TextureOf("room_unix"), "models/room/tile.TGA");
    // A folder part without one of the extensions the name is cut by: no texture.
    EXPECT_NE(Materials()->FindMaterial("room_dds"), MATERIAL_NONE);
    // The check above matters here: TextureOf would also return "" if the material had not been
    // registered at all.
    EXPECT_EQ(TextureOf("room_dds"), "");
    EXPECT_EQ(TextureOf("room_plain"), "");
}

TEST_F(ModelLoad, TheIniTextureOverridesEveryTexturedMaterial)
{
    WriteModel("models/hall/hall.cds", "hall",
               {Material("hall_wall", "C:\\art\\wall.tga"), Material("hall_plain")},
               {Quad("quad", "hall_wall")});
    // Line three names the shader and line four the texture; both reach the materials of the
    // model.
    Write("models/hall/model.ini", "1,1,1\n0\nNO_LIGHT\nTextures/override.tga\n");
    CModel* model = CModelManager::GetInstance()->GetModel("models/hall/hall.cds");
    // The override is used as written, without the model's folder in front, unlike a texture from
    // the material record.
    EXPECT_EQ(TextureOf("hall_wall"), "Textures/override.tga");
    // The override replaces a texture but does not give one to a material that had none.
    EXPECT_EQ(TextureOf("hall_plain"), "");
    EXPECT_STREQ(model->GetTextureOverride().GetText(), "Textures/override.tga");
    EXPECT_EQ(model->GetShaderId(), CShaderManager::ShaderIdFromName("NO_LIGHT"));
    const CMaterial* wall = Materials()->GetMaterial(Materials()->FindMaterial("hall_wall"));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->m_nShaderId, model->GetShaderId());
}

TEST_F(ModelLoad, MaterialFileTexturesAreJoinedToTheFolderWithASeparator)
{
    WriteModel("models/room/room.cds", "room", {Material("room_wall", "wall.tga")},
               {Quad("quad", "room_wall")});
    // Names in the file lack the model's prefix: "extra" is registered as "room_extra" and "wall"
    // finds the existing "room_wall". Joined without a separator, the new texture would come out
    // as "models/roomextra.tga".
    STMaterialBlock added;
    added.hasName = true;
    strcpy(added.name, "extra");
    added.hasTexture = true;
    strcpy(added.texture, "extra.tga");
    // Sets the shadow type only. Fields whose flag is not set must leave the material alone, which
    // is why the wall's texture is checked again at the end.
    STMaterialBlock changed;
    changed.hasName = true;
    strcpy(changed.name, "wall");
    changed.hasShadowType = true;
    changed.shadowType = MATERIAL_SHADOW_NO_CAST;
    Write("models/room/material.mtl", WriteMaterialFile({added, changed}));

    CModelManager::GetInstance()->GetModel("models/room/room.cds");
    EXPECT_EQ(TextureOf("room_extra"), "models/room/extra.tga");
    const CMaterial* wall = Materials()->GetMaterial(Materials()->FindMaterial("room_wall"));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->m_nShadowType, MATERIAL_SHADOW_NO_CAST);
    EXPECT_EQ(TextureOf("room_wall"), "models/room/wall.tga");
}

TEST_F(ModelLoad, OneModelPerPathAsAsked)
{
    WriteModel("models/room/room.cds", "room", {Material("room_plain")},
               {Quad("quad", "room_plain")});
    CModelManager* manager = CModelManager::GetInstance();
    CModel* first = manager->GetModel("models/room/room.cds");
    // Compares pointers: the second request must return the same object, not an equal copy.
    EXPECT_EQ(manager->GetModel("models/room/room.cds"), first);
    // The device hands out the same resource.
    EXPECT_EQ(CV7REngineOGL::GetInstance()->GetModelResource("models/room/room.cds"), first);
    // Two requests and the device's lookup uploaded the single quad once.
    EXPECT_EQ(CGPUMeshManager::GetInstance()->GetGeometryCount(), 1);
    // Another letter case is another model (the file opens all the same).
    CModel* other = manager->GetModel("models/Room/room.cds");
    EXPECT_NE(other, first);
    EXPECT_EQ(other->GetMeshCount(), 1);

    // A missing file gives an empty model, cached like any other.
    CModel* missing = manager->GetModel("models/none/none.cds");
    // Callers get an object without meshes instead of null, so they can ask for its mesh count
    // without a check.
    EXPECT_EQ(missing->GetMeshCount(), 0);
    EXPECT_EQ(manager->GetModel("models/none/none.cds"), missing);

    // Paths longer than a hash key still name one model each; nothing is lost or leaked.
    const std::string deep = "models/" + std::string(150, 'd') + "/room.cds";
    WriteModel(deep, "room", {Material("room_plain")}, {Quad("quad", "room_plain")});
    CModel* far = manager->GetModel(deep.c_str());
    EXPECT_EQ(far->GetMeshCount(), 1);
    EXPECT_EQ(manager->GetModel(deep.c_str()), far);
    EXPECT_STREQ(far->GetFolder(), ("models/" + std::string(150, 'd')).c_str());
    // The four are the first model, the one in other letter case, the missing one and the deep
    // one; repeated requests added nothing.
    EXPECT_EQ(manager->GetModelCount(), 4);
    // A null path is the case that returns null, in contrast to a path whose file is missing.
    EXPECT_EQ(manager->GetModel(nullptr), nullptr);
}

TEST_F(ModelLoad, ArchivesComeBeforeLooseFilesAndTheIniFollowsTheModelFile)
{
    // The mesh is called "packed" here and "loose" on disk, and the scales are 3 and 5, so the
    // checks below can tell which source was read for the model and which for its ini.
    const std::vector<char> packed =
        ModelBytes("crate", {Material("crate_plain")}, {Quad("packed", "crate_plain")});
    const std::string ini = "3,3,3\n0\n";
    CCvkWriter archive;
    std::string error;
    ASSERT_TRUE(archive.AddEntry("models/crate/crate.cds", packed.data(), packed.size(), &error));
    ASSERT_TRUE(archive.AddEntry("models/crate/model.ini", ini.data(), ini.size(), &error));
    // Written before the test first asks for the device, which SetUp left destroyed, so that the
    // archive is there when it is looked for.
    ASSERT_TRUE(archive.Write((m_Folder.Path() / "Resources.cvk").string(), &error)) << error;
    // Loose files of the same names lose to the archive's.
    WriteModel("models/crate/crate.cds", "crate", {Material("crate_plain")},
               {Quad("loose", "crate_plain")});
    Write("models/crate/model.ini", "5,5,5\n0\n");
    // A model only on disk reads its model.ini from disk.
    WriteModel("models/box/box.cds", "box", {Material("box_plain")}, {Quad("q", "box_plain")});
    Write("models/box/model.ini", "0.5,0.5,0.5\n0\n");

    // Without an open archive the loose files would load and the checks below would fail for a
    // misleading reason, so the test stops here.
    ASSERT_NE(CV7REngineOGL::GetInstance()->GetResourcesArchive(), nullptr);
    CModel* crate = CModelManager::GetInstance()->GetModel("models/crate/crate.cds");
    ASSERT_EQ(crate->GetMeshCount(), 1);
    EXPECT_STREQ(crate->GetMesh(0)->GetName(), "packed");
    EXPECT_EQ(crate->GetScale().x, 3.0f);
    CModel* box = CModelManager::GetInstance()->GetModel("models/box/box.cds");
    EXPECT_EQ(box->GetScale().x, 0.5f);

    // Animations of a model the archive does not hold are looked for under models_ext.
    EXPECT_STREQ(crate->GetAnimationPath("walk").GetText(), "models_ext/crate/Anm/crate_walk.anm");
}

TEST_F(ModelLoad, AnimationPathsNameTheModelFolder)
{
    // No materials and no meshes: the paths are built from the folder and the model's name alone.
    WriteModel("models/guard/guard.cds", "guard", {}, {});
    CModel* guard = CModelManager::GetInstance()->GetModel("models/guard/guard.cds");
    // Without "Resources.cvk" the folder's own path stands.
    EXPECT_STREQ(guard->GetAnimationPath("walk").GetText(), "models/guard/Anm/guard_walk.anm");
    // A full path is returned as it is; only a bare name such as "walk" is expanded with folder,
    // model name and extension.
    EXPECT_STREQ(guard->GetAnimationPath("models/guard/Anm/guard_run.anm").GetText(),
                 "models/guard/Anm/guard_run.anm");
    // No skeleton: no animation library, no animation.
    EXPECT_EQ(guard->GetAnimationLibrary(), nullptr);
    // Failure looks different per call: loading gives 0, while a start time gives -1.
    EXPECT_EQ(guard->LoadAnimation("walk"), 0);
    EXPECT_EQ(guard->GetAnimationStart("walk"), -1.0f);
    EXPECT_EQ(CModelManager::GetInstance()->LoadAnimation("models/guard/guard.cds", "x.anm"), 0);
}

TEST_F(ModelLoad, DamagedFilesAreRefusedWhole)
{
    const std::vector<char> good =
        ModelBytes("room", {Material("room_plain"), Material("room_wall", "wall.tga")},
                   {Quad("a", "room_plain"), Quad("b", "room_wall")});
    // A fixed seed makes the cuts repeat from run to run, so a failing one can be reproduced.
    KvoSrand(2024);
    CModelManager* manager = CModelManager::GetInstance();
    // Compared with a count taken beforehand, so the test does not depend on the registry starting
    // out empty.
    const int materialsBefore = Materials()->GetMaterialCount();
    for (int i = 0; i < 20; ++i)
    {
        // The remainder is below the file's size, so at least the last byte is missing; a cut of 0
        // leaves an empty file.
        const size_t cut = static_cast<size_t>(KvoRand()) % good.size();
        // A new path for each cut, as even an empty model is cached and would hide the later
        // files.
        const std::string path = "models/cut" + std::to_string(i) + "/room.cds";
        Write(path, good.data(), cut);
        CModel* model = manager->GetModel(path.c_str());
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetMeshCount(), 0) << "cut at " << cut;
    }
    // Nothing of a refused file reaches the GPU or the material registry.
    EXPECT_EQ(CGPUMeshManager::GetInstance()->GetGeometryCount(), 0);
    EXPECT_EQ(Materials()->GetMaterialCount(), materialsBefore);

    std::vector<char> badIndex = good;
    // The quad's vertices are 0 to 3, which makes 4 the smallest index out of range.
    const uint32_t beyond = 4;
    // Adds up to byte 634. The first mesh starts at 370, after the model's name, the two counts,
    // two material records of 117 bytes and one texture name of 64. Then come 132 bytes up to and
    // including the vertex count, four vertices of 32 bytes and the index count.
    const size_t firstIndex = 64 + 4 + 117 + 117 + 64 + 4 + 132 + 4 * 32 + 4;
    memcpy(&badIndex[firstIndex], &beyond, 4);
    Write("models/bad/room.cds", badIndex.data(), badIndex.size());
    EXPECT_EQ(manager->GetModel("models/bad/room.cds")->GetMeshCount(), 0);

    // The same bytes undamaged load both meshes, so the refusals above come from the damage and
    // not from the test data.
    Write("models/good/room.cds", good.data(), good.size());
    EXPECT_EQ(manager->GetModel("models/good/room.cds")->GetMeshCount(), 2);
}

TEST_F(ModelLoad, ShadingValuesAreSharedByTheModelsMeshes)
{
    WriteModel("models/room/room.cds", "room", {Material("room_plain")},
               {Quad("a", "room_plain"), Quad("b", "room_plain")});
    CModel* model = CModelManager::GetInstance()->GetModel("models/room/room.cds");
    // Values a mesh has before any setter is called.
    EXPECT_EQ(model->GetMesh(0)->m_fOutlineWidth, 0.25f);
    EXPECT_EQ(model->GetMesh(0)->m_fReceiveShadowFactor, 0.5f);
    model->SetOutlineWidth(1.5f);
    // Has to follow the call for the whole model, which sets every mesh and would overwrite this
    // one's 0.
    model->SetOutlineWidth("b", 0.0f);
    model->SetToonShadeMode("a", 2);
    EXPECT_EQ(model->GetMesh(0)->m_fOutlineWidth, 1.5f);
    EXPECT_EQ(model->GetMesh(1)->m_fOutlineWidth, 0.0f);
    EXPECT_EQ(model->GetMesh(0)->m_nToonShadeMode, 2);
    // The setter that takes a name leaves the other mesh at its initial mode.
    EXPECT_EQ(model->GetMesh(1)->m_nToonShadeMode, 0);
    EXPECT_TRUE(model->HasMesh("b"));
    // Mesh names are matched with their letter case.
    EXPECT_FALSE(model->HasMesh("B"));
    // The mesh's material is the registry's entry of its name.
    EXPECT_EQ(model->GetMesh(0)->GetMaterial(), Materials()->FindMaterial("room_plain"));
}

} // namespace
