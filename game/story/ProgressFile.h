/*
 * The save folder and the checkpoint file "progress.sav". The game keeps one checkpoint: a
 * 50-byte little-endian record of where the player stands, on which floor, the story state and
 * the story-state manager's saved counters and flags (the table in ProgressFileRecord.h).
 * Saving builds the record in memory and replaces the file whole; loading reads the whole file
 * and takes it only when every value is one the game can start from. CProgressFile is an
 * object without data that the application deletes at shutdown.
 */
#pragma once

#include "shared/KvoString.h"
#include "shared/Singleton.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CScenario;

// The one checkpoint every save and continue uses.
constexpr const char* PROGRESS_FILE_NAME = "progress.sav";

// The folder of the player's files ("options.cvk", "padconfig.cfg", "progress.sav"), ending in
// '/': the documents folder + "/MRVN/", created when missing; "./" without a documents folder.
CKvoString GetSaveFolder();

// Writes the record to the save folder + the file name: the position (null: the player's) on
// the floor (null: the current one), the story state and the saved fields. Nothing is written
// while no floor is loaded. The old file stays whole unless the new one is complete; a failed
// write says so on stderr, naming the file. True when the file was written.
bool SaveProgress(const CVector3D* pPosition, const char* pszFileName, CScenario* pFloor);

// Reads the record of the save folder + the file name. A complete record puts the position
// (w = 1), the floor's file name ("floor5.ssd") and the state into the outputs and the saved
// fields into the story-state manager, and gives true. Without the file, or when it is not a
// record the game can start from (one stderr line names the file and why), it gives false and
// changes nothing.
bool LoadProgress(int32_t* pState, const char* pszFileName, CVector3D* pPosition,
                  CKvoString* pFloorFileName);

class CProgressFile : public ISingleton<CProgressFile>
{
};
