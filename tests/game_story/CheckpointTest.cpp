// The checkpoint file on the built floors: the record byte for byte, its way back into play,
// the start without one, damaged files refused whole, and saves that fail leaving the old file.
#include "StoryFloorsKit.h"

#include "platform/Platform.h"
#include "sound/MusicPlayer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Root writes into read-only folders; while this lives the calling thread does not.
class CWithoutPermissionOverride
{
  public:
    // Takes the right to override file permissions out of the thread's effective set. The
    // permitted set keeps it, which lets the destructor raise it again. For a user other than
    // root, or when a system call fails, nothing changes.
    CWithoutPermissionOverride()
    {
        if (geteuid() != 0)
            return;
        // Version 3 of the kernel interface passes 64 capability bits as two 32-bit halves, hence
        // the arrays of two. The pid stays 0, which means the calling thread.
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        // CAP_DAC_OVERRIDE lies below bit 32, so it is found in the first half.
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    // Restores the saved sets only if they were really lowered; otherwise m_saved may hold nothing
    // usable.
    ~CWithoutPermissionOverride()
    {
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
    }
    // A copy would restore the rights when it died, while the original still counts on them being
    // lowered.
    CWithoutPermissionOverride(const CWithoutPermissionOverride&) = delete;
    CWithoutPermissionOverride& operator=(const CWithoutPermissionOverride&) = delete;

  private:
    __user_cap_header_struct m_header = {};
    __user_cap_data_struct m_saved[2] = {};
    bool m_lowered = false;
};

// Adds to the floors fixture the check shared by tests in which play must start as a new game.
class Checkpoint : public StoryFloorsTest
{
  protected:
    // The player's place in play, as StartLevel left it (before he falls or walks).
    void ExpectNewGameStart()
    {
        // A failed ASSERT leaves this helper, not the calling test, but keeps the lines below from
        // using a null player.
        ASSERT_NE(world->player, nullptr);
        EXPECT_EQ(world->player->position.x, -25.0f);
        EXPECT_EQ(world->player->position.y, 100.0f);
        EXPECT_EQ(world->player->position.z, 0.0f);
        EXPECT_STREQ(world->nextFloorRequest.GetText(), "floor2.ssd");
        EXPECT_EQ(story->m_state, 0);
    }
};

// One flag byte: each is 0 or 1 in a record.
int OnlyFlagSet(const Bytes& record)
{
    // A record without a set flag gives -1, which matches no field offset.
    int found = -1;
    // The flags begin after the position (12 bytes), floor (4), state (4) and three counters (12),
    // so at byte 32.
    for (size_t i = 32; i < record.size(); ++i)
        if (record[i] != 0)
            found = found < 0 ? int(i) : -2;
    return found;
}
} // namespace

TEST_F(Checkpoint, AGivenFloorAndPlaceAreWrittenByteForByte)
{
    StartPlay();
    ASSERT_STREQ(world->currentScenario->name.GetText(), "floor2.ssd");
    // Different values in neighbouring fields make a swap visible in the bytes.
    story->m_state = 13;
    story->m_bradTalkCount = 1;
    story->m_bradZombieCount = 2;
    story->m_mikeCount = 3;
    story->m_quitJobEndingSeen = true;
    // These values are exact as floats, so their bytes are known: 1.0 is 0x3F800000, stored low
    // byte first as 00 00 80 3F.
    const CVector3D at(1.0f, 2.0f, -4.0f);
    ASSERT_TRUE(SaveProgress(&at, "progress.sav", world->FindFloor("floor5.ssd")));
    // The sections add up to 12 + 8 + 12 + 18 = 50 bytes. The given floor 5 is written although
    // floor 2 is the current one, and m_quitJobEndingSeen sets the thirteenth flag, at 32 + 12 =
    // 44.
    const Bytes golden = {
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0xC0, // 1, 2, -4
        0x05, 0x00, 0x00, 0x00, 0x0D, 0x00, 0x00, 0x00,                         // floor 5, 13
        0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, // counters
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
        1,    0,    0,    0,    0,    0, // byte 44
    };
    EXPECT_EQ(ReadSave(), golden);

    // Without a floor the current one is written, without a place the player's.
    const CVector3D player = world->player->position;
    ASSERT_TRUE(SaveProgress(nullptr, "progress.sav", nullptr));
    STProgressPlace place;
    const Bytes record = ReadSave();
    // Null is passed for the parts of the record that are not wanted.
    ASSERT_TRUE(DecodeProgress(record.data(), record.size(), &place, nullptr, nullptr));
    EXPECT_EQ(place.floor, 2);
    EXPECT_EQ(place.position.x, player.x);
    EXPECT_EQ(place.position.y, player.y);
    EXPECT_EQ(place.position.z, player.z);
}

TEST_F(Checkpoint, EveryFieldComesBackAndPlayContinuesWhereTheRecordSays)
{
    StartPlay();
    // Each flag alone takes a byte of its own and comes back alone.
    std::vector<int> bytesTaken;
    for (size_t i = 0; i < PROGRESS_FIELD_COUNT; ++i)
    {
        const STProgressField& field = PROGRESS_FIELDS[i];
        // Fields without a flag accessor are skipped here; the counters are checked further down.
        if (!field.flag)
            continue;
        // A new object in each round, so no flag from the round before remains set.
        CGameStateManager fields;
        *field.flag(fields) = true;
        const Bytes record = Record(CVector3D(0, 0, 0), 3, 7, fields);
        const int at = OnlyFlagSet(record);
        EXPECT_EQ(at, int(field.offset)) << field.name;
        bytesTaken.push_back(at);
        // Decoding into a second new object and encoding that again must give the same bytes. This
        // catches a flag that is written to one byte but read back into another field.
        CGameStateManager back;
        ASSERT_TRUE(DecodeProgress(record.data(), record.size(), nullptr, &back, nullptr));
        EXPECT_EQ(Record(CVector3D(0, 0, 0), 3, 7, back), record) << field.name;
    }
    // Sorting brings equal offsets together, so finding no equal neighbours means that no two
    // flags share a byte.
    std::sort(bytesTaken.begin(), bytesTaken.end());
    EXPECT_EQ(std::adjacent_find(bytesTaken.begin(), bytesTaken.end()), bytesTaken.end());
    // With 18 different bytes the flags fill the record from 32 to 49 without a gap.
    EXPECT_EQ(bytesTaken.size(), 18u);

    CGameStateManager saved;
    saved.m_bradTalkCount = 4;
    saved.m_bradZombieCount = 5;
    saved.m_mikeCount = 6;
    saved.m_dynamitePicked = true;
    // One element in the middle of an array; its neighbour 5 is checked below to show that the
    // index is kept.
    saved.m_cameraCommentHeard[6] = true;
    saved.m_speedUpHintShown = true;
    WriteSave(Record(CVector3D(-140.0f, 0.0f, 280.0f), 0, 11, saved));
    story->m_mikeMet = true; // not in the record: the restart forgets it
    story->ContinueFromCheckpoint();
    EXPECT_EQ(story->m_state, 11);
    // Continuing requests the floor and does not switch to it at once. The change happens while
    // frames run, so the position is checked before the first frame can move the player.
    EXPECT_STREQ(world->nextFloorRequest.GetText(), "floor0.ssd");
    EXPECT_EQ(world->player->position.x, -140.0f);
    EXPECT_EQ(world->player->position.z, 280.0f);
    EXPECT_EQ(story->m_bradTalkCount, 4);
    EXPECT_EQ(story->m_bradZombieCount, 5);
    EXPECT_EQ(story->m_mikeCount, 6);
    EXPECT_FALSE(story->m_mikeMet);
    EXPECT_TRUE(story->m_dynamitePicked);
    EXPECT_TRUE(story->m_cameraCommentHeard[6]);
    EXPECT_FALSE(story->m_cameraCommentHeard[5]);
    EXPECT_TRUE(story->m_speedUpHintShown);
    // The music of state 11.
    EXPECT_TRUE(CMusicPlayer::GetInstance()->m_PendingTrack == "music/02.ogg");
    // Ten frames give the requested floor time to become the current one.
    for (int i = 0; i < 10; ++i)
        game.Frame();
    EXPECT_STREQ(world->currentScenario->name.GetText(), "floor0.ssd");
}

TEST_F(Checkpoint, TwoSavesLeaveOneFileWithTheSecondAndNoFloorWritesNothing)
{
    const CVector3D at(10.0f, 0.0f, 20.0f);
    // Before play no floor is current: nothing is written.
    EXPECT_FALSE(SaveProgress(&at, "progress.sav", world->FindFloor("floor4.ssd")));
    // The refused save must not even leave an empty file.
    EXPECT_FALSE(fs::exists(SavePath()));

    StartPlay();
    story->m_state = 3;
    ASSERT_TRUE(SaveProgress(&at, "progress.sav", nullptr));
    story->m_state = 4;
    // The story's own save goes to the same file and replaces the first record: floor 4 and state
    // 4 instead of the current floor and state 3.
    story->SaveCheckpoint(&at, world->FindFloor("floor4.ssd"));
    const Bytes record = ReadSave();
    ASSERT_EQ(record.size(), 50u);
    EXPECT_EQ(record, Record(at, 4, 4));
    // Counts everything in the save folder but the options file, so a leftover temporary file
    // would fail the test too.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(SavePath()).parent_path()))
        files += entry.path().filename() != "options.cvk";
    EXPECT_EQ(files, 1);
}

TEST_F(Checkpoint, WithoutAFilePlayStartsTheStoryOnFloor2)
{
    // A value from before the start, which must be gone once play begins.
    story->m_state = 20;
    StartPlay();
    EXPECT_STREQ(world->currentScenario->name.GetText(), "floor2.ssd");
    EXPECT_EQ(story->m_state, 0);
    EXPECT_EQ(world->player->position.x, -25.0f);
    EXPECT_EQ(world->player->position.z, 0.0f);
    CMusicPlayer* pMusic = CMusicPlayer::GetInstance();
    // The track may still be waiting or may already have started, so either place counts.
    EXPECT_TRUE(pMusic->m_CurrentTrack == "music/01.ogg" ||
                pMusic->m_PendingTrack == "music/01.ogg");
    ASSERT_EQ(pMusic->m_Playlist.GetCount(), 1);
    EXPECT_TRUE(pMusic->m_Playlist.GetHead()->value == "music/01.ogg");
    EXPECT_TRUE(pMusic->m_bPlaylistActive);
}

TEST_F(Checkpoint, ARestartForgetsTheUnsavedFieldsButTheObjectiveCount)
{
    StartPlay();
    // This record sets no flags or counters, so values remaining after the restart cannot have
    // come from it.
    WriteSave(Record(CVector3D(0.0f, 0.0f, 0.0f), 3, 13));
    // Each field gets a value other than its cleared one, so that the checks can tell a reset from
    // a field that was never touched.
    story->m_powerOff = true;
    story->m_emergencyLighting = true;
    story->m_settingUpFloor = true;
    story->m_arnoldCatchCount = 2;
    story->m_assetsCountdown = 0.5f;
    story->m_computerCountdown = 0.5f;
    story->m_coworkerCountdown = 0.5f;
    story->m_annoyingCountdown = 0.5f;
    story->m_complaintCount = 2;
    story->m_killsInState = 4;
    story->m_zombieDickObjectiveCount = 3;
    world->RestartFromCheckpoint();
    EXPECT_EQ(story->m_state, 13);
    EXPECT_FALSE(story->m_powerOff);
    EXPECT_FALSE(story->m_emergencyLighting);
    EXPECT_FALSE(story->m_settingUpFloor);
    EXPECT_EQ(story->m_arnoldCatchCount, 0);
    EXPECT_FALSE(story->IsGameOverCountdownRunning());
    EXPECT_EQ(story->m_complaintCount, 0);
    EXPECT_EQ(story->m_killsInState, 0);
    // The one value set above that survives, although the record does not carry it.
    EXPECT_EQ(story->m_zombieDickObjectiveCount, 3);
}

TEST_F(Checkpoint, ADamagedFileIsRefusedWholeAndPlayStartsAsWithoutOne)
{
    const Bytes whole = Record(CVector3D(5.0f, 0.0f, 6.0f), 5, 13);
    // Copies the good record and overwrites bytes from the given offset, leaving the original
    // intact for the next row. The bytes must fit within the 50 of the record, as nothing here
    // checks that.
    auto with = [&whole](size_t offset, std::initializer_list<unsigned char> bytes)
    {
        Bytes damaged = whole;
        std::copy(bytes.begin(), bytes.end(), damaged.begin() + long(offset));
        return damaged;
    };
    Bytes longer = whole;
    longer.push_back(0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Copying through memory gives the bytes of the NaN in the machine's own order, ready to go
    // into a float field of the record.
    unsigned char nanBytes[4];
    std::memcpy(nanBytes, &nan, 4);
    // Each row spoils one thing in a record that is otherwise good. Offset 12 is the floor, 16 the
    // state, 4 the y of the position and 40 a flag. FE FF FF FF is -2 with the low byte first.
    const struct
    {
        const char* what;
        Bytes file;
    } damaged[] = {
        {"empty", {}},
        {"1 byte", Bytes(whole.begin(), whole.begin() + 1)},
        {"49 bytes", Bytes(whole.begin(), whole.end() - 1)},
        {"51 bytes", longer},
        {"floor 8", with(12, {8, 0, 0, 0})},
        {"floor -1", with(12, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"floor 99", with(12, {99, 0, 0, 0})},
        {"state 37", with(16, {37, 0, 0, 0})},
        {"state -2", with(16, {0xFE, 0xFF, 0xFF, 0xFF})},
        {"a NaN position", with(4, {nanBytes[0], nanBytes[1], nanBytes[2], nanBytes[3]})},
        {"flag byte 2", with(40, {2})},
    };
    for (const auto& row : damaged)
    {
        SCOPED_TRACE(row.what);
        WriteSave(row.file);
        // Recognisable values in the story and in the output variables, so that even a partial
        // load would show.
        story->m_state = 9;
        story->m_mikeCount = 7;
        story->m_dickheadFound = true;
        int32_t state = -5;
        CVector3D position(1.0f, 2.0f, 3.0f);
        CKvoString floorFile = "unchanged";
        bool loaded = true;
        const auto lines =
            StderrOf([&] { loaded = LoadProgress(&state, "progress.sav", &position, &floorFile); });
        EXPECT_FALSE(loaded);
        // Exactly one message, which names the file.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(SavePath()), std::string::npos) << lines[0];
        EXPECT_EQ(state, -5);
        EXPECT_EQ(position.x, 1.0f);
        EXPECT_STREQ(floorFile.GetText(), "unchanged");
        // The bad flag at byte 40 comes after the position, floor and state, so a loader that
        // stored fields while reading would already have changed some of these.
        EXPECT_EQ(story->m_state, 9);
        EXPECT_EQ(story->m_mikeCount, 7);
        EXPECT_TRUE(story->m_dickheadFound);

        // The same damaged file through the real entry point: again one message, but here the old
        // story values are cleared and a new game starts.
        const auto started = StderrOf([&] { story->ContinueFromCheckpoint(); });
        EXPECT_EQ(started.size(), 1u);
        ExpectNewGameStart();
        EXPECT_EQ(story->m_mikeCount, 0);
    }
}

TEST_F(Checkpoint, ASaveThatFailsLeavesThePreviousFileAndSaysWhich)
{
    StartPlay();
    story->m_state = 5;
    const CVector3D first(1.0f, 0.0f, 1.0f), second(2.0f, 0.0f, 2.0f);
    ASSERT_TRUE(SaveProgress(&first, "progress.sav", nullptr));
    // The reference for all three failures below: after each one the file must still hold exactly
    // these bytes.
    const Bytes kept = ReadSave();
    story->m_state = 6;

    // The disk fills up after 20 bytes.
    Sys_FailWritesAfter(20);
    bool saved = true;
    auto lines = StderrOf([&] { saved = SaveProgress(&second, "progress.sav", nullptr); });
    // Turned off before the checks, so the later saves in this test fail for their own reasons.
    Sys_FailWritesAfter(-1);
    EXPECT_FALSE(saved);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(SavePath()), std::string::npos) << lines[0];
    // The record has 50 bytes, so the write broke off in the middle; the old file survives because
    // the new data had not yet taken its place.
    EXPECT_EQ(ReadSave(), kept);
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));

    // The folder cannot be written.
    const fs::path folder = fs::path(SavePath()).parent_path();
    // Without write permission no file can be created or renamed in the folder. Execute permission
    // stays, so the existing save can still be reached.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    {
        // Root would ignore the folder's permissions and the save would succeed. The block ends
        // this right after the attempt.
        CWithoutPermissionOverride asUser;
        lines = StderrOf([&] { saved = SaveProgress(&second, "progress.sav", nullptr); });
    }
    // Restored before the checks, so the folder can be written again by the next save and cleaned
    // up afterwards.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_FALSE(saved);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(SavePath()), std::string::npos) << lines[0];
    EXPECT_EQ(ReadSave(), kept);

    // A record that could not be continued from is not written over a good one.
    story->m_state = STORY_STATE_NOTHING_LOADED;
    // The folder is writable again and no write limit is set, so this refusal comes from the state
    // value alone.
    lines = StderrOf([&] { saved = SaveProgress(&second, "progress.sav", nullptr); });
    EXPECT_FALSE(saved);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(SavePath()), std::string::npos) << lines[0];
    EXPECT_EQ(ReadSave(), kept);
}
