// The gameplay mode (see IngameMode.h).
#include "app/IngameMode.h"
#include "app/GameModeNames.h"

#include "V7R/IRenderDevice.h"
#include "app/sound/MusicPlayer.h"
#include "app/sound/SoundManager.h"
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
    // The player's HUD pictures are queued with the frame's 2D pass.
    if (pWorld->player && pWorld->IsHudVisible())
        pWorld->player->DrawHud();
}

void CIngameMode::OnEnter()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // Coming from the title (or a main menu) fades the game in; back from the pause menu does not.
    if ((pWorld->previousModeName == "MAINMENU" ||
         pWorld->previousModeName == GameModeName::INTRO_TITLE) &&
        m_pRenderDevice->GetFadePower() != 1.0f)
        pWorld->StartFade(1.0f, 1.0f, true);

    // The pause menu paused the music, the sounds and the effects.
    CMusicPlayer::GetInstance()->Resume();
    CSoundManager::GetInstance()->ResumeAll();
    if (IFXManager* pEffects = m_pRenderDevice->GetFXManager())
        pEffects->Resume();
}

void CIngameMode::OnLeave() {}
