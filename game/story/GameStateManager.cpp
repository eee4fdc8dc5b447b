// The story-state manager's state switch and its stand-in story operations (see
// GameStateManager.h).
#include "story/GameStateManager.h"

#include "props/Building.h"
#include "world/GameWorld.h"
#include "world/Scenario.h"

namespace
{
// States in which the building is sealed.
constexpr int FIRST_SEALED_STATE = 7;
constexpr int LAST_SEALED_STATE = 34;
} // namespace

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
    CGameWorld::GetInstance()->StartLevel(&start, 0, START_FLOOR);
}

void CGameStateManager::SaveCheckpoint(const CVector3D* pPosition, CScenario* pFloor) {}

void CGameStateManager::OnLevelLoaded(CScenario* pFloor)
{
    // The roof door stands swung open whenever the roof is entered.
    constexpr int ROOF_FLOOR = 7;
    if (!pFloor || pFloor->floorIndex != ROOF_FLOOR)
        return;
    if (auto* pEntry = pFloor->entitiesByName.Find("ROOFDOOR"))
        if (auto* pDoor = dynamic_cast<CDoor*>(pEntry->value))
            pDoor->swingOpenRequest = true;
}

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
    return m_state >= FIRST_SEALED_STATE && m_state <= LAST_SEALED_STATE;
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
