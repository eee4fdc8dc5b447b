// The story characters in the real program: Mike and Brad spawned on floor 2, Brad working out
// the whole time and Mike lighting up or smoking within a few seconds.
#include "PlayRunKit.h"

#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <string>

TEST(PlayRunStory, BradWorksOutAndMikeLightsUpOnTheSecondFloor)
{
    const STRun run = RunPlay(MRVN_PLAY_SCRIPTS "/story_mike_brad.play", Artefacts());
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
    STPicture shot;
    ASSERT_TRUE(shot.Read(Artefacts() / "story_mike_brad.png"));
    EXPECT_FALSE(shot.FlatColour());
}
