// The save folder and the checkpoint file's save and load (see ProgressFile.h).
#include "story/ProgressFile.h"

#include "floor/FloorFiles.h"
#include "floor/Scenario.h"
#include "platform/Platform.h"
#include "player/Player.h"
#include "shared/ByteCursor.h"
#include "story/ProgressFileRecord.h"
#include "world/GameWorld.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Saves the story checkpoint and loads it back. SaveProgress encodes the place together with the
// story manager's fields and decodes the result as a trial before the file is replaced.
// LoadProgress lets DecodeProgress check the bytes and fill the manager, then hands the place to
// the caller. Both return false on failure.
CKvoString GetSaveFolder()
{
    const std::string strFolder = Sys_GetSaveFolder();
    return CKvoString(strFolder.c_str());
}

namespace
{
std::string SavePath(const char* pszFileName)
{
    // Nothing is put between the two parts, so the folder text has to end with its own separator.
    return std::string(GetSaveFolder().GetText()) + (pszFileName ? pszFileName : "");
}
} // namespace

bool SaveProgress(const CVector3D* pPosition, const char* pszFileName, CScenario* pFloor)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!pWorld->currentScenario)
        return false;
    STProgressPlace place;
    // With neither a position given nor a player, the place keeps its initial position.
    if (pPosition)
        place.position = *pPosition;
    else if (pWorld->player)
        place.position = pWorld->player->position;
    place.floor = (pFloor ? pFloor : pWorld->currentScenario)->floorIndex;
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    place.state = pStory->m_state;
    const std::vector<unsigned char> record = EncodeProgress(place, *pStory);
    const std::string path = SavePath(pszFileName);
    // Filled by whichever step below fails; when the trial decode fails, the file is not touched.
    std::string why;
    // A record the game could not start from would only replace a good one.
    if (DecodeProgress(record.data(), record.size(), nullptr, nullptr, &why) &&
        Sys_WriteFileReplacing(path.c_str(), record.data(), record.size(), &why))
        return true;
    std::fprintf(stderr, "MRVN: the checkpoint %s was not saved: %s\n", path.c_str(), why.c_str());
    return false;
}

bool LoadProgress(int32_t* pState, const char* pszFileName, CVector3D* pPosition,
                  CKvoString* pFloorFileName)
{
    const std::string path = SavePath(pszFileName);
    // Only whether the path resolves matters here; the file is opened by the unresolved path.
    std::string resolved;
    // No checkpoint yet is the start of a first game, not a fault.
    if (!Sys_ResolvePath(path.c_str(), resolved))
        return false;
    FILE* pFile = Sys_OpenFile(path.c_str(), "rb");
    if (!pFile)
    {
        std::fprintf(stderr, "MRVN: the checkpoint %s cannot be opened: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    // One byte more than a record tells a long file from a whole one.
    const std::vector<unsigned char> bytes = ReadFilePrefix(pFile, PROGRESS_RECORD_SIZE + 1);
    std::fclose(pFile);
    // Decoded into a local first, so the caller's three outputs keep their values on every
    // failure.
    STProgressPlace place;
    std::string why;
    // The size test comes first so that an overlong file never reaches the decoder or the story
    // manager.
    const bool taken =
        bytes.size() <= PROGRESS_RECORD_SIZE &&
        DecodeProgress(bytes.data(), bytes.size(), &place, CGameStateManager::GetInstance(), &why);
    if (!taken)
    {
        // The decoder was not run for an overlong file and left no reason, so one is made here; a
        // short file gets its reason from the decoder.
        if (bytes.size() > PROGRESS_RECORD_SIZE)
            why = "holds more than " + std::to_string(PROGRESS_RECORD_SIZE) +
                  " bytes; a checkpoint holds " + std::to_string(PROGRESS_RECORD_SIZE);
        std::fprintf(stderr, "MRVN: the checkpoint %s is not used: %s\n", path.c_str(),
                     why.c_str());
        return false;
    }
    *pState = place.state;
    *pPosition = place.position;
    *pFloorFileName = FloorFileName(place.floor);
    return true;
}
