// mrvn_play on the built content: the helicopter spawned over the roof holds its place in its
// first flight state, flying; two pictures a few frames apart differ (its rotor turns) and
// neither is one flat colour.
#include "PlayRunKit.h"
#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <string>

TEST(PlayRunHelicopter, SpawnedOverTheRoofTheHelicopterHoldsItsPlaceWithItsRotorTurning)
{
    const STRun run = RunPlay(MRVN_PLAY_SCRIPTS "/helicopter_roof.play", Artefacts());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 1u) << run.out;
    const std::string& probe = run.probes[0];
    EXPECT_EQ(ProbeField(probe, "HELICOPTER"), "0.00,60.00,120.00") << probe;
    EXPECT_EQ(ProbeField(probe, "HELICOPTER.state"), "0") << probe;
    EXPECT_EQ(ProbeField(probe, "HELICOPTER.action"), "fly") << probe;

    STPicture first, second;
    ASSERT_TRUE(first.Read(Artefacts() / "heli_rotor_a.png"));
    ASSERT_TRUE(second.Read(Artefacts() / "heli_rotor_b.png"));
    EXPECT_FALSE(first.FlatColour());
    EXPECT_FALSE(second.FlatColour());
    EXPECT_NE(first.rgb, second.rgb);
}

// The roof battle: the player takes the gun lying before him and shoots the helicopter down.
// The shot starts the hit sequence and the fall; five seconds on the helicopter has crashed
// and is gone. The pictures before, during and after the fall all show something and differ.
TEST(PlayRunHelicopter, InTheRoofBattleThePlayerTakesAGunAndShootsTheHelicopterDown)
{
    const STRun run = RunPlay(MRVN_PLAY_SCRIPTS "/helicopter_shot_down.play", Artefacts());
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

    STPicture pictures[3];
    const char* names[] = {"heli_armed.png", "heli_falling.png", "heli_crashed.png"};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(pictures[i].Read(Artefacts() / names[i])) << names[i];
        EXPECT_FALSE(pictures[i].FlatColour()) << names[i];
    }
    EXPECT_NE(pictures[0].rgb, pictures[1].rgb);
    EXPECT_NE(pictures[1].rgb, pictures[2].rgb);
    EXPECT_NE(pictures[0].rgb, pictures[2].rgb);
}
