// CShaderManager: GLEW start-up, the OpenGL 2.0 check and the post-effect parameters.
#include "shaders/ShaderManager.h"

#include "platform/Platform.h"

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
    // The engine's log discards what it is given, so the description is not assembled here.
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
    LoadProgramList();
    m_nCurrentProgram = 0;
    glUseProgram(0);
}

void CShaderManager::LoadProgramList()
{
    // The programs of the shader sources are built here once they exist.
}
