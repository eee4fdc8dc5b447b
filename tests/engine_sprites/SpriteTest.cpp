// Sprites: pixel corners from screen fractions, centre and hit tests, rotation, moving, sizing,
// UV scrolling, skins, and sprites made and deleted through the device.
#include "ObjectsFixture.h"
#include "scene/SceneRegistry.h"
#include "sprites/Sprite.h"
#include "shared/maths/Vector3D.h"

#include <cmath>
#include <memory>

namespace
{
constexpr float kPi = 3.14159265f;

using Sprite = ObjectsTest;

std::unique_ptr<CSprite> MakeSprite(const float* uvRect = nullptr)
{
    return std::make_unique<CSprite>(0.5f, 0.5f, 0.25f, 0.1f, "Textures/gui/button.tga", nullptr,
                                     uvRect, 10);
}

TEST_F(Sprite, CornersCentreAndHitTestOnAWideScreen)
{
    auto sprite = MakeSprite();
    ExpectPoints(sprite->m_pPositions,
                 {{800, 450, 10}, {1200, 450, 10}, {800, 540, 10}, {1200, 540, 10}});
    const uint32_t indices[6] = {2, 1, 0, 3, 1, 2};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(sprite->m_pIndices[i], indices[i]);
    }
    EXPECT_EQ(sprite->m_pNormals, nullptr);

    float cx, cy;
    sprite->GetCenter(&cx, &cy);
    EXPECT_FLOAT_EQ(cx, 0.625f);
    EXPECT_FLOAT_EQ(cy, 0.55f);

    // The edges are outside: only points strictly within hit.
    const struct
    {
        int x, y;
        bool hit;
    } cases[] = {{1000, 495, true},  {801, 451, true},   {1199, 539, true}, {800, 450, false},
                 {1200, 495, false}, {1000, 540, false}, {799, 495, false}, {1000, 449, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(sprite->HitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;
    }

    float u, v;
    sprite->ScreenToLocal(900, 531, &u, &v);
    EXPECT_NEAR(u, 0.25f, 1e-5f);
    EXPECT_NEAR(v, 0.9f, 1e-5f);
}

TEST_F(Sprite, RotationTurnsTheQuadAndTheHitTestKeepsItAfterAMove)
{
    auto sprite = MakeSprite();
    sprite->SetRotation(kPi / 2.0f);
    // A quarter turn about the centre (1000, 495): the 400 x 90 rectangle stands upright.
    ExpectPoints(sprite->m_pPositions,
                 {{1045, 295, 10}, {1045, 695, 10}, {955, 295, 10}, {955, 695, 10}}, 1e-3f);
    EXPECT_TRUE(sprite->HitTest(1000, 660));  // below the unrotated rectangle
    EXPECT_FALSE(sprite->HitTest(1150, 495)); // inside the unrotated one only

    // Moving draws it unrotated again, but the hit test still undoes the stored turn.
    sprite->SetPosition(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(sprite->GetRotation(), kPi / 2.0f);
    ExpectPoints(sprite->m_pPositions,
                 {{800, 450, 10}, {1200, 450, 10}, {800, 540, 10}, {1200, 540, 10}});
    EXPECT_TRUE(sprite->HitTest(1000, 660));
    EXPECT_FALSE(sprite->HitTest(1150, 495));

    // A new turn replaces the old one.
    sprite->SetRotation(0.0f);
    EXPECT_TRUE(sprite->HitTest(1150, 495));
}

TEST_F(Sprite, ResizingARotatedSpriteGivesAnUnskewedRectangle)
{
    auto sprite = MakeSprite();
    sprite->SetRotation(0.3f);
    sprite->SetSize(0.5f, 0.2f);
    EXPECT_FLOAT_EQ(sprite->GetWidth(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->GetHeight(), 0.2f);
    ExpectPoints(sprite->m_pPositions,
                 {{800, 450, 10}, {1600, 450, 10}, {800, 630, 10}, {1600, 630, 10}});
}

TEST_F(Sprite, TranslateMovesPixelsAndFractions)
{
    auto sprite = MakeSprite();
    const CVector3D offset(16.0f, 9.0f, 0.0f);
    sprite->Translate(&offset);
    ExpectPoints(sprite->m_pPositions,
                 {{816, 459, 10}, {1216, 459, 10}, {816, 549, 10}, {1216, 549, 10}});
    float x, y;
    sprite->GetPosition(&x, &y);
    EXPECT_NEAR(x, 0.51f, 1e-6f);
    EXPECT_NEAR(y, 0.51f, 1e-6f);
}

TEST_F(Sprite, ScrollUVMovesTheMappingNotTheStoredRectangle)
{
    auto sprite = MakeSprite();
    const int skin = sprite->GetSkin();
    EXPECT_NE(skin, SKIN_NONE);
    const float whole[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ(sprite->m_pTexCoords[i], whole[i]) << i;
    }

    sprite->ScrollUV(0.5f, 0.0f);
    const float scrolled[8] = {0.5f, 0, 1.5f, 0, 0.5f, 1, 1.5f, 1};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ(sprite->m_pTexCoords[i], scrolled[i]) << i;
    }
    EXPECT_EQ(sprite->GetSkin(), skin);
    const float* rect = sprite->GetTextureRect();
    EXPECT_FLOAT_EQ(rect[0], 0.0f);
    EXPECT_FLOAT_EQ(rect[1], 0.0f);
    EXPECT_FLOAT_EQ(rect[2], 1.0f);
    EXPECT_FLOAT_EQ(rect[3], 1.0f);

    // A given rectangle (u, v, width, height) maps that part of the texture.
    const float part[4] = {0.25f, 0.5f, 0.5f, 0.25f};
    auto cut = MakeSprite(part);
    const float mapped[8] = {0.25f, 0.5f, 0.75f, 0.5f, 0.25f, 0.75f, 0.75f, 0.75f};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ(cut->m_pTexCoords[i], mapped[i]) << i;
    }
}

TEST_F(Sprite, NewScreenSizeShowsAtTheNextRebuild)
{
    auto sprite = MakeSprite();
    SetScreen(800, 600);
    EXPECT_FLOAT_EQ(sprite->m_pPositions[0], 800.0f);
    sprite->SetSize(0.25f, 0.1f);
    ExpectPoints(sprite->m_pPositions,
                 {{400, 300, 10}, {600, 300, 10}, {400, 360, 10}, {600, 360, 10}});
}

TEST_F(Sprite, SkinsFromTextureOrColourTakeTheBlendMode)
{
    CSkinManager* skins = CSkinManager::GetInstance();
    auto textured = MakeSprite();
    const V7R_SKIN* skin = skins->GetSkin(textured->GetSkin());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->blendMode, 10);
    EXPECT_EQ(skin->textureCount, 1);

    const float colour[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    CSprite tinted(0, 0, 1, 1, "Textures/gui/button.tga", colour, nullptr, 3);
    const V7R_SKIN* tint = skins->GetSkin(tinted.GetSkin());
    ASSERT_NE(tint, nullptr);
    EXPECT_NE(tinted.GetSkin(), textured->GetSkin());
    EXPECT_EQ(tint->blendMode, 3);
    const STSkinColours* colours = skins->GetColourSet(tint->colourSet);
    ASSERT_NE(colours, nullptr);
    EXPECT_FLOAT_EQ(colours->diffuse[2], 0.6f);
    EXPECT_FLOAT_EQ(colours->emission[3], 0.8f);
    EXPECT_FLOAT_EQ(colours->specular[0], 1.0f);
    EXPECT_FLOAT_EQ(colours->specular[1], 0.0f);
    EXPECT_FLOAT_EQ(colours->shininess, 1.0f);

    // A second sprite of the same texture shares the skin, and its blend mode.
    CSprite other(0, 0, 1, 1, "Textures/gui/button.tga", nullptr, nullptr, 6);
    EXPECT_EQ(other.GetSkin(), textured->GetSkin());
    EXPECT_EQ(skin->blendMode, 6);
}

TEST_F(Sprite, DeviceMakesListsAndDeletesSprites)
{
    CSceneRegistry* scene = CSceneRegistry::GetInstance();
    ISprite* a =
        device->CreateSprite(0.1f, 0.1f, 0.2f, 0.2f, "Textures/a.tga", nullptr, nullptr, 5);
    ISprite* b =
        device->CreateSprite(0.3f, 0.1f, 0.2f, 0.2f, "Textures/b.tga", nullptr, nullptr, 5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTag(), 5);
    EXPECT_FLOAT_EQ(a->GetAlpha(), 1.0f);
    EXPECT_EQ(CSkinManager::GetInstance()->GetSkin(a->GetSkin())->blendMode, 10);
    EXPECT_EQ(scene->GetSpriteCount(), 2);

    // Taking off a sprite that is not listed drops nothing; a removed sprite is the caller's.
    device->RemoveSprite(a);
    EXPECT_EQ(scene->GetSpriteCount(), 1);
    device->RemoveSprite(a);
    EXPECT_EQ(scene->GetSpriteCount(), 1);
    device->DeleteSprite(a); // deleted although unlisted
    device->DeleteSprite(nullptr);
    EXPECT_EQ(scene->GetSpriteCount(), 1);
    // b is deleted with the scene at the device's shutdown (the sanitizer build checks it).
    static_cast<void>(b);
}
} // namespace
