// The story-state manager's shell operations (see GameStateManager.h).
#include "story/GameStateManager.h"

#include "world/GameWorld.h"

void CGameStateManager::Update(float dt) {}

void CGameStateManager::ContinueFromCheckpoint()
{
    // No checkpoint or level start exists yet: go straight to the gameplay mode.
    CGameWorld::GetInstance()->modeRequest = "INGAME";
}

void CGameStateManager::UpdateMusic() {}
