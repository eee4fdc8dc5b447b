/*
 * CAction: one named animation of an entity's model plus the gameplay rules that hold while it
 * plays (priority, looping, the action chained to at its end, and whether the owner may move,
 * be pushed, collide or be steered). Owned by its CActionController.
 */
#pragma once

#include "shared/KvoString.h"

#include <cstdint>

class CAction
{
  public:
    CKvoString name;           // action and animation name ("relax", "walk", "attackw")
    float elapsed = 0.0f;      // seconds played
    CKvoString nextName;       // chained to at the end; "" chains to the controller's default
    float timeScale = 1.0f;    // elapsed times this is the model's animation time
    int32_t priority = 0;      // replaces the current action only with a priority >= its own
    int32_t loop = 0;          // 1: loops instead of chaining
    float speedFactor = 0.0f;  // the owner's movement-speed factor while it plays
    bool moves = true;         // the owner may move
    bool locked = false;       // the owner's input and AI pause
    bool noCollision = false;  // the owner passes through other entities
    bool pushable = false;     // others may push the owner
    bool skipWallTest = false; // a character's step ignores walls
    bool keepsHeight = false;  // grounding leaves the height alone
    bool falls = false;        // grounding lets the owner fall
};
