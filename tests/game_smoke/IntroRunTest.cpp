// The whole intro on the built content from start to play, as a player sees it: the program's
// own start-up and loop (mrvn_play without --start-play, at the fixed step so that every
// picture is taken after a number of drawn frames, never after seconds), on a virtual display
// of its own, with a fresh home folder and no sound card. It must show the logo, go through the
// intro and the loading, reach gameplay, show Orrin near the middle of the screen with his
// portrait at the top left, open the pause menu from the keyboard, and end with status 0 when
// asked to close, printing nothing on stderr. Three pictures of the window (the logo, play, and
// play with the pause menu) are kept in tests/artefacts. The time from start to gameplay and
// the resident memory in gameplay are printed for the record.
#include "PlayProgram.h"
#include "PngFile.h"
#include "ShirtColour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct STPicture
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool taken = false;

    void Read(const fs::path& path)
    {
        std::string why;
        taken = ReadPNG(path.string(), &width, &height, &rgb, &why);
    }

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
    const fs::path artefacts = fs::current_path() / "artefacts";
    // The run's probe comes in play, just before the pause: the memory is read then.
    long residentKb = -1;
    const STPlayProgramRun run =
        RunPlayProgram(MRVN_PLAY_SCRIPTS "/intro.play", artefacts, {},
                       [&](pid_t pid, const std::string& out)
                       {
                           if (residentKb < 0 && out.find("MRVN-PLAY probe") != std::string::npos)
                               residentKb = ResidentKilobytes(pid);
                       });
    std::printf("time from start to gameplay: %.1f s; resident memory in gameplay: %ld kB\n",
                run.secondsToPlay, residentKb);
    ASSERT_NE(run.out.find("MRVN: gameplay started"), std::string::npos) << "no gameplay\n"
                                                                         << run.out << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("MRVN: frames drawn:"), std::string::npos) << run.out;
    // Nothing went wrong on the way: no message, no missing file, no black picture.
    EXPECT_EQ(run.err, "");

    STPicture logo, play, gameplay;
    logo.Read(artefacts / "intro_logo.png");
    play.Read(artefacts / "intro_gameplay.png");
    gameplay.Read(artefacts / "intro_gameplay_paused.png");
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
