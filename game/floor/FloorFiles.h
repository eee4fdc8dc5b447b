/*
 * How the floors' files are named. A floor goes by "floorN.ssd" (its scenario's name, what the
 * story, triggers and floor changes compare) and is stored as "scenarios/floorN.ssd" in the
 * archives; the content tool writes the same names.
 */
#pragma once

#include "shared/KvoString.h"

#include <cstdio>

// Floors 0 (the basement) to 7 (the roof).
constexpr int FLOOR_FILE_COUNT = 8;

// "floorN.ssd"; "" for a number that is no floor.
inline CKvoString FloorFileName(int floor)
{
    if (floor < 0 || floor >= FLOOR_FILE_COUNT)
        return CKvoString("");
    char name[32];
    std::snprintf(name, sizeof(name), "floor%d.ssd", floor);
    return CKvoString(name);
}

// "scenarios/floorN.ssd"; "" for a number that is no floor.
inline CKvoString FloorFilePath(int floor)
{
    if (floor < 0 || floor >= FLOOR_FILE_COUNT)
        return CKvoString("");
    char path[48];
    std::snprintf(path, sizeof(path), "scenarios/floor%d.ssd", floor);
    return CKvoString(path);
}
