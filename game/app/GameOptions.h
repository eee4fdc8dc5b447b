/*
 * GameOptions: the player's nine settings, kept by the game world and stored in "options.cvk"
 * in the save folder: 36 bytes, nine little-endian int32 in the order of the fields, no header
 * (despite the extension it is not an archive). The engine reads the first value on its own
 * when the device starts. A missing or short file leaves the values it does not hold at their
 * defaults.
 */
#pragma once

#include <cstdint>

struct GameOptions
{
    int32_t displayMode = 0;   // index into the device's display modes
    int32_t frameRateMode = 0; // 0 adaptable, 1 fixed 30, 2 fixed 60 frames per second
    int32_t soundVolume = 10;  // 0..10
    int32_t musicVolume = 8;   // 0..10
    int32_t difficulty = 1;    // 0 easy, 1 normal, 2 hard
    int32_t textSpeed = 1;     // 0 slow, 1 normal, 2 fast
    int32_t textSize = 0;      // 0 adaptable, 1 small, 2 normal, 3 big
    int32_t padVibration = 1;  // 0 off, 1 on
    int32_t meleeCamera = 1;   // 0 off, 1 on

    static constexpr int VALUE_COUNT = 9;
    static constexpr const char* FILE_NAME = "options.cvk";

    // Reads the save folder's options file into the block. Values the file does not hold keep
    // what the block had; values outside their range (a damaged file) are brought into it.
    static void Load(GameOptions& block);
    // Writes the whole block to the save folder's options file; an unwritable file is skipped.
    static void Save(const GameOptions& block);

    // The same on an explicit path (the save folder's file is SaveFolder + FILE_NAME).
    static void LoadFrom(const char* pszPath, GameOptions& block);
    static void SaveTo(const char* pszPath, const GameOptions& block);
};

static_assert(sizeof(GameOptions) == GameOptions::VALUE_COUNT * 4, "nine 32-bit values");
