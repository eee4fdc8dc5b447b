// "options.cvk": defaults for a missing or short file, the exact 36-byte layout, damaged values
// and unwritable folders.
#include "app/GameOptions.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// Lists the nine options in the order they have in the file, so a whole set can be compared at
// once. The other helpers write and read raw bytes, which lets the tests build short or damaged
// files and check the saved layout without trusting the loader. Most cases pass an explicit path
// inside a temporary folder; the last one uses the calls that choose the save folder themselves.
std::vector<int32_t> ValuesOf(const GameOptions& o)
{
    return {o.displayMode, o.frameRateMode, o.soundVolume,  o.musicVolume, o.difficulty,
            o.textSpeed,   o.textSize,      o.padVibration, o.meleeCamera};
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // These iterators read every byte, white space included, and a file that cannot be opened
    // gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// In the order of ValuesOf: sound volume 10, music volume 8, difficulty 1 and so on.
const std::vector<int32_t> DEFAULTS = {0, 0, 10, 8, 1, 1, 0, 1, 1};
} // namespace

TEST(GameOptions, MissingEmptyOrTwoByteFileGivesTheDefaults)
{
    CTempFolder folder;
    const std::string path = folder.File("options.cvk");
    GameOptions options;
    // A new object already holds the defaults; loading must leave them alone when there is nothing
    // to read.
    EXPECT_EQ(ValuesOf(options), DEFAULTS);
    GameOptions::LoadFrom(path.c_str(), options);
    EXPECT_EQ(ValuesOf(options), DEFAULTS);
    // Two bytes are less than one value, so the 7 must not end up as the display mode.
    for (const auto& bytes : {std::vector<unsigned char>{}, std::vector<unsigned char>{7, 0}})
    {
        WriteBytes(path, bytes);
        GameOptions::LoadFrom(path.c_str(), options);
        EXPECT_EQ(ValuesOf(options), DEFAULTS);
    }
}

TEST(GameOptions, ShortFileSuppliesOnlyTheValuesItHolds)
{
    CTempFolder folder;
    const std::string path = folder.File("options.cvk");
    // Display mode 3, 30 frames per second, sound 7, then two stray bytes of the fourth value.
    WriteBytes(path, {3, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 2, 0});
    GameOptions options;
    GameOptions::LoadFrom(path.c_str(), options);
    // Fourteen bytes hold three whole values. The fourth has only two of its four bytes, so the
    // music volume stays at its default of 8 instead of becoming 2.
    EXPECT_EQ(ValuesOf(options), (std::vector<int32_t>{3, 1, 7, 8, 1, 1, 0, 1, 1}));
}

TEST(GameOptions, SaveWritesAllNineLittleEndianValuesAndLoadReadsThemBack)
{
    CTempFolder folder;
    const std::string path = folder.File("options.cvk");
    GameOptions saved;
    saved.displayMode = 258; // 0x102: checks the byte order
    saved.difficulty = 2;
    saved.meleeCamera = 0;
    GameOptions::SaveTo(path.c_str(), saved);

    const std::vector<unsigned char> bytes = ReadBytes(path);
    // Nine values of four bytes each. The size is asserted because the lines below index into the
    // vector.
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(bytes[0], 0x02);
    EXPECT_EQ(bytes[1], 0x01);
    // Difficulty is the fifth value, so its lowest byte is at 4 * 4 = 16; the melee camera is the
    // ninth, at 8 * 4 = 32.
    EXPECT_EQ(bytes[16], 2);
    EXPECT_EQ(bytes[32], 0);

    GameOptions loaded;
    GameOptions::LoadFrom(path.c_str(), loaded);
    EXPECT_EQ(ValuesOf(loaded), ValuesOf(saved));
}

TEST(GameOptions, DamagedValuesAreBroughtIntoTheirRanges)
{
    CTempFolder folder;
    const std::string path = folder.File("options.cvk");
    std::vector<unsigned char> bytes;
    // One bad value for each option, some too low and some too high. Each must move to the nearer
    // end of its range: -4 becomes 0, 9 becomes 2 and 11 becomes 10.
    for (int32_t v : {-4, 9, 11, -1, 7, 3, -2, 5, 2})
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * b)));
    WriteBytes(path, bytes);
    GameOptions options;
    GameOptions::LoadFrom(path.c_str(), options);
    EXPECT_EQ(ValuesOf(options), (std::vector<int32_t>{0, 2, 10, 0, 2, 2, 0, 1, 1}));
}

TEST(GameOptions, UnwritablePlaceIsSkippedQuietly)
{
    CTempFolder folder;
    WriteBytes(folder.File("plain-file"), {1});
    // A plain file stands where a folder is needed, so the path can be neither created nor opened.
    const std::string path = folder.File("plain-file") + "/options.cvk";
    testing::internal::CaptureStderr();
    GameOptions::SaveTo(path.c_str(), GameOptions());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The file in the way is untouched and nothing else appeared beside it.
    EXPECT_EQ(ReadBytes(folder.File("plain-file")), std::vector<unsigned char>{1});
    size_t entries = 0;
    // An empty name gives the temporary folder itself, so this counts everything in it.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.File("")))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST(GameOptions, LivesInTheSaveFolder)
{
    CTempSaveFolder home;
    GameOptions saved;
    saved.musicVolume = 4;
    GameOptions::Save(saved);
    // Save was given no path, so finding the full 36 bytes here shows which folder it chose.
    EXPECT_EQ(ReadBytes(home.SaveFile("options.cvk")).size(), 36u);
    GameOptions loaded;
    GameOptions::Load(loaded);
    EXPECT_EQ(loaded.musicVolume, 4);
}
