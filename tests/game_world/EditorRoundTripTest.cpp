// The level editor on the built second floor, in the whole game on the fake device: in a copy
// of the run folder a play script moves the cursor to the play route's chair, picks it up,
// carries it west, turns it and puts it down, and Back saves. Read back, the floor file has the
// chair at its new pose and every other record byte for byte as before. With the floor folder
// made read-only the next save fails, names the file and leaves the saved one as it was.
#include "GameHarness.h"
#include "HeadlessPlay.h"
#include "ProbeFields.h"

#include "entities/BaseEntity.h"
#include "story/GameStateManager.h"
#include "floor/FloorFileRecords.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <linux/capability.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr float HALF_PI = 1.5707964f;
constexpr const char* FLOOR_FILE = "scenarios/floor2.ssd";
constexpr const char* CHAIR = "ROUTECHAIR1";

// From the first frame of play, at 100 units a second: east 145 and north 23 from the start at
// (-25, 0) onto the chair's tile, A; west 48 with it, turned a quarter to +x, A; Back.
constexpr const char* MOVE_SCRIPT = R"(
after INGAME 60 stick left 1 0
after INGAME 147 stick left 0 1
after INGAME 161 stick left 0 0
after INGAME 170 press A
after INGAME 180 probe
after INGAME 180 stick left -1 0
after INGAME 209 stick left 0 0
after INGAME 215 stick right 1 0
after INGAME 220 stick right 0 0
after INGAME 225 press A
after INGAME 235 probe
after INGAME 240 press BACK
after INGAME 250 quit
)";
// X deletes the chair under the cursor; Back saves.
constexpr const char* DELETE_SCRIPT = R"(
after INGAME 5 press X
after INGAME 15 press BACK
after INGAME 25 quit
)";

std::vector<unsigned char> ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

STFloorFile ReadFloor(const std::vector<unsigned char>& bytes)
{
    STFloorFile floor;
    std::string why;
    EXPECT_TRUE(ReadFloorFile(bytes.data(), bytes.size(), &floor, &why)) << why;
    return floor;
}

// One entity record's bytes as a floor file holds them.
std::vector<unsigned char> RecordBytes(const STFloorEntityRecord& record)
{
    STFloorFile alone;
    alone.entities.push_back(record);
    return WriteFloorFile(alone);
}

// The chair's record of a floor file, and every other record as its bytes, in file order.
const STFloorEntityRecord* SplitAtChair(const STFloorFile& floor,
                                        std::vector<std::vector<unsigned char>>* others)
{
    const STFloorEntityRecord* pChair = nullptr;
    for (const STFloorEntityRecord& record : floor.entities)
        if (record.name == CHAIR)
            pChair = &record;
        else
            others->push_back(RecordBytes(record));
    return pChair;
}

// The run folder with its own "scenarios/": every other entry is a link to the built one.
class CRunFolderCopy
{
  public:
    CRunFolderCopy() : m_Previous(fs::current_path())
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(MRVN_RUN_DIR))
        {
            const fs::path to = m_Folder.Path() / entry.path().filename();
            if (entry.path().filename() == "scenarios")
                fs::copy(entry.path(), to, fs::copy_options::recursive);
            else
                fs::create_symlink(entry.path(), to);
        }
        fs::current_path(m_Folder.Path());
    }
    ~CRunFolderCopy()
    {
        fs::permissions(m_Folder.Path() / "scenarios", fs::perms::owner_all);
        fs::current_path(m_Previous);
    }

  private:
    CTempFolder m_Folder;
    fs::path m_Previous;
};

// A read-only folder stops root only without the override of file permissions: while this
// lives, the calling thread goes without it, as a designer's account would.
class CWithoutPermissionOverride
{
  public:
    CWithoutPermissionOverride()
    {
        m_Header.version = _LINUX_CAPABILITY_VERSION_3;
        m_Header.pid = 0;
        m_bSaved = ::syscall(SYS_capget, &m_Header, m_Saved) == 0;
        if (!m_bSaved)
            return;
        __user_cap_data_struct reduced[2] = {m_Saved[0], m_Saved[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        ::syscall(SYS_capset, &m_Header, reduced);
    }
    ~CWithoutPermissionOverride()
    {
        if (m_bSaved)
            ::syscall(SYS_capset, &m_Header, m_Saved);
    }

  private:
    __user_cap_header_struct m_Header{};
    __user_cap_data_struct m_Saved[2]{};
    bool m_bSaved = false;
};

STHeadlessPlayResult Play(CGameHarness& game, const char* text, int maxFrames)
{
    STPlayScript script;
    std::string error;
    EXPECT_TRUE(ParsePlayScript(text, "script", &script, &error)) << error;
    return RunPlayScriptHeadless(game, script, maxFrames);
}
} // namespace

TEST(EditorRoundTrip, AChairMovedOnTheSecondFloorIsSavedAndNothingElseChanges)
{
    CRunFolderCopy run;
    const std::vector<unsigned char> original = ReadBytes(FLOOR_FILE);
    const STFloorFile before = ReadFloor(original);
    ASSERT_FALSE(before.entities.empty());

    CGameHarness game;
    game.device.makeModels = true;
    CGameWorld* world = CGameWorld::GetInstance();
    world->LoadFloors();
    CGameStateManager::GetInstance()->ContinueFromCheckpoint();
    // The editor comes on with the first frame of play, as the program started with --editor.
    for (int frame = 0; frame < 600 && world->GetModeName() != "INGAME"; ++frame)
        game.Frame();
    ASSERT_EQ(world->GetModeName(), "INGAME");
    world->editorEnabled = true;

    const CBaseEntity* pChair = world->FindEntity(CHAIR, false);
    ASSERT_NE(pChair, nullptr);
    const CVector3D home = pChair->position;
    const STHeadlessPlayResult moved = Play(game, MOVE_SCRIPT, 400);
    ASSERT_TRUE(moved.error.empty()) << moved.error;
    ASSERT_TRUE(moved.quit);
    // Carrying the chair after A, and back in the select mode once it is put down.
    ASSERT_EQ(moved.probes.size(), 2u);
    EXPECT_EQ(ProbeField(moved.probes[0], "editor"), "2") << moved.probes[0];
    EXPECT_EQ(ProbeField(moved.probes[1], "editor"), "0") << moved.probes[1];
    pChair = world->FindEntity(CHAIR, false);
    ASSERT_NE(pChair, nullptr);
    EXPECT_NEAR(pChair->position.x, home.x - 48.0f, 1e-3f);
    EXPECT_NEAR(pChair->position.z, home.z, 1e-3f);

    const std::vector<unsigned char> saved = ReadBytes(FLOOR_FILE);
    const STFloorFile after = ReadFloor(saved);
    ASSERT_EQ(after.entities.size(), before.entities.size());
    std::vector<std::vector<unsigned char>> othersBefore, othersAfter;
    const STFloorEntityRecord* pOld = SplitAtChair(before, &othersBefore);
    const STFloorEntityRecord* pNew = SplitAtChair(after, &othersAfter);
    ASSERT_NE(pOld, nullptr);
    ASSERT_NE(pNew, nullptr);
    ASSERT_EQ(othersAfter.size(), othersBefore.size());
    for (size_t i = 0; i < othersAfter.size(); ++i)
        EXPECT_EQ(othersAfter[i], othersBefore[i]) << "record " << i << " changed";
    // The chair is itself at its new pose: three tiles west, turned to face +x.
    EXPECT_EQ(pNew->typeName, pOld->typeName);
    EXPECT_EQ(pNew->position.x, pChair->position.x);
    EXPECT_EQ(pNew->position.z, pChair->position.z);
    EXPECT_NEAR(pNew->position.x, pOld->position.x - 48.0f, 1e-3f);
    EXPECT_NEAR(pNew->position.z, pOld->position.z, 1e-3f);
    EXPECT_FLOAT_EQ(pNew->rotation.y, HALF_PI);
    // The triggers are as they were.
    EXPECT_EQ(WriteFloorFile({{}, after.triggers}), WriteFloorFile({{}, before.triggers}));

    // Read-only: the deletion is not saved, the message names the file, the file stays whole.
    fs::permissions("scenarios", fs::perms::owner_read | fs::perms::owner_exec);
    testing::internal::CaptureStderr();
    STHeadlessPlayResult refused;
    {
        CWithoutPermissionOverride designer;
        refused = Play(game, DELETE_SCRIPT, 100);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(refused.quit) << refused.error;
    EXPECT_EQ(world->FindEntity(CHAIR, false), nullptr);
    EXPECT_NE(said.find(FLOOR_FILE), std::string::npos) << said;
    EXPECT_EQ(ReadBytes(FLOOR_FILE), saved);
    EXPECT_FALSE(fs::exists(std::string(FLOOR_FILE) + ".tmp"));
}
