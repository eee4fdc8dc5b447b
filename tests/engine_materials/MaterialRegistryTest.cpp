// The material registry: sharing of colour sets, textures and equal materials, the duplicate
// name rule, the ".dds" and normal-map look-ups, and how a model folder's "material.mtl" makes
// and changes materials.
#include "RegistryFixture.h"

#include "materials/MaterialFile.h"

#include <cstring>

namespace
{
// Colours are four floats, the fourth being alpha. The tests vary the first colour argument to
// keep materials apart, because a material equal to a registered one would come back as that one.
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kGrey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
const float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};

using MaterialRegistry = RegistryTest;

TEST_F(MaterialRegistry, EqualMaterialsAreSharedAndADuplicateNameKeepsTheFirst)
{
    CMaterialManager* m = CMaterialManager::GetInstance();
    // After the four colours come a float and the program id; the last check of this test reads
    // the 30 back as m_nShaderId.
    const int first = m->AddMaterial("crate", kGrey, kWhite, kBlack, kBlack, 8.0f, 30);
    EXPECT_EQ(m->AddMaterial("crate", kGrey, kWhite, kBlack, kBlack, 8.0f, 30), first);
    // An equal material under another name is the same material; the new name is not taken.
    EXPECT_EQ(m->AddMaterial("box", kGrey, kWhite, kBlack, kBlack, 8.0f, 30), first);
    // The shared index comes back but the second name is not recorded as an alias, so a caller has
    // to keep the returned index rather than look up "box" later.
    EXPECT_EQ(m->FindMaterial("box"), MATERIAL_NONE);
    // Three calls with the same colours and the same 8.0 leave one colour set. The count can be
    // compared with 1 because the fixture's SetUp destroys the old manager before the test.
    EXPECT_EQ(m->GetColourSetCount(), 1);

    // Other colours under a taken name: a material of its own, but the name finds the first.
    const int other = m->AddMaterial("crate", kWhite, kWhite, kBlack, kBlack, 8.0f, 30);
    EXPECT_NE(other, first);
    ASSERT_NE(m->GetMaterial(other), nullptr);
    // Only the first colour differs between the two calls, and that is enough to give the second
    // material a colour set of its own.
    EXPECT_NE(m->GetMaterial(other)->m_nColourSet, m->GetMaterial(first)->m_nColourSet);
    EXPECT_EQ(m->FindMaterial("crate"), first);
    // Another program is another material.
    EXPECT_NE(m->AddMaterial("lit", kGrey, kWhite, kBlack, kBlack, 8.0f, 31), first);

    // These are the values AddMaterial leaves when no setter is called: back faces culled and no
    // blend source.
    EXPECT_EQ(m->GetMaterial(first)->m_nFaceCulling, MATERIAL_CULL_BACK);
    EXPECT_EQ(m->GetMaterial(first)->m_nBlendSource, MATERIAL_NONE);
    EXPECT_EQ(m->GetMaterial(-1), nullptr);
    // The count is one past the last index, so it is the smallest positive index that must give
    // null.
    EXPECT_EQ(m->GetMaterial(m->GetMaterialCount()), nullptr);
    // Setters on an index that is no material change nothing.
    m->SetFaceCulling(MATERIAL_NONE, 0);
    m->SetShaderType(-3, 5);
    EXPECT_EQ(m->GetMaterial(first)->m_nShaderId, 30);
}

TEST_F(MaterialRegistry, TexturesAreSharedByNameAndPreferTheirDdsVariant)
{
    CMaterialManager* m = CMaterialManager::GetInstance();
    // The two materials differ in their first colour on purpose. With equal colours they would be
    // one material, and the shared texture index below would prove nothing.
    const int a =
        m->AddTexturedMaterial("a", kGrey, kWhite, kBlack, kBlack, 1.0f, "Textures/wall.tga", 30);
    const int b =
        m->AddTexturedMaterial("b", kWhite, kWhite, kBlack, kBlack, 1.0f, "Textures/wall.tga", 30);
    ASSERT_NE(a, b);
    EXPECT_EQ(m->GetMaterial(a)->m_nTexture, m->GetMaterial(b)->m_nTexture);
    // The recording loader notes each path it is asked for, so a single entry shows that the
    // second material reused the texture without another load.
    EXPECT_EQ(Loads(), std::vector<std::string>{"Textures/wall.tga"});
    // A textured material gets a blend pair at once, where plain AddMaterial leaves the source at
    // MATERIAL_NONE.
    EXPECT_EQ(m->GetMaterial(a)->m_nBlendSource, GL_SRC_ALPHA);
    EXPECT_EQ(m->GetMaterial(a)->m_nBlendDestination, GL_ZERO);
    // The temporary working folder holds no normal map for the wall texture, so the material is
    // left without one.
    EXPECT_EQ(m->GetMaterial(a)->m_nNormalMap, MATERIAL_NONE);

    // A ".dds" beside the file is loaded instead, and kept under its own name.
    Touch("Textures/floor.dds");
    // Asking for floor.tga registers the entry as floor.dds. A later request for floor.dds
    // therefore matches by name and returns the same index.
    const int dds = m->GetOrLoadTexture("Textures/floor.tga");
    EXPECT_STREQ(m->GetTexture(dds)->m_szName, "Textures/floor.dds");
    EXPECT_EQ(m->GetOrLoadTexture("Textures/floor.dds"), dds);
    EXPECT_EQ(Loads().back(), "Textures/floor.dds");
}

TEST_F(MaterialRegistry, NormalMapsAreFoundBesideTheTexture)
{
    // Touch writes below the temporary folder that SetUp made the working folder, which is why the
    // relative names given to NormalMapName find these files.
    Touch("Textures/brick_NRM.tga");
    Touch("Textures/stone_NRM.dds");
    char name[64];
    EXPECT_TRUE(CMaterialManager::NormalMapName("Textures/brick.tga", name, sizeof(name)));
    EXPECT_STREQ(name, "Textures/brick_NRM.tga");
    // The result takes the extension of the file that exists, not that of the texture: stone.bmp
    // gives stone_NRM.dds.
    EXPECT_TRUE(CMaterialManager::NormalMapName("Textures/stone.bmp", name, sizeof(name)));
    EXPECT_STREQ(name, "Textures/stone_NRM.dds");
    EXPECT_FALSE(CMaterialManager::NormalMapName("Textures/plain.tga", name, sizeof(name)));
    // A name without an extension is refused even though brick_NRM.tga exists beside it.
    EXPECT_FALSE(CMaterialManager::NormalMapName("Textures/brick", name, sizeof(name)));
    // A result that would not fit is no result.
    EXPECT_FALSE(CMaterialManager::NormalMapName("Textures/brick.tga", name, 8));

    CMaterialManager* m = CMaterialManager::GetInstance();
    // Nobody passes a normal map here; adding the textured material does the look-up itself and
    // attaches what it finds.
    const int index =
        m->AddTexturedMaterial("b", kGrey, kWhite, kBlack, kBlack, 1.0f, "Textures/brick.tga", 30);
    const CTexture* normal = m->GetMaterial(index)->GetNormalMap();
    ASSERT_NE(normal, nullptr);
    EXPECT_STREQ(normal->m_szName, "Textures/brick_NRM.tga");
}

TEST_F(MaterialRegistry, OutlineMaterialsAreMadeOnce)
{
    CMaterialManager* m = CMaterialManager::GetInstance();
    m->CreateOutlineMaterials();
    const int outline = m->GetOutlineMaterial();
    const int skinned = m->GetSkinOutlineMaterial();
    ASSERT_NE(outline, MATERIAL_NONE);
    ASSERT_NE(skinned, MATERIAL_NONE);
    EXPECT_EQ(m->FindMaterial("OutlineMaterial"), outline);
    EXPECT_EQ(m->FindMaterial("SkinOutlineMaterial"), skinned);
    // The two outline materials differ in program, 33 for the plain one and 34 for the skinned
    // one. Code that draws outlines depends on these ids, as the draw queue test also expects 33.
    EXPECT_EQ(m->GetMaterial(outline)->m_nShaderId, 33);
    EXPECT_EQ(m->GetMaterial(skinned)->m_nShaderId, 34);
    // Front culling leaves the back faces, the usual way to show a hull around an object. It
    // differs from the back culling that AddMaterial gives.
    EXPECT_EQ(m->GetMaterial(outline)->m_nFaceCulling, MATERIAL_CULL_FRONT);
    // The count is taken after the first call, so the second call has to find both materials and
    // add none.
    const int count = m->GetMaterialCount();
    m->CreateOutlineMaterials();
    EXPECT_EQ(m->GetMaterialCount(), count);
}

TEST_F(MaterialRegistry, ModelMaterialFilesMakeAndChangeMaterials)
{
    // Each newmtl line opens a block, and the keys after it belong to that block. The wood block
    // leaves out culling, shadow type and ALPHA_DEST, so it also shows what happens to missing
    // keys.
    Touch("models/chair/material.mtl", "# chair\n"
                                       "newmtl wood\n"
                                       "\tKd 0.5 0.25 0.125\n"
                                       "\tTr 0.5\n"
                                       "\tmap_Kd chair.tga\n"
                                       "\tALPHA_SRC GL_SRC_ALPHA\n"
                                       "newmtl metal\n"
                                       "\tKs 1 1 1\n"
                                       "\tFACE_CULLING BACK\n"
                                       "\tSHADOW_TYPE NO_CAST\n"
                                       "\tALPHA_SRC GL_ONE\n"
                                       "\tALPHA_DEST GL_ONE\n");
    CMaterialManager* m = CMaterialManager::GetInstance();
    // The result is the number of blocks applied, here wood and metal. Each is registered as model
    // name, underscore, block name, so "chair" and "wood" give "chair_wood".
    EXPECT_EQ(m->ApplyMaterialFile("chair", "models/chair", 30, nullptr), 2);

    const CMaterial* wood = m->GetMaterial(m->FindMaterial("chair_wood"));
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->m_nShaderId, 30);
    // A block without FACE_CULLING ends with no culling, not with the back culling that
    // AddMaterial gives by default.
    EXPECT_EQ(wood->m_nFaceCulling, MATERIAL_CULL_NONE);
    // Only one blend factor given: the textured material keeps its own pair.
    EXPECT_EQ(wood->m_nBlendSource, GL_SRC_ALPHA);
    EXPECT_EQ(wood->m_nBlendDestination, GL_ZERO);
    ASSERT_NE(wood->GetTexture(), nullptr);
    // The name after map_Kd is taken relative to the model folder, so "chair.tga" becomes
    // "models/chair/chair.tga".
    EXPECT_STREQ(wood->GetTexture()->m_szName, "models/chair/chair.tga");
    const CMaterialColor* colours = m->GetColourSet(wood->m_nColourSet);
    EXPECT_FLOAT_EQ(colours->m_Diffuse[1], 0.25f);
    // Tr goes into the fourth float of the diffuse colour, beside the three that Kd set.
    EXPECT_FLOAT_EQ(colours->m_Diffuse[3], 0.5f);
    EXPECT_FLOAT_EQ(colours->m_Ambient[0], 1.0f); // untouched keys keep the white default

    const CMaterial* metal = m->GetMaterial(m->FindMaterial("chair_metal"));
    ASSERT_NE(metal, nullptr);
    EXPECT_EQ(metal->m_nFaceCulling, MATERIAL_CULL_BACK);
    EXPECT_EQ(metal->m_nShadowType, MATERIAL_SHADOW_NO_CAST);
    // Metal names both blend factors, so its pair from the file is used, unlike wood's single
    // factor.
    EXPECT_EQ(metal->m_nBlendSource, GL_ONE);
    EXPECT_EQ(metal->GetTexture(), nullptr);

    // A second file for the same model changes the registered material in place; a texture
    // named there is found in the model folder too.
    Touch("models/chair/material.mtl", "newmtl wood\n\tKa 0 0 1\n\tmap_Kd seat.tga\n");
    // Index and count are read before the second apply, so that a new material in place of a
    // changed one would be noticed.
    const int woodIndex = m->FindMaterial("chair_wood");
    const int count = m->GetMaterialCount();
    // This time the folder ends in a slash, and the texture name below still comes out with a
    // single separator.
    EXPECT_EQ(m->ApplyMaterialFile("chair", "models/chair/", 30, nullptr), 1);
    EXPECT_EQ(m->GetMaterialCount(), count);
    EXPECT_EQ(m->FindMaterial("chair_wood"), woodIndex);
    // The pointer fetched before the second apply is read again, which works because the
    // registered record itself was changed.
    EXPECT_STREQ(wood->GetTexture()->m_szName, "models/chair/seat.tga");
    // The colour set is looked up anew through the material, since changed colours may put it on
    // another set.
    colours = m->GetColourSet(wood->m_nColourSet);
    EXPECT_FLOAT_EQ(colours->m_Ambient[2], 1.0f);
    // Blue was already 1 from the white default. Red falling from 1 to 0 is what shows that the
    // new Ka was read.
    EXPECT_FLOAT_EQ(colours->m_Ambient[0], 0.0f);
    EXPECT_FLOAT_EQ(colours->m_Diffuse[1], 0.25f); // kept from before

    // A folder without a material file applies no blocks and is reported as 0.
    EXPECT_EQ(m->ApplyMaterialFile("chair", "models/none", 30, nullptr), 0);
}

TEST_F(MaterialRegistry, EqualBlocksOfTwoModelsShareOneMaterial)
{
    const char* text = "newmtl paint\n\tKd 1 0 0\n\tFACE_CULLING FRONT_CULLING\n";
    Touch("models/a/material.mtl", text);
    Touch("models/b/material.mtl", "newmtl paint\n\tKd 1 0 0\n");
    CMaterialManager* m = CMaterialManager::GetInstance();
    // The order matters: "a" registers the material with front culling, then "b", which names no
    // culling, resets it to none. Culling takes no part in deciding whether two materials are
    // equal.
    m->ApplyMaterialFile("a", "models/a", 30, nullptr);
    m->ApplyMaterialFile("b", "models/b", 30, nullptr);
    const int a = m->FindMaterial("a_paint");
    ASSERT_NE(a, MATERIAL_NONE);
    // The second model's block is the same material; its culling (none) settles on it.
    EXPECT_EQ(m->FindMaterial("b_paint"), MATERIAL_NONE);
    EXPECT_EQ(m->GetMaterial(a)->m_nFaceCulling, MATERIAL_CULL_NONE);
}

TEST_F(MaterialRegistry, LongModelAndBlockNamesMakeOneFindableName)
{
    // 63 letters, an underscore and 63 letters make a name of 127 characters, which has to be
    // stored and compared whole.
    const std::string model(63, 'm');
    const std::string block(63, 'b');
    Touch("models/long/material.mtl", "newmtl " + block + "\n\tKd 0 1 0\n");
    CMaterialManager* m = CMaterialManager::GetInstance();
    ASSERT_EQ(m->ApplyMaterialFile(model.c_str(), "models/long", 30, nullptr), 1);
    const std::string name = model + "_" + block;
    const int index = m->FindMaterial(name.c_str());
    ASSERT_NE(index, MATERIAL_NONE);
    EXPECT_EQ(std::string(m->GetMaterial(index)->m_szName), name);
    // A name beyond what a material keeps finds nothing rather than something else.
    EXPECT_EQ(m->FindMaterial((name + "x").c_str()), MATERIAL_NONE);
}

} // namespace

#include "device/V7REngineOGL.h"

namespace
{
TEST_F(MaterialRegistry, TheDeviceGivesAnExistingMaterialOfTheNameAsItIs)
{
    CMaterialManager* m = CMaterialManager::GetInstance();
    // The material is registered directly first, so that the device meets a name already in use.
    const int crate = m->AddTexturedMaterial("crate", kGrey, kWhite, kBlack, kBlack, 1.0f,
                                             "Textures/crate.tga", 30);
    CV7REngineOGL* device = CV7REngineOGL::GetInstance();
    // The name alone decides: the programs 5 and 6 and the other texture are ignored, and the
    // material keeps program 30.
    EXPECT_EQ(device->GetMaterial("crate", 5), crate);
    EXPECT_EQ(device->GetTexturedMaterial("crate", "Textures/other.tga", 6), crate);
    EXPECT_EQ(m->GetMaterial(crate)->m_nShaderId, 30);

    const int made = device->GetTexturedMaterial("poster", "Textures/poster.tga", 6);
    ASSERT_NE(made, MATERIAL_NONE);
    EXPECT_EQ(m->FindMaterial("poster"), made);
    EXPECT_STREQ(m->GetMaterial(made)->GetTexture()->m_szName, "Textures/poster.tga");
    const CMaterialColor* colours = m->GetColourSet(m->GetMaterial(made)->m_nColourSet);
    // A material the device makes itself gets the device's own colours, here 0.7 ambient and 0.3
    // diffuse, with a specular alpha of 0.
    EXPECT_FLOAT_EQ(colours->m_Ambient[0], 0.7f);
    EXPECT_FLOAT_EQ(colours->m_Diffuse[0], 0.3f);
    EXPECT_FLOAT_EQ(colours->m_Specular[3], 0.0f);
    const int plain = device->GetMaterial("plain", 31);
    EXPECT_EQ(m->GetMaterial(plain)->GetTexture(), nullptr);
    EXPECT_EQ(m->GetMaterial(plain)->m_nShaderId, 31);
    // The fixture's TearDown resets the material and skin managers but not the device, so the test
    // destroys it here to keep it from reaching the next one.
    CV7REngineOGL::DestroyInstance();
}
} // namespace
