// CShaderManager: GLEW start-up, the OpenGL 2.0 check and the post-effect parameters.
#include "shaders/ShaderManager.h"

#include "platform/Platform.h"
#include "shared/EngineLog.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>

CShaderManager::CShaderManager()
{
    m_bEnabled = StartGLEW();
    m_nCurrentProgram = 0;
    LogGPUInfo();
}

CShaderManager::~CShaderManager() = default;

bool CShaderManager::StartGLEW()
{
    const GLenum result = glewInit();
    // Debian's GLEW is built for GLX: on an EGL context it reports no GLX display after it has
    // loaded every entry point, which is as good as success when the context answers.
    const bool started =
        result == GLEW_OK ||
        (result == GLEW_ERROR_NO_GLX_DISPLAY && glGetString(GL_VERSION) != nullptr);
    return started && glewIsSupported("GL_VERSION_2_0");
}

void CShaderManager::LogGPUInfo()
{
    auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value != nullptr ? reinterpret_cast<const char*>(value) : "NOT AVALIABLE";
    };
    g_EngineLog.Write("\n----------------GPU INFO---------------\n");
    g_EngineLog.Write("Vendor: %s\n", text(GL_VENDOR));
    g_EngineLog.Write("Renderer: %s\n", text(GL_RENDERER));
    g_EngineLog.Write("OpenGL Version: %s\n", text(GL_VERSION));
    g_EngineLog.Write("GLSL Version: %s\n", text(GL_SHADING_LANGUAGE_VERSION));
    g_EngineLog.Write("--------------------------------------\n\n");
}

void CShaderManager::LoadPrograms()
{
    // The manager may have been made (by a post-effect setting) before the context existed.
    if (!m_bEnabled)
    {
        m_bEnabled = StartGLEW();
    }
    if (!m_bEnabled)
    {
        Sys_MessageBox("ERROR", "Your graphics card does not support OpenGL 2.0!\nGame will be closed.",
                       SYS_MESSAGEBOX_OK, SYS_ANSWER_OK);
        // A failed start, so not the ordinary end of the program.
        std::exit(1);
    }
    g_EngineLog.Write("LOADING SHADERS\n-------------------------------------\n\n");
    LoadProgramList();
    m_nCurrentProgram = 0;
    glUseProgram(0);
}

void CShaderManager::LoadProgramList()
{
    // The programs of the shader sources are built here once they exist.
}
