// The world's game over, restarts, hints and effects (see GameWorld.h). So far the restarts
// start play again from the story's start, and the game-over screen and hints do nothing.
#include "V7R/IFXManager.h"
#include "V7R/IRenderDevice.h"
#include "app/sound/MusicPlayer.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"

void CGameWorld::SetGameOver(const char* pszMessage, float seconds, int kind)
{
    gameOverDuration = seconds;
    gameOverKind = kind;
    gameOverText = pszMessage ? pszMessage : "";
}

void CGameWorld::UpdateGameOver(float dt) {}

void CGameWorld::RestoreLevelEntities() {}

void CGameWorld::RestartFromCheckpoint()
{
    CMusicPlayer::GetInstance()->Stop();
    renderDevice->ClearHighlights();
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    cleanupRequested = true;
    CGameStateManager::GetInstance()->ContinueFromCheckpoint();
    StartFade(1.0f, 1.0f, true);
}

void CGameWorld::StartNewGame()
{
    CMusicPlayer::GetInstance()->Stop();
    renderDevice->ClearHighlights();
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    cleanupRequested = true;
    StartFade(1.0f, 2.0f, true);
}

void CGameWorld::ShowHint(const char* pszText, float seconds) {}

bool CGameWorld::IsHintVisible() const
{
    return hintDuration > hintElapsed && hintText.GetLength() > 0;
}

void CGameWorld::UpdateHint(float dt) {}

bool CGameWorld::IsHudVisible() const
{
    return true;
}

void CGameWorld::VibratePad(float seconds) {}

int CGameWorld::SpawnEffect(const CVector3D& position, int effect, float scale, IModel* pAttachTo,
                            const CVector3D* pExtra, int* pOutIndices)
{
    IFXManager* pEffects = renderDevice ? renderDevice->GetFXManager() : nullptr;
    if (!pEffects)
        return -1;
    return pEffects->CreateEffect(effect, &position, scale, pAttachTo, pExtra, pOutIndices);
}

void CGameWorld::SpawnBloodTrails(const CVector3D& position, int count) {}

void CGameWorld::UpdateMessageBoxes(float dt) {}

void CGameWorld::ClearMessageBoxes() {}
