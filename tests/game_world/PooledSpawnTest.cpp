// The world's pooled spawns on the game started on the fake device: floor splats need a
// player, shots need a shooter, and shots and foam fly from their start towards their end.
#include "world/GameWorld.h"

#include "GameHarness.h"
#include "player/Player.h"
#include "props/PooledEffects.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Starts the game on the fake device for each test, puts an empty floor in the world as the
// current one, and calls the world's spawn methods directly. No frame is run between a spawn and
// its checks, so the values seen are those the spawn itself set. The floor belongs to the world
// once added, and the fixture keeps only a plain pointer to it.
class PooledSpawnTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world = CGameWorld::GetInstance();
        floor = new CScenario();
        world->scenariosByName.Add("floor4.ssd", floor); // the world deletes it
        world->currentScenario = floor;
    }
    void TearDown() override { world->currentScenario = nullptr; }

    CGameHarness game;
    CGameWorld* world = nullptr;
    CScenario* floor = nullptr;
};
} // namespace

TEST_F(PooledSpawnTest, FloorSplatsNeedAPlayerAndLieWhereTheyAreSpawned)
{
    const CVector3D at(12, 0.1f, -40);
    EXPECT_EQ(world->SpawnFloorSplat(at), nullptr);
    world->CreatePlayer();
    world->RegisterPendingEntities();
    CFloorSplat* pSplat = world->SpawnFloorSplat(at);
    ASSERT_NE(pSplat, nullptr);
    EXPECT_EQ(pSplat->position, at);
    // The first splat is still in use, so a second call at the same point must hand out another
    // one.
    EXPECT_NE(world->SpawnFloorSplat(at), pSplat);

    world->player->watchingCameras = true; // seen through a surveillance camera
    floor->floorIndex = 0;
    EXPECT_EQ(world->SpawnFloorSplat(at), nullptr);
    floor->floorIndex = 3;
    EXPECT_NE(world->SpawnFloorSplat(at), nullptr);
}

TEST_F(PooledSpawnTest, ShotsAndFoamFlyFromTheirStartTowardsTheirEnd)
{
    CBaseEntity shooter;
    shooter.name = "agent_3";
    const CVector3D from(0, 20, 0), to(30, 20, 40);
    EXPECT_EQ(world->FireShot(nullptr, from, to), nullptr);
    CShot* pShot = world->FireShot(&shooter, from, to);
    ASSERT_NE(pShot, nullptr);
    EXPECT_TRUE(pShot->shooterName == "agent_3");
    EXPECT_EQ(pShot->position, from);
    EXPECT_EQ(pShot->path.start, from);
    EXPECT_EQ(pShot->path.end, to);
    // The shot covers 30 along x and 40 along z, so its length is 50 and its facing is 30/50 = 0.6
    // and 40/50 = 0.8.
    EXPECT_FLOAT_EQ(pShot->path.length, 50.0f);
    EXPECT_NEAR(pShot->facing.x, 0.6f, 1e-6f);
    EXPECT_NEAR(pShot->facing.z, 0.8f, 1e-6f);

    CFoam* pFoam = world->SprayFoam(from, CVector3D(0, 80, 10), &shooter);
    ASSERT_NE(pFoam, nullptr);
    EXPECT_EQ(pFoam->sprayer, &shooter);
    // The spray goes 60 up and 10 along z. The path length is the level distance alone, 10, while
    // the heading keeps the climb: 60 / sqrt(3700), about 0.986.
    EXPECT_FLOAT_EQ(pFoam->path.length, 10.0f);
    EXPECT_NEAR(pFoam->heading.y, 60.0f / std::sqrt(3700.0f), 1e-6f);

    CWallSplat* pWall = world->SpawnWallSplat(CVector3D(5, 30, 5), CVector3D(1, 0, 0));
    ASSERT_NE(pWall, nullptr);
    EXPECT_EQ(pWall->position, CVector3D(5, 30, 5));
}
