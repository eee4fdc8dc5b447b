// What the pause and play-route scripts must show in their probes, whichever driver ran them:
// the real program (PlayRunTest.cpp, which checks the pictures besides) or the headless one
// (HeadlessRunTest.cpp).
#pragma once

#include "PlayRunKit.h"
#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <string>

// A thrown chair comes to rest at least this far from the player.
constexpr float THROWN_AWAY = 20.0f;
// The game camera keeps the player in the middle of the picture: its x stays near his.
constexpr float CAMERA_FOLLOWS_X = 20.0f;

// A pause script's run: status 0, nothing on stderr, one probe in the pause menu at the story's
// start without saved progress (Orrin on the second floor where the level began, standing).
inline void ExpectPauseMenuProbe(const STRun& run)
{
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 1u) << run.out;
    EXPECT_NE(run.probes[0].find("mode=INGAMEMENU"), std::string::npos) << run.probes[0];
    for (const char* field : {" floor=floor2.ssd ", " player=-25.00,", " action=relax "})
        EXPECT_NE(run.probes[0].find(field), std::string::npos) << field << run.probes[0];
}

// The chair scripts' six probes: bare hands, twice stopped by the corridor's wall, the chair
// held and gone from the floor, the thrown chair at rest on the floor away from the player, the
// chair held again, the camera following the player all along.
inline void ExpectChairProbes(const STRun& run)
{
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 6u) << run.out;
    const std::string &before = run.probes[0], &holding = run.probes[3], &thrown = run.probes[4],
                      &again = run.probes[5];
    EXPECT_EQ(ProbeField(before, "held"), "-") << before;
    const CVector3D start = ProbePoint(ProbeField(before, "player"));
    for (const std::string* pAtWall : {&run.probes[1], &run.probes[2]})
        EXPECT_TRUE(StoppedByTheCorridorWall(*pAtWall, start)) << *pAtWall;
    for (const std::string& probe : run.probes)
    {
        const CVector3D player = ProbePoint(ProbeField(probe, "player"));
        const CVector3D camera = ProbePoint(ProbeField(probe, "camera"));
        EXPECT_NEAR(camera.x, player.x, CAMERA_FOLLOWS_X) << probe;
    }
    EXPECT_EQ(ProbeField(holding, "held"), "chair1") << holding;
    EXPECT_EQ(ProbeField(holding, "routechair"), "-") << holding;
    EXPECT_EQ(ProbeField(thrown, "held"), "-") << thrown;
    STProbeItem chair;
    ASSERT_TRUE(FindProbeItem(thrown, "chair1", &chair)) << thrown;
    EXPECT_TRUE(chair.resting) << thrown;
    const CVector3D player = ProbePoint(ProbeField(thrown, "player"));
    EXPECT_GT(CVector3D::SqrDist(chair.position.CutY(), player.CutY()), THROWN_AWAY * THROWN_AWAY)
        << thrown;
    EXPECT_GE(chair.position.y, 0.0f) << thrown;
    EXPECT_EQ(ProbeField(again, "held"), "chair1") << again;
}
