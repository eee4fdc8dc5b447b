/*
 * The kinds of game over (CGameWorld::SetGameOver), each with its own picture. When the game over
 * of the end ends, the game quits after the finale or plays the exit sequence before it; the
 * others restart from the last checkpoint. Any other kind shows the failure picture.
 */
#pragma once

constexpr int GAME_OVER_FIRED = 0;
constexpr int GAME_OVER_DEAD = 1;
constexpr int GAME_OVER_THE_END = 2; // also: the player walks out of the front door by himself
constexpr int GAME_OVER_STORY_FAILED = 3;
