/*
 * mrvn_play started as the end-to-end tests start it: from the run folder, on an Xvfb display
 * of its own, with a fresh home and runtime folder, no sound card and software rendering on
 * two threads, so that independent runs can go side by side. Its output is kept; the probe
 * lines are picked out of it.
 */
#pragma once

#include "PlayRunResult.h"
#include "VirtualDisplay.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Only guards a run that hangs: a run's length is counted in frames, not seconds. Sanitizer
// builds on a loaded machine are far slower than real time.
constexpr int PLAY_RUN_GUARD_SECONDS = 900;
// A smaller screen than the other GL tests': software rendering costs by the pixel. The game
// takes the screen's mode for its window, and none below 480 lines: 854x480 is the smallest
// with the 16:9 of its usual 1600x900.
constexpr const char* PLAY_SCREEN = "854x480x24";

using STPlayProgramRun = STPlayRunResult;

inline std::string ReadPlayOutput(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `./mrvn_play <script> --artefacts <artefacts> <extra...>` to its end. `watch`, when
// given, sees the program's pid and output so far about every 100 ms while it runs.
inline STPlayProgramRun
RunPlayProgram(const std::string& script, const std::filesystem::path& artefacts,
               const std::vector<std::string>& extra = {},
               const std::function<void(pid_t, const std::string&)>& watch = nullptr)
{
    namespace fs = std::filesystem;
    STPlayProgramRun run;
    CVirtualDisplay display(PLAY_SCREEN);
    if (display.Name().empty())
    {
        run.err = "Xvfb did not start";
        return run;
    }
    // The display's number keeps two runs of one process (or of two) apart.
    const fs::path home = fs::temp_directory_path() / ("mrvn-play-" + std::to_string(::getpid()) +
                                                       "-" + display.Name().substr(1));
    fs::remove_all(home);
    fs::create_directories(home);
    fs::create_directories(artefacts);
    const fs::path out = home / "out.txt", err = home / "err.txt";
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0)
    {
        if (::chdir(MRVN_RUN_DIR) != 0)
            ::_exit(126);
        ::setenv("DISPLAY", display.Name().c_str(), 1);
        ::setenv("HOME", home.c_str(), 1);
        // A private runtime folder, as a desktop session gives: without one the system's
        // display libraries complain on stderr while they look for a display server.
        const std::string runtime = (home / "runtime").string();
        ::mkdir(runtime.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::unsetenv("XDG_DOCUMENTS_DIR");
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        ::setenv("MRVN_UNATTENDED", "1", 1);
        // The system's GL and D-Bus libraries leak at exit; not the program's to answer for.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        // Software rendering on two threads: these runs share the machine with other tests.
        ::setenv("LP_NUM_THREADS", "2", 1);
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr))
            ::_exit(126);
        std::vector<std::string> args = {"./mrvn_play", script, "--artefacts", artefacts.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv("./mrvn_play", argv.data());
        ::_exit(127);
    }
    int raw = 0;
    bool ended = false;
    while (!ended &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(PLAY_RUN_GUARD_SECONDS))
    {
        ended = ::waitpid(child, &raw, WNOHANG) == child;
        if (ended)
            break;
        const std::string text = ReadPlayOutput(out);
        if (run.secondsToPlay < 0.0 && text.find("MRVN: gameplay started") != std::string::npos)
            run.secondsToPlay =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (watch)
            watch(child, text);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, &raw, 0);
    }
    else if (WIFEXITED(raw))
        run.status = WEXITSTATUS(raw);
    run.out = ReadPlayOutput(out);
    run.err = ReadPlayOutput(err);
    if (!ended)
        run.err += "mrvn_play was still running after " + std::to_string(PLAY_RUN_GUARD_SECONDS) +
                   " s and was killed\n";
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("MRVN-PLAY probe", 0) == 0)
            run.probes.push_back(line);
    fs::remove_all(home);
    return run;
}
