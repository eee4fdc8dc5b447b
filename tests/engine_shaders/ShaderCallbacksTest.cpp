// The uniform callbacks of the lit and effect programs on Mesa: the light, the shadow state,
// which unit each texture lands on, and that the lit program then draws without an error.
#include "GLTestContext.h"

#include "device/V7REngineOGL.h"
#include "lights/LightManager.h"
#include "materials/Material.h"
#include "materials/MaterialManager.h"
#include "settings/EngineSettings.h"
#include "shaders/ShaderManager.h"
#include "shared/maths/Vector3D.h"
#include "skins/SkinManager.h"

#include <gtest/gtest.h>

namespace
{
// Applies materials and skins to programs and then asks OpenGL what arrived: the uniform values,
// the unit each sampler points to, the texture bound there, and in some tests the drawn result. No
// texture files are needed, because the material manager's loader is replaced by one that hands
// out small textures made in SetUp. A program has to be in use before its uniforms are applied and
// the triangle is drawn. The context is shared by the suite; managers, programs and textures are
// prepared for each test.
class ShaderCallbacksGL : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        Sys_SetUnattended(1);
        s_pContext = new CGLTestContext(32, 32);
    }
    // Runs after the last TearDown, which still needs the context to delete textures.
    static void TearDownTestSuite()
    {
        delete s_pContext;
        s_pContext = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_pContext->IsReady()) << "no OpenGL context";
        m_pFolder = new CWorkingFolder(MRVN_RUN_DIR);
        m_pManager = CShaderManager::GetInstance();
        m_pManager->LoadPrograms();
        // Four separate names with the same white content: the binding checks tell them apart by
        // name, and white leaves the colour of whatever they are drawn on unchanged.
        for (GLuint& texture : m_Textures)
        {
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            const unsigned char white[4] = {255, 255, 255, 255};
            // A 1x1 image is already a full mipmap chain, so the texture is complete with the
            // default filters. OpenGL copies the bytes, so the local array may go.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        }
        // Every path the material manager loads in these tests yields this first texture, whatever
        // the name says.
        s_nNextTexture = m_Textures[0];
        CMaterialManager::SetTextureLoader(&FakeLoad);
    }

    void TearDown() override
    {
        // The loader is static and would outlive the fixture, so it is taken back before the
        // textures it hands out are deleted.
        CMaterialManager::SetTextureLoader(nullptr);
        glDeleteTextures(4, m_Textures);
        CV7REngineOGL::DestroyInstance();
        CMaterialManager::DestroyInstance();
        delete m_pFolder;
    }

    // The material manager's texture loads hand out the test's textures.
    static bool FakeLoad(const char* path, GLuint* texture)
    {
        *texture = s_nNextTexture;
        return true;
    }

    // Gives the unit the sampler reads from, or -1 when the program has no such active uniform,
    // because the query then leaves the value alone.
    int Sampler(int program, const char* name)
    {
        const GLuint handle = m_pManager->GetProgramHandle(program);
        GLint value = -1;
        glGetUniformiv(handle, glGetUniformLocation(handle, name), &value);
        return value;
    }
    float Uniform(int program, const char* name)
    {
        const GLuint handle = m_pManager->GetProgramHandle(program);
        float value = -1.0f;
        glGetUniformfv(handle, glGetUniformLocation(handle, name), &value);
        return value;
    }
    // The binding can only be read for the active unit, so this switches to it and afterwards
    // makes unit 0 active, whichever was active before.
    static GLuint BoundOn(int unit)
    {
        GLint texture = 0;
        glActiveTexture(GL_TEXTURE0 + unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glActiveTexture(GL_TEXTURE0);
        return GLuint(texture);
    }
    // A triangle with the program in use; OpenGL refuses the draw when two samplers of
    // different kinds share a unit.
    static GLenum DrawTriangle()
    {
        // OpenGL keeps errors until they are read. Older ones, such as from asking for a sampler
        // the program lacks, are cleared so that the result speaks for this draw alone.
        while (glGetError() != GL_NO_ERROR)
        {
        }
        glBegin(GL_TRIANGLES);
        glVertex3f(-1, -1, 0);
        glVertex3f(1, -1, 0);
        glVertex3f(0, 1, 0);
        glEnd();
        return glGetError();
    }

    static CGLTestContext* s_pContext;
    static GLuint s_nNextTexture;
    CWorkingFolder* m_pFolder = nullptr;
    CShaderManager* m_pManager = nullptr;
    GLuint m_Textures[4] = {};
};
CGLTestContext* ShaderCallbacksGL::s_pContext = nullptr;
GLuint ShaderCallbacksGL::s_nNextTexture = 0;

TEST_F(ShaderCallbacksGL, LitMaterialsGetTheLightShadowStateAndTexture)
{
    // The uniforms are expected to hold the opposite vector, from the surface towards the light:
    // (0.25, -1, 0.5) becomes (-0.25, 1, -0.5). The length is about 1.15 and stays so, as the
    // exact comparisons show.
    const CVector3D direction(0.25f, -1.0f, 0.5f);
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f}, diffuse[4] = {1, 1, 1, 1};
    CLightManager::GetInstance()->AddLight(&direction, ambient, diffuse);
    // Shadows are switched on in the settings, so the ShadowsOn value of 0 expected below does not
    // come from a level of 0.
    CEngineSettings::GetInstance()->m_nShadowLevel = 2;

    CMaterial material;
    material.m_nShaderId = 30;
    material.m_nTexture = CMaterialManager::GetInstance()->GetOrLoadTexture("Textures/a.tga");
    ASSERT_NE(material.m_nTexture, MATERIAL_NONE);

    struct
    {
        int shadowType;
    } cases[] = {{MATERIAL_SHADOW_NO_RECEIVE}, {MATERIAL_SHADOW_CAST_RECEIVE}};
    for (const auto& c : cases)
    {
        material.m_nShadowType = c.shadowType;
        // Leaving the program and entering it again makes each case go through a real program
        // change.
        m_pManager->UseProgram(0);
        m_pManager->UseProgram(30);
        m_pManager->ApplyMaterialUniforms(&material);
        EXPECT_EQ(Uniform(30, "worldLightDirX"), -0.25f);
        EXPECT_EQ(Uniform(30, "worldLightDirY"), 1.0f);
        EXPECT_EQ(Uniform(30, "worldLightDirZ"), -0.5f);
        // No shadow map exists to sample yet, so no material is told to use one.
        EXPECT_EQ(Uniform(30, "ShadowsOn"), 0.0f);
        EXPECT_EQ(Uniform(30, "DiffuseOn"), 1.0f);
        // Sampler and binding have to agree: the program reads unit 1, and the material's texture
        // is the one bound there.
        EXPECT_EQ(Sampler(30, "DiffuseMap00"), 1);
        EXPECT_EQ(BoundOn(1), m_Textures[0]);
        EXPECT_NE(Sampler(30, "ShadowMapS"), 1);
        // Two missing samplers would both read -1 and fail here, so at least one of the pair has
        // to exist, and they may not share a unit.
        EXPECT_NE(Sampler(30, "ShadowMap"), Sampler(30, "ShadowMapS"));
        EXPECT_EQ(DrawTriangle(), GLenum(GL_NO_ERROR));
    }

    // Without a texture the program is told so.
    material.m_nTexture = MATERIAL_NONE;
    // The program stays in use from the last case, where DiffuseOn was 1, so the callback has to
    // write the 0 itself and not just leave it out.
    m_pManager->ApplyMaterialUniforms(&material);
    EXPECT_EQ(Uniform(30, "DiffuseOn"), 0.0f);
    EXPECT_EQ(DrawTriangle(), GLenum(GL_NO_ERROR));
}

// Materials made from a model file carry a diffuse alpha of 0 and blend with the source alpha;
// the lit program must still draw their texture, while a material file's transparency (its
// diffuse alpha) keeps fading it.
TEST_F(ShaderCallbacksGL, LitTexturedMaterialsShowTheirTextureWithoutAMaterialAlpha)
{
    const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    // White texture and white emission give a full red of 255, and blending over black scales it
    // by the alpha: 0.5 gives 127.5, hence 128. A diffuse alpha of 0 is expected to give 255 as
    // well, the same as an alpha of 1.
    struct
    {
        const char* name;
        float diffuseAlpha;
        int expected; // the red of the drawn quad
    } cases[] = {
        {"record_material", 0.0f, 255}, {"half_transparent", 0.5f, 128}, {"opaque", 1.0f, 255}};
    CMaterialManager* materials = CMaterialManager::GetInstance();
    for (const auto& c : cases)
    {
        const float diffuse[4] = {0.7f, 0.7f, 0.7f, c.diffuseAlpha};
        // The emission lights the quad whatever the light, so only the alpha is looked at.
        const int index = materials->AddTexturedMaterial(c.name, black, diffuse, black, white, 0.0f,
                                                         "Textures/a.tga", 30);
        glViewport(0, 0, 32, 32);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        // A black background adds nothing to the blend, so the red that is read back depends on
        // the alpha alone.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        materials->ForgetAppliedState();
        materials->ApplyMaterial(index);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // Together with the identity matrices above, this keeps the quad's corners at -1 and 1, so
        // it fills the window and covers the pixel read below.
        m_pManager->SetUniformMatrix4(30, "modelMatrix", identity, 1);
        glBegin(GL_QUADS);
        glNormal3f(0, 0, 1);
        glVertex3f(-1, -1, 0);
        glVertex3f(1, -1, 0);
        glVertex3f(1, 1, 0);
        glVertex3f(-1, 1, 0);
        glEnd();
        unsigned char pixel[3] = {};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // One pixel in the middle of the 32x32 window is enough, since the quad has a single
        // colour.
        glReadPixels(16, 16, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
        EXPECT_NEAR(pixel[0], c.expected, 2) << c.name;
        // Program and blending are reset after each case so that they do not carry over into the
        // next one.
        m_pManager->UseProgram(0);
        materials->ApplyBlend(MATERIAL_NONE, MATERIAL_NONE);
    }
}

// A skin brings several textures, which are expected on consecutive units from 1 upwards: entries
// 0, 1 and 2 on units 1, 2 and 3.
TEST_F(ShaderCallbacksGL, SkinTexturesFollowTheShadowUnit)
{
    CEngineSettings::GetInstance()->m_nShadowLevel = 1;
    CSkinManager* skins = CSkinManager::GetInstance();
    V7R_SKIN skin = {};
    skin.textureCount = 3;
    // Entry k gets texture k + 1. Texture 0 is left out because it is the one the fake loader
    // returns, so a binding that came from a material would be told apart.
    for (int k = 0; k < 3; ++k)
        skin.textures[k] = skins->AddTextureEntry(k == 0   ? "a"
                                                  : k == 1 ? "b"
                                                           : "c",
                                                  m_Textures[k + 1]);
    m_pManager->UseProgram(30);
    // The skin is passed where the final pass tests give nullptr; no material is applied here, so
    // the bindings and DiffuseOn have to come from the skin.
    m_pManager->ApplyProgramUniforms(30, &skin);
    for (int k = 0; k < 3; ++k)
    {
        const char* names[] = {"DiffuseMap00", "DiffuseMap01", "DiffuseMap02"};
        EXPECT_EQ(BoundOn(1 + k), m_Textures[k + 1]) << k;
        // The program reads its first texture; the others have no sampler there.
        if (k == 0)
        {
            EXPECT_EQ(Sampler(30, names[k]), 1);
        }
    }
    EXPECT_EQ(Uniform(30, "DiffuseOn"), 1.0f);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_EQ(DrawTriangle(), GLenum(GL_NO_ERROR));
}

// The effect program takes its texture on the same unit as the lit one, without any light or
// shadow state being set up here.
TEST_F(ShaderCallbacksGL, EffectMaterialsBindTheirTextureOnUnitOne)
{
    CMaterial material;
    material.m_nShaderId = 6;
    material.m_nTexture = CMaterialManager::GetInstance()->GetOrLoadTexture("Textures/fx.tga");
    m_pManager->UseProgram(6);
    m_pManager->ApplyMaterialUniforms(&material);
    EXPECT_EQ(Sampler(6, "DiffuseMap00"), 1);
    EXPECT_EQ(BoundOn(1), m_Textures[0]);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);

    // A program without callbacks leaves everything alone.
    glActiveTexture(GL_TEXTURE1);
    // Unit 1 still holds the texture from program 6. Emptying it first makes a later binding
    // visible: the material keeps its texture, yet after program 14 the unit must still read 0.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    material.m_nShaderId = 14;
    m_pManager->UseProgram(14);
    m_pManager->ApplyMaterialUniforms(&material);
    EXPECT_EQ(BoundOn(1), 0u);
}
} // namespace
