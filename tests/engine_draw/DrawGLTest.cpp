// Drawing on a started device under the virtual display: texts with the built texture fonts in
// the pixel boxes their positions and scales give (the frame is also written to
// "text_overlay.png" in the test folder for a person to look at), the immediate caches' lines
// and triangles where they were queued, the polygon mode, the OpenGL state that materials
// and skins skip or give again, and the scene's depth given to the particles' program.
#include "PngFile.h"

#include "BackBuffer.h"
#include "TempFolder.h"
#include "batch/BatchRenderer.h"
#include "batch/VertexCache.h"
#include "device/V7REngineOGL.h"
#include "frame/FramePasses.h"
#include "materials/MaterialManager.h"
#include "shared/maths/Vector3D.h"
#include "skins/SkinManager.h"
#include "text/TextOverlay.h"
#include "textures/DDSImage.h"
#include "textures/TextureWriter.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The system's GL and D-Bus libraries leak at exit; this binary's sanitizer builds skip the
// leak check (the test's environment setting does not reach discovered tests).
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace
{

struct STBox
{
    int left, top, right, bottom; // window pixels, y down, right and bottom excluded
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

class DrawGL : public testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        s_Previous = std::filesystem::current_path();
        std::filesystem::current_path(MRVN_RUN_DIR);
        s_pDevice = CV7REngineOGL::GetInstance();
        s_nInit = s_pDevice->Init(16, nullptr);
    }
    static void TearDownTestSuite()
    {
        CV7REngineOGL::DestroyInstance();
        std::filesystem::current_path(s_Previous);
    }
    void SetUp() override
    {
        ASSERT_EQ(s_nInit, 0) << "the device did not start";
        s_pDevice->GetScreenSize(&m_nWidth, &m_nHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The back buffer, top row first.
    std::vector<unsigned char> ReadFrame() const { return ReadBackBuffer(m_nWidth, m_nHeight); }
    const unsigned char* Pixel(const std::vector<unsigned char>& frame, int x, int y) const
    {
        return &frame[(static_cast<size_t>(y) * m_nWidth + x) * 3];
    }

    // The box of a scaled text line of n characters: 16 units high, 10 units per character
    // and 16 for the last, times the scale.
    STBox TextBox(float x, float y, float scale, int characters, int line = 0) const
    {
        const float top = (y + scale * 0.015f * static_cast<float>(line)) * m_nHeight;
        STBox box;
        box.left = static_cast<int>(x * m_nWidth);
        box.top = static_cast<int>(top);
        box.right = box.left + static_cast<int>(scale * (10.0f * (characters - 1) + 16.0f)) + 1;
        box.bottom = static_cast<int>(top + 16.0f * scale) + 1;
        return box;
    }

    static inline CV7REngineOGL* s_pDevice = nullptr;
    static inline int s_nInit = -1;
    static inline std::filesystem::path s_Previous;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

TEST_F(DrawGL, TextsLandInTheirBoxes)
{
    int regular = -1, bold = -1;
    ASSERT_EQ(s_pDevice->CreateTextureFont("Textures/fontx2.tga", &regular), 0);
    ASSERT_EQ(s_pDevice->CreateTextureFont("Textures/font2x2.tga", &bold), 0);
    ASSERT_EQ(regular, 0);
    ASSERT_EQ(bold, 1);
    s_pDevice->SetOverlayFadePower(1.0f);

    s_pDevice->PrintTextScaled(0, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, "A\nB");
    s_pDevice->PrintTextScaled(1, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 1.0f, 2.0f, "%c", 'W');
    s_pDevice->PrintTextScaled(0, 0.1f, 0.3f, 0.0f, 1.0f, 0.0f, 1.0f, 3.0f, "Texto %d", 42);
    // A text of a font that does not exist is not drawn.
    s_pDevice->PrintTextScaled(7, 0.8f, 0.8f, 1.0f, 1.0f, 1.0f, 1.0f, 3.0f, "none");
    // Formatted texts longer than an entry are cut to it.
    const std::string longText(1500, 'x');
    const int queued = s_pDevice->PrintTextScaled(0, 0.9f, 0.9f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, "%s",
                                                  longText.c_str());
    EXPECT_EQ(queued, 5);
    EXPECT_EQ(std::string(s_pDevice->GetTextOverlay()->GetScaledText(4).text),
              longText.substr(0, 511));

    s_pDevice->SetClipPlanes(0.1f, 500.0f);
    CFramePasses::DrawTexts();
    s_pDevice->SetClipPlanes(1.0f, 50000.0f);
    EXPECT_EQ(s_pDevice->GetTextOverlay()->GetScaledTextCount(), 0);
    const std::vector<unsigned char> frame = ReadFrame();
    WritePNG((s_Previous / "text_overlay.png").string(), m_nWidth, m_nHeight, frame);

    const STBox a = TextBox(0.0f, 0.0f, 1.0f, 1, 0);
    const STBox b = TextBox(0.0f, 0.0f, 1.0f, 1, 1);
    const STBox w = TextBox(0.5f, 0.5f, 2.0f, 1);
    const STBox texto = TextBox(0.1f, 0.3f, 3.0f, 8);
    int white = 0, whiteLow = 0, red = 0, green = 0;
    for (int y = 0; y < m_nHeight; ++y)
    {
        for (int x = 0; x < m_nWidth; ++x)
        {
            const unsigned char* p = Pixel(frame, x, y);
            if (p[0] < 48 && p[1] < 48 && p[2] < 48)
                continue;
            const bool inside =
                a.Holds(x, y) || b.Holds(x, y) || w.Holds(x, y) || texto.Holds(x, y);
            ASSERT_TRUE(inside) << "lit pixel outside every text box at " << x << "," << y;
            if (a.Holds(x, y) || b.Holds(x, y))
            {
                EXPECT_LT(std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}), 40)
                    << x << "," << y;
                ++white;
                whiteLow += y >= a.bottom ? 1 : 0; // only the second line reaches there
            }
            else if (w.Holds(x, y))
            {
                EXPECT_TRUE(p[1] < 40 && p[2] < 40) << x << "," << y;
                ++red;
            }
            else
            {
                EXPECT_TRUE(p[0] < 40 && p[2] < 40) << x << "," << y;
                ++green;
            }
        }
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(whiteLow, 5);
    EXPECT_GT(red, 40); // the second font's code c is in cell c + 96
    EXPECT_GT(green, 300);
}

TEST_F(DrawGL, CachedLinesAndTrianglesReadBackWhereQueued)
{
    CViewProjection& view = s_pDevice->GetViewProjection();
    view.SetProjectionMode(PROJECTION_PIXELS);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    const CVector3D a(100.0f, 100.5f, 0.0f), b(300.0f, 100.5f, 0.0f);
    const CVector3D p(400.0f, 400.0f, 0.0f), q(600.0f, 400.0f, 0.0f), r(500.0f, 600.0f, 0.0f);
    s_pDevice->AddLine(&a, &b, red);
    s_pDevice->AddFilledTriangle(&p, &q, &r, green);
    // A material that culls nothing, applied before: the caches' own culling change must not
    // leave it believing culling is still off.
    CMaterialManager* materials = CMaterialManager::GetInstance();
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const int open = materials->AddMaterial("DrawGL_open", grey, grey, grey, grey, 3.0f, 0);
    materials->SetFaceCulling(open, MATERIAL_CULL_NONE);
    materials->ApplyMaterial(open);
    ASSERT_FALSE(glIsEnabled(GL_CULL_FACE));

    CFramePasses::DrawImmediateCaches();
    const std::vector<unsigned char> frame = ReadFrame();
    const unsigned char* onLine = Pixel(frame, 200, 100);
    EXPECT_GT(onLine[0], 200);
    EXPECT_LT(onLine[1], 40);
    const unsigned char* inTriangle = Pixel(frame, 500, 450);
    EXPECT_GT(inTriangle[1], 200);
    EXPECT_LT(inTriangle[0], 40);
    const unsigned char* away = Pixel(frame, 50, 50);
    EXPECT_LT(away[0] + away[1] + away[2], 30);
    EXPECT_EQ(s_pDevice->GetLineCache()->GetVertexCount(), 0);

    // The triangles turned culling back on: the material is applied whole next time.
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    materials->ApplyMaterial(open);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(DrawGL, PolygonModeTenIsWireFrame)
{
    GLint mode[2] = {};
    s_pDevice->SetPolygonMode(10);
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    for (int other : {12, 0, 11})
    {
        s_pDevice->SetPolygonMode(other);
        glGetIntegerv(GL_POLYGON_MODE, mode);
        EXPECT_EQ(mode[0], GL_FILL) << other;
    }
    EXPECT_EQ(CBatchRenderer::GetInstance()->GetPolygonMode(), 11);
    s_pDevice->SetPolygonMode(12);
}

TEST_F(DrawGL, AppliedMaterialsAndSkinsSkipOnlyWhatIsInPlace)
{
    CMaterialManager* materials = CMaterialManager::GetInstance();
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const int m = materials->AddMaterial("DrawGL_blend", colour, colour, colour, colour, 2.0f, 0);
    materials->SetBlendFunc(m, GL_ONE, GL_ONE);
    materials->SetFaceCulling(m, MATERIAL_CULL_FRONT);
    materials->ApplyMaterial(MATERIAL_NONE);
    materials->ApplyMaterial(m);
    GLint value = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(value, GL_FRONT);
    glGetIntegerv(GL_BLEND_SRC_RGB, &value);
    EXPECT_EQ(value, GL_ONE);

    // Applying it again issues nothing: state changed behind its back stays changed...
    glCullFace(GL_BACK);
    materials->ApplyMaterial(m);
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(value, GL_BACK);
    // ...until the cache is told.
    materials->ForgetAppliedState();
    materials->ApplyMaterial(m);
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(value, GL_FRONT);
    materials->ApplyMaterial(MATERIAL_NONE);

    // A skin applied again with the same program binds nothing; with another it applies whole.
    CSkinManager* skins = CSkinManager::GetInstance();
    int skin = -1;
    skins->CreateTexturedSkin("Textures/font2x2.tga", &skin);
    const GLuint texture = skins->GetTexture(skins->GetSkin(skin)->textures[0])->texture;
    ASSERT_NE(texture, 0u);
    skins->ApplySkin(skin, 5);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), texture);
    glBindTexture(GL_TEXTURE_2D, 0);
    skins->ApplySkin(skin, 5);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(value, 0);
    skins->ApplySkin(skin, 4);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), texture);
    // The skin's blend mode 6 is the blend function now.
    glGetIntegerv(GL_BLEND_DST_RGB, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    skins->ForgetAppliedState();
}

TEST_F(DrawGL, TheParticleProgramSamplesTheSceneDepthAfterTheSkinsTextures)
{
    CSkinManager* skins = CSkinManager::GetInstance();
    GLuint depth = 0;
    glGenTextures(1, &depth);
    skins->AddTextureEntry("SceneMapDepth", depth);
    int skin = -1;
    skins->CreateTexturedSkin("Textures/font2x2.tga", &skin);
    const GLuint texture = skins->GetTexture(skins->GetSkin(skin)->textures[0])->texture;
    skins->ForgetAppliedState();
    skins->ApplySkin(skin, 6);
    // The skin's own texture on unit 0, the scene's depth on a unit after it.
    std::vector<GLuint> bound;
    for (int unit = 0; unit < 8; ++unit)
    {
        GLint value = 0;
        glActiveTexture(GL_TEXTURE0 + unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
        bound.push_back(static_cast<GLuint>(value));
    }
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(bound[0], texture);
    EXPECT_NE(std::find(bound.begin() + 1, bound.end(), depth), bound.end());
    skins->ForgetAppliedState();
    glDeleteTextures(1, &depth);
}

TEST_F(DrawGL, TextureAtlasesAreFilteredPixelExact)
{
    // DDS files are read from disk beside the archives.
    CTempFolder folder;
    std::vector<unsigned char> pixels(4 * 4 * 4, 200);
    std::vector<unsigned char> file;
    ASSERT_TRUE(EncodeDDS(4, 4, pixels.data(), &loadInfoDXT5, true, &file));
    const std::string atlas = folder.File("HudTextureSet.dds");
    const std::string plain = folder.File("Hud.dds");
    for (const std::string& path : {atlas, plain})
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    CSkinManager* skins = CSkinManager::GetInstance();
    for (const std::string& name : {atlas, plain})
    {
        const STSkinTexture* entry = skins->GetTexture(skins->GetOrLoadTexture(name.c_str()));
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->texture, 0u) << name;
        glBindTexture(GL_TEXTURE_2D, entry->texture);
        GLint minFilter = 0, magFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        const GLint expected = name == atlas ? GL_NEAREST : GL_LINEAR;
        EXPECT_EQ(minFilter, expected) << name;
        EXPECT_EQ(magFilter, expected) << name;
    }
}

} // namespace
