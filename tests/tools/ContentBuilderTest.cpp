// The content builder: packing a folder and listing it, the options file, and the builder core
// that runs the content families and packs their archives.
#include "ContentBuilder.h"
#include "ContentCommands.h"
#include "shared/FilePacker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

// Drives the packer two ways, as a command line and as a builder object, and judges it by what
// lands on disk. Command tests go through RunCommand, which runs the command inside the test
// process and returns its status with both output texts. The fixture gives each test its own
// folder, where sources are written first and results are then read back raw or through
// CFilePacker. Builder tests pass small fake families to Run, which act on the one CContentBuilder
// they are handed.
struct STResult
{
    int status;
    std::string out;
    std::string err;
};

// The command leaves the position at the end of what it wrote, so without the rewind the read
// would return nothing. The stream is closed here and must not be used afterwards; a tmpfile
// disappears with that close.
std::string Drain(FILE* file)
{
    std::rewind(file);
    std::string text;
    char buffer[512];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        text.append(buffer, got);
    }
    std::fclose(file);
    return text;
}

STResult RunCommand(const std::vector<std::string>& args)
{
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    STResult result;
    result.status = RunContentCommand(args, out, err);
    result.out = Drain(out);
    result.err = Drain(err);
    return result;
}

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty string, so
// a caller that must tell the two apart has to check the size or the content.
std::string ReadFileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ContentBuilderTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        std::random_device random;
        // The random suffix keeps tests that run at the same time out of each other's folders.
        // TearDown removes the whole tree, even after a failed ASSERT has left the test body
        // early.
        m_Folder = fs::temp_directory_path() / ("mrvn_content_" + std::to_string(random()));
        fs::create_directories(m_Folder);
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    void Write(const std::string& relative, const std::string& text)
    {
        fs::create_directories((m_Folder / relative).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a command run next sees the whole file.
        std::ofstream(m_Folder / relative, std::ios::binary) << text;
    }
    std::string P(const std::string& relative) const { return (m_Folder / relative).string(); }

    fs::path m_Folder;
};

std::vector<std::string> ListedNames(const std::string& listing)
{
    std::vector<std::string> names;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line))
    {
        // Keeps the text before the first tab, so "music/01.ogg\t5000" gives "music/01.ogg". A
        // line without a tab is kept whole.
        names.push_back(line.substr(0, line.find('\t')));
    }
    return names;
}

} // namespace

TEST_F(ContentBuilderTest, PacksAFolderListsItAndReadsItBack)
{
    std::string binary(5000, '\0');
    for (size_t i = 0; i < binary.size(); ++i)
    {
        // 13 is odd, so the low byte of i * 13 runs through all 256 values before repeating. Zero
        // bytes and line ends are therefore among the data, and code that treated it as text would
        // change or shorten it.
        binary[i] = static_cast<char>(i * 13);
    }
    Write("src/music/01.ogg", binary);
    Write("src/Textures/FX/fire.tga", "fire");
    Write("src/empty.txt", "");
    Write("src/a.txt", "a");

    // Every file, in byte order of the names.
    STResult packed = RunCommand({"pack", P("all.cvk"), P("src")});
    ASSERT_EQ(packed.status, 0) << packed.err;
    STResult listed = RunCommand({"list", P("all.cvk")});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // Byte order puts capitals before small letters: 'T' is 84 and 'a' is 97, so
    // "Textures/FX/fire.tga" comes ahead of "a.txt".
    const std::vector<std::string> sorted = {"Textures/FX/fire.tga", "a.txt", "empty.txt",
                                             "music/01.ogg"};
    EXPECT_EQ(ListedNames(listed.out), sorted);
    EXPECT_NE(listed.out.find("music/01.ogg\t5000\n"), std::string::npos);

    // The entries given, in the order given.
    const std::vector<std::string> order = {"music/01.ogg", "a.txt", "Textures/FX/fire.tga",
                                            "empty.txt"};
    std::vector<std::string> args = {"pack", P("ordered.cvk"), P("src")};
    args.insert(args.end(), order.begin(), order.end());
    ASSERT_EQ(RunCommand(args).status, 0);
    EXPECT_EQ(ListedNames(RunCommand({"list", P("ordered.cvk")}).out), order);

    CFilePacker packer;
    ASSERT_TRUE(packer.Open(P("ordered.cvk").c_str()));
    for (const std::string& name : order)
    {
        char* data = nullptr;
        // Starting at -1 means the empty file passes only if ReadFile really reports a size of 0.
        int size = -1;
        ASSERT_TRUE(packer.ReadFile(P("ordered.cvk").c_str(), name.c_str(), &data, &size));
        EXPECT_EQ(std::string(data, size), ReadFileText(m_Folder / "src" / name)) << name;
        // The buffer belongs to the caller and is released with free, not delete.
        std::free(data);
    }
}

TEST_F(ContentBuilderTest, CommandErrorsNameTheFileAndFail)
{
    Write("src/a.txt", "a");
    Write("bad.cvk", "no");
    // Status 1 goes with a file or folder that cannot be used, 2 with a bad command line. The
    // options rows ending in "x" and 4294967296 do have nine values, so it is the last value that
    // is refused and not the count; 4294967296 is 2 to the 32nd and would become 0 if cut to 32
    // bits.
    struct
    {
        std::vector<std::string> args;
        int status;
        std::string mentioned;
    } cases[] = {
        {{"pack", P("x.cvk"), P("nofolder")}, 1, P("nofolder")},
        {{"pack", P("x.cvk"), P("src"), "missing.txt"}, 1, "missing.txt"},
        {{"list", P("bad.cvk")}, 1, P("bad.cvk")},
        {{"list", P("absent.cvk")}, 1, P("absent.cvk")},
        {{"pack", P("nodir/x.cvk"), P("src")}, 1, P("nodir/x.cvk")},
        {{"options", P("o.cvk"), "1", "2"}, 2, "usage"},
        {{"options", P("o.cvk"), "0", "0", "10", "8", "1", "1", "0", "1", "x"}, 2, "'x'"},
        {{"options", P("o.cvk"), "0", "0", "10", "8", "1", "1", "0", "1", "4294967296"}, 2, ""},
        {{"frobnicate"}, 2, "frobnicate"},
        {{}, 2, "usage"},
    };
    for (const auto& c : cases)
    {
        // This captures only the process's own stderr. The command's messages go to the stream
        // RunCommand passes in, so result.err is unaffected.
        testing::internal::CaptureStderr(); // the reader's own report of bad.cvk
        STResult result = RunCommand(c.args);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.mentioned), std::string::npos) << result.err;
    }
    // A refused command must leave no output file behind.
    EXPECT_FALSE(fs::exists(P("x.cvk")));
    EXPECT_FALSE(fs::exists(P("o.cvk")));
}

TEST_F(ContentBuilderTest, WritesTheNineOptionValuesLittleEndian)
{
    ASSERT_EQ(
        RunCommand({"options", P("options.cvk"), "3", "2", "10", "8", "1", "1", "0", "1", "-1"})
            .status,
        0);
    const std::string bytes = ReadFileText(m_Folder / "options.cvk");
    ASSERT_EQ(bytes.size(), 36u);
    const int32_t expected[9] = {3, 2, 10, 8, 1, 1, 0, 1, -1};
    for (int i = 0; i < 9; ++i)
    {
        int32_t value = 0;
        for (int b = 3; b >= 0; --b)
        {
            // Bytes are taken from the highest down, so the check does not depend on the host's
            // byte order: 10 is stored as 10, 0, 0, 0 and is read as 0, 0, 0, then 10. The
            // unsigned cast stops a byte such as 0xFF from spreading its sign over the upper bits.
            value = (value << 8) | static_cast<unsigned char>(bytes[4 * i + b]);
        }
        EXPECT_EQ(value, expected[i]) << i;
    }
}

namespace
{

bool TexturesFamily(CContentBuilder& builder)
{
    return builder.WriteFile("Textures/fontx2.tga", "font") &&
           builder.AddArchiveEntry("Resources.cvk", "textures/a.dds", "A", 1) &&
           builder.AddArchiveEntry("Resources.cvk", "textures/b.dds", "BB", 2);
}

bool ModelsFamily(CContentBuilder& builder)
{
    // The game's spelling of the engine's archive: the same file.
    return builder.AddArchiveEntry("resources.cvk", "models/c.cds", "CCC", 3) &&
           builder.AddArchiveEntry("sounds.cvk", "gui_back01.wav", "RIFF", 4);
}

bool RepeatingFamily(CContentBuilder& builder)
{
    // The same name as TexturesFamily's "textures/a.dds" but for case, so it clashes only when
    // that family has already run on the same builder.
    return builder.AddArchiveEntry("Resources.cvk", "TEXTURES/A.DDS", "again", 5);
}

bool FailingFamily(CContentBuilder& builder)
{
    return builder.Fail("cannot encode %s", "music/01.ogg");
}

// A family receives nothing but the builder, so the count lives in a global and a test must reset
// it before use.
int g_LateRuns = 0;
bool LateFamily(CContentBuilder&)
{
    ++g_LateRuns;
    return true;
}

} // namespace

TEST_F(ContentBuilderTest, RunsTheFamiliesAndPacksTheirArchivesAtTheEnd)
{
    // A stale archive of the other spelling is replaced, not joined by a second file.
    Write("run/RESOURCES.CVK", "stale");
    CContentBuilder builder(P("run"), P("data"));
    ASSERT_TRUE(builder.Run({{"models", ModelsFamily}, {"textures", TexturesFamily}}))
        << (builder.GetErrors().empty() ? "" : builder.GetErrors()[0]);
    EXPECT_EQ(ReadFileText(m_Folder / "run/Textures/fontx2.tga"), "font");
    // Archives are not counted as loose files: three files end up in the folder, but only the font
    // was written through WriteFile.
    EXPECT_EQ(builder.GetLooseFileCount(), 1u);

    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(m_Folder / "run"))
    {
        if (entry.is_regular_file())
        {
            files.push_back(fs::relative(entry.path(), m_Folder / "run").generic_string());
        }
    }
    // Directory iteration has no fixed order, so the names are sorted before comparing.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{"RESOURCES.CVK", "Textures/fontx2.tga", "sounds.cvk"}));

    CFilePacker packer;
    // The file on disk is still spelled RESOURCES.CVK, so this open relies on a lookup that
    // ignores case. Finding both families' entries inside shows that their two spellings led to
    // one archive.
    ASSERT_TRUE(packer.Open(P("run/Resources.cvk").c_str()));
    std::vector<std::string> names;
    for (auto* node = packer.m_FileNames.GetHead(); node; node = node->next)
    {
        names.push_back(node->value.m_pText);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"models/c.cds", "textures/a.dds", "textures/b.dds"}));
}

TEST_F(ContentBuilderTest, AFailingFamilyStopsTheBuildAndIsNamed)
{
    g_LateRuns = 0;
    {
        // The inner scope ends this builder before a second one starts on the same folder.
        CContentBuilder builder(P("run"), P("data"));
        EXPECT_FALSE(builder.Run({{"music", FailingFamily}, {"zzz", LateFamily}}));
        ASSERT_EQ(builder.GetErrors().size(), 1u);
        EXPECT_EQ(builder.GetErrors()[0], "music: cannot encode music/01.ogg");
        EXPECT_EQ(g_LateRuns, 0);
    }
    CContentBuilder builder(P("run"), P("data"));
    EXPECT_FALSE(builder.Run({{"textures", TexturesFamily}, {"again", RepeatingFamily}}));
    ASSERT_FALSE(builder.GetErrors().empty());
    EXPECT_NE(builder.GetErrors()[0].find("again: Resources.cvk already holds"), std::string::npos);
    // The textures entries had been accepted before the clash, yet no archive appears, because
    // packing waits until the families have succeeded.
    EXPECT_FALSE(fs::exists(P("run/Resources.cvk")));
}

TEST(ContentGenerators, AreOrderedByName)
{
    const std::vector<STContentGenerator> generators = GetContentGenerators();
    for (size_t i = 1; i < generators.size(); ++i)
    {
        // Strictly less, so two generators with the same name fail as well as two out of order.
        // Wrapping in std::string makes this a comparison of text.
        EXPECT_LT(std::string(generators[i - 1].name), std::string(generators[i].name));
    }
}
