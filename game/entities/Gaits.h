/*
 * A character's gait (CCharacterEntity::gait): the loop its locomotion plays. The AI's walk
 * commands take one as their mode (Wander, Flee, GoToAndCallback, SetOwnerMovementMode), and
 * so do the sequences' walks.
 */
#pragma once

constexpr int GAIT_WALK = 0;
constexpr int GAIT_RUN = 1;
constexpr int GAIT_SPRINT = 2; // the fastest: the workers' flight, the scripted hurry
