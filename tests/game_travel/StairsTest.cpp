/*
 * The stairs: which box leads where, which variant has which box, the story gates on floors 1
 * and 6, what keeps the player from climbing, the stair-well cells paths keep out of, and
 * where the player stands when he arrives by the stairs.
 */
#include "../game_hazards/HazardTestKit.h"
#include "props/Building.h"
#include "story/sequences/TimeLineChangeLevel.h"
#include "story/sequences/TimeLineDickToLift.h"
#include "floor/Tile.h"
#include "floor/Trigger.h"
#include "FakeModel.h"

#include <cmath>

namespace
{
// Both points share x 50, the middle of the 35..65 span of the ordinary boxes; only the sign of z
// tells up from down, so a wrong sign picks the other direction.
const CVector3D UP_BOX(50, 0, 32);
const CVector3D DOWN_BOX(50, 0, -32);
// Far outside both boxes on either axis, so a frame spent here has the stairs see him outside
// before he steps in.
const CVector3D AWAY(-200, 0, -200);

class Stairs : public HazardTest
{
  protected:
    void SetUp() override
    {
        HazardTest::SetUp();
        // Floor 2 has no story gate, unlike 1 and 6, and has a floor on both sides: up must give 3
        // and down 1.
        floor.floorIndex = 2;
        world->currentScenario = &floor;
        world->nextFloorRequest = "";
        player->SetPositionNow(AWAY);
    }
    void TearDown() override
    {
        // The world points at the fixture's own floor, so the pointer is cleared before the
        // fixture goes, and a floor asked for by one test is not left for the next.
        world->nextFloorRequest = "";
        world->currentScenario = nullptr;
        HazardTest::TearDown();
    }
    // The type string decides which boxes exist: "stairs2" has both, "stairsroof" no way up,
    // "stairsbasement" no way down. The stairs stand at the origin, which is why the points above
    // can be used as world positions.
    CStairs* MakeStairs(const char* type)
    {
        auto* pStairs = Place(std::make_unique<CStairs>(), "STAIRS", CVector3D(0, 0, 0));
        pStairs->Init(type);
        return pStairs;
    }
    // One frame away from the boxes, then one at the point.
    void WalkTo(CStairs* pStairs, const CVector3D& at)
    {
        // The first Update sees him outside and the second inside, so the walk counts as an entry
        // even if the last check left him standing in a box.
        player->SetPositionNow(AWAY);
        pStairs->Update(FRAME);
        player->SetPositionNow(at);
        pStairs->Update(FRAME);
    }
    // With nothing playing this gives ETimeLine(-1), so a check can compare against "none" without
    // testing a pointer first.
    ETimeLine Current() const
    {
        CTimeLine* pCurrent = CTimeLineManager::GetInstance()->GetCurrent();
        return pCurrent ? pCurrent->m_id : ETimeLine(-1);
    }
    // The manager is asked by id, whether or not the sequence is playing. A sequence of another
    // type would give null, hence the assertion in the first test before its floors are read.
    CTimeLineChangeLevel* ChangeLevel() const
    {
        return dynamic_cast<CTimeLineChangeLevel*>(
            CTimeLineManager::GetInstance()->Get(ETimeLine::ChangeLevel));
    }
};
} // namespace

TEST_F(Stairs, TheBoxesLeadOneFloorUpOrDownAndOnlyOnce)
{
    CStairs* pStairs = MakeStairs("stairs2");
    ASSERT_NE(ChangeLevel(), nullptr);
    WalkTo(pStairs, UP_BOX);
    EXPECT_EQ(Current(), ETimeLine::ChangeLevel);
    EXPECT_EQ(ChangeLevel()->fromFloor, 2);
    EXPECT_EQ(ChangeLevel()->toFloor, 3);
    EXPECT_STREQ(world->nextFloorRequest.GetText(), "floor3.ssd");

    // Standing on in the box, or walking into the other one, starts nothing while it plays.
    pStairs->Update(FRAME);
    WalkTo(pStairs, DOWN_BOX);
    EXPECT_EQ(ChangeLevel()->toFloor, 3) << "not higher, not back";

    // The sequence is ended by hand and no floor is loaded, so floorIndex is still 2. The way down
    // therefore leads to 1, not back from 3 to 2.
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    WalkTo(pStairs, DOWN_BOX);
    EXPECT_EQ(Current(), ETimeLine::ChangeLevel);
    EXPECT_EQ(ChangeLevel()->fromFloor, 2);
    EXPECT_EQ(ChangeLevel()->toFloor, 1);
}

TEST_F(Stairs, TheTopHasOnlyAWideWayDownAndTheBottomOnlyAWayUp)
{
    CStairs* pRoof = MakeStairs("stairsroof");
    EXPECT_TRUE(pRoof->roofStairs);
    EXPECT_EQ(pRoof->upTrigger, nullptr);
    ASSERT_NE(pRoof->downTrigger, nullptr);
    // The box is measured after a frame, once the stairs have had their Update to put it in place.
    pRoof->Update(FRAME);
    EXPECT_NEAR(pRoof->downTrigger->centre.x, 23.0f, 1e-4f);
    EXPECT_NEAR(pRoof->downTrigger->centre.z, -31.0f, 1e-4f);
    EXPECT_NEAR(pRoof->downTrigger->size.x, 64.0f, 1e-4f);
    // The ordinary way up lies here, but the roof has no box for it, so the same step that climbs
    // elsewhere must start nothing.
    WalkTo(pRoof, UP_BOX);
    EXPECT_EQ(Current(), ETimeLine(-1));
    // Taken as a full width, 64 around x 23 runs from -9 to 55, so x 0 is inside, while an
    // ordinary box begins only at 35. Starting a change here proves the wider box is in use.
    WalkTo(pRoof, CVector3D(0, 0, -40)); // inside the wide box only
    EXPECT_EQ(Current(), ETimeLine::ChangeLevel);
    // The target comes from the current floor, 2 - 1 = 1, and not from the variant's name.
    EXPECT_EQ(ChangeLevel()->toFloor, 1);
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    // The roof goes before the basement is placed, as both would stand at the origin under the
    // same name.
    floor.RemoveEntity(pRoof);

    CStairs* pBasement = MakeStairs("stairsbasement");
    EXPECT_NE(pBasement->upTrigger, nullptr);
    EXPECT_EQ(pBasement->downTrigger, nullptr);
    EXPECT_FALSE(pBasement->roofStairs);
}

// Each row changes one condition against a free way. The timer is the uneven one: it blocks the
// way up but not the way down, while burning blocks both.
TEST_F(Stairs, WhatKeepsThePlayerFromClimbing)
{
    struct Case
    {
        const char* what;
        CVector3D at;
        bool burning;
        float forcedMove;
        float timer;
        bool fading;
        // Negative means no game over is running; 0 already counts as one, so the last row must
        // not climb.
        float gameOver;
        bool climbs;
    } cases[] = {
        {"free way up", UP_BOX, false, 0, 0, false, -1, true},
        {"burning", UP_BOX, true, 0, 0, false, -1, false},
        {"forced move", UP_BOX, false, 1, 0, false, -1, false},
        {"general timer up", UP_BOX, false, 0, 1, false, -1, false},
        {"general timer down", DOWN_BOX, false, 0, 1, false, -1, true},
        {"burning down", DOWN_BOX, true, 0, 0, false, -1, false},
        {"mid-fade", UP_BOX, false, 0, 0, true, -1, false},
        {"game over", UP_BOX, false, 0, 0, false, 0, false},
    };
    CStairs* pStairs = MakeStairs("stairs2");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A change left playing by the row before would block this one, and would also make
        // Current() report a climb that never happened.
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        player->burning = false;
        world->fadeTarget = game.device.fadePower;
        player->SetPositionNow(AWAY);
        pStairs->Update(FRAME);

        // All five conditions are written in each row after the frame outside, so none carries
        // over from the row before into the step that is judged.
        player->burning = c.burning;
        player->forcedMove.timeLeft = c.forcedMove;
        player->timer = c.timer;
        world->gameOverDuration = c.gameOver;
        // A fade is running while the target differs from the present power, so adding 1 is enough
        // to be mid-fade and equal values mean none.
        world->fadeTarget = c.fading ? game.device.fadePower + 1.0f : game.device.fadePower;
        player->SetPositionNow(c.at);
        pStairs->Update(FRAME);
        EXPECT_EQ(Current() == ETimeLine::ChangeLevel, c.climbs);
    }
    world->gameOverDuration = -1.0f;
    world->fadeTarget = game.device.fadePower;
    player->burning = false;
    player->forcedMove.timeLeft = player->timer = 0.0f;
}

// While this sequence plays, entering a box neither replaces it nor asks for a floor; it is turned
// into one follow request instead.
TEST_F(Stairs, DuringDickToLiftTheStairsOnlyMakeDickFollow)
{
    CStairs* pStairs = MakeStairs("stairs2");
    PlaySequence(ETimeLine::DickToLift);
    auto* pDickToLift = dynamic_cast<CTimeLineDickToLift*>(
        CTimeLineManager::GetInstance()->Get(ETimeLine::DickToLift));
    ASSERT_NE(pDickToLift, nullptr);
    // The count is compared with its value before the walk, so requests made while the sequence
    // was being started do not matter.
    const int before = pDickToLift->followRequests;
    WalkTo(pStairs, UP_BOX);
    EXPECT_EQ(Current(), ETimeLine::DickToLift);
    EXPECT_EQ(pDickToLift->followRequests, before + 1);
    EXPECT_TRUE(world->nextFloorRequest.GetLength() == 0);
}

// On floor 6, states 27 and 34 play a scene in place of the climb and leave the state alone, while
// 26 and 35 climb as usual. On floor 1 the climb goes ahead but lifts states 18 and 19 to 20; the
// same state 18 on floor 2 stays 18.
TEST_F(Stairs, TheStoryGatesOnFloorsOneAndSix)
{
    struct Case
    {
        int floorIndex;
        int state;
        int catches;
        ETimeLine plays;
        int stateAfter;
    } cases[] = {
        {6, 27, 0, ETimeLine::ArnoldGetsOrrin, 27}, {6, 34, 1, ETimeLine::ArnoldKillsOrrin, 34},
        {6, 35, 1, ETimeLine::ChangeLevel, 35},     {6, 26, 0, ETimeLine::ChangeLevel, 26},
        {1, 18, 0, ETimeLine::ChangeLevel, 20},     {1, 19, 0, ETimeLine::ChangeLevel, 20},
        {1, 20, 0, ETimeLine::ChangeLevel, 20},     {2, 18, 0, ETimeLine::ChangeLevel, 18},
    };
    // One "stairs2" serves all rows: the gates follow the floor's index, not the variant placed on
    // it.
    CStairs* pStairs = MakeStairs("stairs2");
    CGameStateManager* story = CGameStateManager::GetInstance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.floorIndex) + " in " + std::to_string(c.state));
        // The scene of the row before is ended first, or it would still be current when this row's
        // walk is judged.
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        world->nextFloorRequest = "";
        floor.floorIndex = c.floorIndex;
        story->m_state = c.state;
        story->m_arnoldCatchCount = c.catches;
        WalkTo(pStairs, UP_BOX);
        EXPECT_EQ(Current(), c.plays);
        EXPECT_EQ(story->m_state, c.stateAfter);
        if (c.plays == ETimeLine::ChangeLevel)
        {
            // Checked only where the climb goes ahead, for example 6 to 7; behind a scene toFloor
            // would still hold an earlier row's value.
            EXPECT_EQ(ChangeLevel()->toFloor, c.floorIndex + 1);
        }
    }
    // The story manager is a singleton and outlives the fixture, so the count is put back.
    story->m_arnoldCatchCount = 0;
}

TEST_F(Stairs, TheWellStaysOutOfPathsWhenItsCellsChangeOccupants)
{
    CStairs* pStairs = MakeStairs("stairs2");
    // The well covers 64 by 64 on the ground. The box has to be set before the cells are occupied,
    // since the checks below expect them to match it.
    pStairs->collisionBoxMinimum = CVector3D(0, 0, -32);
    pStairs->collisionBoxMaximum = CVector3D(64, 60, 32);
    pStairs->OccupyCurrentTile();

    CTile* pWall = floor.GetTileAt(CVector3D(32, 0, -16));
    ASSERT_NE(pWall, nullptr);
    EXPECT_TRUE(pWall->closed) << "the wall line along the well";
    EXPECT_TRUE(pStairs->cells.Contains(pWall));
    EXPECT_EQ(pStairs->cells.GetCount(), 8);

    // The sums come to (41, -23), the same point at which the visitor is placed below, so he is
    // added to the cell he really stands in.
    CTile* pWell = floor.GetTileAt(CVector3D(48 - 8 + 1, 0, -16 - 8 + 1));
    ASSERT_NE(pWell, nullptr);
    EXPECT_TRUE(pWell->stairs);
    EXPECT_EQ(pWell->blockerMask, CTile::WORKERS_ZONE_BIT);
    auto* pVisitor = PlaceCharacter("VISITOR", EEntityKind::OfficeWorker, CVector3D(41, 0, -23));
    // Coming and going makes the cell work out its blockers anew. A mark kept merely as an
    // occupant's bit would be lost here and paths would lead through the well.
    pWell->AddOccupant(pVisitor);
    pWell->RemoveOccupant(pVisitor);
    EXPECT_TRUE(pWell->stairs) << "recomputed from the occupants, the well's mark survives";
    // The mask is set just for this check and put back at once, so later searches do not run with
    // it.
    searchBlockerMask = 1;
    EXPECT_FALSE(pWell->IsPassable());
    searchBlockerMask = 0;
    floor.RemoveEntity(pVisitor);
}

TEST_F(Stairs, ArrivingByTheStairsThePlayerStepsOutOfTheNewFloorsBoxes)
{
    CStairs* pStairs = MakeStairs("stairs3");
    WalkTo(pStairs, UP_BOX);
    EXPECT_TRUE(world->floorChangeByStairs) << "the change was asked for by the stairs";
    // The walk's own sequence is ended, or the closing check that he does not climb on would find
    // it still playing.
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);

    // Both boxes span x 35..65; out of them he stands on the well's door side, facing it.
    const float doorSide = 35.0f - player->GetRadius() - 1.0f;
    // For a radius of 10 the door side would be 35 - 10 - 1 = 24: his whole circle is clear of the
    // box with 1 to spare. Only x changes; z stays that of the box he arrived in.
    struct Case
    {
        CVector3D at;
        bool byStairs;
        CVector3D expected;
    };
    const Case cases[] = {
        {UP_BOX, true, CVector3D(doorSide, 0, 32)},
        {DOWN_BOX, true, CVector3D(doorSide, 0, -32)},
        {UP_BOX, false, UP_BOX}, // a level started there keeps him where it put him
        {AWAY, true, AWAY},
    };
    for (const Case& c : cases)
    {
        // Set afresh for each row, so the outcome does not depend on whether an earlier activation
        // left the flag standing.
        world->floorChangeByStairs = c.byStairs;
        player->SetPositionNow(c.at);
        pStairs->Activate();
        EXPECT_NEAR(player->position.x, c.expected.x, 1e-3f) << c.at.z << c.byStairs;
        EXPECT_NEAR(player->position.z, c.expected.z, 1e-3f) << c.at.z << c.byStairs;
        // The other two rows leave him where he was, so there is no new heading to check, and the
        // one started in the box may well climb.
        if (c.byStairs && c.at.x != AWAY.x)
        {
            EXPECT_LT(player->heading.x, -0.99f);
            pStairs->Update(FRAME);
            EXPECT_NE(Current(), ETimeLine::ChangeLevel) << "he does not climb on at once";
        }
    }
    world->floorChangeByStairs = false;
}

TEST_F(Stairs, TurnedStairsSetThePlayerDownOnTheirTurnedDoorSide)
{
    // A quarter turn: the door side runs along the world's z, where the boxes reach 26 out.
    CStairs* pStairs = MakeStairs("stairs3");
    // A model whose world matrix follows the rotation, given back before the stairs go.
    CFakeModel turned;
    IModel* pKept = pStairs->model;
    pStairs->model = &turned;
    pStairs->SetPositionNow(CVector3D(0, 0, 0));
    // The angle is in radians, a quarter turn. The Update after it lets the boxes follow before
    // their centre is read.
    pStairs->SetRotationNow(CVector3D(0, 1.5707963f, 0));
    pStairs->Update(FRAME);
    // Unturned, the centre is near (50, 32); a quarter turn swaps the distances, so z becomes
    // about 50 in size. The limit of 40 lies between 32 and 50 and tells the two apart.
    const CVector3D upCentre = pStairs->upTrigger->centre;
    ASSERT_GT(std::fabs(upCentre.z), 40.0f) << "the box turned with the stairs";
    const float beyond = 26.0f + player->GetRadius() + 1.0f;

    world->floorChangeByStairs = true;
    // He starts off centre on both axes. The 3 along x must survive, as that runs along the door
    // side, while the 2 along z must be replaced by the full distance out.
    player->SetPositionNow(CVector3D(upCentre.x + 3.0f, 0, upCentre.z + 2.0f));
    pStairs->Activate();
    world->floorChangeByStairs = false;
    EXPECT_NEAR(player->position.x, upCentre.x + 3.0f, 1e-3f) << "nothing across the door side";
    EXPECT_NEAR(std::fabs(player->position.z - upCentre.z), beyond, 1e-3f);
    EXPECT_NEAR(std::fabs(player->heading.z), 1.0f, 1e-3f);
    // Offset and heading must have the same sign, so he looks away from the box whichever way the
    // turn went.
    EXPECT_GT((player->position.z - upCentre.z) * player->heading.z, 0.0f) << "facing out";
    EXPECT_FALSE(pStairs->upTrigger->IsInside(player.get()));
    EXPECT_FALSE(pStairs->downTrigger->IsInside(player.get()));
    pStairs->model = pKept;
}
