// The pause menu drawn by the engine over a frame of coloured geometry, under the virtual
// display. The frame is written to "pause_menu.png" in the test folder for a person to look
// at; the test checks that every item's text shows on its row (the focused one white, the
// others grey) and, when the device makes sprites, the panel and the focused item's red bar.
#include "BackBuffer.h"
#include "PngFile.h"

#include "app/IngameMenuMode.h"
#include "device/V7REngineOGL.h"
#include "frame/FramePasses.h"
#include "shared/Timer.h"
#include "world/GameWorld.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace
{
// A frame for the menu to stand on: a red and a blue shape at the sides, a floor below.
void QueueScene(IRenderDevice* device)
{
    const float red[4] = {0.9f, 0.2f, 0.1f, 1.0f}, blue[4] = {0.2f, 0.3f, 0.9f, 1.0f};
    const float floor[4] = {0.35f, 0.3f, 0.25f, 1.0f};
    const CVector3D leftA(-56, -22, 60), leftB(-36, -22, 60), leftC(-46, 18, 60);
    const CVector3D rightA(36, -22, 60), rightB(56, -22, 60), rightC(46, 18, 60);
    const CVector3D floorA(-80, -24, 60), floorB(80, -24, 60), floorC(-80, -19, 60),
        floorD(80, -19, 60);
    device->AddFilledTriangle(&leftA, &leftB, &leftC, red);
    device->AddFilledTriangle(&rightA, &rightB, &rightC, blue);
    device->AddFilledTriangle(&floorA, &floorB, &floorC, floor);
    device->AddFilledTriangle(&floorC, &floorB, &floorD, floor);
}
} // namespace

TEST(PauseMenuGL, DrawsItsItemsOverTheFrame)
{
    const std::filesystem::path testFolder = std::filesystem::current_path();
    std::filesystem::current_path(MRVN_RUN_DIR);
    CV7REngineOGL* device = CV7REngineOGL::GetInstance();
    ASSERT_EQ(device->Init(16, nullptr), 0) << "the device did not start";
    int font = -1;
    ASSERT_EQ(device->CreateTextureFont("Textures/fontx2.tga", &font), 0);
    device->CreateTextureFont("Textures/font2x2.tga", nullptr);
    device->CreateCamera(0);
    device->SetOverlayFadePower(1.0f);
    CTimer::GetInstance().m_fMinFrameTime = -1.0f;

    CGameWorld::GetInstance()->renderDevice = device;
    {
        CIngameMenuMode menu(device);
        menu.OnEnter();
        for (int frame = 0; frame < 2; ++frame)
        {
            CTimer::GetInstance().Update();
            device->BeginScene(true, true, true);
            QueueScene(device);
            menu.Render();
            device->EndScene();
        }
        // The last frame ends as the device's frame end does, short of presenting it, so that
        // it can be read back.
        CTimer::GetInstance().Update();
        device->BeginScene(true, true, true);
        QueueScene(device);
        menu.Render();
        CFramePasses::RenderScene();
        CFramePasses::DrawImmediateCaches();
        CFramePasses::EndScenePass();
        CFramePasses::ComposeScene();
        CFramePasses::FlushSpriteQueue();
        device->SetClipPlanes(0.1f, 500.0f);
        CFramePasses::DrawTexts();
        device->SetClipPlanes(1.0f, 50000.0f);
        int width = 0, height = 0;
        device->GetScreenSize(&width, &height);
        const std::vector<unsigned char> frame = ReadBackBuffer(width, height);
        WritePNG((testFolder / "pause_menu.png").string(), width, height, frame);

        // Each item's row: the brightest grey pixel of its band, and the red of the bar.
        CGUIWindow* window = menu.GetWindow();
        int row = 0;
        for (auto* node = window->m_Controls.GetHead(); node; node = node->next)
        {
            auto* item = static_cast<CGUIButton*>(node->value);
            if (!item->m_bFocusable)
                continue;
            const int top = static_cast<int>(item->m_vPosition.z * height);
            const int bottom = static_cast<int>((item->m_vPosition.z + item->m_vSize.z) * height);
            const int left = static_cast<int>(item->m_vPosition.x * width);
            const int right = static_cast<int>((item->m_vPosition.x + item->m_vSize.x) * width);
            int brightest = 0, textPixels = 0, redPixels = 0;
            for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
                for (int x = std::max(left, 0); x < std::min(right, width); ++x)
                {
                    const unsigned char* p = &frame[(static_cast<size_t>(y) * width + x) * 3];
                    const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
                    if (hi - lo < 24 && lo > 100)
                    {
                        ++textPixels;
                        brightest = std::max(brightest, lo);
                    }
                    if (p[0] > 120 && p[1] < 60 && p[2] < 60)
                        ++redPixels;
                }
            const std::string text = item->m_strText.GetText();
            EXPECT_GT(textPixels, 20) << "no text on the row of " << text;
            if (row == 0)
            {
                EXPECT_GT(brightest, 190) << text << " has the focus: white (at alpha 0.8)";
            }
            else
            {
                EXPECT_LT(brightest, 180) << text << ": grey";
            }
            if (item->m_pFocusedSprite) // the device makes sprites: the bar shows on the focus
            {
                EXPECT_EQ(redPixels > 100, row == 0) << text;
            }
            ++row;
        }
        EXPECT_EQ(row, 6);
        menu.OnLeave();
    }
    CGameWorld::DestroyInstance();
    CV7REngineOGL::DestroyInstance();
    std::filesystem::current_path(testFolder);
}
