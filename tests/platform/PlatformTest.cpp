// Case-blind file opening, the save folder, message boxes that never block an unattended run,
// and the ordinary end of the process.
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Runs the platform layer against real files, environment variables and process exits. File tests
// work in a scratch folder that is deleted with its object, and variables are changed through
// scoped overrides that restore them. The message box dialog, the unattended setting and the exit
// function are process-wide, so the tests that replace them put back the null or automatic setting
// at the end. Tests that really exit do so in a child process, which leaves the test runner alive.
class CTempFolder
{
  public:
    CTempFolder()
    {
        std::random_device random;
        // The random suffix keeps runs that share the system's temporary folder apart.
        m_Path = fs::temp_directory_path() / ("mrvn_platform_" + std::to_string(random()));
        fs::create_directories(m_Path);
    }
    ~CTempFolder() { fs::remove_all(m_Path); }
    const fs::path& Path() const { return m_Path; }
    // Makes missing parent folders first and replaces a file of exactly that name. Binary mode
    // keeps the bytes as given.
    void Write(const std::string& relative, const std::string& text) const
    {
        fs::create_directories((m_Path / relative).parent_path());
        std::ofstream(m_Path / relative, std::ios::binary) << text;
    }

  private:
    fs::path m_Path;
};

// Takes over the file: it must be open, and it is closed here, so callers can pass the result of
// Sys_OpenFile straight in.
std::string ReadAll(FILE* file)
{
    std::string text;
    char buffer[256];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        text.append(buffer, got);
    }
    std::fclose(file);
    return text;
}

// Sets or clears an environment variable for one test and puts the old value back.
class CEnvOverride
{
  public:
    CEnvOverride(const char* name, const char* value) : m_Name(name)
    {
        const char* old = std::getenv(name);
        // Remembers that the variable existed, since an empty value and an unset variable must be
        // restored differently.
        m_bHad = old != nullptr;
        if (m_bHad)
        {
            // Copied before the change below, because the text returned by getenv may not survive
            // a setenv.
            m_Old = old;
        }
        if (value != nullptr)
        {
            setenv(name, value, 1);
        }
        else
        {
            unsetenv(name);
        }
    }
    // Overrides of one variable can be nested: the inner one is destroyed first and puts back the
    // outer one's value.
    ~CEnvOverride()
    {
        if (m_bHad)
        {
            setenv(m_Name.c_str(), m_Old.c_str(), 1);
        }
        else
        {
            unsetenv(m_Name.c_str());
        }
    }

  private:
    std::string m_Name;
    std::string m_Old;
    bool m_bHad;
};

} // namespace

TEST(SysOpenFile, FindsFilesWhateverTheLetterCaseAndSeparators)
{
    CTempFolder temp;
    temp.Write("Resources.cvk", "engine");
    temp.Write("Textures/FX/Fire.tga", "fire");
    const std::string root = temp.Path().string() + "/";

    // Folder and file names may each differ in case, and backslashes count as separators. The
    // whole name must still match: "fire.tga.bak" does not find "Fire.tga".
    struct
    {
        std::string asked;
        const char* expected; // null: not found
    } cases[] = {
        {"Resources.cvk", "engine"},           {"resources.cvk", "engine"},
        {"RESOURCES.CVK", "engine"},           {"textures/fx/fire.tga", "fire"},
        {"Textures\\FX\\Fire.tga", "fire"},    {"TEXTURES\\fx/FIRE.TGA", "fire"},
        {"textures/fx/fire.tga.bak", nullptr}, {"sounds.cvk", nullptr},
        {"nothere/fire.tga", nullptr},
    };
    for (const auto& c : cases)
    {
        FILE* file = Sys_OpenFile((root + c.asked).c_str(), "rb");
        if (c.expected == nullptr)
        {
            EXPECT_EQ(file, nullptr) << c.asked;
            if (file != nullptr)
            {
                std::fclose(file);
            }
            continue;
        }
        ASSERT_NE(file, nullptr) << c.asked;
        EXPECT_EQ(ReadAll(file), c.expected) << c.asked;
    }
    // A null path is refused with a null file.
    EXPECT_EQ(Sys_OpenFile(nullptr, "rb"), nullptr);
}

TEST(SysOpenFile, PrefersTheExactSpellingAndReplacesRatherThanDuplicates)
{
    // The two names are separate files only on a case-sensitive file system, which this test
    // needs.
    CTempFolder temp;
    temp.Write("a.txt", "lower");
    temp.Write("A.txt", "upper");
    const std::string root = temp.Path().string() + "/";
    // Each spelling would also match the other file case-blind, so the exact name has to win
    // whatever order the folder lists them in.
    EXPECT_EQ(ReadAll(Sys_OpenFile((root + "A.txt").c_str(), "rb")), "upper");
    EXPECT_EQ(ReadAll(Sys_OpenFile((root + "a.txt").c_str(), "rb")), "lower");

    temp.Write("Data/Options.cvk", "old");
    // Opening for writing must resolve to the existing "Data/Options.cvk" too. The count of 1
    // below shows that no second file appeared beside it.
    FILE* file = Sys_OpenFile((root + "data/options.CVK").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    std::fclose(file);
    EXPECT_EQ(ReadAll(Sys_OpenFile((root + "Data/Options.cvk").c_str(), "rb")), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path() / "Data"), fs::directory_iterator()),
              1);

    std::string resolved;
    // False means the file does not exist, yet the path is still filled in: the part that exists
    // takes its real spelling, "DATA" becoming "Data", and the rest stays as asked.
    EXPECT_FALSE(Sys_ResolvePath((root + "DATA/new/file.bin").c_str(), resolved));
    EXPECT_EQ(resolved, root + "Data/new/file.bin");
}

// Case-blind lookups keep a folder's listing once the folder has not changed for a while; an
// entry added, renamed or removed afterwards is seen all the same.
TEST(SysResolvePath, SeesChangesToAFolderWhoseListingWasKept)
{
    CTempFolder temp;
    temp.Write("Models/Crate.cds", "crate");
    const fs::path folder = temp.Path() / "Models";
    // Dates the folder an hour back so that it counts as unchanged for a while and its listing is
    // kept. Without this the lookups might read the folder afresh and the test would prove
    // nothing.
    const auto settle = [&]
    { fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1)); };
    settle();
    const std::string root = temp.Path().string() + "/";
    std::string resolved;
    EXPECT_TRUE(Sys_ResolvePath((root + "models/crate.CDS").c_str(), resolved));
    // A miss is asked for first, so the file added next must be found in spite of it.
    EXPECT_FALSE(Sys_ResolvePath((root + "models/crate.skel").c_str(), resolved));

    // Adding an entry moves the folder's modification time to now, which sets it apart from the
    // kept listing.
    temp.Write("Models/CRATE.SKEL", "skeleton");
    EXPECT_TRUE(Sys_ResolvePath((root + "models/crate.skel").c_str(), resolved));
    EXPECT_EQ(resolved, root + "Models/CRATE.SKEL");

    settle();
    EXPECT_TRUE(Sys_ResolvePath((root + "models/crate.skel").c_str(), resolved));
    fs::rename(folder / "CRATE.SKEL", folder / "Crate.Skel");
    EXPECT_TRUE(Sys_ResolvePath((root + "models/crate.skel").c_str(), resolved));
    // The old and new names differ only in case, so a stale listing would still report success;
    // only the resolved spelling reveals it.
    EXPECT_EQ(resolved, root + "Models/Crate.Skel");

    settle();
    EXPECT_TRUE(Sys_ResolvePath((root + "models/crate.skel").c_str(), resolved));
    fs::remove(folder / "Crate.Skel");
    EXPECT_FALSE(Sys_ResolvePath((root + "models/crate.skel").c_str(), resolved));
    // The file that was never touched must still be found after all the changes around it.
    EXPECT_EQ(ReadAll(Sys_OpenFile((root + "MODELS/crate.cds").c_str(), "rb")), "crate");
}

TEST(SysWriteFileReplacing, ReplacesWholeOrLeavesTheOldFileAndNoTemporary)
{
    CTempFolder temp;
    temp.Write("Scenarios/Floor2.ssd", "old bytes");
    const std::string root = temp.Path().string() + "/";
    // Filled beforehand to show that a success clears the reason.
    std::string reason = "stale";
    ASSERT_TRUE(Sys_WriteFileReplacing((root + "scenarios/floor2.ssd").c_str(), "new", 3, &reason));
    EXPECT_EQ(reason, "");
    EXPECT_EQ(ReadAll(Sys_OpenFile((root + "Scenarios/Floor2.ssd").c_str(), "rb")), "new");
    // One entry means that the old file was replaced under its own spelling and that no temporary
    // file is left.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(temp.Path() / "Scenarios"), fs::directory_iterator()),
        1);
    // Null data is valid with a length of 0 and makes an empty file; the reason pointer may be
    // null as well.
    ASSERT_TRUE(
        Sys_WriteFileReplacing((root + "Scenarios/empty.bin").c_str(), nullptr, 0, nullptr));
    EXPECT_EQ(fs::file_size(temp.Path() / "Scenarios/empty.bin"), 0u);

    // A folder that does not exist: refused with the place named, nothing left behind.
    EXPECT_FALSE(Sys_WriteFileReplacing((root + "missing/floor2.ssd").c_str(), "x", 1, &reason));
    // The new bytes go to the target's name plus ".tmp" in the same folder and are then renamed
    // over the target, so a failed write leaves the old file whole.
    EXPECT_NE(reason.find("missing/floor2.ssd.tmp cannot be created"), std::string::npos) << reason;
    // A target that is a folder: the rename fails and the temporary file is removed.
    fs::create_directories(temp.Path() / "Scenarios/folder.ssd/inside");
    EXPECT_FALSE(Sys_WriteFileReplacing((root + "Scenarios/folder.ssd").c_str(), "x", 1, &reason));
    EXPECT_NE(reason.find("cannot be renamed"), std::string::npos) << reason;
    EXPECT_FALSE(fs::exists(temp.Path() / "Scenarios/folder.ssd.tmp"));
    EXPECT_TRUE(fs::is_directory(temp.Path() / "Scenarios/folder.ssd/inside"));
}

TEST(SysGetSaveFolder, FollowsTheDocumentsFolderAndCreatesIt)
{
    CTempFolder temp;
    const std::string home = temp.Path().string();
    // Points the lookup at the scratch folder, so the test does not create folders in the real
    // home.
    CEnvOverride homeVar("HOME", home.c_str());
    // Cleared because this variable takes precedence over the user-dirs file tested below.
    CEnvOverride xdgVar("XDG_DOCUMENTS_DIR", nullptr);

    EXPECT_EQ(Sys_GetSaveFolder(), home + "/Documents/MRVN/");
    EXPECT_TRUE(fs::is_directory(home + "/Documents/MRVN"));

    // The comment and the desktop entry must be skipped, and $HOME inside the value expanded. The
    // folder is worked out again on each call, so the changed file takes effect at once.
    temp.Write(".config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(Sys_GetSaveFolder(), home + "/Dokumente/MRVN/");
    EXPECT_TRUE(fs::is_directory(home + "/Dokumente/MRVN"));

    // A path without $HOME is used as it stands, and its missing parents are created.
    temp.Write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + home + "/abs/docs\"\n");
    EXPECT_EQ(Sys_GetSaveFolder(), home + "/abs/docs/MRVN/");

    {
        // The environment wins over the file, and its trailing slash must not be doubled in the
        // result.
        CEnvOverride xdgSet("XDG_DOCUMENTS_DIR", (home + "/fromenv/").c_str());
        EXPECT_EQ(Sys_GetSaveFolder(), home + "/fromenv/MRVN/");
        EXPECT_TRUE(fs::is_directory(home + "/fromenv/MRVN"));
    }
    {
        // The documents variable is clear again here, and without a home there is no user-dirs
        // file to read, so the current folder is used.
        CEnvOverride noHome("HOME", nullptr);
        EXPECT_EQ(Sys_GetSaveFolder(), "./");
    }
}

namespace
{
int g_DialogCalls = 0;
ESysMessageBoxAnswer RecordingDialog(const char*, const char*, ESysMessageBoxButtons,
                                     ESysMessageBoxAnswer)
{
    ++g_DialogCalls;
    // Differs from the default of YES used below, so the answer shows whether the dialog or the
    // default gave it.
    return SYS_ANSWER_NO;
}
} // namespace

TEST(SysMessageBox, UnattendedRunsGetTheDefaultAnswerOnStderr)
{
    Sys_SetMessageBoxDialog(RecordingDialog);
    // 1 forces unattended and 0 forces attended; -1 returns to guessing from the environment.
    Sys_SetUnattended(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(
        Sys_MessageBox("Error", "No se encuentra Shaders.cvk", SYS_MESSAGEBOX_OK, SYS_ANSWER_OK),
        SYS_ANSWER_OK);
    EXPECT_EQ(Sys_MessageBox("Question", "Go on?", SYS_MESSAGEBOX_YESNO, SYS_ANSWER_YES),
              SYS_ANSWER_YES);
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("No se encuentra Shaders.cvk"), std::string::npos);
    EXPECT_NE(text.find("Go on?"), std::string::npos);
    EXPECT_EQ(g_DialogCalls, 0);

    // Somebody watching: the installed dialog answers.
    Sys_SetUnattended(0);
    EXPECT_EQ(Sys_MessageBox("Question", "Go on?", SYS_MESSAGEBOX_YESNO, SYS_ANSWER_YES),
              SYS_ANSWER_NO);
    EXPECT_EQ(g_DialogCalls, 1);

    // Without a dialog nothing can block either.
    Sys_SetMessageBoxDialog(nullptr);
    // The run still counts as attended here, so it is the lack of a dialog that leads to the
    // default answer.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Sys_MessageBox("Question", "Go on?", SYS_MESSAGEBOX_YESNO, SYS_ANSWER_NO),
              SYS_ANSWER_NO);
    testing::internal::GetCapturedStderr();
    Sys_SetUnattended(-1);
}

TEST(SysMessageBox, GuessesUnattendedFromTheEnvironment)
{
    Sys_SetUnattended(-1);
    // The variables that affect the guess are cleared first, so the machine running the test
    // cannot influence it.
    CEnvOverride unattended("MRVN_UNATTENDED", nullptr);
    CEnvOverride ci("CI", nullptr);
    CEnvOverride wayland("WAYLAND_DISPLAY", nullptr);
    {
        CEnvOverride display("DISPLAY", ":0");
        EXPECT_FALSE(Sys_IsUnattended());
        // Set while a display is still present, to show that CI outweighs it.
        CEnvOverride ciSet("CI", "true");
        EXPECT_TRUE(Sys_IsUnattended());
    }
    {
        CEnvOverride display("DISPLAY", ":0");
        CEnvOverride set("MRVN_UNATTENDED", "1");
        EXPECT_TRUE(Sys_IsUnattended());
    }
    // With neither X11 nor Wayland there is nobody to answer a dialog, so the run counts as
    // unattended.
    CEnvOverride noDisplay("DISPLAY", nullptr);
    EXPECT_TRUE(Sys_IsUnattended());
}

namespace
{
std::vector<int> g_Exits;
// Returns instead of exiting, so Sys_EndProcess comes back to the test and can be called a second
// time.
void RecordExit(int status)
{
    g_Exits.push_back(status);
}
} // namespace

TEST(SysEndProcess, RunsTheStopHooksLatestFirstThenExitsWithZero)
{
    std::vector<std::string> order;
    // The hooks hold a reference to the local list, so they have to run, and be dropped, before
    // this test returns.
    Sys_AddStopHook([&]() { order.push_back("music"); });
    const int removed = Sys_AddStopHook([&]() { order.push_back("removed"); });
    Sys_AddStopHook([&]() { order.push_back("effects"); });
    Sys_RemoveStopHook(removed);
    // An id that was never handed out is ignored.
    Sys_RemoveStopHook(12345);

    Sys_SetProcessExit(RecordExit);
    Sys_EndProcess();
    EXPECT_EQ(order, (std::vector<std::string>{"effects", "music"}));
    EXPECT_EQ(g_Exits, std::vector<int>{0});

    // Hooks run once: a second end finds none.
    Sys_EndProcess();
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(g_Exits, (std::vector<int>{0, 0}));
    Sys_SetProcessExit(nullptr);
}

TEST(SysEndProcess, RealExitRunsTheAtexitWork)
{
    // The exit happens in a child process. The pattern requires the hook's text directly before
    // the atexit text, which fixes the order: stop hooks first, then the atexit work.
    EXPECT_EXIT(
        {
            Sys_AddStopHook([]() { std::fputs("hook ", stderr); });
            std::atexit([]() { std::fputs("atexit\n", stderr); });
            Sys_EndProcess();
        },
        testing::ExitedWithCode(0), "hook atexit");
}

// The game and the engine each carry a copy of the platform layer; when the other copy ends the
// process, this copy's hooks must still run, before static destructors.
TEST(SysEndProcess, PlainExitStillRunsTheHooks)
{
    // Nothing calls Sys_EndProcess here, so the hook has to be reached from std::exit alone.
    EXPECT_EXIT(
        {
            Sys_AddStopHook([]() { std::fputs("stopped\n", stderr); });
            std::exit(0);
        },
        testing::ExitedWithCode(0), "stopped");
}

TEST(SysClock, CounterIsMonotonicAndSleepsAtLeastTheTimeAsked)
{
    // The counter ticks in nanoseconds and Sys_Sleep takes milliseconds, so a sleep of 3 must
    // advance it by at least 3000000.
    EXPECT_EQ(Sys_GetCounterFrequency(), 1000000000);
    const int64_t before = Sys_GetCounter();
    Sys_Sleep(3);
    const int64_t after = Sys_GetCounter();
    // Only the lower bound is checked, because the scheduler may wake the thread later than asked.
    EXPECT_GE(after - before, 3000000);
}
