// Glass walls: blows wear them down to a burst of shards, a zero health breaks them silently,
// the pane's colours follow the lighting, rails are made once, and workers crash through.
#include "BuildingTestKit.h"
#include "TestClock.h"

#include "ai/core/AIBase.h"
#include "entities/CharacterEntity.h"
#include "entities/KnockBack.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "props/Decor.h"
#include "props/Walls.h"
#include "shared/Timer.h"
#include "shared/maths/Polygon.h"

#include <cstring>

namespace
{
class GlassWall : public BuildingTest
{
  protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        // The pane reaches below the floor so that rays at the characters' feet meet it.
        WriteModelBox("crystalwall", "crystalwall_col.obj", -20, -5, -1, 20, 45, 1);
        WriteModelBox("crystalwall", "crystalwall_col2.obj", -22, 0, -1, -20, 45, 1);
        wall = Make<CCrystalWall>("crystalwall", "glass1", CVector3D(0, 0, 0));
        wall->Activate();
        Cut();
        SetTestClock(10.0f);
    }
    int Shards()
    {
        int count = 0;
        world->ForEachPendingEntity(
            [&](CBaseEntity* e)
            {
                if (std::strcmp(e->typeName.GetText(), "crystalpiece") == 0)
                    ++count;
            });
        return count;
    }
    bool IntactCollides() { return wall->collisionPolygons.GetHead()->value->IsCollisionEnabled(); }
    bool BrokenCollides()
    {
        return wall->brokenWallPolygons.GetHead()->value->IsCollisionEnabled();
    }

    CCrystalWall* wall = nullptr;
};
} // namespace

TEST_F(GlassWall, ZeroHealthBreaksSilentlyAndARestoreMakesItWhole)
{
    ASSERT_NE(wall->brokenWallPolygons.GetCount(), 0);
    EXPECT_TRUE(IntactCollides());
    EXPECT_FALSE(BrokenCollides());
    EXPECT_TRUE(wall->IsMeleeTarget());

    wall->SetHealth(0.0f);
    EXPECT_TRUE(wall->broken);
    EXPECT_EQ(Shards(), 0);
    EXPECT_FALSE(IntactCollides());
    EXPECT_TRUE(BrokenCollides());
    // A broken wall ignores blows and is not drawn.
    wall->TakeHit(5.0f, nullptr, CVector3D(0, 0, -10));
    EXPECT_EQ(wall->health, 0.0f);
    device.triangles.clear();
    wall->Draw(0.0f);
    EXPECT_TRUE(device.triangles.empty());

    wall->RestoreSpawnState();
    EXPECT_FALSE(wall->broken);
    EXPECT_EQ(wall->health, 10.0f);
    EXPECT_TRUE(IntactCollides());
    EXPECT_FALSE(BrokenCollides());
}

TEST_F(GlassWall, BlowsWithinTheCooldownCountOnceAndTheLastBurstsTheGlass)
{
    auto attacker = Adopt(std::make_unique<CCharacterEntity>(), "striker", CVector3D(0, 0, -20));
    struct Blow
    {
        float clock;
        float healthAfter;
    };
    const Blow blows[] = {{10.5f, 6.0f}, {10.6f, 6.0f}, {10.8f, 2.0f}};
    for (const Blow& b : blows)
    {
        SetTestClock(b.clock);
        wall->TakeHit(4.0f, attacker, attacker->position);
        EXPECT_EQ(wall->health, b.healthAfter) << b.clock;
    }
    ASSERT_EQ(wall->rails.GetCount(), 2);
    // The player in cover against the wall loses it with the glass.
    auto player = Adopt(std::make_unique<CPlayer>(), "player", CVector3D(0, 0, 20));
    world->player = player;
    player->cover = wall->rails.GetHead()->value;
    SetTestClock(11.2f);
    wall->TakeHit(4.0f, attacker, attacker->position);
    EXPECT_TRUE(wall->broken);
    EXPECT_EQ(Shards(), 40);
    // Small shards, whatever the random numbers: scales 0.7 to 1.5.
    world->ForEachPendingEntity(
        [](CBaseEntity* e)
        {
            if (auto* pShard = dynamic_cast<CCrystalPiece*>(e))
            {
                EXPECT_GE(pShard->size, 0.7f);
                EXPECT_LE(pShard->size, 1.5f);
            }
        });
    EXPECT_EQ(wall->rails.GetCount(), 0);
    EXPECT_EQ(player->cover, nullptr);

    // An explosion has no attacker.
    wall->RestoreSpawnState();
    SetTestClock(12.0f);
    wall->TakeHit(20.0f, nullptr, CVector3D(0, 0, -20));
    EXPECT_TRUE(wall->broken);
    EXPECT_EQ(Shards(), 80);
}

TEST_F(GlassWall, ItsBrokenSetGoesToItsOwnFloorWhicheverFloorIsCurrent)
{
    // All floors are loaded at start: while this one is set up, the last one loaded is current.
    CScenario top;
    top.name = "floor7.ssd";
    top.floorIndex = 7;
    top.BuildTiles();
    world->currentScenario = &top;
    CCrystalWall* other = Make<CCrystalWall>("crystalwall", "glass2", CVector3D(100, 0, 0));
    world->currentScenario = &floor;
    ASSERT_NE(other->brokenWallPolygons.GetCount(), 0);
    for (auto* node = other->brokenWallPolygons.GetHead(); node; node = node->next)
        EXPECT_TRUE(floor.polygons.Contains(node->value));
    EXPECT_EQ(top.polygons.GetCount(), 0);
    // The frame left standing is what the broken wall's floor collides with.
    other->SetHealth(0.0f);
    Cut();
    EXPECT_NE(floor.SweepSphere(CVector3D(79, 20, -10), CVector3D(79, 20, 10), 0.5f, nullptr,
                                nullptr, true, CScenario::SURFACE_ALL, nullptr),
              nullptr);
    top.polygons.Clear(); // a wrong floor must not delete the wall's polygons
}

TEST_F(GlassWall, RepeatedActivationsKeepTwoRails)
{
    wall->Activate();
    wall->Activate();
    EXPECT_EQ(wall->rails.GetCount(), 2);
}

TEST_F(GlassWall, ThePaneFollowsTheLightingAndVanishesWithThePower)
{
    struct Case
    {
        bool power, emergency;
        size_t triangles;
        float red;
    };
    const Case cases[] = {
        {true, false, 2, 0.5f},
        {true, true, 2, 0.8f},
        {false, true, 2, 0.8f},
        {false, false, 0, 0.0f},
    };
    CGameCamera::GetInstance()->position = CVector3D(0, 20, -100);
    for (const Case& c : cases)
    {
        story->m_powerOff = !c.power;
        story->m_emergencyLighting = c.emergency;
        device.triangles.clear();
        wall->Draw(0.0f);
        ASSERT_EQ(device.triangles.size(), c.triangles) << c.power << c.emergency;
        if (c.triangles)
        {
            EXPECT_EQ(device.triangles[0].colour[0], c.red);
            EXPECT_NEAR(device.triangles[0].colour[3], 0.15f, 0.01f); // head-on
        }
        // Invisible or not, it still collides.
        EXPECT_TRUE(IntactCollides());
    }
}

TEST_F(GlassWall, OnlyAWorkerWithAControllerCrashesThroughOntoTheCellBeyond)
{
    auto worker = Adopt(std::make_unique<CCharacterEntity>(), "worker", CVector3D(0, 0, -30));
    worker->heightOffset = 5.0f;
    STKnockBack path;
    float smashAt = 0.0f;
    EXPECT_TRUE(wall->CanVaultOver(worker, CVector3D(0, 0, 1)));
    EXPECT_FALSE(wall->GetVaultPath(worker, CVector3D(0, 0, 1), path, smashAt));

    worker->ai = new CAIBase(worker);
    ASSERT_TRUE(wall->GetVaultPath(worker, CVector3D(0, 0, 1), path, smashAt));
    EXPECT_EQ(smashAt, 0.5f);
    const CTile* landing = floor.GetTileAt(CVector3D(0, 5, 15));
    ASSERT_NE(landing, nullptr);
    ExpectNear(path.end, landing->centre);

    floor.GetTileAt(CVector3D(0, 5, 15))->closed = true;
    EXPECT_FALSE(wall->GetVaultPath(worker, CVector3D(0, 0, 1), path, smashAt));

    wall->SetBroken(true);
    EXPECT_FALSE(wall->CanVaultOver(worker, CVector3D(0, 0, 1)));
}
