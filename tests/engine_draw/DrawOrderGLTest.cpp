// Every kind of draw in one frame through the one GL state record (needs a display): a text, a
// 2D sprite with alpha, a lit model and a glow of particles, in their own parts of the screen.
// Each of the first three is drawn alone for its reference picture; then frames ask for all
// four in changing orders (and after frames that ended with a different kind), and each part of
// the screen must show what it showed alone. A blend, program or texture left behind by the
// kind drawn before shows up as a changed part. The glow moves, so its part is only required to
// be lit.
#include "BackBuffer.h"
#include "TestDeviceStart.h"

#include "V7R/RenderValues.h"
#include "device/V7REngineOGL.h"
#include "fx/FXManager.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{

struct STRegion
{
    int left, top, right, bottom; // window pixels, y down, right and bottom excluded
};

enum EKind
{
    KIND_TEXT,
    KIND_SPRITE,
    KIND_MODEL,
    KIND_PARTICLES,
};

const char* KindName(int kind)
{
    static const char* names[] = {"text", "sprite", "model", "particles"};
    return names[kind];
}

const CVector3D kModelAt(-250.0f, 40.0f, 0.0f);
const CVector3D kGlowAt(260.0f, 100.0f, 0.0f);

class DrawOrder : public ::testing::Test
{
  public:
    static void SetUpTestSuite()
    {
        s_nInit = s_Start.Start("draw_order");
        s_pDevice = CV7REngineOGL::GetInstance();
        if (s_nInit != 0)
            return;
        IFreeCamera* camera = s_pDevice->CreateCamera(0);
        const CVector3D position(0.0f, 100.0f, -800.0f);
        camera->SetPosition(&position);
        s_pDevice->SetFadePower(1.0f);
        s_pDevice->SetOverlayFadePower(1.0f);
        s_pDevice->GetScreenSize(&s_nWidth, &s_nHeight);
        s_pDevice->CreateTextureFont("Textures/fontx2.tga", &s_nFont);
        // Out of the device's list: drawn only when a frame asks for it.
        s_pSprite = s_pDevice->CreateSprite(0.05f, 0.05f, 0.2f, 0.2f, "Textures/font2x2.tga",
                                            nullptr, nullptr, 6);
        if (s_pSprite)
        {
            s_pSprite->SetTag(PROGRAM_NO_LIGHT); // unlit, as the game's 2D sprites
            s_pDevice->RemoveSprite(s_pSprite);
        }
        const CVector3D turn(0.0f, 0.0f, 0.0f);
        s_pModel = s_pDevice->CreateModel("models/crate/crate.cds", &kModelAt, &turn);
    }

    static void TearDownTestSuite()
    {
        if (s_nInit == 0)
        {
            if (s_pModel)
                s_pDevice->DeleteModel(s_pModel);
            delete s_pSprite;
        }
        s_Start.Stop();
    }

  protected:
    void SetUp() override
    {
        ASSERT_EQ(s_nInit, 0) << "the device could not start on this display";
        ASSERT_NE(s_pSprite, nullptr);
        ASSERT_NE(s_pModel, nullptr);
        ASSERT_GE(s_nFont, 0);
    }

    // One frame asking for the kinds in the given order; the frame as presented, top row
    // first.
    std::vector<unsigned char> Frame(const std::vector<int>& kinds)
    {
        s_pModel->SetVisible(false);
        s_pDevice->BeginScene(true, true, true);
        for (int kind : kinds)
        {
            switch (kind)
            {
            case KIND_TEXT:
                s_pDevice->PrintTextScaled(s_nFont, 0.55f, 0.8f, 1.0f, 0.8f, 0.2f, 1.0f, 3.0f,
                                           "Order %d", 42);
                break;
            case KIND_SPRITE:
                s_pSprite->Draw(false);
                break;
            case KIND_MODEL:
                s_pModel->SetVisible(true);
                break;
            case KIND_PARTICLES:
                if (!m_bGlowing)
                    m_bGlowing = CFXManager::GetInstance()->CreateEffect(
                                     41, &kGlowAt, 10.0f, nullptr, nullptr, nullptr) >= 0;
                break;
            }
        }
        s_pDevice->EndScene();
        // The back buffer keeps the frame just presented (the swap copies it to the window);
        // the window itself may lie under another test's on a shared display.
        return ReadBackBuffer(s_nWidth, s_nHeight);
    }

    STRegion RegionOf(int kind) const
    {
        int at[2] = {0, 0};
        switch (kind)
        {
        case KIND_TEXT:
            return {static_cast<int>(0.55f * s_nWidth) - 4, static_cast<int>(0.8f * s_nHeight) - 4,
                    static_cast<int>(0.55f * s_nWidth) + 300,
                    static_cast<int>(0.8f * s_nHeight) + 60};
        case KIND_SPRITE:
            return {static_cast<int>(0.05f * s_nWidth), static_cast<int>(0.05f * s_nHeight),
                    static_cast<int>(0.25f * s_nWidth), static_cast<int>(0.25f * s_nHeight)};
        case KIND_MODEL:
            s_pDevice->WorldToScreen(&kModelAt, at);
            return {at[0] - 70, at[1] - 70, at[0] + 70, at[1] + 70};
        default:
            s_pDevice->WorldToScreen(&kGlowAt, at);
            return {at[0] - 3, at[1] - 3, at[0] + 4, at[1] + 4};
        }
    }

    std::vector<unsigned char> Cut(const std::vector<unsigned char>& frame, int kind) const
    {
        const STRegion r = RegionOf(kind);
        std::vector<unsigned char> part;
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, s_nHeight); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, s_nWidth); ++x)
                for (int k = 0; k < 3; ++k)
                    part.push_back(frame[(static_cast<size_t>(y) * s_nWidth + x) * 3 + k]);
        return part;
    }

    static int Brightest(const std::vector<unsigned char>& part)
    {
        int best = 0;
        for (size_t i = 0; i + 2 < part.size(); i += 3)
            best = std::max(best, part[i] + part[i + 1] + part[i + 2]);
        return best;
    }

    static inline CTestDeviceStart s_Start;
    static inline CV7REngineOGL* s_pDevice = nullptr;
    static inline int s_nInit = -1;
    static inline int s_nWidth = 0;
    static inline int s_nHeight = 0;
    static inline int s_nFont = -1;
    static inline ISprite* s_pSprite = nullptr;
    static inline IModel* s_pModel = nullptr;
    bool m_bGlowing = false;
};

} // namespace

TEST_F(DrawOrder, EachKindLooksAsAloneWhateverWasDrawnBefore)
{
    // The references, each after a frame that drew nothing.
    std::vector<unsigned char> alone[3];
    for (int kind : {KIND_TEXT, KIND_SPRITE, KIND_MODEL})
    {
        Frame({});
        alone[kind] = Cut(Frame({kind}), kind);
        ASSERT_GT(Brightest(alone[kind]), 150) << KindName(kind) << " is not on screen";
    }
    // Nothing of one kind reaches the part of another.
    for (int kind : {KIND_TEXT, KIND_SPRITE, KIND_MODEL})
        EXPECT_LT(Brightest(Cut(Frame({}), kind)), 30) << KindName(kind);

    const std::vector<std::vector<int>> orders = {
        {KIND_TEXT, KIND_SPRITE, KIND_MODEL, KIND_PARTICLES},
        {KIND_PARTICLES, KIND_MODEL, KIND_SPRITE, KIND_TEXT},
        {KIND_SPRITE, KIND_TEXT, KIND_PARTICLES, KIND_MODEL},
        {KIND_MODEL, KIND_PARTICLES, KIND_TEXT, KIND_SPRITE},
    };
    int glowSeen = 0;
    for (size_t o = 0; o < orders.size(); ++o)
    {
        // Frames in a row carry state over: each order runs after the one before it, and after
        // a frame of one kind alone.
        Frame({orders[o].back()});
        for (int repeat = 0; repeat < 3; ++repeat)
        {
            const std::vector<unsigned char> frame = Frame(orders[o]);
            for (int kind : {KIND_TEXT, KIND_SPRITE, KIND_MODEL})
                EXPECT_TRUE(Cut(frame, kind) == alone[kind])
                    << KindName(kind) << " changed in order " << o << ", frame " << repeat;
            glowSeen = std::max(glowSeen, Brightest(Cut(frame, KIND_PARTICLES)));
        }
    }
    // The effects draw one pass behind; over a dozen frames the glow is lit.
    EXPECT_GE(glowSeen, 150);
    CFXManager::GetInstance()->Clear();
}
