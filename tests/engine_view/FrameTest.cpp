// Whole frames on the device's own window (needs a display): which passes a 2D-only and a scene
// frame run, what lands in the window (the clear colour and a test quad where the view state
// says it is), the shadow passes by level, and the loading screen's single frame. Also what
// the shadow projector and the fog of war set on the GL state of a program.
#include "device/V7REngineOGL.h"
#include "frame/FramePasses.h"
#include "lights/LightManager.h"
#include "settings/EngineSettings.h"
#include "shared/Random.h"
#include "view/FogOfWar.h"
#include "view/ShadowProjector.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{

struct STProbe
{
    int x, y; // window pixels, y down
    unsigned char rgb[3];
};

std::vector<std::string> g_Passes;
std::vector<STProbe> g_Probes;
int g_Height = 0;
int g_Width = 0;
// When set, the whole window (RGB rows, bottom first) as it stands before the 2D layer.
std::vector<unsigned char>* g_pCapture = nullptr;

// Reads the probes just before the 2D layer is flushed: by then the frame's scene is on the
// window (drawn there directly, or composed from the scene target).
void Trace(const char* pass)
{
    g_Passes.push_back(pass);
    if (std::string(pass) != "FlushSpriteQueue")
        return;
    for (STProbe& probe : g_Probes)
        glReadPixels(probe.x, g_Height - 1 - probe.y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, probe.rgb);
    if (g_pCapture)
    {
        g_pCapture->assign(static_cast<size_t>(g_Width) * g_Height * 3, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, g_Width, g_Height, GL_RGB, GL_UNSIGNED_BYTE, g_pCapture->data());
    }
}

bool Ran(const char* pass)
{
    return std::find(g_Passes.begin(), g_Passes.end(), pass) != g_Passes.end();
}

int Count(const char* pass)
{
    return static_cast<int>(std::count(g_Passes.begin(), g_Passes.end(), pass));
}

void FillWindowGreen()
{
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Back to the device's clear colour, as the previous frame's end leaves it.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void DrawRedQuad(float x0, float y0, float x1, float y1, float z)
{
    glUseProgram(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, z);
    glVertex3f(x1, y0, z);
    glVertex3f(x1, y1, z);
    glVertex3f(x0, y1, z);
    glEnd();
    glEnable(GL_CULL_FACE);
    glColor3f(1.0f, 1.0f, 1.0f);
}

void ExpectColour(const STProbe& probe, int r, int g, int b, const char* what)
{
    EXPECT_EQ(probe.rgb[0], r) << what << " at " << probe.x << ", " << probe.y;
    EXPECT_EQ(probe.rgb[1], g) << what << " at " << probe.x << ", " << probe.y;
    EXPECT_EQ(probe.rgb[2], b) << what << " at " << probe.x << ", " << probe.y;
}

class Frame : public ::testing::Test
{
  public:
    static void SetUpTestSuite()
    {
        s_Documents =
            std::filesystem::temp_directory_path() / ("mrvn_frame_" + std::to_string(::getpid()));
        std::filesystem::create_directories(s_Documents);
        setenv("XDG_DOCUMENTS_DIR", s_Documents.c_str(), 1);
        s_pDevice = CV7REngineOGL::GetInstance();
        s_nInit = s_pDevice->Init(16, nullptr);
        if (s_nInit == 0)
        {
            s_pCamera = s_pDevice->CreateCamera(0);
            const CVector3D position(0.0f, 0.0f, -100.0f);
            s_pCamera->SetPosition(&position);
            s_pDevice->GetScreenSize(&s_nWidth, &g_Height);
            g_Width = s_nWidth;
        }
        CFramePasses::SetTrace(Trace);
    }

    static void TearDownTestSuite()
    {
        CFramePasses::SetTrace(nullptr);
        CV7REngineOGL::DestroyInstance();
        std::filesystem::remove_all(s_Documents);
    }

  protected:
    void SetUp() override
    {
        ASSERT_EQ(s_nInit, 0) << "the device could not start on this display";
        g_Passes.clear();
        g_Probes.clear();
        s_pDevice->Set2DOnly(false);
        s_pDevice->SetShadowQuality(1);
    }

    static inline std::filesystem::path s_Documents;
    static inline CV7REngineOGL* s_pDevice = nullptr;
    static inline IFreeCamera* s_pCamera = nullptr;
    static inline int s_nInit = -1;
    static inline int s_nWidth = 0;
};

} // namespace

TEST_F(Frame, TwoDOnlyFrameDrawsStraightIntoTheWindow)
{
    s_pDevice->Set2DOnly(true);
    g_Probes = {{130, 230, {}}, {102, 202, {}}, {97, 230, {}}, {130, 263, {}}, {5, 5, {}}};
    FillWindowGreen();
    s_pDevice->BeginScene(true, true, true);
    // Window pixels, y down.
    s_pDevice->GetViewProjection().SetProjectionMode(1);
    DrawRedQuad(100.0f, 200.0f, 160.0f, 260.0f, 0.0f);
    s_pDevice->EndScene();

    ExpectColour(g_Probes[0], 255, 0, 0, "quad centre");
    ExpectColour(g_Probes[1], 255, 0, 0, "inside the quad's top-left corner");
    ExpectColour(g_Probes[2], 0, 0, 0, "left of the quad");
    ExpectColour(g_Probes[3], 0, 0, 0, "below the quad");
    ExpectColour(g_Probes[4], 0, 0, 0, "clear colour");

    for (const char* scenePass :
         {"UpdateSceneModels", "RenderDynamicShadows", "BeginScenePass", "RenderScene",
          "DrawEffects", "DrawImmediateCaches", "EndScenePass", "ComposeScene"})
        EXPECT_FALSE(Ran(scenePass)) << scenePass;
    EXPECT_EQ(g_Passes,
              (std::vector<std::string>{"FlushSpriteQueue", "DrawTexts", "ReleaseEffectsThread"}));
    // The frame ends in the active camera's projection.
    EXPECT_EQ(s_pDevice->GetProjectionMode(), 0);

    // With the text overlay off, the texts are left alone.
    g_Passes.clear();
    s_pDevice->SetTextOverlayEnabled(false);
    s_pDevice->BeginScene(true, true, true);
    s_pDevice->EndScene();
    s_pDevice->SetTextOverlayEnabled(true);
    EXPECT_FALSE(Ran("DrawTexts"));
    EXPECT_TRUE(Ran("FlushSpriteQueue"));
}

TEST_F(Frame, SceneFrameRunsThePassesInOrder)
{
    const CVector3D centre(0.0f, 0.0f, 0.0f);
    const CVector3D corner(20.0f, 20.0f, 0.0f);
    FillWindowGreen();
    s_pDevice->BeginScene(true, true, true);
    int c[2], k[2];
    s_pDevice->WorldToScreen(&centre, c);
    s_pDevice->WorldToScreen(&corner, k); // right and up of the centre: x larger, y smaller
    ASSERT_EQ(c[0], s_nWidth / 2);
    ASSERT_EQ(c[1], g_Height / 2);
    g_Probes = {{c[0], c[1], {}},
                {k[0] - 3, k[1] + 3, {}},
                {k[0] + 3, k[1] + 3, {}},
                {k[0] - 3, k[1] - 3, {}},
                {5, g_Height - 5, {}}};
    DrawRedQuad(-20.0f, -20.0f, 20.0f, 20.0f, 0.0f);
    s_pDevice->EndScene();

    ExpectColour(g_Probes[0], 255, 0, 0, "quad centre");
    ExpectColour(g_Probes[1], 255, 0, 0, "inside the quad's corner");
    ExpectColour(g_Probes[2], 0, 0, 0, "right of the quad");
    ExpectColour(g_Probes[3], 0, 0, 0, "above the quad");
    ExpectColour(g_Probes[4], 0, 0, 0, "clear colour");

    const std::vector<std::string> expected = {
        "UpdateSceneModels", "RenderDynamicShadows", "BeginScenePass",
        "RenderScene",       "DrawEffects",          "DrawImmediateCaches",
        "EndScenePass",      "ComposeScene",         "FlushSpriteQueue",
        "DrawTexts",         "ReleaseEffectsThread"};
    std::vector<std::string> seen = g_Passes;
    // The static pass of the request left by the start-up's display switch may come first.
    seen.erase(std::remove(seen.begin(), seen.end(), "RenderStaticShadows"), seen.end());
    EXPECT_EQ(seen, expected);
}

// A quad of four colours across most of the view, so every effect has edges and shades to move.
// Unlit, so that its colours are its own whatever the frames before left lit.
void DrawShadedQuad()
{
    glPushAttrib(GL_ENABLE_BIT);
    glUseProgram(0);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glColor3f(1.0f, 0.1f, 0.2f), glVertex3f(-60.0f, -40.0f, 0.0f);
    glColor3f(0.1f, 0.9f, 0.3f), glVertex3f(60.0f, -40.0f, 0.0f);
    glColor3f(0.2f, 0.3f, 1.0f), glVertex3f(60.0f, 40.0f, 0.0f);
    glColor3f(0.9f, 0.8f, 0.1f), glVertex3f(-60.0f, 40.0f, 0.0f);
    glEnd();
    glPopAttrib();
    glColor3f(1.0f, 1.0f, 1.0f);
}

TEST_F(Frame, ShortcutsLeaveTheComposedFrameAsItWas)
{
    struct STEffects
    {
        const char* name;
        void (*set)(CV7REngineOGL* device);
    };
    const STEffects cases[] = {
        {"every effect off", [](CV7REngineOGL*) {}},
        {"half faded", [](CV7REngineOGL* d) { d->SetFadePower(0.5f); }},
        {"grey", [](CV7REngineOGL* d) { d->SetGrayness(0.6f); }},
        {"lens", [](CV7REngineOGL* d) { d->SetLensEffect(0.5f, 0.5f, 0.3f, true); }},
        {"radial blur", [](CV7REngineOGL* d) { d->SetRadialBlur(0.4f, 0.6f, 1.5f, true); }},
        {"shock wave", [](CV7REngineOGL* d) { d->SetShockWave(0.5f, 0.5f, 0.1f, true); }},
        {"TV", [](CV7REngineOGL* d) { d->EnableTVEffect(true); }},
    };
    auto compose = [&](bool shortcuts)
    {
        std::vector<unsigned char> window;
        CFramePasses::SetShortcuts(shortcuts);
        // The TV look draws its snow from the frame's random number.
        KvoSrand(7);
        FillWindowGreen();
        g_pCapture = &window;
        s_pDevice->BeginScene(true, true, true);
        DrawShadedQuad();
        s_pDevice->EndScene();
        g_pCapture = nullptr;
        CFramePasses::SetShortcuts(true);
        return window;
    };
    for (const STEffects& effects : cases)
    {
        s_pDevice->SetFadePower(1.0f);
        s_pDevice->SetGrayness(0.0f);
        s_pDevice->SetLensEffect(0.0f, 0.0f, 0.0f, false);
        s_pDevice->SetRadialBlur(0.0f, 0.0f, 0.0f, false);
        s_pDevice->SetShockWave(0.0f, 0.0f, 0.0f, false);
        s_pDevice->EnableTVEffect(false);
        effects.set(s_pDevice);
        const std::vector<unsigned char> before = compose(false);
        const std::vector<unsigned char> after = compose(true);
        ASSERT_EQ(before.size(), after.size()) << effects.name;
        ASSERT_FALSE(before.empty()) << effects.name;
        size_t differing = 0;
        for (size_t i = 0; i < before.size(); ++i)
            differing += before[i] != after[i];
        EXPECT_EQ(differing, 0u) << effects.name;
        // The quad is there: the frame is not one flat colour.
        EXPECT_NE(std::count(before.begin(), before.end(), before[0]),
                  static_cast<std::ptrdiff_t>(before.size()))
            << effects.name;
    }
    s_pDevice->SetFadePower(0.0f);
    s_pDevice->SetShockWave(0.0f, 0.0f, 0.0f, false);
    s_pDevice->EnableTVEffect(false);
    s_pDevice->SetGrayness(0.0f);
    s_pDevice->SetLensEffect(0.0f, 0.0f, 0.0f, false);
    s_pDevice->SetRadialBlur(0.0f, 0.0f, 0.0f, false);
}

TEST_F(Frame, ShadowPassesFollowTheShadowLevel)
{
    auto frame = [&](int level)
    {
        g_Passes.clear();
        s_pDevice->SetShadowQuality(level);
        s_pDevice->BeginScene(true, true, true);
        s_pDevice->EndScene();
    };
    frame(1); // settles any request left from before

    for (int level : {0, 4})
    {
        frame(level);
        EXPECT_FALSE(Ran("RenderDynamicShadows")) << "level " << level;
        EXPECT_FALSE(Ran("RenderStaticShadows")) << "level " << level;
    }
    for (int level : {1, 2, 3})
    {
        frame(level);
        EXPECT_EQ(Count("RenderDynamicShadows"), 1) << "level " << level;
        EXPECT_FALSE(Ran("RenderStaticShadows")) << "level " << level;
    }

    // A request made while shadows are off waits for the first frame that renders them.
    s_pDevice->RequestStaticShadowUpdate();
    frame(0);
    EXPECT_FALSE(Ran("RenderStaticShadows"));
    frame(4);
    EXPECT_FALSE(Ran("RenderStaticShadows"));
    frame(2);
    EXPECT_EQ(Count("RenderStaticShadows"), 1);
    frame(2);
    EXPECT_FALSE(Ran("RenderStaticShadows"));

    s_pDevice->SetStaticShadowsAlwaysUpdate(true);
    frame(1);
    EXPECT_EQ(Count("RenderStaticShadows"), 1);
    frame(1);
    EXPECT_EQ(Count("RenderStaticShadows"), 1);
    s_pDevice->SetStaticShadowsAlwaysUpdate(false);
}

TEST_F(Frame, LoadingScreenIsOneWholeFrame)
{
    s_pDevice->ShowLoadingScreen("textures/scorer/title.tga");
    EXPECT_EQ(Count("BeginScenePass"), 1);
    EXPECT_EQ(Count("ComposeScene"), 1);
    EXPECT_EQ(Count("ReleaseEffectsThread"), 1);
    EXPECT_EQ(Count("CreateLoadingScreenSprite"), 1);
}

namespace
{

GLuint BuildFogProgram()
{
    const char* vertex = "#version 110\nvoid main() { gl_Position = ftransform(); }\n";
    const char* fragment =
        "#version 110\n"
        "uniform sampler2D FogOfWar;\n"
        "uniform float fogOn;\n"
        "uniform float FogResolution;\n"
        "uniform float WorldScale;\n"
        "void main() { gl_FragColor = texture2D(FogOfWar, vec2(0.5)) * fogOn +\n"
        "                             vec4(FogResolution, WorldScale, 0.0, 1.0); }\n";
    const GLuint program = glCreateProgram();
    for (auto [type, source] :
         {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}})
    {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? program : 0;
}

} // namespace

TEST_F(Frame, ShadowProjectorWithoutAMapSetsOnlyTheTextureMatrix)
{
    CShadowProjector projector;
    EXPECT_EQ(projector.m_nShadowTarget, CShadowProjector::NO_TARGET);
    EXPECT_FLOAT_EQ(projector.m_fMaxVariance, 1e-6f);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    CMatrix4x4 model;
    model.Identity();
    model.Translate(10.0f, 0.0f, 0.0f);
    projector.BindShadowMap(2, &model);

    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    glActiveTexture(GL_TEXTURE2);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    float m[16];
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    glActiveTexture(GL_TEXTURE0);
    // Bias into 0..1 after the model's move (the light's matrices are identities).
    EXPECT_FLOAT_EQ(m[0], 0.5f);
    EXPECT_FLOAT_EQ(m[10], 0.5f);
    EXPECT_FLOAT_EQ(m[12], 5.5f);
    EXPECT_FLOAT_EQ(m[13], 0.5f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
}

TEST_F(Frame, FogOfWarSetsTheCurrentProgramsInputs)
{
    const GLuint program = BuildFogProgram();
    ASSERT_NE(program, 0u);
    glUseProgram(program);
    CFogOfWar fog;
    fog.m_fFogResolution = 64.0f;
    fog.m_fWorldScale = 2.5f;

    auto uniform = [&](const char* name)
    {
        float value = -1.0f;
        glGetUniformfv(program, glGetUniformLocation(program, name), &value);
        return value;
    };
    s_pDevice->SetFogOfWarEnabled(true);
    fog.Apply(3);
    EXPECT_EQ(uniform("fogOn"), 1.0f);
    EXPECT_EQ(uniform("FogResolution"), 64.0f);
    EXPECT_EQ(uniform("WorldScale"), 2.5f);
    GLint sampler = -1;
    glGetUniformiv(program, glGetUniformLocation(program, "FogOfWar"), &sampler);
    EXPECT_EQ(sampler, 3);

    s_pDevice->SetFogOfWarEnabled(false);
    fog.Apply(3);
    EXPECT_EQ(uniform("fogOn"), 0.0f);

    s_pDevice->SetFogOfWarEnabled(true);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    glDeleteProgram(program);
}

TEST_F(Frame, LightDirectionIsTakenInTheViewOfTheMomentItIsSet)
{
    // GL keeps a light's position in eye space, transformed by the view current when it was
    // sent: a light added under one view does not follow later views until it is sent again.
    CViewProjection& view = s_pDevice->GetViewProjection();
    view.SetProjectionMode(0);
    view.SetView(CVector3D(0, 0, 1), CVector3D(0, 1, 0), CVector3D(-1, 0, 0), CVector3D(0, 0, 0));
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const CVector3D east(1.0f, 0.0f, 0.0f);
    CLightManager* lights = CLightManager::GetInstance();
    ASSERT_EQ(lights->AddLight(&east, ambient, diffuse), 0);

    float position[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_NEAR(position[0], 0.0f, 1e-6f);
    EXPECT_NEAR(position[2], -1.0f, 1e-6f);
    EXPECT_EQ(position[3], 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));

    view.SetView(CVector3D(1, 0, 0), CVector3D(0, 1, 0), CVector3D(0, 0, 1), CVector3D(0, 0, 0));
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_NEAR(position[2], -1.0f, 1e-6f);

    lights->SetLightDirection(0, &east, true);
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_NEAR(position[0], 1.0f, 1e-6f);
    EXPECT_NEAR(position[2], 0.0f, 1e-6f);

    CLightManager::DestroyInstance();
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
}
