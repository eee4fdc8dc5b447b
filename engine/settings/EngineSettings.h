/*
 * CEngineSettings: the engine's global settings and per-frame statistics (back-buffer size,
 * full screen, shadow level, fog of war and effects switches, draw range, triangle counters).
 * Created zeroed on first use, filled by Init when the device starts, deleted by the device's
 * shutdown.
 */
#pragma once

#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/Singleton.h"

class CEngineSettings : public ISingleton<CEngineSettings>
{
  public:
    // Defaults, the display-mode list, then the mode picked in "options.cvk".
    void Init();
    // The player's save folder (ending in '/') into out; returns out.
    CKvoString& GetSaveFolder(CKvoString& out);
    // Reads the display-mode index of "options.cvk" and picks that mode; a missing or short
    // file, an index past the list or the 800 x 600 mode in full screen pick the default.
    void ReadOptions();
    // The first mode of at least 800 x 480 whose width is nearest 1600; 800 x 600 when none.
    void ChooseDefaultMode();
    // Removes the names of modes narrower than 800 or lower than 480.
    void DropSmallModes(CKvoList<CKvoString>& names);
    void ResetStatistics();
    void DrawStatistics();

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nDebugLevel = 0;
    bool m_bWindowed = false;
    bool m_bStoredFlagA = false;
    int m_nShadowLevel = 0;
    float m_fReducedTargetScale = 0.0f;
    bool m_bFogOfWar = false;
    bool m_bEffects = false;
    bool m_bStoredFlagB = false;
    float m_fDrawRange = 0.0f; // squared distance
    int m_nLinearFiltering = 0;
    bool m_bKeepCaches = false;
    bool m_bKeepCachesThisFrame = false;
    bool m_bStatisticsOverlay = false;
    float m_fStaticTrianglesRendered = 0.0f;
    float m_fDynamicTrianglesRendered = 0.0f;
    float m_fStaticTrianglesShadowed = 0.0f;
    float m_fDynamicTrianglesShadowed = 0.0f;
};
