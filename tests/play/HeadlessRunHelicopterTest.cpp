// The roof battle, headless at full speed: the player takes the gun lying before him and shoots
// the helicopter down.
#include "PlayRunKit.h"
#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <string>

// The shot starts the hit sequence and the fall; five seconds on the helicopter has crashed and
// is gone.
TEST(HeadlessRunHelicopter, InTheRoofBattleThePlayerTakesAGunAndShootsTheHelicopterDown)
{
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/helicopter_shot_down.play");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_EQ(run.probes.size(), 3u) << run.out;
    const std::string& armed = run.probes[0];
    EXPECT_EQ(ProbeField(armed, "held"), "gun") << armed;
    EXPECT_EQ(ProbeField(armed, "HELICOPTER.state"), "0") << armed;
    EXPECT_EQ(ProbeField(armed, "sequence"), "-") << armed;
    const std::string& hit = run.probes[1];
    EXPECT_EQ(ProbeField(hit, "sequence"), "18") << hit;
    EXPECT_EQ(ProbeField(hit, "HELICOPTER.state"), "6") << hit;
    EXPECT_NE(ProbeField(hit, "health"), "0.0") << hit;
    const std::string& after = run.probes[2];
    EXPECT_EQ(ProbeField(after, "HELICOPTER"), "-") << after;
    EXPECT_NE(ProbeField(after, "health"), "0.0") << after;
}
