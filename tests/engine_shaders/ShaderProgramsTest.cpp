// The shader programs on Mesa: every program of the list builds from the archive and from the
// loose files, a missing source is reported, ids without a source draw with their stand-in,
// and selecting the program in use again does nothing.
#include "GLTestContext.h"
#include "TempFolder.h"

#include "device/V7REngineOGL.h"
#include "shaders/ShaderManager.h"
#include "shaders/ShaderPrograms.h"
#include "shared/Diagnostics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

// One context serves the whole suite, while each test gets its own device and shader manager.
// TearDown destroys those while the context still exists, because deleting programs needs it.
class ShaderProgramsGL : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        Sys_SetUnattended(1);
        s_pContext = new CGLTestContext(64, 64);
    }
    static void TearDownTestSuite()
    {
        delete s_pContext;
        s_pContext = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(s_pContext->IsReady()) << "no OpenGL context";
        CShaderManager::SetBuildLogStream(stderr);
    }
    void TearDown() override
    {
        // The device's shutdown deletes the shader manager (and its programs) with it.
        CV7REngineOGL::DestroyInstance();
        CShaderManager::SetBuildLogStream(nullptr);
    }

    // Handle 0 counts as not linked without asking OpenGL: querying it would raise an error that a
    // later glGetError would pick up.
    static bool Linked(GLuint program)
    {
        GLint linked = GL_FALSE;
        if (program)
            glGetProgramiv(program, GL_LINK_STATUS, &linked);
        return linked == GL_TRUE;
    }

    static CGLTestContext* s_pContext;
};
CGLTestContext* ShaderProgramsGL::s_pContext = nullptr;

TEST_F(ShaderProgramsGL, EveryProgramBuildsFromTheArchiveAndFromLooseFiles)
{
    for (const bool fromArchive : {true, false})
    {
        SCOPED_TRACE(fromArchive ? "from Shaders.cvk" : "from loose files");
        CTempFolder loose;
        // Only the Shaders folder is copied, not the archive, so the second round has nothing but
        // loose files to load.
        fs::copy(fs::path(MRVN_RUN_DIR) / "Shaders", loose.Path() / "Shaders",
                 fs::copy_options::recursive);
        // Set before the manager and device are created, since the current folder decides whether
        // an archive is found. Declared after the temporary folder, so it is destroyed first.
        CWorkingFolder folder(fromArchive ? fs::path(MRVN_RUN_DIR) : loose.Path());

        CDiagnosticCapture capture;
        CShaderManager* manager = CShaderManager::GetInstance();
        EXPECT_EQ(CV7REngineOGL::GetInstance()->GetShadersArchive() != nullptr, fromArchive);
        manager->LoadPrograms();
        ASSERT_TRUE(manager->IsEnabled());
        EXPECT_TRUE(capture.GetReports().empty());
        for (const STShaderProgramSource& program : g_ShaderPrograms)
            EXPECT_TRUE(Linked(manager->GetProgramHandle(program.id)))
                << "program " << program.id << " " << program.name;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // Without this the second round would get the first round's device back, archive included.
        // TearDown calls it once more with no device left.
        CV7REngineOGL::DestroyInstance();
    }
}

TEST_F(ShaderProgramsGL, AMissingSourceIsReportedAndOnlyItsProgramFails)
{
    CTempFolder loose;
    fs::copy(fs::path(MRVN_RUN_DIR) / "Shaders", loose.Path() / "Shaders",
             fs::copy_options::recursive);
    // Program 1 needs this file and program 5 does not, which the last two checks rely on.
    fs::remove(loose.Path() / "Shaders" / "Color.frag");
    CWorkingFolder folder(loose.Path());

    CDiagnosticCapture capture;
    CShaderManager* manager = CShaderManager::GetInstance();
    manager->LoadPrograms();
    // Fatal, because the next lines read element 0, which an empty list does not have.
    ASSERT_EQ(capture.GetReports().size(), 1u);
    EXPECT_EQ(capture.GetReports()[0].condition, "NULL && \"error loading shader!\"");
    EXPECT_EQ(capture.GetReports()[0].source, "ShaderManager");
    EXPECT_FALSE(Linked(manager->GetProgramHandle(1)));
    EXPECT_TRUE(Linked(manager->GetProgramHandle(5)));
}

TEST_F(ShaderProgramsGL, EveryIdDrawsWithABuiltProgramOrTheFixedPipeline)
{
    CWorkingFolder folder(MRVN_RUN_DIR);
    CShaderManager* manager = CShaderManager::GetInstance();
    manager->LoadPrograms();

    // Pairs of the id asked for and the id whose program is really built: 26 draws with 30, 9 with
    // 5. A builtId of 0 means no program at all, as for 23 and 3.
    const struct
    {
        int id;
        int builtId;
    } standIns[] = {{26, 30}, {16, 30}, {17, 30}, {32, 30}, {2, 30}, {8, 30},
                    {11, 30}, {12, 30}, {9, 5},   {29, 27}, {23, 0}, {3, 0}};
    for (const auto& c : standIns)
        EXPECT_EQ(CShaderManager::GetBuiltProgramId(c.id), c.builtId) << c.id;

    for (int id = 0; id < SHADER_PROGRAM_SLOTS; ++id)
    {
        const int built = CShaderManager::GetBuiltProgramId(id);
        EXPECT_EQ(manager->GetProgramHandle(id), manager->GetProgramHandle(built)) << id;
        if (built != 0)
        {
            EXPECT_TRUE(Linked(manager->GetProgramHandle(id))) << id;
        }
        else
            EXPECT_EQ(manager->GetProgramHandle(id), 0u) << id;
    }

    manager->UseProgram(26);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current), manager->GetProgramHandle(30));
    // The manager remembers the id asked for, 26, although OpenGL has the program of 30 bound.
    EXPECT_EQ(manager->GetCurrentProgram(), 26);
}

TEST_F(ShaderProgramsGL, SelectingTheProgramInUseIssuesNoCall)
{
    CWorkingFolder folder(MRVN_RUN_DIR);
    CShaderManager* manager = CShaderManager::GetInstance();
    manager->LoadPrograms();
    GLint current = 0;

    manager->UseProgram(30);
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current), manager->GetProgramHandle(30));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));

    // Behind the manager's back; selecting 30 again must not touch OpenGL.
    glUseProgram(0);
    // The manager compares with the id it remembers, still 30, and returns early. Had it bound the
    // program, the query below would give its handle instead of 0.
    manager->UseProgram(30);
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);

    // 5 differs from the remembered 30, so this call does reach OpenGL; 0 then unbinds.
    manager->UseProgram(5);
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current), manager->GetProgramHandle(5));
    manager->UseProgram(0);
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

// One test per program of the list, named by id and name; the programs come from the run
// folder's "Shaders.cvk".
class ShaderProgramList : public ::testing::TestWithParam<STShaderProgramSource>
{
  protected:
    // Programs are loaded once for all parameters, as the tests only query them. Without a context
    // loading is skipped, and each test fails on its own first check.
    static void SetUpTestSuite()
    {
        Sys_SetUnattended(1);
        s_pContext = new CGLTestContext(32, 32);
        if (!s_pContext->IsReady())
            return;
        CWorkingFolder folder(MRVN_RUN_DIR);
        CShaderManager::SetBuildLogStream(stderr);
        CShaderManager::GetInstance()->LoadPrograms();
    }
    static void TearDownTestSuite()
    {
        // The device goes before the context, since its programs are deleted through it.
        CV7REngineOGL::DestroyInstance();
        CShaderManager::SetBuildLogStream(nullptr);
        delete s_pContext;
        s_pContext = nullptr;
    }
    static CGLTestContext* s_pContext;
};
CGLTestContext* ShaderProgramList::s_pContext = nullptr;

TEST_P(ShaderProgramList, CompilesAndLinks)
{
    ASSERT_TRUE(s_pContext->IsReady()) << "no OpenGL context";
    const GLuint program = CShaderManager::GetInstance()->GetProgramHandle(GetParam().id);
    ASSERT_NE(program, 0u);
    GLuint shaders[2] = {};
    GLsizei count = 0;
    // The shaders must stay attached after linking for this to find them. At most two are
    // returned, so a third would go unnoticed.
    glGetAttachedShaders(program, 2, &count, shaders);
    ASSERT_EQ(count, 2);
    for (GLuint shader : shaders)
    {
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        EXPECT_EQ(compiled, GL_TRUE);
    }
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE) << GetParam().vertexPath << " + " << GetParam().fragmentPath;
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique;
// the id keeps two programs of the same name apart.
INSTANTIATE_TEST_SUITE_P(Programs, ShaderProgramList, ::testing::ValuesIn(g_ShaderPrograms),
                         [](const auto& info)
                         { return "id" + std::to_string(info.param.id) + "_" + info.param.name; });

// Its own suite: the version override must reach the first context the process makes.
TEST(ShaderStartup, WithoutOpenGL2TheProgramEndsWithAMessageAndAFailure)
{
    // Mesa reports the version it is told to; GLEW then finds no OpenGL 2.0.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Sys_SetUnattended(1);
    // The threadsafe style runs the test again in a child process, so the override set in this
    // block never reaches the parent's environment. The child must exit with code 1 and print the
    // message to stderr.
    EXPECT_EXIT(
        {
            setenv("MESA_GL_VERSION_OVERRIDE", "1.5", 1);
            CGLTestContext context(32, 32);
            CShaderManager manager;
            manager.LoadPrograms();
        },
        ::testing::ExitedWithCode(1), "does not support OpenGL 2.0");
}
} // namespace
