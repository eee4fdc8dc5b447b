// What sprites put on the device's window (needs a display): a sprite of a generated red
// texture drawn at once, read back at its centre and beside it; the loading screen's picture
// over the whole window for one frame.
#include "TestDeviceStart.h"

#include "V7R/ILightManager.h"
#include "device/V7REngineOGL.h"
#include "frame/FramePasses.h"
#include "shared/maths/Vector3D.h"
#include "skins/SkinManager.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>

namespace
{

// The window's centre and a corner, read when the frame's 2D layer is drawn (as the texts
// start), and how many frames began.
unsigned char g_Centre[3];
unsigned char g_Corner[3];
int g_Frames = 0;
int g_TraceHeight = 0;
int g_TraceWidth = 0;

void Trace(const char* pass)
{
    const std::string name = pass;
    if (name == "BeginScenePass")
        ++g_Frames;
    if (name != "DrawTexts")
        return;
    glReadPixels(g_TraceWidth / 2, g_TraceHeight / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, g_Centre);
    glReadPixels(3, 3, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, g_Corner);
}

class SpriteDraw : public ::testing::Test
{
  public:
    static void SetUpTestSuite()
    {
        s_nInit = s_Start.Start("sprites");
        s_pDevice = CV7REngineOGL::GetInstance();
        if (s_nInit == 0)
        {
            s_pDevice->GetScreenSize(&s_nWidth, &s_nHeight);
            // The 2D layer faded in, as the game has it while its screens show.
            s_pDevice->SetOverlayFadePower(1.0f);
        }
    }

    static void TearDownTestSuite() { s_Start.Stop(); }

  protected:
    void SetUp() override { ASSERT_EQ(s_nInit, 0) << "the device could not start on this display"; }

    // A texture of one colour, registered with the skins under a name.
    static void MakeTexture(const char* name, unsigned char r, unsigned char g, unsigned char b)
    {
        const unsigned char texels[16] = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        CSkinManager::GetInstance()->AddTextureEntry(name, texture);
    }

    // Window pixels, y down.
    static void ReadPixel(int x, int y, unsigned char* rgb)
    {
        glReadPixels(x, s_nHeight - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    }

    static inline CTestDeviceStart s_Start;
    static inline CV7REngineOGL* s_pDevice = nullptr;
    static inline int s_nInit = -1;
    static inline int s_nWidth = 0;
    static inline int s_nHeight = 0;
};

} // namespace

TEST_F(SpriteDraw, RedSpriteDrawnAtOnceIsRedAtItsCentre)
{
    MakeTexture("RedSpriteTexture", 255, 0, 0);
    // The game's usual call: the texture's own skin, the whole texture, the NoLight program.
    ISprite* sprite =
        s_pDevice->CreateSprite(0.1f, 0.2f, 0.3f, 0.2f, "RedSpriteTexture", nullptr, nullptr, 5);
    ASSERT_NE(sprite, nullptr);
    s_pDevice->RemoveSprite(sprite);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    sprite->RenderNow();

    float cx, cy;
    sprite->GetCenter(&cx, &cy);
    unsigned char centre[3];
    ReadPixel(static_cast<int>(cx * s_nWidth), static_cast<int>(cy * s_nHeight), centre);
    EXPECT_NEAR(centre[0], 255, 2);
    EXPECT_NEAR(centre[1], 0, 2);
    EXPECT_NEAR(centre[2], 0, 2);

    // Beside it (above its top edge) the clear colour stays.
    unsigned char outside[3];
    ReadPixel(static_cast<int>(cx * s_nWidth), static_cast<int>(0.15f * s_nHeight), outside);
    EXPECT_EQ(outside[0], 0);
    EXPECT_EQ(outside[2], 255);

    s_pDevice->DeleteSprite(sprite);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

TEST_F(SpriteDraw, LoadingScreenShowsItsPictureForOneFrame)
{
    MakeTexture("LoadingScreenRed", 255, 0, 0);
    g_TraceWidth = s_nWidth;
    g_TraceHeight = s_nHeight;
    g_Frames = 0;
    CFramePasses::SetTrace(Trace);
    s_pDevice->SetTextOverlayEnabled(true); // so that the texts' pass runs after the 2D layer
    // The game's light, set at its start before any loading screen.
    CVector3D direction(0.5f, -0.5f, 0.5f);
    direction.Normalize();
    const float ambient[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    const float diffuse[4] = {1.0f, 0.9f, 0.8f, 0.0f};
    s_pDevice->GetLightManager()->AddLight(&direction, ambient, diffuse);

    s_pDevice->ShowLoadingScreen("LoadingScreenRed");
    EXPECT_EQ(g_Frames, 1);
    for (const unsigned char* pixel : {g_Centre, g_Corner})
    {
        EXPECT_NEAR(pixel[0], 255, 2);
        EXPECT_NEAR(pixel[1], 0, 2);
        EXPECT_NEAR(pixel[2], 0, 2);
    }

    // The next frame is an ordinary one: the picture is gone.
    s_pDevice->Set2DOnly(true);
    s_pDevice->BeginScene(true, true, true);
    s_pDevice->EndScene();
    s_pDevice->Set2DOnly(false);
    EXPECT_EQ(g_Centre[0], 0);
    CFramePasses::SetTrace(nullptr);
    s_pDevice->SetTextOverlayEnabled(false);
}
