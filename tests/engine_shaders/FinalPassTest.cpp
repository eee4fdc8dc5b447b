// The final pass on Mesa: a known picture drawn through it comes back unchanged at fade 1 and
// black at fade 0, each effect changes it, and the uniforms carry the parameters.
#include "GLTestContext.h"

#include "device/V7REngineOGL.h"
#include "settings/EngineSettings.h"
#include "shaders/ShaderManager.h"
#include "shared/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
// Draws a generated picture through program 4 into a hidden window and compares the pixels read
// back, or the uniform values, with what the parameters ask for. The tests share one OpenGL
// context, while the programs, the picture and its texture are set up again for each test. A test
// changes the post effect parameters, directly or through the device, and ApplyProgramUniforms
// then carries them to the program. That call has to come after the change and before the draw or
// the query.
constexpr int kSize = 64;

class FinalPassGL : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        Sys_SetUnattended(1);
        s_pContext = new CGLTestContext(kSize, kSize);
    }
    static void TearDownTestSuite()
    {
        delete s_pContext;
        s_pContext = nullptr;
    }

    // The context is checked first because the rest issues OpenGL calls, and the working folder
    // changes before LoadPrograms because the engine reads its files relative to it.
    void SetUp() override
    {
        ASSERT_TRUE(s_pContext->IsReady()) << "no OpenGL context";
        m_pFolder = new CWorkingFolder(MRVN_RUN_DIR);
        CShaderManager::SetBuildLogStream(stderr);
        m_pManager = CShaderManager::GetInstance();
        m_pManager->LoadPrograms();
        // The step uniforms are one over these sizes, so with the window's own size one step is
        // one pixel, 1/64.
        CEngineSettings::GetInstance()->m_nWidth = kSize;
        CEngineSettings::GetInstance()->m_nHeight = kSize;

        m_Picture.resize(kSize * kSize * 4);
        // Red grows with x and green with y, so a shifted or flipped picture shows up, and blue
        // adds fine detail between 128 and 191. Pixel (5, 3) is 20, 12, 128 + (5 ^ 3) = 134.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                unsigned char* p = &m_Picture[(y * kSize + x) * 4];
                p[0] = (unsigned char)(x * 4);
                p[1] = (unsigned char)(y * 4);
                p[2] = (unsigned char)(128 + ((x ^ y) & 63));
                p[3] = 255;
            }
        glGenTextures(1, &m_Texture);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        // Only level 0 is uploaded. The default minifying filter expects mipmaps and would leave
        // the texture incomplete; nearest sampling also keeps neighbouring texels from mixing.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     m_Picture.data());
    }

    void TearDown() override
    {
        // The texture goes while the context is still current; the context itself lives until the
        // whole suite is done.
        glDeleteTextures(1, &m_Texture);
        CV7REngineOGL::DestroyInstance();
        CShaderManager::SetBuildLogStream(nullptr);
        delete m_pFolder;
    }

    // Draws the picture over the whole window with the final pass, as the frame end does, and
    // reads the window back (R, G, B per pixel).
    std::vector<unsigned char> DrawFinalPass()
    {
        glViewport(0, 0, kSize, kSize);
        // With both matrices at identity, the quad from -1 to 1 covers the window exactly.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // Neither black nor part of the picture, so a quad that fails to draw is noticed: red
        // would read about 51 where fade 0 demands 0.
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);

        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        m_pManager->UseProgram(4);
        m_pManager->SetTextureSampler(m_Texture, 0);
        m_pManager->ApplyProgramUniforms(4, nullptr);
        // Texture coordinate (0, 0) sits at the bottom left, and glReadPixels also starts with the
        // bottom row, so pixel i read back belongs to pixel i of m_Picture.
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, 1);
        glEnd();
        m_pManager->UseProgram(0);

        std::vector<unsigned char> pixels(kSize * kSize * 3);
        glReadBuffer(GL_BACK);
        // Rows are read without padding, to match the buffer of exactly three bytes per pixel
        // whatever kSize is.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return pixels;
    }

    // The largest difference in a single channel. The window is read with three bytes per pixel
    // but the picture has four, so red of pixel 10 is byte 30 in one and byte 40 in the other;
    // alpha is left out.
    int MaxDifferenceFromPicture(const std::vector<unsigned char>& pixels) const
    {
        int worst = 0;
        for (int i = 0; i < kSize * kSize; ++i)
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(pixels[i * 3 + k] - m_Picture[i * 4 + k]));
        return worst;
    }

    float Uniform(const char* name) const
    {
        const GLuint program = m_pManager->GetProgramHandle(4);
        // A name the program does not have leaves this value untouched, so it fails the comparison
        // instead of looking like a real 0.
        float value = -12345.0f;
        glGetUniformfv(program, glGetUniformLocation(program, name), &value);
        return value;
    }

    static CGLTestContext* s_pContext;
    CWorkingFolder* m_pFolder = nullptr;
    CShaderManager* m_pManager = nullptr;
    std::vector<unsigned char> m_Picture;
    GLuint m_Texture = 0;
};
CGLTestContext* FinalPassGL::s_pContext = nullptr;

TEST_F(FinalPassGL, FadeOneShowsThePictureAndFadeZeroShowsBlack)
{
    STPostEffectParams& p = m_pManager->m_PostEffects;
    EXPECT_EQ(p.finalFadePower, 0.0f); // the world fades in from black
    p.finalFadePower = 1.0f;
    // Two levels are allowed for rounding on the way through the shader and the window.
    EXPECT_LE(MaxDifferenceFromPicture(DrawFinalPass()), 2);

    p.finalFadePower = 0.0f;
    for (unsigned char value : DrawFinalPass())
        ASSERT_EQ(value, 0);
}

TEST_F(FinalPassGL, EveryEffectChangesThePicture)
{
    STPostEffectParams& p = m_pManager->m_PostEffects;
    struct
    {
        const char* effect;
        void (*enable)(STPostEffectParams&);
    } cases[] = {
        {"grayness", [](STPostEffectParams& q) { q.grayness = 1.0f; }},
        {"television", [](STPostEffectParams& q) { q.tvEffect = true; }},
        {"lens", [](STPostEffectParams& q)
         { q.lensOn = true, q.lensCentreX = 0.5f, q.lensCentreY = 0.5f, q.lensRadius = 0.4f; }},
        {"radial blur", [](STPostEffectParams& q)
         { q.blurOn = true, q.blurCentreX = 0.5f, q.blurCentreY = 0.5f, q.blurRadius = 2.0f; }},
        {"shock wave", [](STPostEffectParams& q)
         { q.shockOn = true, q.shockCentreX = 0.5f, q.shockCentreY = 0.5f, q.shockTime = 0.1f; }},
    };
    for (const auto& c : cases)
    {
        // Starting from fresh parameters keeps the effects from adding up. The fade has to be
        // raised again, since at its default of 0 the black window would differ from the picture
        // and every case would pass.
        p = STPostEffectParams();
        p.finalFadePower = 1.0f;
        c.enable(p);
        const std::vector<unsigned char> pixels = DrawFinalPass();
        // The bound lies well above the 2 levels that an unchanged picture may differ by.
        EXPECT_GT(MaxDifferenceFromPicture(pixels), 8) << c.effect;
        // Only the grayness case gets here; in a grey picture the three channels agree, give or
        // take one level of rounding.
        if (p.grayness == 1.0f)
            for (int i = 0; i < kSize * kSize; ++i)
            {
                ASSERT_NEAR(pixels[i * 3], pixels[i * 3 + 1], 1) << "pixel " << i;
                ASSERT_NEAR(pixels[i * 3], pixels[i * 3 + 2], 1) << "pixel " << i;
            }
    }
}

TEST_F(FinalPassGL, UniformsCarryTheParameters)
{
    // Width and height differ from each other and from the window, so swapped steps or steps taken
    // from the window size would be caught.
    CEngineSettings::GetInstance()->m_nWidth = 1600;
    CEngineSettings::GetInstance()->m_nHeight = 900;
    // Through the device's slots: a negative radius is stored as 0, a negative time kept.
    CV7REngineOGL* device = CV7REngineOGL::GetInstance();
    device->SetLensEffect(0.25f, 0.75f, -5.0f, true);
    device->SetShockWave(0.5f, 0.5f, -1.0f, true);
    device->SetFadePower(0.5f);
    device->SetGrayness(0.3f);

    // A fixed seed makes the random numbers the same on every run, so the comparison of two of
    // them below cannot fail by chance now and then.
    KvoSrand(1);
    m_pManager->UseProgram(4);
    m_pManager->ApplyProgramUniforms(4, nullptr);
    EXPECT_EQ(Uniform("xStep"), 1.0f / 1600.0f);
    EXPECT_FLOAT_EQ(Uniform("xStep"), 0.000625f);
    EXPECT_EQ(Uniform("yStep"), 1.0f / 900.0f);
    EXPECT_EQ(Uniform("lensRadius"), 0.0f);
    EXPECT_EQ(Uniform("lensCenterX"), 0.25f);
    EXPECT_EQ(Uniform("enableLensEffect"), 1.0f);
    EXPECT_EQ(Uniform("shockWaveTime"), -1.0f);
    EXPECT_EQ(Uniform("enableRadialBlur"), 0.0f);
    EXPECT_EQ(Uniform("fadePower"), 0.5f);
    EXPECT_EQ(Uniform("grayness"), 0.3f);

    const float first = Uniform("randomNumber");
    // Nothing but the random number should move here: a second application with the same
    // parameters has to draw a new one.
    m_pManager->ApplyProgramUniforms(4, nullptr);
    const float second = Uniform("randomNumber");
    EXPECT_NE(first, second);
    EXPECT_GE(first, 0.0f);
    EXPECT_LE(first, 1.0f);
}
} // namespace
