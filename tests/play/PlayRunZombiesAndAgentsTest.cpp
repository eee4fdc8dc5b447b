// Zombies and agents in the real program: two zombies and an agent spawned on floor 2 near the
// player, in two pictures a second apart that show something and differ. Twenty seconds of
// their fight are played headless (HeadlessRunZombiesAndAgentsTest.cpp).
#include "PlayRunKit.h"

#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <string>

TEST(PlayRunZombiesAndAgents, TwoZombiesAndAnAgentAreDrawnComingForThePlayer)
{
    const STRun run = RunPlay(MRVN_PLAY_SCRIPTS "/zombies_agents_pictures.play", Artefacts());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 2u) << run.out;
    for (const std::string& probe : run.probes)
    {
        EXPECT_EQ(ProbeField(probe, "floor"), "floor2.ssd") << probe;
        EXPECT_NE(ProbeField(probe, "zombie1"), "-") << probe;
        EXPECT_NE(ProbeField(probe, "agent1"), "-") << probe;
    }
    STPicture first, second;
    ASSERT_TRUE(first.Read(Artefacts() / "zombies_agents_a.png"));
    ASSERT_TRUE(second.Read(Artefacts() / "zombies_agents_b.png"));
    EXPECT_FALSE(first.FlatColour());
    EXPECT_FALSE(second.FlatColour());
    EXPECT_NE(first.rgb, second.rgb);
}
