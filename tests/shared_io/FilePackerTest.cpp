// The archive reader against archives written by the archive writer, and against damaged ones
// written byte by byte.
#include "shared/CvkFormat.h"
#include "shared/CvkWriter.h"
#include "shared/Diagnostics.h"
#include "shared/FilePacker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Gives each test a temporary folder of its own and the means to fill it. WriteArchive goes
// through CCvkWriter for well-formed archives, while WriteBytes, fed by Header and AppendRecord,
// puts down exact bytes for malformed ones. The tests then open a CFilePacker on the resulting
// path, or use one that was never opened, and look at what Exists, ReadFile and ReadMemoryFile
// answer. Writing the same file name twice within a test replaces the archive, and some tests
// depend on that.
class FilePackerTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        std::random_device random;
        m_Folder = fs::temp_directory_path() / ("mrvn_archive_" + std::to_string(random()));
        fs::create_directories(m_Folder);
    }
    // Runs after a fatal assertion too, so a failed test does not leave its folder behind.
    void TearDown() override { fs::remove_all(m_Folder); }

    std::string PathOf(const std::string& name) const { return (m_Folder / name).string(); }

    // Returns the full path of the archive. It uses EXPECT because gtest's ASSERT macros work only
    // in functions returning void, so a failed write is recorded and the test carries on.
    std::string WriteArchive(const std::string& file,
                             const std::vector<std::pair<std::string, std::string>>& entries)
    {
        CCvkWriter writer;
        std::string error;
        for (const auto& entry : entries)
        {
            EXPECT_TRUE(
                writer.AddEntry(entry.first, entry.second.data(), entry.second.size(), &error))
                << error;
        }
        EXPECT_TRUE(writer.Write(PathOf(file), &error)) << error;
        return PathOf(file);
    }

    std::string WriteBytes(const std::string& file, const std::vector<unsigned char>& bytes)
    {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the path is returned. Opening it this way truncates an existing file and
        // keeps its place on disk.
        std::ofstream(PathOf(file), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return PathOf(file);
    }

    fs::path m_Folder;
};

// Walks the packer's own list from its head, so the result shows the stored order, spelling and
// repeats.
std::vector<std::string> Names(const CFilePacker& packer)
{
    std::vector<std::string> names;
    for (auto* node = packer.m_FileNames.GetHead(); node != nullptr; node = node->next)
    {
        names.push_back(node->value.m_pText);
    }
    return names;
}

// Returns an empty string both for a failed read and for an empty entry; only *ok tells them
// apart. The buffer is freed here, so callers get a plain copy.
std::string Read(CFilePacker& packer, const std::string& archive, const char* name, bool* ok)
{
    char* data = nullptr;
    int size = -1;
    *ok = packer.ReadFile(archive.c_str(), name, &data, &size);
    if (!*ok)
    {
        return "";
    }
    // The length comes from size, not from a terminator, because entries may contain zero bytes.
    std::string text(data, static_cast<size_t>(size));
    std::free(data);
    return text;
}

// One index record: the name field (bytes given, rest zero), start and end.
void AppendRecord(std::vector<unsigned char>& bytes, const std::string& name, int32_t start,
                  int32_t end)
{
    std::vector<unsigned char> record(CVK_RECORD_SIZE, 0);
    // A longer name is cut to the field. One that fills the field exactly leaves no terminating
    // zero, which the damaged-archive cases make use of.
    std::memcpy(record.data(), name.data(), std::min<size_t>(name.size(), CVK_NAME_FIELD));
    // Both offsets count from the start of the file, and end is one past the last byte: a 4-byte
    // entry at 100 has start 100 and end 104.
    CvkWriteInt32(record.data() + CVK_NAME_FIELD, start);
    CvkWriteInt32(record.data() + CVK_NAME_FIELD + 4, end);
    bytes.insert(bytes.end(), record.begin(), record.end());
}

// An archive starts with its entry count. It is signed, so a test can also write a negative one.
std::vector<unsigned char> Header(int32_t count)
{
    std::vector<unsigned char> bytes(4);
    CvkWriteInt32(bytes.data(), count);
    return bytes;
}

} // namespace

TEST_F(FilePackerTest, ReadsBackEveryEntryInIndexOrder)
{
    std::string binary;
    for (int i = 0; i < 3000; ++i)
    {
        // Since 7 is odd, the low byte of i * 7 takes all 256 values in every 256 steps. Zero
        // bytes therefore occur inside the entry, and a read that stopped at a terminator would
        // come back short.
        binary += static_cast<char>(i * 7);
    }
    // A name of 127 characters is accepted here, while the damaged archives below include one of
    // 200 that is refused.
    const std::string longName(127, 'n');
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"models/chair/chair.cds", "chair model"},
        {"music/01.ogg", binary},
        {"empty.txt", ""},
        {longName, "longest name a key holds"},
        {"Shaders/Text.frag", "void main() {}\n"},
    };
    const std::string archive = WriteArchive("Resources.cvk", entries);

    CFilePacker packer;
    ASSERT_TRUE(packer.Open(archive.c_str()));
    std::vector<std::string> expectedNames;
    for (const auto& entry : entries)
    {
        expectedNames.push_back(entry.first);
    }
    // The list keeps the spelling of the archive, capitals included, although lookups in the index
    // ignore case.
    EXPECT_EQ(Names(packer), expectedNames);
    for (const auto& entry : entries)
    {
        bool ok = false;
        EXPECT_EQ(Read(packer, archive, entry.first.c_str(), &ok), entry.second) << entry.first;
        EXPECT_TRUE(ok) << entry.first;
    }

    STMemoryFile memory;
    // A stale position, to show that a successful read rewinds the memory file to 0.
    memory.position = 99;
    ASSERT_TRUE(packer.ReadMemoryFile(archive.c_str(), "music/01.ogg", &memory));
    EXPECT_EQ(memory.position, 0);
    ASSERT_EQ(memory.size, 3000);
    EXPECT_EQ(std::string(memory.data, 3000), binary);
    // The memory file's buffer belongs to the caller after the read, like the one from ReadFile.
    std::free(memory.data);
}

TEST_F(FilePackerTest, AZeroLengthEntryIsASuccessfulEmptyRead)
{
    const std::string archive = WriteArchive("a.cvk", {{"first", "x"}, {"empty", ""}});
    CFilePacker packer;
    ASSERT_TRUE(packer.Open(archive.c_str()));
    char* data = nullptr;
    int size = -1;
    ASSERT_TRUE(packer.ReadFile(archive.c_str(), "empty", &data, &size));
    EXPECT_EQ(size, 0);
    // Callers can take a null pointer to mean that nothing was read: an empty entry still yields a
    // buffer, and it must be freed like any other.
    EXPECT_NE(data, nullptr);
    std::free(data);
}

TEST_F(FilePackerTest, AnArchiveWithoutEntriesOpensAndHoldsNothing)
{
    // A negative count is treated as zero, not as damage. The file is just the four count bytes.
    for (int32_t count : {0, -5})
    {
        const std::string archive = WriteBytes("none.cvk", Header(count));
        CFilePacker packer;
        EXPECT_TRUE(packer.Open(archive.c_str())) << count;
        EXPECT_TRUE(Names(packer).empty());
        EXPECT_FALSE(packer.Exists(archive.c_str(), "anything"));
    }
}

TEST_F(FilePackerTest, TheIndexIgnoresCaseButTheScanOfAnUnopenedArchiveDoesNot)
{
    const std::string archive = WriteArchive("music.cvk", {{"music/01.ogg", "track one"}});
    const std::string other = WriteArchive("sounds.cvk", {{"gui_back01.wav", "RIFF"}});

    CFilePacker opened;
    ASSERT_TRUE(opened.Open(archive.c_str()));
    EXPECT_TRUE(opened.Exists(archive.c_str(), "Music/01.OGG"));
    bool ok = false;
    EXPECT_EQ(Read(opened, archive, "Music/01.OGG", &ok), "track one");
    EXPECT_TRUE(ok);
    // The index answers whatever archive is named.
    EXPECT_TRUE(opened.Exists(other.c_str(), "music/01.ogg"));
    // The archive named here does not exist, and the answer is still yes, because a hit in the
    // index needs no file.
    EXPECT_TRUE(opened.Exists("no/such/archive.cvk", "MUSIC/01.ogg"));

    // With nothing opened there is no index, so each call goes through the records of the named
    // archive and compares names exactly.
    CFilePacker unopened;
    EXPECT_FALSE(unopened.Exists(archive.c_str(), "Music/01.OGG"));
    EXPECT_EQ(Read(unopened, archive, "Music/01.OGG", &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(unopened.Exists(archive.c_str(), "music/01.ogg"));
    EXPECT_EQ(Read(unopened, archive, "music/01.ogg", &ok), "track one");
    EXPECT_TRUE(ok);
    // The sound loader's fallback: a reader opened on one archive scans another.
    EXPECT_EQ(Read(opened, other, "gui_back01.wav", &ok), "RIFF");
    EXPECT_TRUE(ok);
}

// The reader answers a miss on its own archive from its index only while the name still names
// the file that was indexed, and reads what the name names at each call.
TEST_F(FilePackerTest, AMissIsScannedAgainOnceTheOpenedArchiveChanges)
{
    const std::string archive = WriteArchive("res.cvk", {{"models/a.cds", "A"}, {"x", "x"}});
    CFilePacker packer;
    ASSERT_TRUE(packer.Open(archive.c_str()));
    // Asked before the file changes, so the hit on the same name further down proves that this
    // miss is not remembered.
    EXPECT_FALSE(packer.Exists(archive.c_str(), "models/c.cds"));
    bool ok = false;
    EXPECT_EQ(Read(packer, archive, "models/a.cds", &ok), "A");

    // Replaced by another file of the same layout (written beside it and renamed over it):
    // reads through the index and through a scan come from the new file.
    WriteArchive("res.cvk", {{"models/a.cds", "B"}, {"models/c.cds", "C"}});
    // Both archives have two entries of one byte each, so models/a.cds occupies the same offsets
    // in the two files. The old index entry still fits, and only reading from the new file gives
    // B.
    EXPECT_EQ(Read(packer, archive, "models/a.cds", &ok), "B");
    // This name is missing from the index built by Open, so the answer can come only from the
    // records of the new file.
    EXPECT_TRUE(packer.Exists(archive.c_str(), "models/c.cds"));
    EXPECT_EQ(Read(packer, archive, "models/c.cds", &ok), "C");
    EXPECT_TRUE(ok);
    // The scan compares exactly, as for any archive it was not opened on.
    EXPECT_FALSE(packer.Exists(archive.c_str(), "MODELS/c.cds"));

    // Overwritten in place, keeping its inode.
    const std::string next = WriteArchive("next.cvk", {{"models/d.cds", "third one"}});
    std::ifstream in(next, std::ios::binary);
    // Rewrites the existing file instead of renaming another over it. The packer therefore has to
    // notice changed contents under an unchanged file identity.
    WriteBytes("res.cvk", std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(Read(packer, archive, "models/d.cds", &ok), "third one");
}

TEST_F(FilePackerTest, RepeatedNamesStayInTheNameListAndTheFirstIsRead)
{
    const std::string archive =
        WriteArchive("dup.cvk", {{"a.txt", "first"}, {"b.txt", "b"}, {"A.TXT", "second"}});
    // Started before Open so that anything reported while the index is built would be caught. A
    // repeated name is not reported.
    CDiagnosticCapture diagnostics;
    CFilePacker packer;
    ASSERT_TRUE(packer.Open(archive.c_str()));
    EXPECT_EQ(Names(packer), (std::vector<std::string>{"a.txt", "b.txt", "A.TXT"}));
    bool ok = false;
    // A.TXT and a.txt are one key in the index and the earlier record wins, even when the later
    // one is asked for by its exact spelling.
    EXPECT_EQ(Read(packer, archive, "A.TXT", &ok), "first");
    EXPECT_TRUE(diagnostics.GetReports().empty());
}

TEST_F(FilePackerTest, FailedReadsLeaveTheOutputsAlone)
{
    const std::string archive = WriteArchive("r.cvk", {{"kept", "0123456789"}});
    CFilePacker packer;
    // A failed Open does not spoil the packer: the same object opens the next archive.
    EXPECT_FALSE(packer.Open(PathOf("missing.cvk").c_str()));
    ASSERT_TRUE(packer.Open(archive.c_str()));

    char sentinel = 0;
    // The outputs start with recognisable values, so any write by a failing call shows up in the
    // checks below.
    char* data = &sentinel;
    int size = 1234;
    EXPECT_FALSE(packer.ReadFile(archive.c_str(), "absent", &data, &size));
    // The name is in the index, but a read also needs the named file, unlike Exists.
    EXPECT_FALSE(packer.ReadFile(PathOf("missing.cvk").c_str(), "kept", &data, &size));
    EXPECT_FALSE(packer.ReadFile(archive.c_str(), nullptr, &data, &size));
    EXPECT_FALSE(packer.ReadFile(nullptr, "kept", &data, &size));
    EXPECT_TRUE(packer.Exists(nullptr, "kept")); // the index answers without a file
    EXPECT_FALSE(packer.Exists(nullptr, "absent"));

    // The archive shrank after it was opened: the indexed bytes are no longer all there.
    fs::resize_file(archive, fs::file_size(archive) - 4);
    // The entry had 10 bytes and the file lost its last 4. A read must fail as a whole and not
    // hand over the 6 that remain.
    EXPECT_FALSE(packer.ReadFile(archive.c_str(), "kept", &data, &size));
    EXPECT_EQ(data, &sentinel);
    EXPECT_EQ(size, 1234);

    STMemoryFile memory;
    memory.data = &sentinel;
    memory.size = 77;
    memory.position = 5;
    // The memory file keeps all three fields on failure. In particular its position is not
    // rewound, as it would be by a successful read.
    EXPECT_FALSE(packer.ReadMemoryFile(archive.c_str(), "kept", &memory));
    EXPECT_EQ(memory.data, &sentinel);
    EXPECT_EQ(memory.size, 77);
    EXPECT_EQ(memory.position, 5);
}

TEST_F(FilePackerTest, DamagedArchivesAreRefusedWhole)
{
    // Cases with an empty byte list are filled in below by their index, so the order of this table
    // must match those assignments. The first count is 0x7fffffff in little-endian, with only 6
    // bytes behind it.
    struct
    {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"huge count in a 10-byte file", {0xff, 0xff, 0xff, 0x7f, 1, 2, 3, 4, 5, 6}},
        {"shorter than a count", {1, 0}},
        {"count beyond the records", {}},
        {"unterminated name", {}},
        {"200-character name", {}},
        {"end before start", {}},
        {"end past the end of the file", {}},
        {"negative start", {}},
    };
    // The data of a two-entry archive begins after the count and both records.
    const int32_t dataStart = 4 + 2 * CVK_RECORD_SIZE;
    // Builds an archive whose first record is valid and whose second is given by the caller. Eight
    // data bytes follow, so the file ends at dataStart + 8 and any end offset up to there is in
    // range.
    auto twoEntries = [&](const std::string& secondName, int32_t start, int32_t end)
    {
        std::vector<unsigned char> bytes = Header(2);
        AppendRecord(bytes, "good.txt", dataStart, dataStart + 4);
        AppendRecord(bytes, secondName, start, end);
        bytes.insert(bytes.end(), {'g', 'o', 'o', 'd', 'b', 'a', 'd', '!'});
        return bytes;
    };
    // Claims three records and supplies one.
    cases[2].bytes = Header(3);
    AppendRecord(cases[2].bytes, "only.txt", 0, 0);
    // The name fills its whole field, so no zero ends it.
    cases[3].bytes = twoEntries(std::string(CVK_NAME_FIELD, 'u'), dataStart + 4, dataStart + 8);
    // This name is terminated within its field but is too long to be accepted.
    cases[4].bytes = twoEntries(std::string(200, 'l'), dataStart + 4, dataStart + 8);
    cases[5].bytes = twoEntries("bad.txt", dataStart + 8, dataStart + 4);
    // One byte too far: the file ends at dataStart + 8.
    cases[6].bytes = twoEntries("bad.txt", dataStart + 4, dataStart + 9);
    cases[7].bytes = twoEntries("bad.txt", -4, dataStart + 4);

    const std::string good = WriteArchive("good.cvk", {{"good.txt", "good"}});
    for (const auto& c : cases)
    {
        const std::string archive = WriteBytes("damaged.cvk", c.bytes);
        // Each pass must collect this capture before the next one starts another.
        testing::internal::CaptureStderr();
        CFilePacker packer;
        // Opening an intact archive first gives the packer an index and a name list, so the checks
        // can show what a failed Open does to each.
        ASSERT_TRUE(packer.Open(good.c_str()));
        EXPECT_FALSE(packer.Open(archive.c_str())) << c.what;
        EXPECT_EQ(packer.m_Index.GetCount(), 0u) << c.what; // the index of before is gone too
        // Unlike the index, the name list keeps what it held, and no name from the damaged archive
        // is added to it.
        EXPECT_EQ(Names(packer), std::vector<std::string>{"good.txt"}) << c.what;

        CFilePacker unopened;
        char* data = nullptr;
        int size = -1;
        // In the two-entry cases good.txt has a valid record of its own. It is still not found,
        // because one bad record rules out the whole archive for a scan as well.
        EXPECT_FALSE(unopened.Exists(archive.c_str(), "good.txt")) << c.what;
        EXPECT_FALSE(unopened.ReadFile(archive.c_str(), "bad.txt", &data, &size)) << c.what;
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, -1);
        const std::string messages = testing::internal::GetCapturedStderr();
        // The message on stderr has to name the archive, so that a user can tell which file is
        // damaged.
        EXPECT_NE(messages.find(archive), std::string::npos) << c.what;
    }
}
