// The zombie, headless at full speed: spawned on floor 2, struck with a chair the player picked
// up, it reels in an impact action.
#include "PlayRunKit.h"

#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <string>

TEST(HeadlessRunZombie, AZombieStruckWithAChairReelsOnTheSecondFloor)
{
    // The zombie's catch is drawn: this replay's draws let the blow land before it catches the
    // player.
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/zombie_hit.play", {"--seed", "3"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 5u) << run.out;
    const std::string &before = run.probes[1], &holding = run.probes[2], &facing = run.probes[3],
                      &struck = run.probes[4];
    EXPECT_EQ(ProbeField(before, "floor"), "floor2.ssd") << before;
    EXPECT_EQ(ProbeField(holding, "held"), "chair1") << holding;
    EXPECT_EQ(ProbeField(facing, "zombie.health"), "50.0") << facing;
    const CVector3D player = ProbePoint(ProbeField(facing, "player"));
    const CVector3D zombie = ProbePoint(ProbeField(facing, "zombie"));
    EXPECT_LT(CVector3D::SqrDist(zombie.CutY(), player.CutY()), 30.0f * 30.0f) << facing;
    EXPECT_NE(ProbeField(struck, "zombie.action").find("impact"), std::string::npos) << struck;
}
