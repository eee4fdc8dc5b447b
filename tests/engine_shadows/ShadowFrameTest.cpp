// Render targets, scene maps and shadows on the device's own window (needs a display): the
// scene and shadow targets are complete framebuffers registered by name, they follow
// screen-size and display changes, an empty pass leaves the frame alone; the scene map reaches
// the window through the final pass and a highlighted model shows over it; and whole frames of
// a cube over a floor shade the floor where the light says, from each map's own light, and not
// outside the light's area; a loaded model casts through the model code's depth pass.
#include "TestBoxModel.h"
#include "TestDeviceStart.h"

#include "device/V7REngineOGL.h"
#include "frame/FramePasses.h"
#include "settings/EngineSettings.h"
#include "shaders/ShaderManager.h"
#include "shadows/ShadowManager.h"
#include "skins/SkinManager.h"
#include "targets/FrameBufferManager.h"
#include "targets/SceneMapManager.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

constexpr int NO_TARGET = CFrameBufferManager::NO_TARGET;

GLint TextureWidth(GLuint texture)
{
    GLint width = -1;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    return width;
}

GLenum Status(const STFrameBuffer* target)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &previous);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target->framebuffer);
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(previous));
    return status;
}

// A point through a light's matrices (points are row vectors), biased into the map: u, v and
// the depth the map holds for it.
CVector3D InMap(const CVector3D& p, const CMatrix4x4& view, const CMatrix4x4& projection)
{
    const CMatrix4x4 m = view * projection;
    float out[4];
    for (int j = 0; j < 4; ++j)
        out[j] = p.x * m.m[j] + p.y * m.m[4 + j] + p.z * m.m[8 + j] + m.m[12 + j];
    return CVector3D(0.5f * out[0] / out[3] + 0.5f, 0.5f * out[1] / out[3] + 0.5f,
                     0.5f * out[2] / out[3] + 0.5f);
}

// Window pixels (y down) read once the frame's 2D layer is on the window: at the text pass,
// which follows the sprite flush.
struct STWindowProbe
{
    int x, y;
    unsigned char rgb[3];
};
std::vector<STWindowProbe> g_WindowProbes;
int g_WindowHeight = 0;

void ReadWindowProbes(const char* pass)
{
    if (std::string(pass) != "DrawTexts")
        return;
    for (STWindowProbe& probe : g_WindowProbes)
        glReadPixels(probe.x, g_WindowHeight - 1 - probe.y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE,
                     probe.rgb);
}

class ShadowFrameFixture : public ::testing::Test
{
  public:
    static void SetUpTestSuite()
    {
        s_nInit = s_Start.Start("shadows");
        s_pDevice = CV7REngineOGL::GetInstance();
        if (s_nInit == 0)
        {
            s_pCamera = s_pDevice->CreateCamera(0);
            s_pDevice->GetScreenSize(&s_nWidth, &s_nHeight);
            g_WindowHeight = s_nHeight;
            s_pScene = new CShadowTestScene;
            s_pScene->SetUp(s_pDevice, s_pCamera);
        }
    }

    static void TearDownTestSuite()
    {
        if (s_pScene)
            s_pScene->TearDown();
        delete s_pScene;
        s_pScene = nullptr;
        s_Start.Stop();
    }

  protected:
    void SetUp() override
    {
        ASSERT_EQ(s_nInit, 0) << "the device could not start on this display";
        s_pDevice->SetShadowQuality(1);
    }

    CFrameBufferManager* Targets() { return CFrameBufferManager::GetInstance(); }

    // One frame of the scene; the red level of each probe, read from the scene target right
    // after the scene was drawn into it.
    void Frame(std::initializer_list<std::pair<CVector3D, int*>> probes)
    {
        s_pDevice->BeginScene(true, true, true);
        s_pScene->Draw();
        for (const auto& [point, red] : probes)
        {
            int pixel[2];
            s_pDevice->WorldToScreen(&point, pixel);
            unsigned char rgb[3] = {};
            glReadPixels(pixel[0], s_nHeight - 1 - pixel[1], 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
            *red = rgb[0];
        }
        s_pDevice->EndScene();
    }

    static inline CTestDeviceStart s_Start;
    static inline CV7REngineOGL* s_pDevice = nullptr;
    static inline IFreeCamera* s_pCamera = nullptr;
    static inline CShadowTestScene* s_pScene = nullptr;
    static inline int s_nInit = -1;
    static inline int s_nWidth = 0;
    static inline int s_nHeight = 0;
};

using RenderTargets = ShadowFrameFixture;
using SceneMaps = ShadowFrameFixture;
using Shadows = ShadowFrameFixture;

} // namespace

TEST_F(RenderTargets, SceneAndDepthTargetsAreCompleteAndFoundByName)
{
    CFrameBufferManager* targets = Targets();
    const int scene = targets->CreateTarget("SceneMap", s_nWidth, s_nHeight, false);
    const int depth = targets->CreateTarget("ProbeDepthMap", 4096, 4096, true);
    ASSERT_NE(scene, NO_TARGET);
    ASSERT_NE(depth, NO_TARGET);
    const STFrameBuffer* sceneMap = targets->GetTarget(scene);
    const STFrameBuffer* depthMap = targets->GetTarget(depth);
    EXPECT_EQ(Status(sceneMap), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_EXT));
    EXPECT_EQ(Status(depthMap), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_EXT));
    EXPECT_FLOAT_EQ(sceneMap->widthRatio, 1.0f);
    EXPECT_FLOAT_EQ(sceneMap->heightRatio, 1.0f);
    EXPECT_EQ(TextureWidth(sceneMap->colourTexture), s_nWidth);
    EXPECT_EQ(TextureWidth(depthMap->depthTexture), 4096);
    EXPECT_EQ(depthMap->colourTexture, 0u);

    // A name already taken gives that target back, whatever the size and kind asked for.
    EXPECT_EQ(targets->CreateTarget("SceneMap", 16, 16, true), scene);

    CSkinManager* skins = CSkinManager::GetInstance();
    auto texture = [&](const char* name)
    {
        const int index = skins->FindTexture(name);
        return index == SKIN_NONE ? 0u : skins->GetTexture(index)->texture;
    };
    EXPECT_EQ(texture("SceneMap"), sceneMap->colourTexture);
    EXPECT_EQ(texture("SceneMapDepth"), sceneMap->depthTexture);
    EXPECT_EQ(texture("ProbeDepthMap"), depthMap->depthTexture);
    EXPECT_EQ(skins->FindTexture("ProbeDepthMapDepth"), SKIN_NONE);
    EXPECT_EQ(sceneMap->skinTexture, skins->FindTexture("SceneMap"));
}

TEST_F(RenderTargets, ResizesFollowTheScreenAndShadowMapsKeepTheirSize)
{
    // The scene map and the maps of a shadowed frame, the static one included.
    CSceneMapManager::GetInstance()->CreateSceneMap();
    s_pDevice->RequestStaticShadowUpdate();
    s_pDevice->BeginScene(true, true, true);
    s_pDevice->EndScene();
    CFrameBufferManager* targets = Targets();
    const STFrameBuffer* scene = targets->GetTarget(targets->FindTarget("SceneMap"));
    const int shadowIndex = targets->FindTarget("ShadowMap");
    const int staticIndex = targets->FindTarget("StaticShadowMap");
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(shadowIndex, NO_TARGET);
    ASSERT_NE(staticIndex, NO_TARGET);

    targets->ResizeAll(1280, 720);
    scene = targets->GetTarget(targets->FindTarget("SceneMap"));
    const STFrameBuffer* shadow = targets->GetTarget(shadowIndex);
    EXPECT_EQ(scene->width, 1280);
    EXPECT_EQ(scene->height, 720);
    EXPECT_EQ(TextureWidth(scene->colourTexture), 1280);
    EXPECT_EQ(TextureWidth(scene->depthTexture), 1280);
    // A depth-only target becomes a square of trunc(1280 x 0.5 + 0.5 x 720).
    EXPECT_EQ(shadow->width, 1000);
    EXPECT_EQ(shadow->height, 1000);
    EXPECT_EQ(TextureWidth(shadow->depthTexture), 1000);
    // Depth-only targets have no colour texture to re-specify: texture 0 stays undefined.
    EXPECT_EQ(TextureWidth(0), 0);

    // The display change: every target to the screen, then the shadow maps to their own size.
    s_pDevice->SetResolution(s_nWidth, s_nHeight);
    for (int index : {shadowIndex, staticIndex})
    {
        const STFrameBuffer* map = targets->GetTarget(index);
        EXPECT_EQ(map->width, CShadowManager::SHADOW_MAP_SIZE) << map->name;
        EXPECT_EQ(map->height, CShadowManager::SHADOW_MAP_SIZE) << map->name;
        EXPECT_EQ(TextureWidth(map->depthTexture), CShadowManager::SHADOW_MAP_SIZE) << map->name;
        EXPECT_EQ(Status(map), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_EXT)) << map->name;
    }
    scene = targets->GetTarget(targets->FindTarget("SceneMap"));
    EXPECT_EQ(TextureWidth(scene->colourTexture), s_nWidth);
    EXPECT_EQ(TextureWidth(0), 0);

    // The lit programs step by the map's texels, not by anything of the screen.
    CShaderManager* shaders = CShaderManager::GetInstance();
    shaders->UseProgram(30);
    shaders->SetLightingUniforms(nullptr);
    const GLuint program = shaders->GetProgramHandle(30);
    ASSERT_NE(program, 0u);
    float resolution = -1.0f;
    glGetUniformfv(program, glGetUniformLocation(program, "ShadowMapRes"), &resolution);
    EXPECT_EQ(resolution, float(CShadowManager::SHADOW_MAP_SIZE));
    shaders->UseProgram(0);
}

TEST_F(RenderTargets, PassWithoutTargetOrCameraLeavesViewportAndCamerasAlone)
{
    CSceneMapManager* maps = CSceneMapManager::GetInstance();
    maps->CreateSceneMap();
    const STFrameBuffer* scene = Targets()->GetTarget(maps->GetSceneMapTarget());
    ASSERT_NE(scene, nullptr);

    const int small[4] = {10, 20, 300, 200};
    s_pDevice->SetViewportRect(small);
    auto expectUnchanged = [&](GLuint framebuffer, const char* what)
    {
        GLint bound = -1, viewport[4] = {};
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(bound, static_cast<GLint>(framebuffer)) << what;
        EXPECT_EQ(viewport[2], 300) << what;
        EXPECT_EQ(viewport[3], 200) << what;
        EXPECT_EQ(s_pDevice->GetActiveCamera(), s_pCamera) << what;
    };
    Targets()->BeginPass(NO_TARGET, CShadowManager::GetInstance()->GetLightCamera(), true, false);
    expectUnchanged(0, "no target");
    Targets()->BeginPass(maps->GetSceneMapTarget(), nullptr, false, false);
    expectUnchanged(scene->framebuffer, "no camera");
    maps->BindWindowFramebuffer();
    expectUnchanged(0, "back on the window");

    const int whole[4] = {0, 0, s_nWidth, s_nHeight};
    s_pDevice->SetViewportRect(whole);
}

TEST_F(SceneMaps, SceneReachesTheWindowThroughTheFinalPass)
{
    // Level 0 keeps the frames short; the picture is the scene's all the same.
    s_pDevice->SetShadowQuality(0);
    int scene = 0;
    int pixel[2];
    const CVector3D lit = CShadowTestScene::LitPoint();
    CFramePasses::SetTrace(ReadWindowProbes);
    auto frame = [&](float fade)
    {
        s_pDevice->SetFadePower(fade);
        s_pDevice->WorldToScreen(&lit, pixel);
        g_WindowProbes = {{pixel[0], pixel[1], {}}, {5, 5, {}}};
        Frame({{lit, &scene}});
    };
    frame(1.0f);
    EXPECT_GT(scene, 40);
    EXPECT_NEAR(g_WindowProbes[0].rgb[0], scene, 2) << "the floor as drawn into the scene map";
    frame(0.0f);
    EXPECT_EQ(g_WindowProbes[0].rgb[0], 0) << "faded out";
    CFramePasses::SetTrace(nullptr);
    EXPECT_NE(CSceneMapManager::GetInstance()->GetSceneMapSprite(), nullptr);
    // No highlight was asked for: no highlight map.
    EXPECT_EQ(Targets()->FindTarget("SceneMap2"), NO_TARGET);
    s_pDevice->SetFadePower(0.0f);
}

TEST_F(SceneMaps, HighlightedModelShowsOverTheScene)
{
    s_pDevice->SetShadowQuality(0);
    s_pDevice->SetFadePower(1.0f);
    s_pDevice->SetHighlightFadePower(1.0f);
    const CVector3D origin(0.0f, 0.0f, 0.0f);
    IModel* crate = s_pDevice->CreateModel("models/crate/crate.cds", &origin, &origin);
    ASSERT_NE(crate, nullptr);
    // A row of pixels across the crate's near right edge (the highlight draws a rim just
    // outside it), and the floor away from it.
    const CVector3D edge(16.0f, 16.0f, 16.0f);
    int a[2], b[2];
    s_pDevice->WorldToScreen(&edge, a);
    const CVector3D far = CShadowTestScene::LitPoint();
    s_pDevice->WorldToScreen(&far, b);
    CFramePasses::SetTrace(ReadWindowProbes);
    auto frame = [&]()
    {
        g_WindowProbes = {{b[0], b[1], {}}};
        for (int x = a[0] - 6; x <= a[0] + 6; ++x)
            g_WindowProbes.push_back({x, a[1], {}});
        s_pDevice->BeginScene(true, true, true);
        s_pScene->Draw();
        s_pDevice->EndScene();
        return g_WindowProbes;
    };
    const std::vector<STWindowProbe> plain = frame();
    s_pDevice->HighlightModel(crate);
    // The highlight map is composed by the 2D flush of the frame after it was drawn.
    frame();
    const std::vector<STWindowProbe> highlighted = frame();
    s_pDevice->UnhighlightModel(crate);
    CFramePasses::SetTrace(nullptr);
    s_pDevice->DeleteModel(crate);

    EXPECT_NE(Targets()->FindTarget("SceneMap2"), NO_TARGET);
    int rim = 0;
    for (size_t k = 1; k < plain.size(); ++k)
    {
        int change = 0;
        for (int c = 0; c < 3; ++c)
            change += std::abs(highlighted[k].rgb[c] - plain[k].rgb[c]);
        rim = std::max(rim, change);
    }
    EXPECT_GE(rim, 100) << "the rim around the crate";
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(highlighted[0].rgb[c], plain[0].rgb[c], 2) << "the floor away from it";
    s_pDevice->SetFadePower(0.0f);
    s_pDevice->SetHighlightFadePower(0.0f);
}

TEST_F(Shadows, CubeShadesTheFloorAtLevelOneAndNotAtLevelZero)
{
    int shaded = 0, lit = 0;
    s_pDevice->SetShadowQuality(0);
    Frame({{CShadowTestScene::ShadedPoint(), &shaded}, {CShadowTestScene::LitPoint(), &lit}});
    EXPECT_EQ(Targets()->FindTarget("ShadowMap"), NO_TARGET);
    EXPECT_GT(lit, 40);
    EXPECT_NEAR(shaded, lit, 3) << "no shadow at level 0";

    s_pDevice->SetShadowQuality(1);
    Frame({{CShadowTestScene::ShadedPoint(), &shaded}, {CShadowTestScene::LitPoint(), &lit}});
    EXPECT_NE(Targets()->FindTarget("ShadowMap"), NO_TARGET);
    EXPECT_GT(lit, 40);
    EXPECT_LE(shaded, lit * 0.8) << "lit " << lit << ", under the cube " << shaded;
}

TEST_F(Shadows, LoadedModelCastsItsShadowThroughTheModelDraw)
{
    // The crate (32 units a side, standing on its origin) through the model code's own depth
    // pass, alone on the caster list: its shadow falls along the light from its centre.
    CShadowManager* shadows = CShadowManager::GetInstance();
    shadows->RemoveDynamicCaster(&s_pScene->cube);
    const CVector3D at(0.0f, 100.0f, 0.0f), turn(0.0f, 0.0f, 0.0f);
    IModel* crate = s_pDevice->CreateModel("models/crate/crate.cds", &at, &turn);
    ASSERT_NE(crate, nullptr);
    const CVector3D centre(0.0f, 116.0f, 0.0f);
    const CVector3D light = CShadowTestScene::LightDirection();
    const CVector3D under = centre + light * (-centre.y / light.y);

    int shaded = 0, lit = 0;
    auto frame = [&]()
    {
        s_pDevice->BeginScene(true, true, true);
        s_pScene->floor.DrawLit();
        for (auto [point, red] :
             {std::pair{under, &shaded}, std::pair{CShadowTestScene::LitPoint(), &lit}})
        {
            int pixel[2];
            s_pDevice->WorldToScreen(&point, pixel);
            unsigned char rgb[3] = {};
            glReadPixels(pixel[0], s_nHeight - 1 - pixel[1], 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
            *red = rgb[0];
        }
        s_pDevice->EndScene();
    };
    frame();
    EXPECT_NEAR(shaded, lit, 3) << "not a caster yet";
    crate->SetShadowCaster(true);
    frame();
    crate->SetShadowCaster(false);
    s_pDevice->DeleteModel(crate);
    shadows->AddDynamicCaster(&s_pScene->cube);

    EXPECT_GT(lit, 40);
    EXPECT_LE(shaded, lit * 0.8) << "lit " << lit << ", under the crate " << shaded;
}

TEST_F(Shadows, EachMapIsReadWithTheLightItWasDrawnWith)
{
    // The dynamic map looks straight down through a fixed frustum; the static map keeps the
    // built-in light. The cube casts into both.
    const CVector3D down(0.0f, -1.0f, 0.0f), centre(0.0f, 0.0f, 0.0f);
    s_pDevice->SetShadowFrustum(500.0f, &down, &centre);
    CShadowManager::GetInstance()->AddStaticCaster(&s_pScene->cube);
    s_pDevice->RequestStaticShadowUpdate();
    int below = 0, alongLight = 0, lit = 0;
    Frame({{CVector3D(0.0f, 0.0f, 0.0f), &below},
           {CShadowTestScene::ShadedPoint(), &alongLight},
           {CShadowTestScene::LitPoint(), &lit}});
    CShadowManager::GetInstance()->RemoveStaticCaster(&s_pScene->cube);

    EXPECT_GT(lit, 40);
    EXPECT_LE(below, lit * 0.8) << "dynamic map, straight down";
    EXPECT_LE(alongLight, lit * 0.8) << "static map, along the built-in light";
}

TEST_F(Shadows, MapReadsLitOutsideTheLightsArea)
{
    s_pDevice->BeginScene(true, true, true);
    s_pDevice->EndScene();
    CShadowManager* shadows = CShadowManager::GetInstance();
    const STFrameBuffer* map = Targets()->GetTarget(shadows->GetShadowMapTarget());
    ASSERT_NE(map, nullptr);
    const CVector3D cube =
        InMap(s_pScene->cube.m_Centre, shadows->GetLightView(), shadows->GetLightProjection());

    const char* vertex = "#version 110\nvoid main() { gl_Position = ftransform(); }\n";
    const char* fragment = "#version 110\n"
                           "uniform sampler2DShadow map;\n"
                           "uniform vec3 coord;\n"
                           "void main() { gl_FragColor = vec4(shadow2D(map, coord).r); }\n";
    const GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, vertex},
                                std::pair<GLenum, const char*>{GL_FRAGMENT_SHADER, fragment}})
    {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    CShaderManager::GetInstance()->UseProgram(0);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, map->depthTexture);
    glUniform1i(glGetUniformLocation(program, "map"), 0);

    // What the map says for the cube's centre at a depth behind everything, there and one map
    // width or height away.
    auto sample = [&](float u, float v)
    {
        glUniform3f(glGetUniformLocation(program, "coord"), u, v, 0.999f);
        glViewport(0, 0, 4, 4);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glBegin(GL_QUADS);
        glVertex2f(-1, -1), glVertex2f(1, -1), glVertex2f(1, 1), glVertex2f(-1, 1);
        glEnd();
        unsigned char rgb[3] = {};
        glReadPixels(1, 1, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return static_cast<int>(rgb[0]);
    };
    EXPECT_EQ(sample(cube.x, cube.y), 0) << "the cube shades its own place";
    EXPECT_EQ(sample(cube.x + 1.0f, cube.y), 255) << "one map width to the right";
    EXPECT_EQ(sample(cube.x, cube.y - 1.0f), 255) << "one map height below";

    glUseProgram(0);
    glDeleteProgram(program);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    const int whole[4] = {0, 0, s_nWidth, s_nHeight};
    s_pDevice->SetViewportRect(whole);
}
