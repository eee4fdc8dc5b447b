// The gameplay mode (see IngameMode.h).
#include "app/IngameMode.h"
#include "app/GameModeNames.h"

#include "V7R/IRenderDevice.h"
#include "gui/GUIWindow.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundManager.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"

namespace
{
constexpr int BUTTON_START = 6; // in the pad records' button order
} // namespace

CIngameMode::CIngameMode(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
{
    m_strName = GameModeName::INGAME;
}

CIngameMode::~CIngameMode()
{
    // The manager outlives the modes only in some shutdown orders; it must not keep a freed window.
    if (m_pWindow && CGUIWindowManager::HasInstance())
        CGUIWindowManager::GetInstance()->m_Windows.Remove(m_pWindow);
    delete m_pWindow;
    m_pWindow = nullptr;
}

void CIngameMode::Update(float dt)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();

    m_bFloorChangePending = pWorld->IsFloorChangePending();
    if (m_bFloorChangePending)
    {
        pWorld->ClearMessageBoxes();
    }
    else
    {
        pWorld->UpdateScene(dt);
        pWorld->UpdateMessageBoxes(dt);
        pWorld->UpdateHint(dt);
    }
    if (m_pWindow)
        m_pWindow->Update(dt);

    CTimeLineManager* pTimeLines = CTimeLineManager::GetInstance();
    const STInputState* pInput = m_pRenderDevice->GetInputState();
    const bool bStartReleased = pInput && pInput->players[0].released[BUTTON_START] != 0;
    if (!pWorld->editorEnabled && !m_bFloorChangePending && !pWorld->IsFading() &&
        pWorld->gameOverDuration < 0.0f && bStartReleased && pWorld->IsHudVisible())
    {
        pWorld->RequestMode(GameModeName::INGAME_MENU);
        if (CTimeLine* pCurrent = pTimeLines->GetCurrent())
            pCurrent->OnPause();
    }

    CGameCamera::GetInstance()->Update(dt);
    CGameStateManager::GetInstance()->Update(dt);

    if (CTimeLine* pCurrent = pTimeLines->GetCurrent())
    {
        pCurrent->Update(dt);
        if (pCurrent->IsFinished() && pTimeLines->GetCurrent() == pCurrent)
            pTimeLines->SetCurrent(nullptr);
    }
}

void CIngameMode::Render()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (pWorld->currentMode)
        pWorld->currentMode->RenderOverlay();
    // The player draws his own HUD in his update; this window holds what the mode shows itself.
    if (m_pWindow && pWorld->GetModeName() == GameModeName::INGAME)
        m_pWindow->Render();
}

void CIngameMode::OnEnter()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // Coming from the title (or a main menu) fades the game in; back from the pause menu does not.
    if ((pWorld->previousModeName == GameModeName::MAIN_MENU ||
         pWorld->previousModeName == GameModeName::INTRO_TITLE) &&
        m_pRenderDevice->GetFadePower() != 1.0f)
        pWorld->StartFade(1.0f, 1.0f, true);

    // The pause menu paused the music, the sounds and the effects.
    CMusicPlayer::GetInstance()->Resume();
    CSoundManager::GetInstance()->ResumeAll();
    if (IFXManager* pEffects = m_pRenderDevice->GetFXManager())
        pEffects->Resume();

    if (!m_pWindow)
    {
        m_pWindow = new CGUIWindow(m_pRenderDevice);
        CGUIWindowManager::GetInstance()->AddWindow(m_pWindow);
    }
}

void CIngameMode::OnLeave()
{
    if (m_pWindow && CGUIWindowManager::HasInstance())
        CGUIWindowManager::GetInstance()->m_Windows.Remove(m_pWindow);
}
