// The skin registry: shared skins, colour sets and named textures, bump textures, the texture
// limit, bad indices, and render targets registering under a name asked for before.
#include "RegistryFixture.h"

namespace
{
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kBlackOpaque[4] = {0.0f, 0.0f, 0.0f, 1.0f};

using SkinRegistry = RegistryTest;

TEST_F(SkinRegistry, TexturedSkinsOfOneTextureAreOneSkinLoadedOnce)
{
    CSkinManager* s = CSkinManager::GetInstance();
    // The skin index comes back through the pointer, while the return value is a status with 0 for
    // success.
    int first = -1, second = -1;
    EXPECT_EQ(s->CreateTexturedSkin("Textures/a.tga", &first), 0);
    EXPECT_EQ(s->CreateTexturedSkin("Textures/a.tga", &second), 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(s->GetSkinCount(), 1);
    EXPECT_EQ(Loads(), std::vector<std::string>{"Textures/a.tga"});

    const V7R_SKIN* skin = s->GetSkin(first);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->textureCount, 1);
    EXPECT_EQ(skin->blendMode, 6);
    EXPECT_EQ(skin->alpha, 1);
    // No bump file was created in the temporary folder, so the slot stays empty.
    EXPECT_EQ(skin->bumpTexture, SKIN_NONE);
    // Texture slots past textureCount hold SKIN_NONE.
    EXPECT_EQ(skin->textures[1], SKIN_NONE);
    const STSkinColours* colours = s->GetColourSet(skin->colourSet);
    ASSERT_NE(colours, nullptr);
    EXPECT_FLOAT_EQ(colours->specular[0], 0.35f);
    EXPECT_FLOAT_EQ(colours->shininess, 20.0f);

    // Another texture is another skin with the same colour set.
    int other = -1;
    s->CreateTexturedSkin("Textures/c.tga", &other);
    EXPECT_NE(other, first);
    // CreateTexturedSkin takes no colours, so its skins start from the same built-in set, and that
    // set is shared.
    EXPECT_EQ(s->GetSkin(other)->colourSet, skin->colourSet);
}

TEST_F(SkinRegistry, ABumpFileBesideTheTextureBecomesTheBumpTexture)
{
    // The bump name is the texture's name without its extension plus "-B.bmp", so b.tga leads to
    // b-B.bmp.
    Touch("Textures/b-B.bmp");
    CSkinManager* s = CSkinManager::GetInstance();
    int index = -1;
    s->CreateTexturedSkin("Textures/b.tga", &index);
    const V7R_SKIN* skin = s->GetSkin(index);
    ASSERT_NE(skin, nullptr);
    // The bump texture has its own field and does not count towards textureCount.
    EXPECT_EQ(skin->textureCount, 1);
    ASSERT_NE(skin->bumpTexture, SKIN_NONE);
    EXPECT_STREQ(s->GetTexture(skin->bumpTexture)->name, "Textures/b-B.bmp");
    EXPECT_STREQ(s->GetTexture(skin->textures[0])->name, "Textures/b.tga");
}

TEST_F(SkinRegistry, TheTextureLimitAndBadIndicesAreRefused)
{
    CSkinManager* s = CSkinManager::GetInstance();
    int index = -1;
    EXPECT_EQ(s->CreateSkin(kBlackOpaque, kWhite, kBlackOpaque, kWhite, 4.0f, &index), 0);
    // A skin made from colours starts with blend mode 0 and no textures, where CreateTexturedSkin
    // gives mode 6 and one texture.
    EXPECT_EQ(s->GetSkin(index)->blendMode, 0);
    EXPECT_EQ(s->GetSkin(index)->textureCount, 0);
    // Even layers go in through AddSkinTextureEx and odd ones through AddSkinTexture, so both
    // calls are shown to fill the same slots up to the same limit.
    for (int i = 0; i < SKIN_MAX_TEXTURES; ++i)
    {
        const std::string name = "Textures/layer" + std::to_string(i) + ".tga";
        EXPECT_EQ(i % 2 ? s->AddSkinTexture(index, name.c_str())
                        : s->AddSkinTextureEx(index, name.c_str(), false),
                  0);
    }
    const int textures = s->GetTextureCount();
    EXPECT_EQ(s->AddSkinTexture(index, "Textures/ninth.tga"), 2);
    EXPECT_EQ(s->AddSkinTextureEx(index, "Textures/ninth.tga", true), 2);
    EXPECT_EQ(s->GetSkin(index)->textureCount, SKIN_MAX_TEXTURES);
    // The refused name must not enter the texture list either, so the limit has to be checked
    // before a texture is registered.
    EXPECT_EQ(s->GetTextureCount(), textures);

    // The skin count is one past the last valid index. Adding to a bad index returns 2, the same
    // code as a full skin.
    for (int bad : {-1, s->GetSkinCount(), SKIN_NONE})
    {
        EXPECT_EQ(s->AddSkinTexture(bad, "Textures/x.tga"), 2) << bad;
        EXPECT_EQ(s->AddSkinTextureEx(bad, "Textures/x.tga", false), 2) << bad;
        EXPECT_EQ(s->GetSkin(bad), nullptr) << bad;
    }
    EXPECT_EQ(s->GetColourSet(s->GetSkinCount() + 5), nullptr);
    EXPECT_EQ(s->GetTexture(-1), nullptr);
    EXPECT_EQ(s->GetTexture(s->GetTextureCount()), nullptr);
    EXPECT_EQ(s->FindTexture("Textures/x.tga"), SKIN_NONE);
}

TEST_F(SkinRegistry, ATextureThatFailsToLoadLeavesTheSkinWithoutAlpha)
{
    // The loader now reports failure, though it still records the path and writes a texture id.
    // SetUp sets the result back to true for the next test.
    LoadResult() = false;
    CSkinManager* s = CSkinManager::GetInstance();
    int index = -1;
    s->CreateTexturedSkin("Textures/broken.tga", &index);
    EXPECT_EQ(s->GetSkin(index)->alpha, 0);
    // The failed texture keeps its entry and its slot in the skin; the failure shows only in the
    // two alpha values.
    EXPECT_EQ(s->GetSkin(index)->textureCount, 1);
    EXPECT_EQ(s->GetTexture(s->GetSkin(index)->textures[0])->alpha, 0.0f);
}

TEST_F(SkinRegistry, ARenderTargetReachesANameAskedForBeforeItExisted)
{
    CSkinManager* s = CSkinManager::GetInstance();
    // Drawn before the first 3D frame: the name loads as a file (the error texture).
    const int early = s->GetOrLoadTexture("SceneMap");
    EXPECT_EQ(s->GetOrLoadTexture("SceneMap"), early);
    EXPECT_EQ(s->AddTextureEntry("SceneMap", 4242), early);
    // The loader had given this entry 101, that is 100 plus one recorded load. AddTextureEntry
    // replaced it with 4242 and kept the index, so whoever stored the index earlier now reaches
    // the render target.
    EXPECT_EQ(s->GetTexture(s->FindTexture("SceneMap"))->texture, 4242u);
    // An unknown name is appended, which gives the next index after the early entry.
    EXPECT_EQ(s->AddTextureEntry("SceneMapDepth", 77), early + 1);
    EXPECT_EQ(s->GetTexture(early + 1)->alpha, 1.0f);
    // Registering a render target does not go through the loader, so the single load is the early
    // request.
    EXPECT_EQ(Loads(), std::vector<std::string>{"SceneMap"});
    // Names are case-sensitive.
    EXPECT_EQ(s->FindTexture("scenemap"), SKIN_NONE);
}

} // namespace
