// Agents in the real program: an agent struck with a chair on the second floor loses health,
// and an infected agent spawned in the escape after the first capture comes for the player
// and shoots. The pictures of both are kept.
#include "PlayRunKit.h"

#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(PlayRunAgent, AnAgentStruckWithAChairLosesHealthAndAnInfectedAgentComesShooting)
{
    // The agent steps aside from about half the blows it could take; this replay's draws let
    // the first blows land before it steps out of the chair's reach.
    const STRun run = RunPlay(MRVN_PLAY_SCRIPTS "/agent_struck.play", Artefacts(), {"--seed", "3"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_GE(run.probes.size(), 5u) << run.out;
    const std::string &before = run.probes[0], &holding = run.probes[1], &struck = run.probes[2],
                      &infected = run.probes[3];
    EXPECT_EQ(ProbeField(before, "TESTAGENT.health"), "50.0") << before;
    EXPECT_EQ(ProbeField(holding, "held"), "chair1") << holding;
    const std::string health = ProbeField(struck, "TESTAGENT.health");
    ASSERT_NE(health, "-") << struck;
    EXPECT_LT(std::stof(health), 50.0f) << run.out;
    EXPECT_EQ(ProbeField(infected, "floor"), "floor2.ssd") << infected;
    EXPECT_NE(ProbeField(infected, "TESTZAGENT"), "-") << infected;
    EXPECT_EQ(ProbeField(infected, "TESTZAGENT.health"), "50.0") << infected;
    // Within ten seconds it has shot and come nearer to the player.
    const auto distance = [](const std::string& probe)
    {
        return std::sqrt(CVector3D::SqrDist(ProbePoint(ProbeField(probe, "TESTZAGENT")).CutY(),
                                            ProbePoint(ProbeField(probe, "player")).CutY()));
    };
    const float start = distance(infected);
    bool shot = false, nearer = false;
    for (size_t i = 3; i < run.probes.size(); ++i)
    {
        const std::string action = ProbeField(run.probes[i], "TESTZAGENT.action");
        shot = shot || action == "shoot" || action == "shoot2";
        nearer = nearer || distance(run.probes[i]) < start - 10.0f;
    }
    EXPECT_TRUE(shot) << run.out;
    EXPECT_TRUE(nearer) << run.out;
    for (const char* name : {"agent_struck", "zombie_agent"})
    {
        STPicture shot;
        ASSERT_TRUE(shot.Read(Artefacts() / (std::string(name) + ".png"))) << name;
        EXPECT_FALSE(shot.FlatColour()) << name;
    }
}
