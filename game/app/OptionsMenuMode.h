/*
 * The options menu ("OPTIONSMENU") and the three screens it leads to: gameplay, graphics and
 * sound options. The values live in the world's options block and are stored in the options
 * file whenever a screen writes them back: the gameplay values and the frame rate when their
 * screen is left, the volumes when the sound screen is left, the display mode when a
 * resolution is applied. Frame rate and volumes act at once on change, the gameplay values
 * when their screen is left, a resolution only through "Apply resolution" (under a fade).
 */
#pragma once

#include "app/MenuMode.h"
#include "app/GameModeNames.h"

#include <cstdint>

class COptionsMenuMode : public CMenuMode
{
  public:
    explicit COptionsMenuMode(IRenderDevice* pRenderDevice) : CMenuMode(pRenderDevice)
    {
        m_strName = GameModeName::OPTIONS_MENU;
    }

    void OnEnter() override;
    void Update(float dt) override;

    void OnGameplay(CGUIControl* pControl);
    void OnGraphics(CGUIControl* pControl);
    void OnSound(CGUIControl* pControl);
    void OnBack(CGUIControl* pControl);
};

// What the three option screens share: Start back to the game, B back to the options menu.
class COptionScreenMode : public CMenuMode
{
  public:
    void Update(float dt) override;

  protected:
    using CMenuMode::CMenuMode;
    // Start, B, or else the window's own handling.
    void HandleInput(float dt);
};

class CGamePlayOptionsMode : public COptionScreenMode
{
  public:
    explicit CGamePlayOptionsMode(IRenderDevice* pRenderDevice);

    void OnEnter() override;
    // The working values are stored (and saved) however the screen is left.
    void OnLeave() override;

    void ApplyAndSave();
    void OnDifficulty(CGUICombo* pCombo) { m_nDifficulty = pCombo->m_nIndex; }
    void OnMeleeCamera(CGUICombo* pCombo) { m_nMeleeCamera = pCombo->m_nIndex; }
    void OnTextSize(CGUICombo* pCombo) { m_nTextSize = pCombo->m_nIndex; }
    void OnTextSpeed(CGUICombo* pCombo) { m_nTextSpeed = pCombo->m_nIndex; }
    void OnPadVibration(CGUICombo* pCombo) { m_nPadVibration = pCombo->m_nIndex; }
    void OnConfigurePad(CGUIControl* pControl);

    int32_t m_nDifficulty = 1;
    int32_t m_nTextSpeed = 1;
    int32_t m_nTextSize = 0;
    int32_t m_nPadVibration = 1;
    int32_t m_nMeleeCamera = 1;
};

class CGraphicsOptionsMode : public COptionScreenMode
{
  public:
    explicit CGraphicsOptionsMode(IRenderDevice* pRenderDevice);

    void OnEnter() override;
    void Update(float dt) override;
    // Stores the frame-rate choice (and saves) before the shared leave.
    void OnLeave() override;

    void OnFrameRate(CGUICombo* pCombo);
    void OnApplyResolution(CGUIControl* pControl);

    CGUICombo* m_pResolution = nullptr; // owned by the window
    CGUICombo* m_pFrameRate = nullptr;
    bool m_bApplyPending = false;

  private:
    void ApplyResolution();
};

class CSoundOptionsMode : public COptionScreenMode
{
  public:
    explicit CSoundOptionsMode(IRenderDevice* pRenderDevice);

    void OnEnter() override;
    void OnLeave() override;

    void ApplyAndSave();
    void OnSoundVolume(CGUICombo* pCombo);
    void OnMusicVolume(CGUICombo* pCombo);

    CGUICombo* m_pSoundVolume = nullptr; // owned by the window
    CGUICombo* m_pMusicVolume = nullptr;
};

// The minimum frame time of a frame-rate choice (0 adaptable, 1 fixed 30, 2 fixed 60 frames
// per second); -1 for no minimum.
float FrameRateMinimumFrameTime(int nChoice);
