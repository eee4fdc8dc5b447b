// CV7REngineOGL: the device's own window with its OpenGL context, and its message handler.
// The messages stay in the engine's Spanish; the platform's message box never waits when
// nobody can answer.
#include "device/V7REngineOGL.h"

#include "platform/Platform.h"

int CV7REngineOGL::CreateDeviceWindow(const char* title, int width, int height, bool fullscreen)
{
    m_bWindowed = !fullscreen;

    // Starting the video subsystem and watching its events stands for registering the window
    // class with its procedure.
    if (!Sys_InitVideo())
    {
        Sys_MessageBox("ERROR", "Fallo registrando la clase.", SYS_MESSAGEBOX_OK, SYS_ANSWER_OK);
        return 2;
    }
    m_bVideoStarted = true;
    m_nMessageWatch = Sys_AddMessageWatch(&CV7REngineOGL::EngineWindowProc, this);

    m_pWindow = Sys_CreateWindow(title, width, height);
    m_bOwnWindow = m_pWindow != nullptr;
    if (m_pWindow == nullptr)
    {
        DestroyDeviceWindow();
        Sys_MessageBox("ERROR", "Error en la creación de la ventana.", SYS_MESSAGEBOX_OK,
                       SYS_ANSWER_OK);
        return 2;
    }

    if (fullscreen && !Sys_SetWindowFullscreen(m_pWindow, true))
    {
        // Unattended, the answer is Yes: the program goes on in a window.
        const ESysMessageBoxAnswer answer = Sys_MessageBox(
            "V7R Engine", "El modo a pantalla completa ha fallado. Quieres usar modo ventana?",
            SYS_MESSAGEBOX_YESNO, SYS_ANSWER_YES);
        if (answer != SYS_ANSWER_YES)
        {
            Sys_MessageBox("ERROR", "Abortando programa.", SYS_MESSAGEBOX_OK, SYS_ANSWER_OK);
            DestroyDeviceWindow();
            return 2;
        }
    }

    if (!Sys_CreateGLContext(m_pWindow))
    {
        DestroyDeviceWindow();
        Sys_MessageBox("ERROR", "No se pude crear un  contexto de render para OpenGL.",
                       SYS_MESSAGEBOX_OK, SYS_ANSWER_OK);
        return 2;
    }
    if (!Sys_MakeGLContextCurrent(m_pWindow))
    {
        DestroyDeviceWindow();
        Sys_MessageBox("ERROR", "No se puede activar el contexto de render OpenGL.",
                       SYS_MESSAGEBOX_OK, SYS_ANSWER_OK);
        return 2;
    }

    // No screen saver or display power-down while the game runs. (An SDL window has no system
    // menu for Alt to open.)
    Sys_DisableScreenSaver();
    Sys_ShowWindow(m_pWindow);
    return 0;
}

void CV7REngineOGL::DestroyDeviceWindow()
{
    if (!m_bWindowed && m_bVideoStarted)
    {
        // Leaving full screen (destroying the window) restores the display mode.
        Sys_ShowCursor(true);
    }
    if (m_bOwnWindow && m_pWindow != nullptr)
    {
        if (!Sys_DestroyGLContext(m_pWindow))
        {
            Sys_MessageBox("SHUTDOWN ERROR", "Ha fallado el release del DC y el RC.",
                           SYS_MESSAGEBOX_OK, SYS_ANSWER_OK);
        }
        Sys_DestroyWindow(m_pWindow);
    }
    m_pWindow = nullptr;
    m_bOwnWindow = false;
    if (m_nMessageWatch != 0)
    {
        Sys_RemoveMessageWatch(m_nMessageWatch);
        m_nMessageWatch = 0;
    }
    if (m_bVideoStarted)
    {
        Sys_QuitVideo();
        m_bVideoStarted = false;
    }
}

void CV7REngineOGL::EngineWindowProc(void* user, const STSysMessage& message)
{
    // The watch ends with the window, which ends with the device; never make a device here.
    if (!HasInstance())
    {
        return;
    }
    CV7REngineOGL* device = GetInstance();
    device->HandleInputMessage(1, message.message, message.wParam, message.lParam);
    switch (message.message)
    {
    case SYS_WM_CLOSE:
        // Closing the window ends the program at once, with status 0.
        Sys_EndProcess();
        return;
    default:
        return;
    }
}
