// The scripted runs of the play route and of the script player itself, headless at full speed
// from the same scripts and with the same probes as the real program: Escape on the keyboard
// opens the pause menu after the whole intro; the play route's chair is picked up, thrown and
// picked up again, with the pad and with the keyboard; a worker spawned ahead of the player is
// watched; a run that never quits ends with status 3. The runs that need the window stay real
// (PlayRunTest.cpp).
#include "PlayRouteChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
} // namespace

TEST(HeadlessRun, EscapeOnTheKeyboardOpensThePauseMenu)
{
    ExpectPauseMenuProbe(RunHeadless(MRVN_PLAY_SCRIPTS "/pause_keyboard.play", {}, true));
}

TEST(HeadlessRun, ThePlayRouteChairIsPickedUpThrownAndPickedUpAgainWithThePad)
{
    ExpectChairProbes(RunHeadless(MRVN_PLAY_SCRIPTS "/chair_pad.play"));
}

TEST(HeadlessRun, ThePlayRouteChairIsPickedUpThrownAndPickedUpAgainWithTheKeyboard)
{
    ExpectChairProbes(RunHeadless(MRVN_PLAY_SCRIPTS "/chair_keyboard.play"));
}

TEST(HeadlessRun, AWorkerSpawnedAheadOfThePlayerIsWatchedOnTheSecondFloor)
{
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/spawn_worker.play");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 2u) << run.out;
    const std::string &before = run.probes[0], &after = run.probes[1];
    for (const std::string* probe : {&before, &after})
    {
        EXPECT_EQ(ProbeField(*probe, "floor"), "floor2.ssd") << *probe;
        EXPECT_EQ(ProbeField(*probe, "state"), "0") << *probe;
    }
    EXPECT_EQ(ProbeField(before, "worker"), "-") << before;
    const CVector3D player = ProbePoint(ProbeField(after, "player"));
    const CVector3D worker = ProbePoint(ProbeField(after, "worker"));
    EXPECT_LT(CVector3D::SqrDist(worker.CutY(), player.CutY()), 40.0f * 40.0f) << after;
    EXPECT_EQ(ProbeField(after, "worker.health"), "50.0") << after;
    EXPECT_NE(ProbeField(after, "worker.action"), "-") << after;
}

TEST(HeadlessRun, ARunThatNeverQuitsEndsWithStatusThree)
{
    const fs::path script =
        fs::temp_directory_path() / ("mrvn-noquit-" + std::to_string(::getpid()) + ".play");
    std::ofstream(script) << "at 0 probe\n";
    const STRun run = RunHeadless(script.string(), {"--max-frames", "5"});
    fs::remove(script);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("did not quit"), std::string::npos) << run.err;
    ASSERT_EQ(run.probes.size(), 1u);
    EXPECT_EQ(run.probes[0].rfind("MRVN-PLAY probe frame=0 mode=", 0), 0u) << run.probes[0];
}
