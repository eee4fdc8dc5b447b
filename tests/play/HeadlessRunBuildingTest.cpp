// Scripted runs through the building, headless at full speed: a door offered by its handle and
// opened with B, a spawned glass wall that stops the player and bursts under a held chair, the
// server-room door's state, and the stairs and the surveillance desk's cameras.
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
} // namespace

TEST(HeadlessRunBuilding, ALatchedDoorIsOfferedToThePlayerByItsHandleAndBOpensIt)
{
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/door_offered.play");
    ExpectCleanRun(run, 2);
    const std::string &latched = run.probes[0], &opened = run.probes[1];
    EXPECT_EQ(ProbeField(latched, "usable"), "TESTDOOR") << latched;
    EXPECT_EQ(ProbeField(latched, "TESTDOOR.health"), "40.0") << latched;
    EXPECT_EQ(ProbeField(latched, "TESTDOOR.state"), "latched") << latched;
    EXPECT_EQ(ProbeField(latched, "TESTDOOR"), "-40.00,0.00,10.00") << latched;
    EXPECT_EQ(ProbeField(opened, "TESTDOOR.state"), "open") << opened;
    EXPECT_NE(ProbeField(opened, "TESTDOOR.yaw"), ProbeField(latched, "TESTDOOR.yaw")) << opened;
}

TEST(HeadlessRunBuilding,
     AGlassWallStopsThePlayerAndBurstsUnderAChairAndTheServerRoomDoorStandsOpen)
{
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/glass_server.play");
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
}

TEST(HeadlessRunBuilding, TheStairsLeadOneFloorUpAndTheDeskShowsTheCameras)
{
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/stairs_surveillance.play");
    ExpectCleanRun(run, 5);
    EXPECT_EQ(ProbeField(run.probes[0], "floor"), "floor3.ssd") << run.probes[0];
    EXPECT_EQ(ProbeField(run.probes[1], "usable"), "TESTDESK") << run.probes[1];
    EXPECT_EQ(ProbeField(run.probes[2], "floor"), "floor0.ssd") << run.probes[2];
    EXPECT_EQ(ProbeField(run.probes[3], "floor"), "floor1.ssd") << run.probes[3];
    EXPECT_EQ(ProbeField(run.probes[4], "floor"), "floor2.ssd") << run.probes[4];
}
