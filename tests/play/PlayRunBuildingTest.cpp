// Scripted runs of the real program through the building: a door offered by its handle and opened
// with B, a spawned glass wall that stops the player and bursts under a held chair, the
// server-room door's state, the stairs and the surveillance desk's cameras, and a lift ride
// between floors. The pictures stay in the artefacts.
#include "PlayRunKit.h"
#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
void ExpectCleanRun(const STRun& run, size_t probes)
{
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), probes) << run.out;
}

STPicture Shot(const char* name)
{
    STPicture picture;
    EXPECT_TRUE(picture.Read(Artefacts() / (std::string(name) + ".png"))) << name;
    EXPECT_FALSE(picture.FlatColour()) << name;
    return picture;
}
} // namespace

TEST(PlayRunBuilding, ALatchedDoorIsOfferedToThePlayerByItsHandleAndBOpensIt)
{
    const STRun run = RunPlay(MRVN_PLAY_SCRIPTS "/door_offered.play", Artefacts());
    ExpectCleanRun(run, 2);
    const std::string &latched = run.probes[0], &opened = run.probes[1];
    EXPECT_EQ(ProbeField(latched, "usable"), "TESTDOOR") << latched;
    EXPECT_EQ(ProbeField(latched, "TESTDOOR.health"), "40.0") << latched;
    EXPECT_EQ(ProbeField(latched, "TESTDOOR.state"), "latched") << latched;
    EXPECT_EQ(ProbeField(latched, "TESTDOOR"), "-40.00,0.00,10.00") << latched;
    EXPECT_EQ(ProbeField(opened, "TESTDOOR.state"), "open") << opened;
    EXPECT_NE(ProbeField(opened, "TESTDOOR.yaw"), ProbeField(latched, "TESTDOOR.yaw")) << opened;
    EXPECT_NE(Shot("door_latched").rgb, Shot("door_open").rgb);
}

TEST(PlayRunBuilding, AGlassWallStopsThePlayerAndBurstsUnderAChairAndTheServerRoomDoorStandsOpen)
{
    const STRun run = RunPlay(MRVN_PLAY_SCRIPTS "/glass_server.play", Artefacts());
    ExpectCleanRun(run, 5);
    const std::string &before = run.probes[0], &armed = run.probes[1], &atGlass = run.probes[2],
                      &burst = run.probes[3], &basement = run.probes[4];
    EXPECT_EQ(ProbeField(before, "TESTGLASS.health"), "10.0") << before;
    EXPECT_EQ(ProbeField(armed, "held"), "chair1") << armed;
    // The glass spans z -5 to -3: he stops on his side of it, still whole.
    EXPECT_GT(ProbePoint(ProbeField(atGlass, "player")).z, -3.0f) << atGlass;
    EXPECT_LT(ProbePoint(ProbeField(atGlass, "player")).z, 6.0f) << "he ran up to it";
    EXPECT_EQ(ProbeField(atGlass, "TESTGLASS.health"), "10.0") << atGlass;
    EXPECT_EQ(ProbeField(burst, "TESTGLASS.health"), "0.0") << burst;
    EXPECT_EQ(ProbeField(basement, "floor"), "floor0.ssd") << basement;
    EXPECT_EQ(ProbeField(basement, "SERVERENTRANCEF0.state"), "0") << basement;
    const STPicture whole = Shot("glass_before"), broken = Shot("glass_after");
    EXPECT_NE(whole.rgb, broken.rgb);
    Shot("server_door");
}

TEST(PlayRunBuilding, TheStairsLeadOneFloorUpAndTheDeskShowsTheCameras)
{
    const STRun run = RunPlay(MRVN_PLAY_SCRIPTS "/stairs_surveillance.play", Artefacts());
    ExpectCleanRun(run, 5);
    EXPECT_EQ(ProbeField(run.probes[0], "floor"), "floor3.ssd") << run.probes[0];
    EXPECT_EQ(ProbeField(run.probes[1], "usable"), "TESTDESK") << run.probes[1];
    EXPECT_EQ(ProbeField(run.probes[2], "floor"), "floor0.ssd") << run.probes[2];
    EXPECT_EQ(ProbeField(run.probes[3], "floor"), "floor1.ssd") << run.probes[3];
    EXPECT_EQ(ProbeField(run.probes[4], "floor"), "floor2.ssd") << run.probes[4];
    Shot("stairs_floor3");
    EXPECT_NE(Shot("camera_floor0").rgb, Shot("camera_floor1").rgb);
}

TEST(PlayRunBuilding, TheLiftCarriesThePlayerFromTheSecondFloorToTheThird)
{
    const STRun run = RunPlay(MRVN_PLAY_SCRIPTS "/lift_ride.play", Artefacts());
    ExpectCleanRun(run, 2);
    const std::string &atPanel = run.probes[0], &arrived = run.probes[1];
    EXPECT_EQ(ProbeField(atPanel, "usable"), "LIFTFLOOR2A") << atPanel;
    EXPECT_EQ(ProbeField(arrived, "floor"), "floor3.ssd") << arrived;
    // He rode in the cabin: where he stood on floor 2 is where he stands on floor 3.
    const CVector3D before = ProbePoint(ProbeField(atPanel, "player"));
    const CVector3D after = ProbePoint(ProbeField(arrived, "player"));
    EXPECT_LT(CVector3D::SqrDist(before.CutY(), after.CutY()), 20.0f * 20.0f) << arrived;
    EXPECT_NE(Shot("lift_closing").rgb, Shot("lift_floor3").rgb);
}
