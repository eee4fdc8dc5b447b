/*
 * CIntroTitle ("INTROTITLE"): the first game mode. It shows the studio logo, recommends a game
 * pad to keyboard players, sends players with a joystick but no saved pad configuration to the
 * pad set-up, then loads everything: every model, texture and animation of the resource archive
 * and every sound of the sound archive, then the eight floors. While it loads it keeps drawing
 * frames of its own, so the loading splat keeps turning. When the world's title picture has
 * zoomed down to its resting size, play continues from the last checkpoint (gameplay).
 *
 * Each state change fades the screen out over a second; the next state fades in again, and the
 * state timers only run while no fade runs.
 */
#pragma once

#include "app/GameModeBase.h"

class CGUIButton;
class CFilePacker;

class CIntroTitle : public CGameModeBase
{
  public:
    enum EState
    {
        STATE_LOGO = 0,
        STATE_RECOMMENDATION = 1,
        STATE_PAD_CHECK = 2,
        STATE_LOADING = 3,
        STATE_TITLE = 4,
    };

    // The title picture rests at (0.8 / aspect, 0.8) of the screen.
    static constexpr float TITLE_REST_HEIGHT = 0.8f;

    explicit CIntroTitle(IRenderDevice* pRenderDevice);
    // The four pictures go with the mode.
    ~CIntroTitle() override;

    void OnEnter() override;
    void Update(float dt) override;
    void Render() override;

    // One frame drawn from inside a long load, at most every 1/60 s of counted time: of the
    // intervals between calls only every other one is counted. Loaders call it as they go.
    void RenderLoadingFrame();

    // Loads every model, texture and animation named in the resource archive's index and every
    // sound of the sound archive's, offering a loading frame before each name. Either archive
    // may be missing or empty.
    void Preload(CFilePacker* pResources, CFilePacker* pSounds);

    int GetState() const { return m_nState; }

    // The resting size of the title picture for the screen's aspect, computed once for both
    // the zoom and the test that ends it.
    static void GetTitleRestSize(float fAspect, float* pWidth, float* pHeight);

    int m_nState = STATE_LOGO;
    CGUIButton* m_pLogo = nullptr;
    CGUIButton* m_pBackground = nullptr;
    CGUIButton* m_pRecommendation = nullptr;
    CGUIButton* m_pLoadingSplat = nullptr;
    float m_fStateTimer = 0.0f;         // seconds in the state, counted while no fade runs
    float m_fFrameDelta = 0.0f;         // the dt Render animates with
    float m_fLoadingAccumulator = 0.0f; // counted seconds towards the next loading frame
    float m_fLoadingMark = -1.0f;       // elapsed time at the last uncounted call; -1: none

  private:
    void SetState(int nState);
    void DeleteButtons();
    float GetAspect() const;
    // True when the world has a mode of that name (a request for any other stays pending).
    static bool HasMode(const char* pszName);

    bool m_bContinued = false; // the checkpoint start was asked for in this visit
};
