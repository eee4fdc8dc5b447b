// mrvn_play on the built content: the helicopter spawned over the roof holds its place in its
// first flight state, flying; two pictures a few frames apart differ (its rotor turns) and
// neither is one flat colour. The roof battle goes headless (HeadlessRunHelicopterTest.cpp).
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
