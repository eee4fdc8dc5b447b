// Agents, headless at full speed: an agent struck with a chair on the second floor loses
// health, and an infected agent spawned in the escape after the first capture comes for the
// player and shoots.
#include "PlayRunKit.h"

#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(HeadlessRunAgent, AnAgentStruckWithAChairLosesHealth)
{
    // The agent steps aside from about half the blows it could take; this replay's draws let
    // the first blows land before it steps out of the chair's reach.
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/agent_struck.play", {"--seed", "5"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 4u) << run.out;
    const std::string &holding = run.probes[0], &before = run.probes[1], &struck = run.probes[2];
    EXPECT_EQ(ProbeField(holding, "held"), "chair1") << holding;
    EXPECT_EQ(ProbeField(before, "TESTAGENT.health"), "50.0") << before;
    const std::string health = ProbeField(struck, "TESTAGENT.health");
    ASSERT_NE(health, "-") << struck;
    EXPECT_LT(std::stof(health), 50.0f) << run.out;
}

TEST(HeadlessRunAgent, AnInfectedAgentInTheEscapeComesForThePlayerAndShoots)
{
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/infected_agent.play");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_GE(run.probes.size(), 2u) << run.out;
    const std::string& spawned = run.probes[0];
    EXPECT_EQ(ProbeField(spawned, "floor"), "floor2.ssd") << spawned;
    EXPECT_EQ(ProbeField(spawned, "TESTZAGENT.health"), "50.0") << spawned;
    const auto distance = [](const std::string& probe)
    {
        return std::sqrt(CVector3D::SqrDist(ProbePoint(ProbeField(probe, "TESTZAGENT")).CutY(),
                                            ProbePoint(ProbeField(probe, "player")).CutY()));
    };
    const float start = distance(spawned);
    EXPECT_NEAR(start, 80.0f, 6.0f) << spawned;
    bool shot = false, nearer = false;
    for (const std::string& probe : run.probes)
    {
        const std::string action = ProbeField(probe, "TESTZAGENT.action");
        shot = shot || action == "shoot" || action == "shoot2";
        nearer = nearer || distance(probe) < start - 10.0f;
    }
    EXPECT_TRUE(shot) << run.out;
    EXPECT_TRUE(nearer) << run.out;
}
