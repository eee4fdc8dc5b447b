/*
 * The play script's commands on the game itself, the same for the real program and the fake
 * device: `level` continues play on a floor in a story state, `spawn` makes an entity on the
 * current floor, `checkpoint` saves a checkpoint and restarts from it as a game over does.
 */
#pragma once

#include "PlayScript.h"

#include <string>

// Carries out a Level, Spawn or Checkpoint command; "" when done, otherwise why it could not be.
std::string RunPlayWorldCommand(const STPlayCommand& command);
