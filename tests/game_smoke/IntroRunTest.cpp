// MRVN on the built content from start to play, as a player sees it: on a virtual display of
// its own (so no other test's window covers it), with a fresh home folder and no sound card.
// It must show the logo, go through the intro and the loading, reach gameplay within a bounded
// time, show Orrin near the middle of the screen with his portrait at the top left, open the
// pause menu from the keyboard, and end with status 0 when asked to close, printing nothing on
// stderr. Three pictures of the window (the logo, play, and play with the pause menu) are kept
// in tests/artefacts. The time from start to gameplay and the resident memory in gameplay are
// printed for the record.
#include "PngFile.h"

#include "ShirtColour.h"
#include "VirtualDisplay.h"
#include "WindowCapture.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The intro lasts about 29 s plus the loading; slow machines and sanitizer builds (where this
// run took 90 s beside other tests) get room on top, within the test's own time limit.
constexpr int GAMEPLAY_DEADLINE_SECONDS = 240;
// Play fades in over a second and the title card fades out over four: the play picture is taken
// from then on, again every second in this window until it shows what it must.
constexpr int PLAY_SHOT_FIRST_SECOND = 6;
constexpr int PLAY_SHOT_LAST_SECOND = 40;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct STPicture
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool taken = false;

    // Distinct colours, counted up to a small cap: 1 means one flat colour.
    int Colours() const
    {
        std::vector<unsigned int> seen;
        for (size_t i = 0; i + 2 < rgb.size() && seen.size() < 16; i += 3)
        {
            const unsigned int c = rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2];
            if (std::find(seen.begin(), seen.end(), c) == seen.end())
                seen.push_back(c);
        }
        return static_cast<int>(seen.size());
    }

    bool PlayerNearCentre() const
    {
        return ShirtPixels(rgb, width, height, 0.3f, 0.25f, 0.7f, 0.8f) >= SHIRT_PIXELS_SEEN;
    }
    bool PortraitTopLeft() const
    {
        return ShirtPixels(rgb, width, height, 0.0f, 0.0f, PORTRAIT_RIGHT, PORTRAIT_BOTTOM) >=
               SHIRT_PIXELS_SEEN;
    }
};

// Resident memory of a process in kilobytes, from /proc; -1 when it cannot be read.
long ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}
} // namespace

TEST(IntroRun, ReachesGameplayFromTheLogoAndEndsWithStatusZero)
{
    CVirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";

    const fs::path home = fs::temp_directory_path() / ("mrvn-intro-" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path out = home / "out.txt", err = home / "err.txt";

    const Clock::time_point start = Clock::now();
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
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr))
            ::_exit(126);
        ::execl("./MRVN", "MRVN", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);

    STPicture logo, play, gameplay;
    int lastPlayShot = 0;
    double gameplaySeconds = -1.0;
    long residentKb = -1;
    Clock::time_point firstFrame{}, gameplayStart{};
    int raw = 0;
    bool ended = false;
    while (!ended && Clock::now() - start < std::chrono::seconds(GAMEPLAY_DEADLINE_SECONDS))
    {
        ended = ::waitpid(child, &raw, WNOHANG) == child;
        const std::string text = ReadFile(out);
        const Clock::time_point now = Clock::now();
        if (firstFrame == Clock::time_point{} &&
            text.find("MRVN: first frame drawn") != std::string::npos)
            firstFrame = now;
        // The logo has faded in a second after the first frame and stays for three.
        if (!logo.taken && firstFrame != Clock::time_point{} &&
            now - firstFrame > std::chrono::milliseconds(2500))
            logo.taken = CaptureWindow(display.Name(), &logo.width, &logo.height, &logo.rgb);
        if (gameplayStart == Clock::time_point{} &&
            text.find("MRVN: gameplay started") != std::string::npos)
        {
            gameplayStart = now;
            gameplaySeconds = std::chrono::duration<double>(now - start).count();
        }
        // Play itself, retaken each second until Orrin and his portrait are both in it; then
        // Escape (the keyboard's Start) opens the pause menu over it.
        const int playSecond =
            gameplayStart == Clock::time_point{}
                ? 0
                : static_cast<int>(std::chrono::duration<double>(now - gameplayStart).count());
        if (playSecond >= PLAY_SHOT_FIRST_SECOND && playSecond > lastPlayShot)
        {
            lastPlayShot = playSecond;
            play.taken = CaptureWindow(display.Name(), &play.width, &play.height, &play.rgb);
        }
        const bool playShown = play.taken && play.PlayerNearCentre() && play.PortraitTopLeft();
        if (playSecond >= PLAY_SHOT_FIRST_SECOND &&
            (playShown || playSecond >= PLAY_SHOT_LAST_SECOND))
        {
            residentKb = ResidentKilobytes(child);
            PressEscape(display.Name());
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            gameplay.taken =
                CaptureWindow(display.Name(), &gameplay.width, &gameplay.height, &gameplay.rgb);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended)
    {
        ::kill(child, SIGTERM); // what closing the window amounts to
        for (int i = 0; i < 200 && !ended; ++i)
        {
            ended = ::waitpid(child, &raw, WNOHANG) == child;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!ended)
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, &raw, 0);
        }
    }
    const std::string text = ReadFile(out), errors = ReadFile(err);
    fs::remove_all(home);

    const fs::path artefacts = fs::current_path() / "artefacts";
    fs::create_directories(artefacts);
    if (logo.taken)
        WritePNG((artefacts / "intro_logo.png").string(), logo.width, logo.height, logo.rgb);
    if (play.taken)
        WritePNG((artefacts / "intro_gameplay.png").string(), play.width, play.height, play.rgb);
    if (gameplay.taken)
        WritePNG((artefacts / "intro_gameplay_paused.png").string(), gameplay.width,
                 gameplay.height, gameplay.rgb);

    std::printf("time from start to gameplay: %.1f s; resident memory in gameplay: %ld kB\n",
                gameplaySeconds, residentKb);
    ASSERT_GE(gameplaySeconds, 0.0) << "no gameplay within " << GAMEPLAY_DEADLINE_SECONDS << " s\n"
                                    << text << errors;
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << errors;
    EXPECT_NE(text.find("MRVN: frames drawn:"), std::string::npos) << text;
    // Nothing went wrong on the way: no message, no missing file.
    EXPECT_EQ(errors, "");

    ASSERT_TRUE(logo.taken);
    ASSERT_TRUE(play.taken);
    ASSERT_TRUE(gameplay.taken);
    EXPECT_TRUE(play.PlayerNearCentre()) << "Orrin's shirt is not near the middle of the screen";
    EXPECT_TRUE(play.PortraitTopLeft()) << "the HUD portrait is not at the top left";
    EXPECT_GT(logo.Colours(), 1);
    EXPECT_GT(gameplay.Colours(), 1);
    EXPECT_NE(logo.rgb, gameplay.rgb);
    EXPECT_NE(play.rgb, gameplay.rgb);
}
