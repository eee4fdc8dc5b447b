/*
 * Foam and fire: a zone lit on entering a late floor marks its cells, sets the player on fire
 * once, and goes out for good under foam over any of its cells (keeping the agents' bit); foam
 * from behind a wall reaches nothing; a puff tells the flagged character it reaches; the fire
 * sound stops while the screen fades.
 */
#include "HazardTestKit.h"
#include "props/Building.h"
#include "props/PooledEffects.h"
#include "shared/maths/Polygon.h"
#include "supply/EntityPool.h"
#include "floor/Tile.h"

#include <array>
#include <V7R/RenderValues.h>

namespace
{
constexpr int SOME_SOURCE = 7; // a loop source as the sound manager would hand it out

// Counts each foam hit and does nothing else, so a test can tell one hit from none or from
// repeats.
class CFoamedCharacter : public CTestCharacter
{
  public:
    void OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point,
                   const CVector3D& direction) override
    {
        ++foamed;
    }
    int foamed = 0;
};

class FoamFire : public HazardTest
{
  protected:
    // The wall polygons belong to the fixture, so the floor has to let go of them before they are
    // freed. This also runs for tests that built no wall, where the list is simply empty.
    void TearDown() override
    {
        floor.FreeQuadLeaves();
        floor.RemovePolygons(wallList);
        HazardTest::TearDown();
    }

    // Lights a fire zone the way the game does, through Activate. The state has to be 17 before
    // that call, because Activate reads it: the same call under state 16 leaves the zone unlit.
    // The fixture keeps ownership of the returned zone.
    CFireZone* LightZone(const CVector3D& at)
    {
        CGameStateManager::GetInstance()->m_state = 17;
        auto* pZone = Place(std::make_unique<CFireZone>(), "TESTFIRE", at);
        pZone->Init("firezone");
        pZone->Activate();
        return pZone;
    }
    // Finds the cells by stepping 16 back from the position in x and z. For (150, 0, -12) the
    // sampled points are x 134 and 150 combined with z -28 and -12.
    std::array<CTile*, 4> CellsOf(const CVector3D& at)
    {
        return {floor.GetTileAt(CVector3D(at.x - 16, 0, at.z - 16)),
                floor.GetTileAt(CVector3D(at.x - 16, 0, at.z)),
                floor.GetTileAt(CVector3D(at.x, 0, at.z - 16)), floor.GetTileAt(at)};
    }
    // Sprays one puff and flies it until it is done, at most two seconds.
    CFoam* Spray(const CVector3D& from, const CVector3D& to)
    {
        // The player counts as the holder. A null puff skips the loop and is returned as it is, so
        // callers check for it themselves.
        CFoam* pFoam = world->SprayFoam(from, to, player.get());
        for (int i = 0; pFoam && i < 60 && !pFoam->killed; ++i)
            pFoam->Update(FRAME);
        return pFoam;
    }
    // Builds an upright rectangle at that x, 60 high and z -100 to 100, as two triangles sharing
    // the diagonal from a to c. The collision tree is built last, once both polygons are on the
    // floor.
    void BuildWallAcrossX(float x)
    {
        const CVector3D a(x, 0, -100), b(x, 0, 100), c(x, 60, 100), d(x, 60, -100);
        for (auto points : {std::array<CVector3D, 3>{a, b, c}, std::array<CVector3D, 3>{a, c, d}})
        {
            // Each polygon has its own allocation, so the raw pointers in wallList stay valid when
            // this vector grows.
            wall.push_back(std::make_unique<CPolygon>());
            wall.back()->Set(points.data(), 3);
            wallList.PushBack(wall.back().get());
        }
        floor.AddPolygons(wallList);
        floor.BuildCollisionTree();
    }

    std::vector<std::unique_ptr<CPolygon>> wall;
    CKvoDList<CPolygon*> wallList;
};
} // namespace

TEST_F(FoamFire, AZoneLitOnALateFloorMarksItsFourCells)
{
    const CVector3D at(150, 0, -12);
    CFireZone* pZone = LightZone(at);
    ASSERT_TRUE(pZone->IsLit());
    EXPECT_EQ(EffectsOfType(EFFECT_FIRE_ZONE), 1);
    for (CTile* pCell : CellsOf(at))
    {
        ASSERT_NE(pCell, nullptr);
        EXPECT_EQ(pCell->blockerMask, CFireZone::BURNING_BITS);
        EXPECT_TRUE(pCell->onFire);
        EXPECT_EQ(pCell->fireZone, pZone);
    }
    // At x 166 the neighbouring cell must stay unlit, so the fire covers no more than its four
    // cells on that side.
    EXPECT_FALSE(floor.GetTileAt(CVector3D(at.x + 16, 0, at.z))->onFire);
    pZone->Update(FRAME);
    EXPECT_EQ(EffectsOfType(EFFECT_FIRE_ZONE), 1) << "lit once";

    // Set here by hand because LightZone would force state 17. One state lower, activation must
    // leave the zone dark.
    CGameStateManager::GetInstance()->m_state = 16;
    auto* pEarly = Place(std::make_unique<CFireZone>(), "EARLYFIRE", CVector3D(-100, 0, 0));
    pEarly->Activate();
    EXPECT_FALSE(pEarly->IsLit());
}

TEST_F(FoamFire, WalkingIntoTheFireSetsThePlayerOnFireOnce)
{
    CFireZone* pZone = LightZone(CVector3D(150, 0, -12));
    player->SetPositionNow(CVector3D(0, 0, 100));
    pZone->Update(FRAME);
    EXPECT_FALSE(player->burning);
    // Two entries with two updates each make four chances to catch fire, and still only one
    // burning effect may appear. The player also stays on fire after stepping out.
    for (int pass = 0; pass < 2; ++pass)
    {
        player->SetPositionNow(CVector3D(145, 0, -10));
        pZone->Update(FRAME);
        pZone->Update(FRAME);
        player->SetPositionNow(CVector3D(0, 0, 100));
        pZone->Update(FRAME);
    }
    EXPECT_TRUE(player->burning);
    EXPECT_FLOAT_EQ(player->burnLevel, 0.0f);
    EXPECT_EQ(EffectsOfType(EFFECT_BURNING), 1);
    // The fake device's effect handle is the index in its created list, so the newest effect is at
    // size minus one.
    EXPECT_EQ(player->fireEffect, int(game.device.fxManager.created.size()) - 1);
}

TEST_F(FoamFire, FoamOverAnyBurningCellPutsTheFireOutForGood)
{
    const CVector3D at(150, 0, -12);
    int cell = 0;
    for (CTile* pTarget : CellsOf(at))
    {
        SCOPED_TRACE(cell++);
        CFireZone* pZone = LightZone(at);
        // A made-up source, so that the reset to -1 when the fire goes out can be seen without
        // real sound.
        pZone->loopSource = SOME_SOURCE;
        const CVector3D centre = pTarget->centre;
        // Aimed past the cell: the puff stops over it.
        CFoam* pFoam = Spray(centre + CVector3D(-60, 5, 0), centre + CVector3D(60, 5, 0));
        ASSERT_NE(pFoam, nullptr);
        EXPECT_TRUE(pFoam->killed);
        // The spray is aimed 60 past the centre, so ending less than 16 past it means the fire
        // stopped the puff and not the end of its path.
        EXPECT_LT(pFoam->position.x, centre.x + 16.0f);
        EXPECT_TRUE(pZone->killed);
        EXPECT_FALSE(pZone->IsLit());
        EXPECT_EQ(pZone->loopSource, -1);
        for (CTile* pCell : CellsOf(at))
        {
            EXPECT_EQ(pCell->blockerMask, CTile::AGENTS_ZONE_BIT);
            EXPECT_FALSE(pCell->onFire);
            EXPECT_EQ(pCell->fireZone, nullptr);
        }
        pZone->Update(FRAME);
        EXPECT_FALSE(pZone->IsLit()) << "a killed zone stays out";
        // The zone is owned by the fixture, so it must leave the deletion queue before the flush,
        // which then deals with the puff alone. The next round lights a new zone on the same
        // cells.
        floor.RemoveEntity(pZone);
        world->deleteQueue.RemoveFirst(pZone); // the test's own; the puff goes back
        world->FlushDeletedEntities();
    }
}

TEST_F(FoamFire, FoamReachesTheFlaggedCharacterOnlyFromTheOpen)
{
    struct Case
    {
        bool wallBetweenHolderAndNozzle;
        int foamed;
        // The open case has to come first, because a wall once built stays until TearDown.
        int sprays;
    } cases[] = {{false, 1, 1}, {true, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wallBetweenHolderAndNozzle);
        game.device.fxManager.created.clear();
        auto character = std::make_unique<CFoamedCharacter>();
        CFoamedCharacter* pTarget = character.get();
        pTarget->kind = EEntityKind::OfficeWorker;
        pTarget->health = 100.0f;
        pTarget->registryFlag = true;
        Place(std::move(character), c.wallBetweenHolderAndNozzle ? "T2" : "T1",
              CVector3D(60, 0, 0));
        world->AddEntity(pTarget);
        // With the player at x 0 and the nozzle at x 10, a wall at x 5 separates holder and
        // nozzle, while the way from the nozzle to the character at x 60 stays open.
        if (c.wallBetweenHolderAndNozzle)
            BuildWallAcrossX(5);
        player->SetPositionNow(CVector3D(0, 0, 0));
        CFoam* pFoam = Spray(CVector3D(10, 10, 0), CVector3D(120, 10, 0));
        ASSERT_TRUE(pFoam && pFoam->killed);
        EXPECT_EQ(pTarget->foamed, c.foamed);
        EXPECT_EQ(EffectsOfType(EFFECT_FOAM_ATTACHED), c.sprays);
        if (c.foamed)
        {
            EXPECT_FLOAT_EQ(pFoam->position.x, 60.0f) << "stopped at the character";
        }
        floor.RemoveEntity(pTarget);
    }
}

TEST_F(FoamFire, PuffSpeedsVaryBetween170And230)
{
    // Start values outside the range, so the first puff replaces both. With an empty pool they
    // would pass the two limit checks and fail only the spread check.
    float lowest = 1000.0f, highest = 0.0f;
    for (uint32_t i = 0; i < world->foamPool->capacity; ++i)
    {
        auto* pFoam = static_cast<CFoam*>(world->foamPool->slots.At(i));
        ASSERT_NE(pFoam, nullptr);
        lowest = std::min(lowest, pFoam->speed);
        highest = std::max(highest, pFoam->speed);
    }
    EXPECT_GE(lowest, 170.0f);
    EXPECT_LE(highest, 230.0f);
    EXPECT_GT(highest - lowest, 10.0f);
}

TEST_F(FoamFire, TheFireSoundStopsWhileTheScreenFadesOrThePlayerIsDead)
{
    CFireZone* pZone = LightZone(CVector3D(150, 0, -12));
    struct Case
    {
        bool fading;
        float playerHealth;
        bool stopped;
    } cases[] = {{false, 200.0f, false}, {true, 200.0f, true}, {false, 0.0f, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fading) + " " + std::to_string(c.playerHealth));
        // Set again each round, since a stopped sound leaves -1 behind and the next case would
        // then look stopped without being tested.
        pZone->loopSource = SOME_SOURCE;
        player->health = c.playerHealth;
        // A fade counts as running while the target differs from the current fade power, so the
        // flipped value starts one and an equal value ends it.
        world->fadeTarget = c.fading ? 1.0f - game.device.fadePower : game.device.fadePower;
        pZone->Update(FRAME);
        EXPECT_EQ(pZone->loopSource == -1, c.stopped);
        world->fadeTarget = game.device.fadePower;
    }
}
