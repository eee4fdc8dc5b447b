// A hidden window with an OpenGL context for the GL tests, and a helper that runs a test in a
// chosen folder (the engine reads its archives and loose files relative to the working folder).
#pragma once

#include "platform/Platform.h"

#include <GL/glew.h>

#include <filesystem>

class CGLTestContext
{
  public:
    // A window of the given size whose context is current afterwards; IsReady tells.
    CGLTestContext(int width, int height)
    {
        if (!Sys_InitVideo())
            return;
        m_bVideo = true;
        m_pWindow = Sys_CreateWindow("MRVN test", width, height);
        if (!m_pWindow || !Sys_CreateGLContext(m_pWindow))
            return;
        const GLenum result = glewInit();
        m_bReady = (result == GLEW_OK || result == GLEW_ERROR_NO_GLX_DISPLAY) &&
                   glGetString(GL_VERSION) != nullptr;
    }
    ~CGLTestContext()
    {
        Sys_DestroyWindow(m_pWindow);
        if (m_bVideo)
            Sys_QuitVideo();
    }
    CGLTestContext(const CGLTestContext&) = delete;
    CGLTestContext& operator=(const CGLTestContext&) = delete;

    bool IsReady() const { return m_bReady; }

  private:
    bool m_bVideo = false;
    bool m_bReady = false;
    SysWindow* m_pWindow = nullptr;
};

// Makes a folder the working folder while it lives.
class CWorkingFolder
{
  public:
    explicit CWorkingFolder(const std::filesystem::path& folder)
        : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CWorkingFolder() { std::filesystem::current_path(m_Previous); }
    CWorkingFolder(const CWorkingFolder&) = delete;
    CWorkingFolder& operator=(const CWorkingFolder&) = delete;

  private:
    std::filesystem::path m_Previous;
};
