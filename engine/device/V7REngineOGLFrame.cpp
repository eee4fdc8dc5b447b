// CV7REngineOGL: the frame. BeginScene polls input, clears and sets up the active camera;
// EndScene presents the frame, clears the frame's input edges and lets the effects thread run.
// The scene passes between (models, shadows, scene maps, post effects, sprites, texts) join
// here as their managers are built.
#include "device/V7REngineOGL.h"

#include "batch/BatchRenderer.h"
#include "fx/FXManager.h"
#include "platform/Platform.h"
#include "settings/EngineSettings.h"
#include "text/TextOverlay.h"

#include <GL/gl.h>

int CV7REngineOGL::BeginScene(bool, bool, bool)
{
    PollInput();
    CEngineSettings::GetInstance()->ResetStatistics();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(m_fClearColour[0], m_fClearColour[1], m_fClearColour[2], m_fClearColour[3]);
    if (IFreeCamera* camera = GetActiveCamera())
    {
        SetClipPlanes(1.0f, 50000.0f);
        m_ViewProjection.SetProjectionMode(camera->m_nProjectionMode);
    }
    return 0;
}

void CV7REngineOGL::EndScene()
{
    CBatchRenderer* batch = CBatchRenderer::GetInstance();
    const int polygonMode = batch->GetPolygonMode();
    SetPolygonMode(12);
    if (glIsEnabled(GL_LIGHTING))
    {
        glDisable(GL_LIGHTING);
    }
    SetClipPlanes(0.1f, 500.0f);
    if (m_bTextOverlayEnabled && m_pTextOverlay != nullptr)
    {
        m_pTextOverlay->Draw();
    }
    SetClipPlanes(1.0f, 50000.0f);
    SetPolygonMode(polygonMode);
    Sys_SwapWindow(m_pWindow);
    ResetFrameInput(false);
    if (IFreeCamera* camera = GetActiveCamera())
    {
        m_ViewProjection.SetProjectionMode(camera->m_nProjectionMode);
    }
    if (CFXManager::HasInstance())
    {
        CFXManager::GetInstance()->ReleaseThread();
    }
}
