// The device with its own window, run as the game runs it (a separate program, since closing
// the window ends the process): start-up, three empty frames, release; and the window's close.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace
{

struct STRun
{
    int status = -1;
    std::string output;
};

// At most 120 s, so a hang fails instead of stalling the suite (a sanitizer build on a busy
// machine needs far more than the few seconds of a plain run).
STRun RunSmoke(const std::string& arguments)
{
    STRun run;
    const std::string command = "timeout 120 '" DEVICE_SMOKE "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        return run;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
    {
        run.output += buffer;
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

double GLVersion(const std::string& output)
{
    const size_t at = output.find("gl=");
    return at == std::string::npos ? 0.0 : std::atof(output.c_str() + at + 3);
}

TEST(DeviceWindow, StartsDrawsThreeFramesAndReleases)
{
    const STRun run = RunSmoke("");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("init=0 "), std::string::npos) << run.output;
    EXPECT_GE(GLVersion(run.output), 2.0) << run.output;
    // The settings' default size on the 1600 x 900 virtual screen, and a window to match.
    EXPECT_NE(run.output.find("size=1600x900 viewport=1600x900"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("frames=3"), std::string::npos) << run.output;
}

TEST(DeviceWindow, ClosingTheWindowEndsTheProgramWithStatusZero)
{
    const STRun run = RunSmoke("--close-after 2");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("closing"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("still running"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("frames="), std::string::npos) << run.output;
}

} // namespace
