/*
 * CGameStateManager: the progress of the story (its state number, the saved flags and the
 * game-over countdowns). A singleton created on first use and never deleted. So far it has the
 * operations the application shell calls.
 */
#pragma once

#include "shared/Singleton.h"

class CGameStateManager : public ISingleton<CGameStateManager>
{
  public:
    // The floor a game without a checkpoint starts on.
    static constexpr const char* START_FLOOR = "floor2.ssd";

    // Once per gameplay frame: the game-over countdowns and the time in the story state.
    void Update(float dt);
    // Starts play from the checkpoint in "progress.sav"; without one (no checkpoint is read
    // yet), from the start: story state 0 on the start floor. Starting the level asks for the
    // gameplay mode.
    void ContinueFromCheckpoint();
    // Rebuilds the music playlist of the current story state.
    void UpdateMusic();

    int storyState = 0; // 0 to 36
};
