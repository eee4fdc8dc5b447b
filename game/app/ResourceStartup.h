/*
 * The game program's resource start-up: opening its archives, filling the sound groups with
 * their variants and intervals, and loading the named one-off sounds. The tables here are the
 * sound vocabulary the rest of the game refers to by group number and by name; the content
 * builder writes its sound files from the same tables.
 */
#pragma once

#include "shared/KvoString.h"

struct STSoundGroupInfo
{
    const char* baseName;
    int variants;         // files baseName01.wav .. baseNameNN.wav, or baseName.wav when single
    float entityInterval; // seconds
    float groupInterval;  // seconds
};

class CResourceStartup
{
  public:
    // The whole start-up: music, sound and resource archives, then the groups, then the named
    // sounds. Failures are not fatal: whatever is missing stays silent.
    static void Run();

    static void FillSoundGroups();
    // Loads every named sound from "sounds/<name>.wav"; returns how many loaded.
    static int LoadNamedSounds();

    static const STSoundGroupInfo& GetGroupInfo(int group); // group 0..53
    // The file name of a group's variant (0-based), e.g. "generichit09.wav".
    static CKvoString GetVariantFile(int group, int variant);
    static int GetNamedSoundCount();
    static const char* GetNamedSound(int index);
};
