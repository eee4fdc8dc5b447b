// Headless at full speed: the player picks up a chair on the second floor, walks up to a
// worker and strikes him; the probes within a second of the blow show the worker in an impact
// action, hurt.
#include "PlayRunKit.h"
#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <string>

TEST(HeadlessRun, AWorkerStruckWithAChairReelsFromTheBlow)
{
    // The worker's first decision is drawn: this replay's draws keep him near the player,
    // where the blow reaches him, instead of sending him off on an errand.
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/strike_worker.play", {"--seed", "3"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 5u) << run.out;
    const std::string &before = run.probes[0], &holding = run.probes[1];
    EXPECT_EQ(ProbeField(before, "held"), "-") << before;
    EXPECT_EQ(ProbeField(before, "worker.health"), "50.0") << before;
    EXPECT_EQ(ProbeField(holding, "held"), "chair1") << holding;
    EXPECT_NE(ProbeField(before, "loose").find("chair1@-25.00,0.00,10.00"), std::string::npos)
        << before;
    EXPECT_EQ(ProbeField(holding, "loose").find("chair1@-25.00,0.00,10.00"), std::string::npos)
        << "picked up: " << holding;
    bool reeled = false;
    for (size_t i = 2; i < run.probes.size(); ++i)
        reeled = reeled ||
                 ProbeField(run.probes[i], "worker.action").find("impact") != std::string::npos;
    EXPECT_TRUE(reeled) << run.out;
    EXPECT_NE(ProbeField(run.probes.back(), "worker.health"), "50.0") << run.probes.back();
}
