// A zombie hunting the player, headless at full speed: spawned 46 units south of him in floor
// 2's corridor, it sees and hears him walk toward it, chases him and reaches him.
#include "PlayRunKit.h"

#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

TEST(HeadlessRunZombieChase, ASpawnedZombieChasesThePlayerAndReachesHim)
{
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/zombie_chase.play");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_GE(run.probes.size(), 3u) << run.out;
    const std::string& spawned = run.probes[1];
    EXPECT_EQ(ProbeField(spawned, "floor"), "floor2.ssd") << spawned;
    const float start =
        std::sqrt(CVector3D::SqrDist(ProbePoint(ProbeField(spawned, "zombie")).CutY(),
                                     ProbePoint(ProbeField(spawned, "player")).CutY()));
    EXPECT_NEAR(start, 46.0f, 6.0f) << spawned;
    const double fullHealth = std::atof(ProbeField(run.probes[0], "health").c_str());
    bool chasing = false, reached = false;
    for (size_t i = 2; i < run.probes.size() && !reached; ++i)
    {
        const std::string& probe = run.probes[i];
        chasing = chasing || ProbeField(probe, "zombie.behaviour") == "9";
        const float d2 = CVector3D::SqrDist(ProbePoint(ProbeField(probe, "zombie")).CutY(),
                                            ProbePoint(ProbeField(probe, "player")).CutY());
        reached = d2 < 24.0f * 24.0f ||
                  ProbeField(probe, "action").find("zombiecatch") != std::string::npos ||
                  std::atof(ProbeField(probe, "health").c_str()) < fullHealth;
    }
    EXPECT_TRUE(chasing) << run.out;
    EXPECT_TRUE(reached) << run.out;
}
