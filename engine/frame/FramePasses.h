/*
 * CFramePasses: the passes of a frame that other managers perform, one named call each. The
 * order of the frame lives in the device's BeginScene and EndScene; what each pass does lives
 * here, as a call into the manager that owns it. A pass whose manager cannot do its part yet
 * is an empty body below, so that the manager fills in its own pass without touching the
 * frame's order.
 *
 * Every pass reports its name to the trace hook when one is installed (tests follow the order
 * of a frame with it).
 */
#pragma once

class ISprite;

using FramePassTrace = void (*)(const char* pass);

class CFramePasses
{
  public:
    // Scene registry: every model of the scene advances its material timers.
    static void UpdateSceneModels();
    // Shadow manager: makes its "ShadowMap" target (4096 x 4096), light camera and sphere on
    // first use and renders the dynamic shadow pass.
    static void RenderDynamicShadows();
    // Shadow manager: makes its "StaticShadowMap" target on first use and renders the static
    // shadow pass.
    static void RenderStaticShadows();
    // Scene registry: whether any model is highlighted.
    static bool HasHighlightedModels();
    // Scene-map manager: makes the "SceneMap2" target and quad on first use, binds it, clears
    // it to (0, 0, 0, 0) with depth and selects the HighlightPass program.
    static void BeginHighlightPass();
    // Scene registry: the highlighted models in the view frustum.
    static void RenderHighlightedModels();
    // Effects manager: draws the particle caches (waiting a bounded time for its thread).
    static void DrawEffects();
    // Scene-map manager: makes the "SceneMap" target and quad on first use, binds it, enables
    // depth testing and clears it to (0, 0, 0, 1) with depth.
    static void BeginScenePass();
    // Scene registry: every model in the frustum, exempt from culling or highlighted, then the
    // scene's sprites.
    static void RenderScene();
    // Immediate-draw caches: the line cache, then the filled-triangle cache, draw and empty.
    static void DrawImmediateCaches();
    // Scene-map manager: the batch renderer flushes into the scene target, the window's
    // framebuffer is bound and cleared (colour, depth, stencil, accumulation), clear colour
    // (0, 0, 0, 1).
    static void EndScenePass();
    // Scene-map manager: draws the SceneMap quad on the window with the FinalPass program and
    // the post effects (when the target exists), then restores the colour mask.
    static void ComposeScene();
    // Batch renderer: the 2D quads queued during the frame, in queue order.
    static void FlushSpriteQueue();
    // Scene-map manager: queues the SceneMap2 quad at (0, 0), size (1, 1); the next flush of
    // the sprite queue (the next frame's) draws it first.
    static void QueueHighlightQuad();
    // Text overlay: draws and empties the queued texts.
    static void DrawTexts();
    // Effects manager: lets its thread build the next frame's effects.
    static void ReleaseEffectsThread();

    // After a change of screen size: the framebuffer manager resizes every render target.
    static void ResizeRenderTargets(int width, int height);
    // After a change of display mode: the shadow manager resizes its maps, the scene-map
    // manager its full-screen quads.
    static void ResizeShadowTargets();
    static void ResizeSceneMapQuads();

    // The loading screen's full-screen sprite (not entered into the scene): position (0, 0),
    // size (1, 1), the texture, UV rectangle (0, 1, 1, -1), blend mode 10. Null while sprites
    // cannot be made.
    static ISprite* CreateLoadingScreenSprite(const char* texture);

    // Tests: called with each pass's name as it runs; null to stop.
    static void SetTrace(FramePassTrace trace) { s_Trace = trace; }

    // The frame skips work whose result no picture shows: the window clear at the start of an
    // off-screen frame (the scene pass's end clears it again) and the full final pass while
    // every post effect is off (its plain form gives the same pixels). Tests and benchmarks
    // turn that off to compare the pictures and the costs with and without.
    static void SetShortcuts(bool on) { s_bShortcuts = on; }
    static bool ShortcutsOn() { return s_bShortcuts; }

  private:
    static void Trace(const char* pass)
    {
        if (s_Trace)
            s_Trace(pass);
    }

    static inline FramePassTrace s_Trace = nullptr;
    static inline bool s_bShortcuts = true;
};
