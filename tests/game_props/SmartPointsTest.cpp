/*
 * Use points: the work place a computer on a desk makes and when it goes, the toilet block's
 * two points and its room, and claims that keep a point from a second character.
 */
#include "PropTestKit.h"
#include "props/Furniture.h"

#include <functional>

namespace
{
// Places computers and toilets on a grid floor and follows the use points they own. A point comes
// into being when its owner takes its cells and is killed when the owner gives them up, flies or
// dies, so the tests drive OccupyCurrentTile and LeaveTiles by hand. They then look from both
// sides: the owner's link to the point, and the world's search for a free one.
class SmartPoints : public PropTest
{
  protected:
    // A computer on a desk at the cell, facing +z (toward the seat).
    CComputer* ComputerOnDesk(int column, int row)
    {
        // The order matters: the desk must be there and the facing set before the computer takes
        // its cells, because that call decides whether a work place is made and where the seat
        // goes.
        const CVector3D at = Cell(column, row);
        MakeDesk(at);
        auto* pComputer = Make<CComputer>("computer1", at);
        pComputer->FaceDirection(CVector3D(0.0f, 0.0f, 1.0f));
        pComputer->OccupyCurrentTile();
        return pComputer;
    }
};
} // namespace

TEST_F(SmartPoints, AComputerOnADeskMakesOneWorkplaceAheadFacingTheDesk)
{
    CComputer* pComputer = ComputerOnDesk(10, 10);
    pComputer->OccupyCurrentTile(); // again: the old point makes way
    ASSERT_NE(pComputer->workplace, nullptr);
    EXPECT_EQ(CountPoints("workplace"), 1);
    const CSmartPoint* pPoint = pComputer->workplace;
    // The computer at row 10 faces +z, so the seat is one row on at row 11, raised by 1, and the
    // point looks back along -z.
    const CVector3D seat = Cell(10, 11) + CVector3D(0.0f, 1.0f, 0.0f);
    EXPECT_EQ(pPoint->position, seat);
    EXPECT_NEAR(pPoint->facing.z, -1.0f, 1e-5f);
    EXPECT_TRUE(pPoint->usable);
    EXPECT_TRUE(pPoint->noCollision);
    EXPECT_FALSE(pPoint->fromFloorFile);
    EXPECT_TRUE(floor.GetTileAt(seat)->costly);
    EXPECT_EQ(world->FindNearestFreeUsable(nullptr, seat, "workplace"), pPoint);

    // A computer off a desk makes none.
    auto* pLoose = Make<CComputer>("computer1", Cell(20, 20));
    pLoose->OccupyCurrentTile();
    EXPECT_EQ(pLoose->workplace, nullptr);
}

TEST_F(SmartPoints, TheWorkplaceGoesWhenTheComputerFliesIsLiftedOrDies)
{
    const struct
    {
        const char* label;
        std::function<void(CComputer*)> act;
    } cases[] = {
        {"flies", [](CComputer* c) { c->SetPhysicsEnabled(true); }},
        {"lifted in the editor",
         [](CComputer* c)
         {
             c->LeaveTiles();
             c->ReleaseLinks();
         }},
        {"dies", [](CComputer* c) { c->Kill(); }},
    };
    int column = 5;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        CComputer* pComputer = ComputerOnDesk(column, 5);
        // Columns 5, 9 and 13 keep the three computers and their seats apart.
        column += 4;
        ASSERT_NE(pComputer->workplace, nullptr);
        // Taken before the act, since the computer drops its link; the point is only queued for
        // deletion and can still be read.
        CSmartPoint* pPoint = pComputer->workplace;
        c.act(pComputer);
        EXPECT_EQ(pComputer->workplace, nullptr);
        EXPECT_TRUE(pPoint->killed);
        EXPECT_TRUE(world->deleteQueue.Contains(pPoint));
    }
    EXPECT_EQ(CountPoints("workplace"), 0);
}

TEST_F(SmartPoints, AToiletMakesTwoPointsAndMarksItsRoom)
{
    const CVector3D at = Cell(20, 20);
    auto* pToilet = Make<CToilet>("toilet", at);
    pToilet->OccupyCurrentTile();
    ASSERT_NE(pToilet->firstPoint, nullptr);
    ASSERT_NE(pToilet->secondPoint, nullptr);
    EXPECT_EQ(CountPoints("toiletpoint"), 2);
    EXPECT_EQ(pToilet->firstPoint->position, at + CVector3D(-40.0f, 1.0f, -31.0f));
    EXPECT_EQ(pToilet->secondPoint->position, at + CVector3D(40.0f, 1.0f, -31.0f));
    EXPECT_NEAR(pToilet->firstPoint->facing.z, -1.0f, 1e-5f);
    EXPECT_EQ(pToilet->kind, EEntityKind::Toilet);

    // Both counts run over the whole floor, not just the toilet's own cells, so a stray closed
    // cell elsewhere would also show up.
    int room = 0, closed = 0;
    for (CTile* pCell : floor.tiles)
    {
        if (pCell->maskRelease)
        {
            ++room;
            EXPECT_TRUE(pCell->blockerMask & CToilet::ROOM_BLOCKER_BIT);
        }
        closed += pCell->closed ? 1 : 0;
    }
    EXPECT_EQ(room, 81);
    EXPECT_EQ(closed, 20);

    // Moving it in the editor: the points go with its cells and come back new.
    CSmartPoint* pOld = pToilet->firstPoint;
    pToilet->LeaveTiles();
    EXPECT_EQ(pToilet->firstPoint, nullptr);
    EXPECT_TRUE(world->deleteQueue.Contains(pOld));
    Place(pToilet, Cell(22, 20));
    pToilet->OccupyCurrentTile();
    ASSERT_NE(pToilet->firstPoint, nullptr);
    // The old point is still waiting in the delete queue, so its address cannot have been reused
    // and comparing pointers is enough to prove a new one.
    EXPECT_NE(pToilet->firstPoint, pOld);
    EXPECT_EQ(pToilet->firstPoint->position, Cell(22, 20) + CVector3D(-40.0f, 1.0f, -31.0f));
}

TEST_F(SmartPoints, AToiletAtTheGridEdgeTakesOnlyCellsInside)
{
    // At column 1 part of the room falls off the grid. The number of cells left is not fixed here,
    // just that it lies between none and the full 81.
    auto* pToilet = Make<CToilet>("toilet", Cell(1, 20));
    pToilet->OccupyCurrentTile();
    int room = 0;
    for (CTile* pCell : floor.tiles)
        room += pCell->maskRelease ? 1 : 0;
    EXPECT_GT(room, 0);
    EXPECT_LT(room, 81);
}

TEST_F(SmartPoints, AClaimKeepsThePointFromAnotherAndInvalidCountsAsFree)
{
    CComputer* pComputer = ComputerOnDesk(12, 12);
    CSmartPoint* pPoint = pComputer->workplace;
    ASSERT_NE(pPoint, nullptr);
    CTestCharacter* pFirst = MakeStandIn("first", EEntityKind::OfficeWorker, Cell(12, 14));
    CTestCharacter* pSecond = MakeStandIn("second", EEntityKind::OfficeWorker, Cell(12, 15));
    // The claim goes by the point's name. From then on the search hides the point from the second
    // character but still returns it to the first, who may look it up again.
    ASSERT_TRUE(pFirst->ClaimTarget(pPoint->name.GetText()));
    EXPECT_EQ(pPoint->GetUser(), pFirst);
    EXPECT_EQ(world->FindNearestFreeUsable(pSecond, pSecond->position, "workplace"), nullptr);
    EXPECT_EQ(world->FindNearestFreeUsable(pFirst, pFirst->position, "workplace"), pPoint);

    // Written straight into the field: a user name that stands for nobody must make the point free
    // for both the search and a new claim.
    pPoint->userName = "INVALID";
    EXPECT_EQ(world->FindNearestFreeUsable(pSecond, pSecond->position, "workplace"), pPoint);
    EXPECT_TRUE(pSecond->ClaimTarget(pPoint->name.GetText()));
}
