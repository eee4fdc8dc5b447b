// MRVN as a player starts it: from its run folder, with a window under the test display. It
// must draw frames and end with status 0 when asked to close; without the engine library
// beside it, it must say why and end with a failure status. Every run is bounded by timeout(1).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct STRun
{
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program in `folder` with its output in files. When `waitForFrame` is set, the
// program is asked to end (SIGTERM, what a close request amounts to for SDL) once it reports
// its first frame; it is killed if it has not ended 60 s after starting.
STRun RunProgram(const std::filesystem::path& folder, bool waitForFrame)
{
    const std::filesystem::path out = folder / "smoke-out.txt";
    const std::filesystem::path err = folder / "smoke-err.txt";
    // Nobody answers message boxes here; in sanitizer builds leak checks are off for the
    // program, as the system's GL and D-Bus libraries leak at exit.
    const std::string command =
        "cd '" + folder.string() +
        "' && MRVN_UNATTENDED=1 ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"" +
        " exec timeout --preserve-status -k 10 -s KILL 60 ./MRVN >'" + out.string() + "' 2>'" +
        err.string() + "'";
    STRun run;
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int raw = 0;
    bool ended = false;
    for (int waited = 0; waitForFrame && waited < 600 && !ended; ++waited)
    {
        ended = ::waitpid(child, &raw, WNOHANG) == child;
        if (!ended && ReadFile(out).find("MRVN: first frame drawn") != std::string::npos)
        {
            // timeout(1) passes the signal on to the program it runs.
            ::kill(child, SIGTERM);
            break;
        }
        ::usleep(100000);
    }
    if (!ended)
        ::waitpid(child, &raw, 0);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}
} // namespace

TEST(ProgramSmoke, RunsFramesAndEndsWithStatusZeroWhenClosed)
{
    const STRun run = RunProgram(MRVN_RUN_DIR, true);
    EXPECT_EQ(run.status, 0) << run.err;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.out, match, std::regex("MRVN: frames drawn: ([0-9]+)")))
        << run.out << run.err;
    EXPECT_GT(std::stoi(match[1]), 0);
}

TEST(ProgramSmoke, WithoutTheEngineLibraryItSaysWhyAndFails)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mrvn-smoke-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(MRVN_RUN_DIR) / "MRVN", folder / "MRVN",
                               std::filesystem::copy_options::overwrite_existing);
    const STRun run = RunProgram(folder, false);
    std::filesystem::remove_all(folder);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("libV7REngine.so"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("frames drawn"), std::string::npos);
}
