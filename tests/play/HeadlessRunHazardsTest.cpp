// The hazards, headless at full speed: a fire zone on the second floor put out with the fire
// extinguisher's foam.
#include "PlayRunKit.h"
#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <string>

TEST(HeadlessRunHazards, HeldFoamPutsOutAFireBeforeItReachesThePlayer)
{
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/fire_foam.play");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_EQ(run.probes.size(), 3u) << run.out;
    const std::string &burning = run.probes[0], &armed = run.probes[1], &out = run.probes[2];
    EXPECT_EQ(ProbeField(burning, "TESTFIRE"), "150.00,0.00,-12.00") << burning;
    EXPECT_EQ(ProbeField(armed, "held"), "fireext") << armed;
    EXPECT_EQ(ProbeField(out, "TESTFIRE"), "-") << out;
    EXPECT_EQ(ProbeField(out, "health"), "200.0") << out;
}
