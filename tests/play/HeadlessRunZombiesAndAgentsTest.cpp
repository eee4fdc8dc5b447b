// Zombies and agents, headless at full speed: six zombies and three agents spawned on floor 2
// around the player, then twenty seconds of their AI with nothing scripted.
#include "PlayRunKit.h"

#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
int Count(const std::string& probe, const char* field)
{
    const std::string value = ProbeField(probe, field);
    return value.empty() ? -1 : std::stoi(value);
}
} // namespace

TEST(HeadlessRunZombiesAndAgents, TwentySecondsOfTheirAiRunToTheEndWithChasesBlowsAndShotsThatHit)
{
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/zombies_agents.play");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_EQ(run.probes.size(), 21u) << run.out;
    for (size_t i = 1; i < run.probes.size(); ++i)
        EXPECT_EQ(ProbeField(run.probes[i], "floor"), "floor2.ssd") << run.probes[i];
    EXPECT_NE(ProbeField(run.probes[0], "agent1"), "-") << run.probes[0];
    EXPECT_NE(ProbeField(run.probes[0], "zombie1"), "-") << run.probes[0];
    // The agents see the zombies, give chase, strike and shoot, and their shots hit.
    const std::string& last = run.probes.back();
    EXPECT_GE(Count(last, "chases"), 1) << last;
    EXPECT_GE(Count(last, "catches") + Count(last, "blows"), 1) << last;
    EXPECT_GE(Count(last, "agentshots"), 1) << last;
    EXPECT_GE(Count(last, "shothits"), 1) << last;
}
