// The story characters, headless at full speed: Mike and Brad spawned on floor 2, Brad working
// out the whole time and Mike lighting up or smoking within a few seconds.
#include "PlayRunKit.h"

#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <string>

TEST(HeadlessRunStory, BradWorksOutAndMikeLightsUpOnTheSecondFloor)
{
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/story_mike_brad.play");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_GE(run.probes.size(), 30u) << run.out;
    bool smoked = false;
    for (const std::string& probe : run.probes)
    {
        EXPECT_EQ(ProbeField(probe, "TESTBRAD.action"), "workout") << probe;
        const std::string mike = ProbeField(probe, "TESTMIKE.action");
        smoked = smoked || mike == "smoke" || mike == "light";
    }
    EXPECT_TRUE(smoked) << run.out;
}
