// The pause menu and its confirmation dialogs (see IngameMenuMode.h).
#include "app/IngameMenuMode.h"
#include "app/GameModeNames.h"

#include "V7R/IRenderDevice.h"
#include "gui/GuiSound.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundManager.h"
#include "world/GameWorld.h"

namespace
{
// The switch happens after the frame is drawn, so code after a request still runs in the mode that
// made it.
void Request(const char* pszMode)
{
    CGameWorld::GetInstance()->RequestMode(pszMode);
}
} // namespace

// ---- Pause menu -------------------------------------------------------------------------------

void CIngameMenuMode::OnEnter()
{
    // Set on every entry, also on the way back from a dialog, unlike the pausing below.
    m_pRenderDevice->SetGrayness(0.5f);
    // Only a game that was running gets paused; back from a dialog or an option screen it
    // already is.
    if (CGameWorld::GetInstance()->previousModeName == GameModeName::INGAME)
    {
        if (IFXManager* pEffects = m_pRenderDevice->GetFXManager())
            pEffects->Pause();
        // The counterpart is CIngameMode::OnEnter, which resumes the music, the sounds and the
        // effects; anything more that is paused here has to be resumed there.
        CMusicPlayer::GetInstance()->Pause();
        CSoundManager::GetInstance()->PauseAll();
        // Played after PauseAll, so that the pause cannot catch it.
        PlayGuiSound("dead");
    }

    // The text is the longest of the row labels with spaces around it, and 6 is the number of rows
    // added below. A longer label or another row means changing these too.
    BeginLayout("   Restart from last checkpoint   ", 0.3f, 6, "Game Paused");
    const float fFirstRow = 0.4f;
    CGUIButton* pResume = AddItem("Resume game", fFirstRow, &CIngameMenuMode::OnResume);
    AddItem("Restart from last checkpoint", fFirstRow + m_fRowHeight,
            &CIngameMenuMode::OnRestartCheckpoint);
    AddItem("Options", fFirstRow + 2 * m_fRowHeight, &CIngameMenuMode::OnOptions);
    AddItem("View controls", fFirstRow + 3 * m_fRowHeight, &CIngameMenuMode::OnViewControls);
    AddItem("Start new game", fFirstRow + 4 * m_fRowHeight, &CIngameMenuMode::OnStartNewGame);
    AddItem("Exit game", fFirstRow + 5 * m_fRowHeight, &CIngameMenuMode::OnExitGame);
    FinishLayout(pResume);
}

// Start is tested before B, so letting go of both in one frame leaves without the menu sound that
// OnResume plays. The window is not updated in a frame where either was let go.
void CIngameMenuMode::Update(float dt)
{
    DrawFloorBehind(dt);
    if (StartReleased())
        Request(GameModeName::INGAME);
    else if (BReleased())
        OnResume(nullptr);
    else if (m_pWindow)
        m_pWindow->Update(dt);
}

// The control is not used, which lets Update pass null for the B button.
void CIngameMenuMode::OnResume(CGUIControl* pControl)
{
    PlayMenuOff();
    Request(GameModeName::INGAME);
}

// Nothing is restarted yet: the dialog does that after "Yes". Starting a new game and exiting work
// the same way.
void CIngameMenuMode::OnRestartCheckpoint(CGUIControl* pControl)
{
    Request(GameModeName::CONFIRM_RESTART_CHECKPOINT);
}

void CIngameMenuMode::OnOptions(CGUIControl* pControl)
{
    Request(GameModeName::OPTIONS_MENU);
}

void CIngameMenuMode::OnViewControls(CGUIControl* pControl)
{
    Request(GameModeName::VIEW_CONTROLS);
}

void CIngameMenuMode::OnStartNewGame(CGUIControl* pControl)
{
    Request(GameModeName::CONFIRM_START_NEW_GAME);
}

void CIngameMenuMode::OnExitGame(CGUIControl* pControl)
{
    Request(GameModeName::CONFIRM_EXIT_GAME);
}

// ---- Confirmation dialogs ---------------------------------------------------------------------

CConfirmationMode::CConfirmationMode(IRenderDevice* pRenderDevice, const char* pszName,
                                     const char* pszReference, const char* pszCaption,
                                     const char* pszQuestion, float fQuestionAlpha)
    : CMenuMode(pRenderDevice), m_pszReference(pszReference), m_pszCaption(pszCaption),
      m_pszQuestion(pszQuestion), m_fQuestionAlpha(fQuestionAlpha)
{
    // The name goes into the base's string, but the other texts are kept as bare pointers and must
    // outlive the mode, as the literals passed by the three dialogs do.
    m_strName = pszName;
}

void CConfirmationMode::OnEnter()
{
    m_pRenderDevice->SetGrayness(0.5f);
    BeginLayout(m_pszReference, 0.35f, 3, m_pszCaption);

    float fScreenWidth = 0.0f, fScreenHeight = 0.0f;
    m_pRenderDevice->GetScreenSizeF(&fScreenWidth, &fScreenHeight);
    // The question is 0.05 wider than the items on both sides, hence 0.1 more width, and sits 16
    // pixels above 0.45: on a screen 1080 high its top is at about 0.435.
    CGUIButton* pQuestion =
        new CGUIButton(m_pRenderDevice, m_fItemLeft - 0.05f, 0.45f - 16.0f / fScreenHeight,
                       m_fItemWidth + 0.1f, m_fRowHeight);
    pQuestion->m_strText = m_pszQuestion;
    pQuestion->m_fTextScale = 1.0f;
    // The question is a button used as a label; the focus must not land on it.
    pQuestion->m_bFocusable = false;
    pQuestion->m_fAlpha = pQuestion->m_fAlphaTarget = m_fQuestionAlpha;
    m_pWindow->AddControl(pQuestion);

    AddItem("Yes", 0.45f + m_fRowHeight, &CConfirmationMode::OnYes);
    CGUIButton* pNo = AddItem("No", 0.45f + 2 * m_fRowHeight, &CConfirmationMode::BackToPauseMenu);
    FinishLayout(pNo);
}

void CConfirmationMode::Update(float dt)
{
    DrawFloorBehind(dt);
    // Tested before the buttons, so that Start or B cannot leave the dialog once "Yes" has begun
    // the fade.
    if (m_bDone)
    {
        // Input is not read any more; the screen waits for black.
        if (IsFadeSettled())
            OnBlack();
        return;
    }
    if (StartReleased())
    {
        Request(GameModeName::INGAME);
    }
    else if (BReleased())
    {
        PlayGuiSound("gui_back01");
        BackToPauseMenu(nullptr);
    }
    else if (m_pWindow)
    {
        m_pWindow->Update(dt);
    }
}

// This just starts the fade; the action itself waits for OnBlack, so the player does not see the
// game change.
void CConfirmationMode::OnYes(CGUIControl* pControl)
{
    m_bDone = true;
    FadeToBlack();
}

CConfirmRestartCheckPointMode::CConfirmRestartCheckPointMode(IRenderDevice* pRenderDevice)
    : CConfirmationMode(pRenderDevice, GameModeName::CONFIRM_RESTART_CHECKPOINT,
                        "Restart from last checkpoint?    ", "Checkpoint restart",
                        "Restart from last checkpoint?", 0.9f)
{
}

void CConfirmRestartCheckPointMode::OnEnter()
{
    // The mode object is used again on a later visit. A flag left from an earlier "Yes" would make
    // the dialog ignore input and go straight to OnBlack.
    m_bDone = false;
    CConfirmationMode::OnEnter();
}

void CConfirmRestartCheckPointMode::OnBlack()
{
    // The request is still pending when the restart runs on the next line, so play is entered with
    // the checkpoint already restored.
    Request(GameModeName::INGAME);
    CGameWorld::GetInstance()->RestartFromCheckpoint();
}

CConfirmStartNewGameMode::CConfirmStartNewGameMode(IRenderDevice* pRenderDevice)
    : CConfirmationMode(pRenderDevice, GameModeName::CONFIRM_START_NEW_GAME,
                        "You will lose your progress! Are you sure?    ", "Start new game",
                        "You will lose your progress! Are you sure?", 1.0f)
{
}

void CConfirmStartNewGameMode::OnEnter()
{
    m_bDone = false;
    CConfirmationMode::OnEnter();
}

void CConfirmStartNewGameMode::OnBlack()
{
    Request(GameModeName::INGAME);
    CGameWorld::GetInstance()->StartNewGame();
}

CConfirmExitGameMode::CConfirmExitGameMode(IRenderDevice* pRenderDevice)
    : CConfirmationMode(pRenderDevice, GameModeName::CONFIRM_EXIT_GAME, "Do you want to quit?    ",
                        "Exit game", "Do you want to quit?", 0.9f)
{
}

// The flag is set before the fade starts, so the world knows of the exit by the time the screen is
// black. OnBlack stays empty for this dialog.
void CConfirmExitGameMode::OnYes(CGUIControl* pControl)
{
    CGameWorld::GetInstance()->exitAfterFade = true;
    CConfirmationMode::OnYes(pControl);
}
