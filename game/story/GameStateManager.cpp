// The story-state manager's shell operations (see GameStateManager.h).
#include "story/GameStateManager.h"

#include "world/GameWorld.h"

void CGameStateManager::Update(float dt) {}

void CGameStateManager::ContinueFromCheckpoint()
{
    // Checkpoints are not read yet: every start is the start of the story.
    storyState = 0;
    CGameWorld::GetInstance()->StartLevel(START_FLOOR);
}

void CGameStateManager::UpdateMusic() {}
