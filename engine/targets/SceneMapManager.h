/*
 * CSceneMapManager: the off-screen scene targets the frame draws into and their full-screen
 * quads. "SceneMap" takes the whole 3D frame and reaches the window through the FinalPass
 * program (and so through the post effects); "SceneMap2" takes the highlighted models alone,
 * on a transparent background, and is laid over the picture through the HighlightPass program
 * by the next flush of the 2D queue.
 *
 * The quads are sprites the manager keeps out of the device's sprite list, so that only it
 * draws them.
 *
 * Created on first use through GetInstance. Deleted by the device's shutdown.
 */
#pragma once

#include "shared/Singleton.h"

class ISprite;

class CSceneMapManager : public ISingleton<CSceneMapManager>
{
  public:
    static constexpr int NO_TARGET = 0xffff;
    // The programs the quads are drawn with.
    static constexpr int FINAL_PASS_PROGRAM = 4;
    static constexpr int HIGHLIGHT_PASS_PROGRAM = 35;

    CSceneMapManager();
    ~CSceneMapManager();
    CSceneMapManager(const CSceneMapManager&) = delete;
    CSceneMapManager& operator=(const CSceneMapManager&) = delete;

    // The target at the screen size and its quad, once.
    void CreateSceneMap();
    void CreateHighlightMap();
    // Bind the target and clear it: the scene map to opaque black, the highlight map to
    // transparent black, with the HighlightPass program selected.
    void BeginSceneMap();
    void BeginHighlightMap();
    // The scene map's quad at once on the bound framebuffer, then every colour channel on.
    void DrawSceneMap();
    // The highlight quad over the whole screen, queued for the next 2D flush.
    void DrawHighlightMap();
    // After a display-mode change: the quads rebuild their rectangles for the new screen.
    void ResizeSprites();
    // Frame end: the batches flushed into the scene map, the window's framebuffer bound and
    // cleared, clear colour opaque black.
    void BindWindowFramebuffer();

    int GetSceneMapTarget() const { return m_nSceneMapTarget; }
    int GetHighlightTarget() const { return m_nHighlightTarget; }
    ISprite* GetSceneMapSprite() const { return m_pSceneMapSprite; }
    ISprite* GetHighlightSprite() const { return m_pHighlightSprite; }

  private:
    // The target of that name at the screen size, and its quad drawn with the program.
    void CreateMap(const char* name, int program, int* target, ISprite** sprite);

    int m_nSceneMapTarget = NO_TARGET;
    int m_nHighlightTarget = NO_TARGET;
    ISprite* m_pSceneMapSprite = nullptr;
    ISprite* m_pHighlightSprite = nullptr;
};
