/*
 * CFrameBufferManager: every render target (framebuffer objects with their colour and depth
 * textures), by name. A target's main texture (its colour texture, or the depth texture of a
 * depth-only target) is registered under the target's name in the skin manager, so sprites and
 * programs sample it like a texture file; a colour target's depth texture is registered as
 * "<name>Depth". Targets are never removed, so an index stays valid.
 *
 * BeginPass and EndPass frame an off-screen pass: the target is bound, the viewport saved and
 * restored, and a pass seen from a camera sets that camera up (the shadow passes place their
 * light camera here).
 *
 * Created on first use through GetInstance. Deleted by the device's shutdown; the textures and
 * framebuffer objects live as long as the OpenGL context.
 */
#pragma once

#include "shared/KvoVector.h"
#include "shared/Singleton.h"

#include <GL/glew.h>

class CFlatCamera;

// One render target.
struct STFrameBuffer
{
    GLuint colourTexture; // 0 for a depth-only target
    GLuint depthTexture;
    int skinTexture; // the main texture's index in the skin manager's texture list
    GLuint framebuffer;
    int width;
    int height;
    // The size at creation over the screen size of that moment; later screen sizes scale by it.
    float widthRatio;
    float heightRatio;
    char name[128];
};

class CFrameBufferManager : public ISingleton<CFrameBufferManager>
{
  public:
    // "No target" in the callers' index fields.
    static constexpr int NO_TARGET = 0xffff;

    CFrameBufferManager();
    ~CFrameBufferManager();
    CFrameBufferManager(const CFrameBufferManager&) = delete;
    CFrameBufferManager& operator=(const CFrameBufferManager&) = delete;

    // The index of the target of that name (exact case) when there is one, whatever its size
    // and kind; else a new target's. An incomplete framebuffer is logged and kept. NO_TARGET
    // while no OpenGL context has been started.
    int CreateTarget(const char* name, int width, int height, bool depthOnly);
    // Follows a new screen size: a colour target takes its ratios of it; a depth-only target
    // becomes a square of side trunc(W x f + f x H), f being the reduced-target scale.
    void ResizeTarget(int index, int screenWidth, int screenHeight);
    // Every target, in index order.
    void ResizeAll(int screenWidth, int screenHeight);

    // Binds the target and saves the viewport. With a camera, also sets the pass up: places
    // the camera (a shadow pass places the light camera, the fixed shadow frustum unless
    // forceLightSetup), applies the target's viewport, pushes the camera, clears depth (and
    // switches colour writes off for a shadow pass), loads the camera's projection and view.
    // NO_TARGET does nothing.
    void BeginPass(int index, CFlatCamera* camera, bool shadowPass, bool forceLightSetup);
    // Flushes the batches, binds the window's framebuffer, takes the pass's camera off the
    // stack and restores the saved viewport and the frame's state.
    void EndPass(int index);

    int GetTargetCount() const { return static_cast<int>(m_Targets.GetCount()); }
    // Null for an index that is not a target's.
    const STFrameBuffer* GetTarget(int index);
    // NO_TARGET when no target has that name.
    int FindTarget(const char* name);

  private:
    CKvoVector<STFrameBuffer> m_Targets;
    int m_SavedViewport[4] = {0, 0, 0, 0};
    // Whether the open pass pushed a camera that EndPass takes off again.
    bool m_bPassPushedCamera = false;
};
