// CSceneMapManager: the off-screen scene targets the frame draws into and their full-screen quads.
#include "targets/SceneMapManager.h"

#include "V7R/ISprite.h"
#include "batch/BatchRenderer.h"
#include "device/V7REngineOGL.h"
#include "settings/EngineSettings.h"
#include "shaders/ShaderManager.h"
#include "targets/FrameBufferManager.h"

#include <GL/glew.h>

CSceneMapManager::CSceneMapManager() = default;

// The quads are out of the scene's lists, so they are this manager's to free.
CSceneMapManager::~CSceneMapManager()
{
    delete m_pSceneMapSprite;
    delete m_pHighlightSprite;
}

// Works through the addresses of one target index and one sprite pointer, so both maps share the
// same steps.
void CSceneMapManager::CreateMap(const char* name, int program, int* target, ISprite** sprite)
{
    // The index doubles as the "already made" mark, so repeated calls cost nothing and do not leak
    // a second quad.
    if (*target != NO_TARGET)
        return;
    const CEngineSettings* settings = CEngineSettings::GetInstance();
    *target = CFrameBufferManager::GetInstance()->CreateTarget(name, settings->m_nWidth,
                                                               settings->m_nHeight, false);
    // Without an OpenGL context the index stays NO_TARGET, so a later call tries again.
    if (*target == NO_TARGET)
        return;
    // Upright on the screen: the target's rows run bottom to top.
    const float uvRect[4] = {0.0f, 1.0f, 1.0f, -1.0f};
    // The target has to exist first: the quad is created under the same name, which CreateTarget
    // registered as a texture.
    CV7REngineOGL* device = CV7REngineOGL::GetInstance();
    *sprite = device->CreateSprite(0.0f, 0.0f, 1.0f, 1.0f, name, nullptr, uvRect, 5);
    if (*sprite)
    {
        (*sprite)->SetTag(program);
        // Leaves the quad out of the device's own drawing; from here on, the destructor is what
        // frees it.
        device->RemoveSprite(*sprite);
    }
}

void CSceneMapManager::CreateSceneMap()
{
    CreateMap("SceneMap", FINAL_PASS_PROGRAM, &m_nSceneMapTarget, &m_pSceneMapSprite);
}

void CSceneMapManager::CreateHighlightMap()
{
    CreateMap("SceneMap2", HIGHLIGHT_PASS_PROGRAM, &m_nHighlightTarget, &m_pHighlightSprite);
}

void CSceneMapManager::BeginSceneMap()
{
    // Without a camera, BeginPass binds the target and saves the viewport but clears nothing, so
    // the clear follows here.
    CFrameBufferManager::GetInstance()->BeginPass(m_nSceneMapTarget, nullptr, false, false);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CSceneMapManager::BeginHighlightMap()
{
    CFrameBufferManager::GetInstance()->BeginPass(m_nHighlightTarget, nullptr, false, false);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CShaderManager* shaders = CShaderManager::GetInstance();
    // Selected before its uniforms are applied, because OpenGL writes uniforms to the program in
    // use.
    shaders->UseProgram(HIGHLIGHT_PASS_PROGRAM);
    shaders->ApplyProgramUniforms(HIGHLIGHT_PASS_PROGRAM, nullptr);
}

void CSceneMapManager::BindWindowFramebuffer()
{
    // Queued batches belong to the framebuffer still bound, so they are drawn before the switch.
    CBatchRenderer::GetInstance()->FlushAll();
    // GLEW leaves this pointer null where the extension is not loaded; the window's framebuffer is
    // then the one in use anyway.
    if (glBindFramebufferEXT)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT |
            GL_ACCUM_BUFFER_BIT);
    // Set after the clear above, so it applies from the next glClear on.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void CSceneMapManager::DrawSceneMap()
{
    if (m_nSceneMapTarget == NO_TARGET || m_pSceneMapSprite == nullptr)
        return;
    m_pSceneMapSprite->RenderNow();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void CSceneMapManager::DrawHighlightMap()
{
    if (m_pHighlightSprite == nullptr)
        return;
    // The same rectangle CreateMap gave the quad, set again before each draw so that an earlier
    // change of size or place does not carry over.
    m_pHighlightSprite->SetPosition(0.0f, 0.0f);
    m_pHighlightSprite->SetSize(1.0f, 1.0f);
    m_pHighlightSprite->Draw(false);
}

void CSceneMapManager::ResizeSprites()
{
    // Either map may be missing, so the size comes from whichever quad exists. Both cover the
    // whole screen, so one size serves both, and setting it again is what makes each quad rebuild.
    ISprite* reference = m_pSceneMapSprite ? m_pSceneMapSprite : m_pHighlightSprite;
    if (reference == nullptr)
        return;
    const float width = reference->GetWidth();
    const float height = reference->GetHeight();
    for (ISprite* sprite : {m_pSceneMapSprite, m_pHighlightSprite})
        if (sprite)
            sprite->SetSize(width, height);
}
