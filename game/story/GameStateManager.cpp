// The story-state manager's state switch and its stand-in story operations (see
// GameStateManager.h).
#include "story/GameStateManager.h"

#include "world/FloorFiles.h"
#include "world/GameWorld.h"

void CGameStateManager::SetState(int state)
{
    if (state == m_state)
        return;
    m_killsInState = 0;
    m_secondsInState = 0.0f;
    m_state = state;
    UpdateMusic();
}

void CGameStateManager::Update(float dt) {}

void CGameStateManager::UpdateMusic() {}

void CGameStateManager::ContinueFromCheckpoint()
{
    // Checkpoints are not read yet: every start is the start of the story, the player dropping
    // in above the floor.
    const CVector3D start(-25.0f, 100.0f, 0.0f);
    SetState(0);
    CGameWorld::GetInstance()->StartLevel(&start, 0, FloorFileName(START_FLOOR).GetText());
}

void CGameStateManager::SaveCheckpoint(const CVector3D* pPosition, CScenario* pFloor) {}

void CGameStateManager::OnLevelLoaded(CScenario* pFloor) {}

void CGameStateManager::ResetForNewGame()
{
    // Everything a checkpoint carries, the countdowns and the counters; the state stays.
    const int32_t state = m_state;
    CKvoList<CTile*> blockedTiles = m_blockedTiles;
    *this = CGameStateManager();
    m_state = state;
    m_blockedTiles = blockedTiles;
}

bool CGameStateManager::IsBuildingDestroyed() const
{
    return false;
}

bool CGameStateManager::IsBuildingSealed() const
{
    return m_state >= STORY_STATE_BUILDING_SEALED && m_state <= STORY_STATE_ROOF_BATTLE;
}

bool CGameStateManager::RollRunnerZombie()
{
    return false;
}

bool CGameStateManager::AreLiftsWorking() const
{
    return true;
}

void CGameStateManager::RefreshEmergencyLights() {}

void CGameStateManager::PlaceDeadMike(CScenario* pFloor) {}

void CGameStateManager::SpawnBurningZombie() {}

void CGameStateManager::EndWhiskyFire() {}

void CGameStateManager::OnPlayerCaughtByAgent() {}

void CGameStateManager::OnCoworkerAttacked() {}

void CGameStateManager::OnPlaceTaken() {}

void CGameStateManager::GameOverZombieDickKilled() {}

void CGameStateManager::GameOverDickheadSmashed() {}

bool CGameStateManager::IsGameOverCountdownRunning() const
{
    return m_assetsCountdown > 0.0f || m_coworkerCountdown > 0.0f || m_computerCountdown > 0.0f ||
           m_annoyingCountdown > 0.0f;
}
