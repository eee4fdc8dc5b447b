// Engine settings and display modes against an injected mode list: the default choice, the
// mode read from "options.cvk" in the save folder, the mode names and the display switch.
#include "settings/EngineSettings.h"
#include "settings/ResolutionManager.h"

#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{

// Runs the settings and resolution singletons against a display mode list injected by Offer, which
// also routes mode switches to RecordSwitch. Init is checked for the size it picks from that list
// and the options file, and the resolution manager for its names and its switching. The fixture
// points XDG_DOCUMENTS_DIR at a temporary folder before any options file is written. Each test
// offers its modes before it calls Init or EnumerateModes.
std::vector<std::string> Names()
{
    std::vector<std::string> out;
    for (auto* p = CResolutionManager::GetInstance().m_ModeNames.GetHead(); p; p = p->next)
        out.push_back(p->value.GetText());
    return out;
}

// Switch attempts seen by the fake display, and how many of them to refuse.
std::vector<STSysDisplayMode> g_Switches;
int g_RefuseCount = 0;

// Logs the attempt before deciding on it, so refused switches are counted too. A null mode is
// stored as all -1, which lets a test recognise the return to the desktop. With g_RefuseCount at
// 1, the first call fails and the second succeeds.
bool RecordSwitch(const STSysDisplayMode* mode)
{
    g_Switches.push_back(mode ? *mode : STSysDisplayMode{-1, -1, -1, -1});
    if (g_RefuseCount > 0)
    {
        --g_RefuseCount;
        return false;
    }
    return true;
}

struct SettingsFixture : ::testing::Test
{
    std::filesystem::path documents;

    void SetUp() override
    {
        documents = std::filesystem::temp_directory_path() /
                    ("mrvn_settings_" + std::to_string(::getpid()));
        // Clears what an earlier test or a run with the same process id may have left, so no old
        // options file is picked up.
        std::filesystem::remove_all(documents);
        std::filesystem::create_directories(documents);
        setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
        g_Switches.clear();
        g_RefuseCount = 0;
    }

    void TearDown() override
    {
        Sys_SetFakeDisplayModes(nullptr, 0, nullptr);
        CEngineSettings::DestroyInstance();
        std::filesystem::remove_all(documents);
        unsetenv("XDG_DOCUMENTS_DIR");
    }

    void Offer(const std::vector<STSysDisplayMode>& modes)
    {
        Sys_SetFakeDisplayModes(modes.data(), static_cast<int>(modes.size()), RecordSwitch);
    }

    // bytes: the raw contents of "options.cvk"; none at all when null.
    void WriteOptions(const std::vector<unsigned char>* bytes)
    {
        const std::string folder = Sys_GetSaveFolder();
        // The name is appended without a separator, so the folder has to end in one.
        const std::string path = folder + "options.cvk";
        // The cases of one test share the folder; without this, a case that wants no file would
        // read the previous one's.
        std::remove(path.c_str());
        if (!bytes)
            return;
        FILE* f = std::fopen(path.c_str(), "wb");
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(f, nullptr) << path;
        // An empty vector still leaves a file of zero length, which is a different case from no
        // file.
        if (!bytes->empty())
            std::fwrite(bytes->data(), 1, bytes->size(), f);
        std::fclose(f);
    }
};

// Stores the index in the first four bytes, lowest byte first: 2 becomes 02 00 00 00, and -1
// becomes four FF bytes through the unsigned cast.
std::vector<unsigned char> Index(int32_t index)
{
    const uint32_t u = static_cast<uint32_t>(index);
    // Nine values as the game writes them; only the first matters here.
    std::vector<unsigned char> bytes(36, 0);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(u >> (8 * i));
    return bytes;
}

STSysDisplayMode M(int w, int h, int bpp = 32, int hz = 60)
{
    return STSysDisplayMode{w, h, bpp, hz};
}

} // namespace

TEST_F(SettingsFixture, DisplayModeComesFromTheOptionsFileOrTheDefault)
{
    // The default is the mode whose width is nearest 1600: here the distances are 320, 0 and 320,
    // so 1600 x 900 wins.
    const std::vector<STSysDisplayMode> wide = {M(1280, 720), M(1600, 900), M(1920, 1080)};
    // Both widths are 320 away from 1600, so the earlier entry is kept.
    const std::vector<STSysDisplayMode> square = {M(1280, 1024), M(1920, 1080)};
    // The first two modes are below 800 x 480 and drop out, so index 0 means 1024 x 768 and 1
    // means 1920 x 1080. Index 2 is past the end and gives the default, 1920 x 1080, being 320
    // away against 576.
    const std::vector<STSysDisplayMode> withSmall = {M(640, 480), M(720, 400), M(1024, 768),
                                                     M(1920, 1080)};
    const std::vector<STSysDisplayMode> with800 = {M(800, 600), M(1280, 720), M(1440, 900)};
    // Nothing survives the size filter here, and the expected result is a fixed 800 x 600 that is
    // not in the list.
    const std::vector<STSysDisplayMode> onlySmall = {M(640, 480), M(720, 576)};
    const std::vector<unsigned char> twoBytes = {1, 0};

    struct Case
    {
        const char* what;
        const std::vector<STSysDisplayMode>* modes;
        std::optional<std::vector<unsigned char>> file; // none: no file
        int width, height;
    };
    const Case cases[] = {
        {"no file, nearest 1600", &wide, std::nullopt, 1600, 900},
        {"no file, first of two at the same distance", &square, std::nullopt, 1280, 1024},
        {"index picks a mode", &wide, Index(2), 1920, 1080},
        {"800 x 600 in full screen gives the default", &with800, Index(0), 1440, 900},
        {"index counts only modes of 800 x 480 and more", &withSmall, Index(0), 1024, 768},
        {"index past the filtered list", &withSmall, Index(2), 1920, 1080},
        {"negative index", &wide, Index(-1), 1600, 900},
        {"file too short to hold the index", &wide, twoBytes, 1600, 900},
        {"empty file", &wide, std::vector<unsigned char>(), 1600, 900},
        {"no mode large enough", &onlySmall, Index(0), 800, 600},
    };
    for (const Case& c : cases)
    {
        Offer(*c.modes);
        WriteOptions(c.file ? &*c.file : nullptr);
        // The same instance serves all cases, so Init has to replace the size chosen for the case
        // before.
        CEngineSettings* settings = CEngineSettings::GetInstance();
        settings->Init();
        EXPECT_EQ(settings->m_nWidth, c.width) << c.what;
        EXPECT_EQ(settings->m_nHeight, c.height) << c.what;
    }
}

TEST_F(SettingsFixture, InitSetsTheDefaults)
{
    Offer({M(1600, 900)});
    CEngineSettings* settings = CEngineSettings::GetInstance();
    // Values other than the defaults, so that the zeros checked below can only come from Init.
    settings->m_nDebugLevel = 7;
    settings->m_fStaticTrianglesRendered = 5.0f;
    settings->Init();
    EXPECT_EQ(settings->m_nShadowLevel, 1);
    EXPECT_FLOAT_EQ(settings->m_fReducedTargetScale, 0.5f);
    EXPECT_TRUE(settings->m_bFogOfWar);
    EXPECT_TRUE(settings->m_bEffects);
    EXPECT_FLOAT_EQ(settings->m_fDrawRange, 1e8f);
    EXPECT_EQ(settings->m_nLinearFiltering, 1);
    EXPECT_FALSE(settings->m_bWindowed);
    EXPECT_EQ(settings->m_nDebugLevel, 0);
    EXPECT_EQ(settings->m_fStaticTrianglesRendered, 0.0f);
}

TEST_F(SettingsFixture, ModesAreNamedOnceAtThirtyTwoBits)
{
    Offer({M(1024, 768, 16), M(1024, 768, 32), M(1280, 720, 32, 60), M(1280, 720, 32, 75),
           M(1366, 768, 16), M(1920, 1080, 32)});
    CResolutionManager& modes = CResolutionManager::GetInstance();
    modes.EnumerateModes();
    // The two refresh rates of 1280 x 720 share one name, and 1366 x 768 gets none because it is
    // offered only at 16 bits. The mode list itself still holds all six entries.
    EXPECT_EQ(Names(), (std::vector<std::string>{"1024 x 768", "1280 x 720", "1920 x 1080"}));
    EXPECT_EQ(modes.m_Modes.GetCount(), 6u);
    // A second enumeration gives the same lists.
    modes.EnumerateModes();
    // Lists that were appended to instead of rebuilt would show 6 names and 12 modes.
    EXPECT_EQ(Names().size(), 3u);
    EXPECT_EQ(modes.m_Modes.GetCount(), 6u);
}

TEST_F(SettingsFixture, SwitchingTheDisplayMode)
{
    Offer({M(1280, 720, 16), M(1280, 720, 32, 75), M(1920, 1080, 32)});
    CResolutionManager& modes = CResolutionManager::GetInstance();
    modes.EnumerateModes();
    CEngineSettings* settings = CEngineSettings::GetInstance();
    settings->m_nWidth = 1600;
    settings->m_nHeight = 900;

    // Not a listed size: nothing is tried.
    modes.SetMode(1600, 900, 32);
    EXPECT_TRUE(g_Switches.empty());

    // The first 32-bit entry of that size is applied.
    modes.SetModeByName("1280 x 720");
    // The 16-bit entry comes first in the list but is skipped, so the recorded switch is the one
    // at 75 Hz.
    ASSERT_EQ(g_Switches.size(), 1u);
    EXPECT_EQ(g_Switches[0].bitsPerPixel, 32);
    EXPECT_EQ(g_Switches[0].refreshRate, 75);
    EXPECT_EQ(settings->m_nWidth, 1280);
    EXPECT_EQ(modes.m_CurrentMode.height, 720);

    // Refused once: the second form succeeds.
    g_Switches.clear();
    g_RefuseCount = 1;
    modes.SetMode(1920, 1080, 32);
    EXPECT_EQ(g_Switches.size(), 2u);
    EXPECT_EQ(settings->m_nWidth, 1920);
    EXPECT_EQ(modes.m_CurrentMode.width, 1920);

    // Refused in every form: back to the desktop mode, nothing stored.
    g_Switches.clear();
    // Both forms are refused, and the third call, with a null mode, is the return to the desktop
    // that the recorder stores as -1.
    g_RefuseCount = 2;
    modes.SetModeByName("1280 x 720");
    ASSERT_EQ(g_Switches.size(), 3u);
    EXPECT_EQ(g_Switches[2].width, -1);
    // 1920 is left from the successful switch above, so these steps depend on their order.
    EXPECT_EQ(settings->m_nWidth, 1920);
    EXPECT_EQ(modes.m_CurrentMode.width, 1920);

    // Names that are not "W x H" change nothing.
    g_Switches.clear();
    // The size is listed, but the name lacks the spaces around the x and so matches nothing.
    modes.SetModeByName("1280x720");
    modes.SetModeByName("");
    EXPECT_TRUE(g_Switches.empty());
}
