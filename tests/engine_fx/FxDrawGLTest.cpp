// The effects on screen (needs a display): the device with its effects thread, the built
// content (effect textures and the effects program), and an additive glow in front of the
// camera. The pixels about the glow's place come out brighter than the background, also while
// a model is highlighted (the effects are then drawn twice a frame). And the device's shutdown,
// issued while a pass runs, waits for that pass instead of pulling the engine from under it.
#include "TestDeviceStart.h"

#include "batch/BatchRenderer.h"
#include "device/V7REngineOGL.h"
#include "frame/FramePasses.h"
#include "fx/FXManager.h"
#include "fx/FXThread.h"
#include "scene/SceneRegistry.h"
#include "settings/EngineSettings.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace
{

// Above the height where the glow's particles would settle flat on the ground.
const CVector3D kGlowAt(0.0f, 100.0f, 0.0f);
int g_Height = 0;
int g_Probe[2] = {0, 0};
unsigned char g_Centre[3];
unsigned char g_Corner[3];
// Set while a model is highlighted: the window is cleared between the highlight pass and the
// scene's, as if the highlight pass had drawn into a target of its own, so only the scene's
// draw of the effects can light it.
bool g_bClearAfterHighlight = false;

void Trace(const char* pass)
{
    const std::string name(pass);
    if (name == "BeginScenePass" && g_bClearAfterHighlight)
        glClear(GL_COLOR_BUFFER_BIT);
    // The scene is on the window by the time the 2D layer is flushed.
    if (name != "FlushSpriteQueue")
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
        s_nInit = s_Start.Start("fx");
        s_pDevice = CV7REngineOGL::GetInstance();
        if (s_nInit == 0)
        {
            IFreeCamera* camera = s_pDevice->CreateCamera(0);
            const CVector3D position(0.0f, 100.0f, -800.0f);
            camera->SetPosition(&position);
            // The scene reaches the window through the final pass, black until faded in.
            s_pDevice->SetFadePower(1.0f);
            int width = 0;
            s_pDevice->GetScreenSize(&width, &g_Height);
        }
        CFramePasses::SetTrace(Trace);
    }

    static void TearDownTestSuite()
    {
        CFramePasses::SetTrace(nullptr);
        s_Start.Stop();
    }

  protected:
    void SetUp() override
    {
        ASSERT_EQ(s_nInit, 0) << "the device could not start on this display";
        CFXManager::GetInstance()->Clear();
        g_bClearAfterHighlight = false;
    }

    // Frames until the centre is lit (the effects are one pass behind, and a pass on a busy
    // machine may miss a frame's draw); the brightest centre seen.
    int BrightestCentre()
    {
        int brightest = 0;
        for (int frame = 0; frame < 30 && brightest < 150; ++frame)
        {
            s_pDevice->BeginScene(true, true, true);
            // The glow's place on screen, for the camera the frame is drawn with.
            s_pDevice->WorldToScreen(&kGlowAt, g_Probe);
            s_pDevice->EndScene();
            brightest = std::max(brightest, Brightness(g_Centre));
            EXPECT_LT(Brightness(g_Corner), 30) << "far from the glow the background stays";
        }
        return brightest;
    }

    static inline CTestDeviceStart s_Start;
    static inline CV7REngineOGL* s_pDevice = nullptr;
    static inline int s_nInit = -1;
};

} // namespace

TEST_F(FxDraw, AdditiveGlowBrightensItsPlace)
{
    EXPECT_LT(BrightestCentre(), 30) << "no effect yet";
    ASSERT_GE(
        CFXManager::GetInstance()->CreateEffect(41, &kGlowAt, 10.0f, nullptr, nullptr, nullptr), 0);
    EXPECT_GE(BrightestCentre(), 150);
}

TEST_F(FxDraw, EffectsStayWhileAModelIsHighlighted)
{
    // A crate well to the side of the glow, highlighted: the frame begins with the highlight
    // pass, which draws the effects first.
    const CVector3D aside(-600.0f, 0.0f, 400.0f);
    const CVector3D turn(0.0f, 0.0f, 0.0f);
    IModel* crate = s_pDevice->CreateModel("models/crate/crate.cds", &aside, &turn);
    ASSERT_NE(crate, nullptr);
    s_pDevice->HighlightModel(crate);
    ASSERT_TRUE(CFramePasses::HasHighlightedModels());
    g_bClearAfterHighlight = true;

    ASSERT_GE(
        CFXManager::GetInstance()->CreateEffect(41, &kGlowAt, 10.0f, nullptr, nullptr, nullptr), 0);
    EXPECT_GE(BrightestCentre(), 150);

    g_bClearAfterHighlight = false;
    s_pDevice->ClearHighlights();
    s_pDevice->DeleteModel(crate);
}

TEST_F(FxDraw, ShutdownDuringAPassWaitsForIt)
{
    static std::atomic<bool> s_bPassStarted{false};
    static std::atomic<bool> s_bPassEnded{false};
    static std::atomic<bool> s_bEngineWholeAtPassEnd{false};
    CFXManager* effects = CFXManager::GetInstance();
    ASSERT_GE(effects->CreateEffect(41, &kGlowAt, 10.0f, nullptr, nullptr, nullptr), 0);
    s_pDevice->BeginScene(true, true, true);
    s_pDevice->EndScene(); // lets the first pass run

    // The pass after the next frame is slow.
    for (int i = 0; i < 200 && !effects->GetThread()->IsDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    effects->SetPassHook(
        []
        {
            s_bPassStarted = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // What the shutdown deletes first of all must still be there.
            s_bEngineWholeAtPassEnd = CSceneRegistry::HasInstance() &&
                                      CEngineSettings::HasInstance() &&
                                      CBatchRenderer::HasInstance();
            s_bPassEnded = true;
        });
    s_pDevice->BeginScene(true, true, true);
    s_pDevice->EndScene();
    for (int i = 0; i < 200 && !s_bPassStarted; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(s_bPassStarted.load());

    CFramePasses::SetTrace(nullptr);
    CV7REngineOGL::DestroyInstance();
    s_pDevice = nullptr;
    s_nInit = -1;
    EXPECT_TRUE(s_bPassEnded.load());
    EXPECT_TRUE(s_bEngineWholeAtPassEnd.load())
        << "the shutdown went on while the pass was running";
    EXPECT_FALSE(CFXManager::HasInstance());
}
