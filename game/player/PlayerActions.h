/*
 * The actions only the player has, as data rows on top of the characters' base set: stealth
 * by the wall and behind low furniture for every item he may hold there, the gun,
 * extinguisher and lighter sets, carrying a character, the story's gadgets, machines and
 * poses, the ladder and ledge course and a few reactions.
 */
#pragma once

#include "entities/CharacterActions.h"

#include <cstddef>

struct STPlayerActionRow
{
    STActionRow action;
    bool keepsHeight; // ladders and jumps: grounding leaves the height alone
};

// The player's own rows in registration order (after the base set).
const STPlayerActionRow* GetPlayerActionRows(size_t* pCount);
