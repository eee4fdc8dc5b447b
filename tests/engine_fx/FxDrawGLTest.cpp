// The effects on screen (needs a display): the device with its effects thread, the built
// content (effect textures and the effects program), and an additive glow in front of the
// camera. The pixels about the glow's place come out brighter than the background, also when
// the effects are drawn twice in a frame, as they are while a model is highlighted.
#include "device/V7REngineOGL.h"
#include "frame/FramePasses.h"
#include "fx/FXManager.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

// Above the height where the glow's particles would settle flat on the ground.
const CVector3D kGlowAt(0.0f, 100.0f, 0.0f);
int g_Height = 0;
int g_Probe[2] = {0, 0};
unsigned char g_Centre[3];
unsigned char g_Corner[3];

// The scene is on the window by the time the 2D layer is flushed.
void Trace(const char* pass)
{
    if (std::string(pass) != "FlushSpriteQueue")
        return;
    glReadPixels(g_Probe[0], g_Height - 1 - g_Probe[1], 1, 1, GL_RGB, GL_UNSIGNED_BYTE, g_Centre);
    glReadPixels(5, 5, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, g_Corner);
}

int Brightness(const unsigned char* rgb)
{
    return rgb[0] + rgb[1] + rgb[2];
}

class FxDraw : public ::testing::Test
{
  public:
    static void SetUpTestSuite()
    {
        s_Documents =
            std::filesystem::temp_directory_path() / ("mrvn_fx_" + std::to_string(::getpid()));
        std::filesystem::create_directories(s_Documents);
        setenv("XDG_DOCUMENTS_DIR", s_Documents.c_str(), 1);
        // The engine reads its archives (shaders, effect textures) from the working folder.
        s_Previous = std::filesystem::current_path();
        std::filesystem::current_path(MRVN_RUN_DIR);
        s_pDevice = CV7REngineOGL::GetInstance();
        s_nInit = s_pDevice->Init(16, nullptr);
        if (s_nInit == 0)
        {
            IFreeCamera* camera = s_pDevice->CreateCamera(0);
            const CVector3D position(0.0f, 100.0f, -800.0f);
            camera->SetPosition(&position);
            int width = 0;
            s_pDevice->GetScreenSize(&width, &g_Height);
        }
        CFramePasses::SetTrace(Trace);
    }

    static void TearDownTestSuite()
    {
        CFramePasses::SetTrace(nullptr);
        CV7REngineOGL::DestroyInstance();
        std::filesystem::current_path(s_Previous);
        std::filesystem::remove_all(s_Documents);
    }

  protected:
    void SetUp() override
    {
        ASSERT_EQ(s_nInit, 0) << "the device could not start on this display";
        CFXManager::GetInstance()->Clear();
    }

    // Frames until the centre is lit (the effects are one pass behind, and a pass on a busy
    // machine may miss a frame's draw); the brightest centre seen.
    int BrightestCentre(bool drawTwice)
    {
        int brightest = 0;
        for (int frame = 0; frame < 30 && brightest < 150; ++frame)
        {
            s_pDevice->BeginScene(true, true, true);
            s_pDevice->WorldToScreen(&kGlowAt, g_Probe);
            if (drawTwice)
            {
                // As the highlight pass draws them into its own target; the window is cleared
                // after, so only the scene's draw can light it.
                CFramePasses::DrawEffects();
                glClear(GL_COLOR_BUFFER_BIT);
            }
            s_pDevice->EndScene();
            brightest = std::max(brightest, Brightness(g_Centre));
            EXPECT_LT(Brightness(g_Corner), 30) << "far from the glow the background stays";
        }
        return brightest;
    }

    static inline std::filesystem::path s_Documents;
    static inline std::filesystem::path s_Previous;
    static inline CV7REngineOGL* s_pDevice = nullptr;
    static inline int s_nInit = -1;
};

} // namespace

TEST_F(FxDraw, AdditiveGlowBrightensItsPlace)
{
    EXPECT_LT(BrightestCentre(false), 30) << "no effect yet";
    ASSERT_GE(
        CFXManager::GetInstance()->CreateEffect(41, &kGlowAt, 10.0f, nullptr, nullptr, nullptr), 0);
    EXPECT_GE(BrightestCentre(false), 150);
}

TEST_F(FxDraw, EffectsStayWhenDrawnTwiceInAFrame)
{
    ASSERT_GE(
        CFXManager::GetInstance()->CreateEffect(41, &kGlowAt, 10.0f, nullptr, nullptr, nullptr), 0);
    EXPECT_GE(BrightestCentre(true), 150);
}
