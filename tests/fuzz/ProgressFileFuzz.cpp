// Fuzz target: "progress.sav" in the save folder through the game's checkpoint reader. A file it
// takes is a whole record it can start play from, and writing that place back gives the same
// bytes; a file it refuses changes neither its outputs nor the story-state manager.
#include "FuzzSupport.h"

#include "floor/FloorFiles.h"
#include "platform/Platform.h"
#include "story/GameStateManager.h"
#include "story/ProgressFile.h"
#include "story/ProgressFileRecord.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Values no record the reader takes leaves behind unnoticed.
void MarkStory(CGameStateManager* pStory)
{
    *pStory = CGameStateManager();
    pStory->m_state = -7;
    pStory->m_bradTalkCount = -11;
    pStory->m_mikeCount = 123456;
    pStory->m_cameraCommentHeard[3] = true;
    pStory->m_coffeeHintShown = true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("XDG_DOCUMENTS_DIR", FuzzScratchFolder().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWriteFileAt(Sys_GetSaveFolder() + PROGRESS_FILE_NAME, data, size);
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    MarkStory(pStory);
    STProgressPlace marked;
    marked.position.Set(-1.5f, 2.5f, -3.5f);
    marked.state = pStory->m_state;
    const std::vector<unsigned char> before = EncodeProgress(marked, *pStory);

    int32_t state = -7;
    CVector3D position = marked.position;
    CKvoString floorFile = "none";
    if (!LoadProgress(&state, PROGRESS_FILE_NAME, &position, &floorFile))
    {
        if (state != -7 || !(floorFile == "none") ||
            std::memcmp(&position, &marked.position, sizeof position) != 0 ||
            EncodeProgress(marked, *pStory) != before || pStory->m_state != -7)
            std::abort();
        return 0;
    }
    STProgressPlace place;
    place.position = position;
    place.state = state;
    place.floor = -1;
    for (int floor = 0; floor < FLOOR_FILE_COUNT; ++floor)
        if (floorFile == FloorFileName(floor))
            place.floor = floor;
    if (size != PROGRESS_RECORD_SIZE || place.floor < 0 || state < 0 ||
        state >= STORY_STATE_COUNT || !std::isfinite(position.x) || !std::isfinite(position.y) ||
        !std::isfinite(position.z) || position.w != 1.0f)
        std::abort();
    const std::vector<unsigned char> back = EncodeProgress(place, *pStory);
    if (back.size() != size || std::memcmp(back.data(), data, size) != 0)
        std::abort();
    return 0;
}
