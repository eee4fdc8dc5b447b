/*
 * The save folder and the checkpoint file's owner. CProgressFile is an object without data
 * that groups the operations on "progress.sav"; the application deletes it at shutdown.
 */
#pragma once

#include "shared/KvoString.h"
#include "shared/Singleton.h"

// The folder of the player's files ("options.cvk", "padconfig.cfg", "progress.sav"), ending in
// '/': the documents folder + "/MRVN/", created when missing; "./" without a documents folder.
CKvoString GetSaveFolder();

class CProgressFile : public ISingleton<CProgressFile>
{
};
