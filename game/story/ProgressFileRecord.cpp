// The checkpoint record's table, its writer and its checked reader (see ProgressFileRecord.h).
#include "story/ProgressFileRecord.h"

#include "floor/FloorFiles.h"
#include "shared/ByteCursor.h"

#include <cmath>
#include <iterator>

namespace
{
// Used only in the refusal messages; the reader reaches the value by reading in order. Three
// 4-byte floats come first, so the floor starts at 3 x 4 = 12.
constexpr size_t FLOOR_OFFSET = 12;
constexpr size_t STATE_OFFSET = 16;

// The member is a template argument because the table stores plain function pointers, which cannot
// carry a captured value. Each flag therefore gets its own instantiation with the same signature.
template <bool CGameStateManager::*Field> bool* Flag(CGameStateManager& story)
{
    return &(story.*Field);
}

// C++ has no pointer to member for a single array element, so the index is fixed at compile time
// instead.
template <int Floor> bool* CameraComment(CGameStateManager& story)
{
    return &story.m_cameraCommentHeard[Floor];
}

using M = CGameStateManager;
} // namespace

// In record order: each row starts where the one before it ends.
const STProgressField PROGRESS_FIELDS[] = {
    {"bradTalkCount", 20, &M::m_bradTalkCount, nullptr},
    {"bradZombieCount", 24, &M::m_bradZombieCount, nullptr},
    {"mikeCount", 28, &M::m_mikeCount, nullptr},
    {"mikeMet", 32, nullptr, &Flag<&M::m_mikeMet>},
    {"dynamitePicked", 33, nullptr, &Flag<&M::m_dynamitePicked>},
    {"dickSeenOnCamera", 34, nullptr, &Flag<&M::m_dickSeenOnCamera>},
    {"dickZombieFound", 35, nullptr, &Flag<&M::m_dickZombieFound>},
    {"dickheadFound", 36, nullptr, &Flag<&M::m_dickheadFound>},
    {"cameraCommentHeard0", 37, nullptr, &CameraComment<0>},
    {"cameraCommentHeard1", 38, nullptr, &CameraComment<1>},
    {"cameraCommentHeard2", 39, nullptr, &CameraComment<2>},
    {"cameraCommentHeard3", 40, nullptr, &CameraComment<3>},
    {"cameraCommentHeard4", 41, nullptr, &CameraComment<4>},
    {"cameraCommentHeard5", 42, nullptr, &CameraComment<5>},
    {"cameraCommentHeard6", 43, nullptr, &CameraComment<6>},
    {"quitJobEndingSeen", 44, nullptr, &Flag<&M::m_quitJobEndingSeen>},
    {"whereIsMikeDone", 45, nullptr, &Flag<&M::m_whereIsMikeDone>},
    {"regroupHintShown", 46, nullptr, &Flag<&M::m_regroupHintShown>},
    {"sodaHintShown", 47, nullptr, &Flag<&M::m_sodaHintShown>},
    {"coffeeHintShown", 48, nullptr, &Flag<&M::m_coffeeHintShown>},
    {"speedUpHintShown", 49, nullptr, &Flag<&M::m_speedUpHintShown>},
};
// The header declares the array without a bound, so other sources cannot take its size and need
// this count.
const size_t PROGRESS_FIELD_COUNT = std::size(PROGRESS_FIELDS);

std::vector<unsigned char> EncodeProgress(const STProgressPlace& place,
                                          const CGameStateManager& story)
{
    // The flag accessors take a writable manager; a copy keeps the caller's untouched.
    CGameStateManager saved = story;
    CByteWriter out;
    out.WriteFloat(place.position.x);
    out.WriteFloat(place.position.y);
    out.WriteFloat(place.position.z);
    out.WriteI32(place.floor);
    out.WriteI32(place.state);
    // The writer ignores field.offset: row order alone places each value. The fixed part ends at
    // 20, three counters take 12 bytes and eighteen flags take 18, giving 50. A row out of order
    // would be written in one place and read from another.
    for (const STProgressField& field : PROGRESS_FIELDS)
    {
        if (field.counter)
            out.WriteI32(saved.*field.counter);
        else
            out.WriteBytes(field.flag(saved), 1);
    }
    return out.TakeBytes();
}

// Works in two passes: everything that can be refused is checked first, then the outputs are
// filled. Only the first problem found is reported.
bool DecodeProgress(const unsigned char* pData, size_t size, STProgressPlace* pPlace,
                    CGameStateManager* pStory, std::string* pWhy)
{
    auto refuse = [pWhy](const std::string& why)
    {
        if (pWhy)
            *pWhy = why;
        return false;
    };
    // Must come first: it keeps the reads below and pData[field.offset], up to byte 49, inside the
    // buffer.
    if (size != PROGRESS_RECORD_SIZE)
        return refuse("holds " + std::to_string(size) + " bytes; a checkpoint holds " +
                      std::to_string(PROGRESS_RECORD_SIZE));
    CByteCursor in(pData, size);
    STProgressPlace place;
    in.ReadFloat(&place.position.x);
    in.ReadFloat(&place.position.y);
    in.ReadFloat(&place.position.z);
    in.ReadI32(&place.floor);
    in.ReadI32(&place.state);
    // Infinities are refused here as well as NaN.
    if (!std::isfinite(place.position.x) || !std::isfinite(place.position.y) ||
        !std::isfinite(place.position.z))
        return refuse("the position is not a number");
    if (place.floor < 0 || place.floor >= FLOOR_FILE_COUNT)
        return refuse("at byte " + std::to_string(FLOOR_OFFSET) + ": floor " +
                      std::to_string(place.floor) + " is not one of 0 to " +
                      std::to_string(FLOOR_FILE_COUNT - 1));
    if (place.state < STORY_STATE_OFFICE_DAY || place.state >= STORY_STATE_COUNT)
        return refuse("at byte " + std::to_string(STATE_OFFSET) + ": story state " +
                      std::to_string(place.state) + " is not one of 0 to " +
                      std::to_string(STORY_STATE_COUNT - 1));
    // Checks the raw bytes before the manager is touched. A 2 at byte 33 is refused as
    // "dynamitePicked is 2, not 0 or 1". Counters have no range check, so any int32 passes.
    for (const STProgressField& field : PROGRESS_FIELDS)
        if (field.flag && pData[field.offset] > 1)
            return refuse("at byte " + std::to_string(field.offset) + ": " + field.name + " is " +
                          std::to_string(pData[field.offset]) + ", not 0 or 1");

    // Nothing below refuses the record, so the outputs are never left half filled by a refusal.
    if (pPlace)
        *pPlace = place;
    if (!pStory)
        return true;
    for (const STProgressField& field : PROGRESS_FIELDS)
    {
        // Reading goes by the table's offset, not by row order; m_mikeMet, for example, is read
        // from byte 32.
        in.Seek(field.offset);
        if (field.counter)
        {
            in.ReadI32(&(pStory->*field.counter));
        }
        else
        {
            // Read as an integer and then compared, so that no raw file byte is stored directly in
            // a bool.
            uint8_t byte = 0;
            in.ReadU8(&byte);
            *field.flag(*pStory) = byte != 0;
        }
    }
    return true;
}
