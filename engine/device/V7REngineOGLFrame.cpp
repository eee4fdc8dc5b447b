// CV7REngineOGL: the frame. BeginScene reads input, sets up projection and view from the active
// camera, renders the shadow maps and binds the off-screen scene target; the game draws; EndScene
// draws the scene into that target, composes it on the window with the post effects, draws the
// 2D layer and the texts, presents the frame and lets the effects thread build the next one.
// The passes themselves belong to their managers (frame/FramePasses.h); the order is here.
#include "device/V7REngineOGL.h"

#include "V7R/RenderValues.h"

#include "batch/BatchRenderer.h"
#include "frame/FramePasses.h"
#include "platform/Platform.h"
#include "settings/EngineSettings.h"
#include "state/GLState.h"

#include <GL/glew.h>

void CV7REngineOGL::SetupCamera(IFreeCamera* camera)
{
    SetClipPlanes(1.0f, 50000.0f);
    m_ViewProjection.SetProjectionMode(camera->m_nProjectionMode);
}

void CV7REngineOGL::SetupView(IFreeCamera* camera)
{
    SetViewFromCamera(camera);
    m_ViewProjection.SetZoom(camera->GetZoom());
}

void CV7REngineOGL::SetViewFromCamera(IFreeCamera* camera)
{
    CVector3D right, up, direction, position;
    camera->GetViewVectors(&right, &up, &direction, &position);
    m_ViewProjection.SetView(right, up, direction, position);
}

int CV7REngineOGL::BeginScene(bool, bool, bool)
{
    PollInput();
    // A look lasts at most one frame: the final pass, the overlay fade and the highlight pass
    // take new uniforms every frame (the post-effect parameters, the random number), so the
    // first application of each look in a frame is whole.
    CGLState::GetInstance().ClearLook();
    CEngineSettings* settings = CEngineSettings::GetInstance();
    settings->ResetStatistics();
    // Clears with the colour set at the end of the previous frame. A frame drawn off-screen
    // clears the window again before anything reaches it (the end of the scene pass), so only
    // a 2D-only frame, which draws straight into the window, pays for this clear.
    if (m_b2DOnly || !CFramePasses::ShortcutsOn())
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(m_fClearColour[0], m_fClearColour[1], m_fClearColour[2], m_fClearColour[3]);

    // The game keeps a camera on the stack; without one the frame keeps the last view.
    IFreeCamera* camera = GetActiveCamera();
    if (camera)
    {
        SetupCamera(camera);
        SetupView(camera);
    }
    if (m_b2DOnly)
        return 0; // the frame draws straight into the window

    CFramePasses::UpdateSceneModels();

    const int shadowLevel = settings->m_nShadowLevel;
    if (shadowLevel >= 1 && shadowLevel <= 3)
    {
        CFramePasses::RenderDynamicShadows();
        if (m_bStaticShadowRequest || m_bStaticShadowsAlways)
        {
            CFramePasses::RenderStaticShadows();
            m_bStaticShadowRequest = false;
        }
    }

    // The shadow passes changed the clip planes and the projection.
    if (camera)
        SetupCamera(camera);

    if (CFramePasses::HasHighlightedModels())
    {
        CFramePasses::BeginHighlightPass();
        if (camera)
            SetupView(camera);
        CFramePasses::RenderHighlightedModels();
        CFramePasses::DrawEffects();
    }

    CFramePasses::BeginScenePass();
    if (camera)
        SetupView(camera);
    return 0;
}

void CV7REngineOGL::EndScene()
{
    if (!m_b2DOnly)
    {
        CFramePasses::RenderScene();
        CFramePasses::DrawEffects();
        CFramePasses::DrawImmediateCaches();
        CEngineSettings::GetInstance()->DrawStatistics();
        CFramePasses::EndScenePass();
    }

    CBatchRenderer* batch = CBatchRenderer::GetInstance();
    const int polygonMode = batch->GetPolygonMode();
    SetPolygonMode(POLYGON_FILL);
    if (glIsEnabled(GL_LIGHTING))
        glDisable(GL_LIGHTING);

    if (!m_b2DOnly)
        CFramePasses::ComposeScene();
    CFramePasses::FlushSpriteQueue();
    if (!m_b2DOnly && CFramePasses::HasHighlightedModels())
        CFramePasses::QueueHighlightQuad();

    SetClipPlanes(0.1f, 500.0f);
    if (m_bTextOverlayEnabled)
        CFramePasses::DrawTexts();
    SetClipPlanes(1.0f, 50000.0f);

    SetPolygonMode(polygonMode);
    if (m_pWindow)
        Sys_SwapWindow(m_pWindow);
    ResetFrameInput(false);
    if (IFreeCamera* camera = GetActiveCamera())
        m_ViewProjection.SetProjectionMode(camera->m_nProjectionMode);
    CFramePasses::ReleaseEffectsThread();
}
