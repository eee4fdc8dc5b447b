/*
 * The floor sign's number, the banner's and the roof unit's rails (made once) and the unit's
 * corner cells.
 */
#include "../game_hazards/HazardTestKit.h"
#include "props/Building.h"
#include "entities/Rail.h"
#include "props/Walls.h"
#include "floor/Tile.h"

#include <string>

namespace
{
// The sign reads its number from the world's current scenario, so this fixture lets a test point
// the world at its own floor and takes the pointer back afterwards.
class DecorProps : public HazardTest
{
  protected:
    // The pointer is cleared before the base teardown, so the world no longer refers to the floor
    // while the base class takes things down.
    void TearDown() override
    {
        world->currentScenario = nullptr;
        HazardTest::TearDown();
    }
    // The cast is unchecked: it holds only for an entity whose model really is a CRecordingModel.
    static CRecordingModel* ModelOf(CBaseEntity* pEntity)
    {
        return static_cast<CRecordingModel*>(pEntity->model);
    }
};
} // namespace

TEST_F(DecorProps, ASignShowsOnlyTheNumberOfTheFloorItStandsOn)
{
    // With floor3.ssd the mesh of index 3 must be visible and the others hidden. With -1 no index
    // matches, so the sign must show no number at all.
    struct Case
    {
        const char* floorName;
        int shown; // -1: none
    } cases[] = {{"floor3.ssd", 3}, {"floor0.ssd", 0}, {"test.ssd", -1}};
    world->currentScenario = &floor;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.floorName);
        floor.name = c.floorName;
        auto* pSign = Place(std::make_unique<CFloorSign>(), "SIGN", CVector3D(0, 0, 0));
        pSign->Init("floorsign");
        pSign->Activate();
        for (int i = 0; i < CFloorSign::FLOOR_MESH_COUNT; ++i)
            EXPECT_EQ(ModelOf(pSign)->meshVisible["floor" + std::to_string(i) + ".ssd"],
                      i == c.shown)
                << i;
        // Each pass places a new SIGN, so the last one leaves the floor first.
        floor.RemoveEntity(pSign);
    }
}

TEST_F(DecorProps, TheRailsAreMadeOnceAndTheUnitClosesItsCorners)
{
    auto* pBanner = Place(std::make_unique<CHalvornBanner>(), "BANNER", CVector3D(0, 0, 0));
    pBanner->Init("kvo");
    auto* pUnit = Place(std::make_unique<CRoofAAC>(), "UNIT", CVector3D(0, 0, 0));
    pUnit->Init("roofaac");
    EXPECT_TRUE(pUnit->actions->IsPlaying("relax"));
    // Two activations stand for entering the floor twice. Rails made on each entry would count 2
    // and 8 instead of 1 and 4.
    for (int entry = 0; entry < 2; ++entry)
    {
        pBanner->Activate();
        pUnit->Activate();
    }
    EXPECT_EQ(pBanner->rails.GetCount(), 1);
    ASSERT_EQ(pUnit->rails.GetCount(), 4);
    EXPECT_FLOAT_EQ(pUnit->rails.GetHead()->value->start.x, -20.0f);
    EXPECT_FLOAT_EQ(pUnit->rails.GetHead()->value->end.z, -28.0f);

    // The four points below lie 8 beyond this box on both axes, yet the unit must occupy and close
    // their cells too.
    pUnit->collisionBoxMinimum = CVector3D(-24, 0, -24);
    pUnit->collisionBoxMaximum = CVector3D(24, 20, 24);
    pUnit->OccupyCurrentTile();
    for (const CVector3D& corner : {CVector3D(-32, 0, -32), CVector3D(-32, 0, 32),
                                    CVector3D(32, 0, 32), CVector3D(32, 0, -32)})
    {
        CTile* pCell = floor.GetTileAt(corner);
        ASSERT_NE(pCell, nullptr);
        EXPECT_TRUE(pCell->occupants.Contains(pUnit));
        EXPECT_TRUE(pCell->closed);
    }
}
