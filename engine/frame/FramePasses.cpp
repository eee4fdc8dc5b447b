// CFramePasses: each pass of the frame as a call into its manager.
#include "frame/FramePasses.h"

#include "V7R/RenderValues.h"

#include "batch/BatchRenderer.h"
#include "batch/VertexCache.h"
#include "device/V7REngineOGL.h"
#include "fx/FXManager.h"
#include "scene/SceneRegistry.h"
#include "shadows/ShadowManager.h"
#include "sprites/Sprite.h"
#include "targets/FrameBufferManager.h"
#include "targets/SceneMapManager.h"
#include "text/TextOverlay.h"

// Turns each step of BeginScene and EndScene into calls on the manager that does the work, keeping
// no frame state between passes. The shadow and off-screen passes first have their manager create
// the target, then draw into it or bind it, so those pairs must stay in order. Passes report their
// name before testing whether their manager exists, so a trace shows a pass even when it had
// nothing to do. Where HasInstance is tested, a missing manager means the pass is skipped.
void CFramePasses::UpdateSceneModels()
{
    Trace("UpdateSceneModels");
    CSceneRegistry::GetInstance()->UpdateModels();
}

void CFramePasses::RenderDynamicShadows()
{
    Trace("RenderDynamicShadows");
    CShadowManager* shadows = CShadowManager::GetInstance();
    shadows->CreateShadowMap();
    shadows->RenderShadowMap();
}

// BeginScene runs this only on request or when static shadows are set to run always, while the
// dynamic pass runs in every off-screen frame with a shadow level of 1 to 3.
void CFramePasses::RenderStaticShadows()
{
    Trace("RenderStaticShadows");
    CShadowManager* shadows = CShadowManager::GetInstance();
    shadows->CreateStaticShadowMap();
    shadows->RenderStaticShadowMap();
}

bool CFramePasses::HasHighlightedModels()
{
    // Asked in both BeginScene and EndScene, and not traced, since it is a question and not a
    // pass. The instance test comes first, so asking does not need a registry.
    return CSceneRegistry::HasInstance() && CSceneRegistry::GetInstance()->HasHighlighted();
}

void CFramePasses::BeginHighlightPass()
{
    Trace("BeginHighlightPass");
    CSceneMapManager* maps = CSceneMapManager::GetInstance();
    maps->CreateHighlightMap();
    maps->BeginHighlightMap();
}

void CFramePasses::RenderHighlightedModels()
{
    Trace("RenderHighlightedModels");
    CSceneRegistry::GetInstance()->RenderHighlighted();
}

// Can run twice in a frame: after the highlighted models into their map, and after the scene's
// models into the scene target.
void CFramePasses::DrawEffects()
{
    Trace("DrawEffects");
    if (CFXManager::HasInstance())
        CFXManager::GetInstance()->Draw();
}

void CFramePasses::BeginScenePass()
{
    Trace("BeginScenePass");
    CSceneMapManager* maps = CSceneMapManager::GetInstance();
    maps->CreateSceneMap();
    maps->BeginSceneMap();
}

void CFramePasses::RenderScene()
{
    Trace("RenderScene");
    CSceneRegistry::GetInstance()->RenderAll();
}

void CFramePasses::DrawImmediateCaches()
{
    Trace("DrawImmediateCaches");
    CV7REngineOGL* device = CV7REngineOGL::GetInstance();
    // Either cache may be null and is then passed over. The flush has to come before EndScenePass,
    // while the scene target is still bound.
    if (CVertexCache* lines = device->GetLineCache())
        lines->FlushLines();
    if (CVertexCache* triangles = device->GetTriangleCache())
        triangles->FlushTriangles();
}

void CFramePasses::EndScenePass()
{
    Trace("EndScenePass");
    // From here on drawing goes to the window, so whatever belongs in the scene picture must be
    // drawn before this.
    CSceneMapManager::GetInstance()->BindWindowFramebuffer();
}

void CFramePasses::ComposeScene()
{
    Trace("ComposeScene");
    if (CSceneMapManager::HasInstance())
        CSceneMapManager::GetInstance()->DrawSceneMap();
}

void CFramePasses::FlushSpriteQueue()
{
    Trace("FlushSpriteQueue");
    // Also runs in a 2D-only frame, where it draws the queued quads without a composed scene
    // beneath them.
    CBatchRenderer::GetInstance()->FlushScreen();
}

void CFramePasses::QueueHighlightQuad()
{
    Trace("QueueHighlightQuad");
    if (CSceneMapManager::HasInstance())
        CSceneMapManager::GetInstance()->DrawHighlightMap();
}

void CFramePasses::DrawTexts()
{
    Trace("DrawTexts");
    if (CTextOverlay* overlay = CV7REngineOGL::GetInstance()->GetTextOverlay())
        overlay->Draw();
}

void CFramePasses::ReleaseEffectsThread()
{
    Trace("ReleaseEffectsThread");
    if (CFXManager::HasInstance())
    {
        // The next pass turns the particles toward the camera of the frame just drawn.
        CFXManager* effects = CFXManager::GetInstance();
        // The matrix is handed over before the release, so the thread does not start on the
        // previous frame's view.
        effects->SetViewMatrix(*CV7REngineOGL::GetInstance()->GetViewMatrix());
        effects->ReleaseThread();
    }
}

void CFramePasses::ResizeRenderTargets(int width, int height)
{
    Trace("ResizeRenderTargets");
    // Without a framebuffer manager there are no targets of its to resize, and none is made just
    // for this.
    if (CFrameBufferManager::HasInstance())
        CFrameBufferManager::GetInstance()->ResizeAll(width, height);
}

void CFramePasses::ResizeShadowTargets()
{
    Trace("ResizeShadowTargets");
    if (CShadowManager::HasInstance())
        CShadowManager::GetInstance()->ResizeShadowMaps();
}

void CFramePasses::ResizeSceneMapQuads()
{
    Trace("ResizeSceneMapQuads");
    if (CSceneMapManager::HasInstance())
        CSceneMapManager::GetInstance()->ResizeSprites();
}

ISprite* CFramePasses::CreateLoadingScreenSprite(const char* texture)
{
    Trace("CreateLoadingScreenSprite");
    // v runs from 1 at the top to 0 at the bottom: the picture the other way up from an
    // ordinary sprite's mapping.
    const float uvRect[4] = {0.0f, 1.0f, 1.0f, -1.0f};
    CSprite* sprite =
        new CSprite(0.0f, 0.0f, 1.0f, 1.0f, texture, nullptr, uvRect, BLEND_SPRITE_ALPHA);
    // Unlit, as every sprite of the game: the fixed pipeline would light the picture with the
    // scene's light and read its texture coordinates from the wrong unit.
    sprite->SetTag(PROGRAM_NO_LIGHT);
    // The sprite comes straight from new and is in no registry, so the caller holds the only
    // pointer given out here and must see to its deletion.
    return sprite;
}
