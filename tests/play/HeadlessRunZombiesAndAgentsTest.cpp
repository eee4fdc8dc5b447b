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

// The seeds 1 to this are played until the agents' shots hit.
constexpr int SEEDS_FOR_A_HIT = 5;
} // namespace

TEST(HeadlessRunZombiesAndAgents, TwentySecondsOfTheirAiRunToTheEndWithChasesBlowsAndShotsThatHit)
{
    const std::string script = MRVN_PLAY_SCRIPTS "/zombies_agents.play";
    const STRun run = RunHeadless(script);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_EQ(run.probes.size(), 21u) << run.out;
    for (size_t i = 1; i < run.probes.size(); ++i)
        EXPECT_EQ(ProbeField(run.probes[i], "floor"), "floor2.ssd") << run.probes[i];
    EXPECT_NE(ProbeField(run.probes[0], "agent1"), "-") << run.probes[0];
    EXPECT_NE(ProbeField(run.probes[0], "zombie1"), "-") << run.probes[0];
    // The agents see the zombies, give chase, strike and shoot.
    const std::string& last = run.probes.back();
    EXPECT_GE(Count(last, "chases"), 1) << last;
    EXPECT_GE(Count(last, "catches") + Count(last, "blows"), 1) << last;
    EXPECT_GE(Count(last, "agentshots"), 1) << last;
    // And their shots hit: in twenty seconds of a fight only some runs see a hit, so the same
    // fight is played from other seeds until one does (about three runs in five hit).
    int hits = Count(last, "shothits");
    std::string seen = last;
    for (int seed = 2; hits < 1 && seed <= SEEDS_FOR_A_HIT; ++seed)
    {
        const STRun again = RunHeadless(script, {"--seed", std::to_string(seed)});
        ASSERT_FALSE(again.probes.empty()) << again.out << again.err;
        seen = again.probes.back();
        hits = Count(seen, "shothits");
    }
    EXPECT_GE(hits, 1) << seen;
}
