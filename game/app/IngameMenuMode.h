/*
 * The pause menu ("INGAMEMENU") and the three yes-or-no dialogs it opens: restart from the
 * last checkpoint, start a new game, exit the game. Start let go goes straight back to the
 * game; B goes back one screen. A dialog opens with "No" focused; "Yes" fades to black and
 * then restarts, starts over or ends the program (the world ends it when the screen is black).
 */
#pragma once

#include "app/MenuMode.h"
#include "app/GameModeNames.h"

class CIngameMenuMode : public CMenuMode
{
  public:
    explicit CIngameMenuMode(IRenderDevice* pRenderDevice) : CMenuMode(pRenderDevice)
    {
        m_strName = GameModeName::INGAME_MENU;
    }

    void OnEnter() override;
    void Update(float dt) override;

    void OnResume(CGUIControl* pControl);
    void OnRestartCheckpoint(CGUIControl* pControl);
    void OnOptions(CGUIControl* pControl);
    void OnViewControls(CGUIControl* pControl);
    void OnStartNewGame(CGUIControl* pControl);
    void OnExitGame(CGUIControl* pControl);
};

// What the three dialogs share: the layout, "No", B and Start, and the wait for black after
// "Yes".
class CConfirmationMode : public CMenuMode
{
  public:
    void OnEnter() override;
    void Update(float dt) override;

    virtual void OnYes(CGUIControl* pControl);

    bool IsDone() const { return m_bDone; }

  protected:
    CConfirmationMode(IRenderDevice* pRenderDevice, const char* pszName, const char* pszReference,
                      const char* pszCaption, const char* pszQuestion, float fQuestionAlpha);
    // Runs once the screen is black after "Yes".
    virtual void OnBlack() {}

    bool m_bDone = false; // "Yes" was chosen

  private:
    const char* m_pszReference;
    const char* m_pszCaption;
    const char* m_pszQuestion;
    float m_fQuestionAlpha;
};

class CConfirmRestartCheckPointMode : public CConfirmationMode
{
  public:
    explicit CConfirmRestartCheckPointMode(IRenderDevice* pRenderDevice);
    void OnEnter() override;

  protected:
    void OnBlack() override;
};

class CConfirmStartNewGameMode : public CConfirmationMode
{
  public:
    explicit CConfirmStartNewGameMode(IRenderDevice* pRenderDevice);
    void OnEnter() override;

  protected:
    void OnBlack() override;
};

class CConfirmExitGameMode : public CConfirmationMode
{
  public:
    explicit CConfirmExitGameMode(IRenderDevice* pRenderDevice);
    // Also tells the world to end the program once the fade to black is complete.
    void OnYes(CGUIControl* pControl) override;
};
