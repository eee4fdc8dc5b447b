/*
 * The checkpoint record of "progress.sav" as a table: 50 bytes, little-endian, no header.
 *
 *   offset  width  content
 *    0..11  3 x 4  the player's position x, y, z (floats)
 *   12      4      the floor number 0..7 (int32), read back as "floorN.ssd"
 *   16      4      the story state 0..36 (int32)
 *   20..49         the story-state manager's saved fields, PROGRESS_FIELDS below, in order:
 *                  three int32 counters, then eighteen flag bytes that are 0 or 1
 *
 * Encoding and decoding work on any CGameStateManager, so tests and tools can read what the
 * game wrote without touching the running story.
 */
#pragma once

#include "story/GameStateManager.h"

#include "shared/maths/Vector3D.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t PROGRESS_RECORD_SIZE = 50;

// Where a checkpoint puts play.
struct STProgressPlace
{
    CVector3D position;
    int32_t floor = 0; // 0 (the basement) .. 7 (the roof)
    int32_t state = 0;
};

// One saved field of the story-state manager: an int32 counter or a flag byte.
struct STProgressField
{
    const char* name; // the manager's field without "m_"; the camera comments end in their floor
    size_t offset;
    int32_t CGameStateManager::*counter; // null for a flag
    bool* (*flag)(CGameStateManager&);   // null for a counter
};

extern const STProgressField PROGRESS_FIELDS[];
extern const size_t PROGRESS_FIELD_COUNT;

// The 50 bytes of a checkpoint at that place with the saved fields of that manager.
std::vector<unsigned char> EncodeProgress(const STProgressPlace& place,
                                          const CGameStateManager& story);

// Checks the bytes as a whole record: exactly 50 of them, a floor 0..7, a state 0..36, a finite
// position and every flag byte 0 or 1. Only then are the place and the saved fields of the
// manager written (either may be null); else *pWhy (when given) says what is wrong and nothing
// is written.
bool DecodeProgress(const unsigned char* pData, size_t size, STProgressPlace* pPlace,
                    CGameStateManager* pStory, std::string* pWhy);
