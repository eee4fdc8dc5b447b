/*
 * The lift: the door cycle and its countdown, calls, the doorway that holds or reopens the
 * doors, the out-of-order states, the panel and the ride it starts, the arrival zombies and
 * the cabin's cells.
 */
#include "../game_hazards/HazardTestKit.h"
#include "props/Building.h"
#include "story/sequences/TimeLineChangeLevelInLift.h"
#include "floor/Tile.h"

#include <string>
#include "story/StoryStates.h"

namespace
{
const CVector3D CALL_BUTTON(-24, 0, 60);
const CVector3D PANEL(24, 0, 20);
const CVector3D CABIN(-8, 0, 16);
const CVector3D DOORWAY(0, 0, 44);
const CVector3D AWAY(-250, 0, -250);

class LiftCabin : public HazardTest
{
  protected:
    void SetUp() override
    {
        HazardTest::SetUp();
        floor.floorIndex = 2;
        world->currentScenario = &floor;
        CGameStateManager::GetInstance()->m_state = STORY_STATE_BRAD_ZOMBIE_DEAD;
        player->selectedFloor = 2;
        RegisterPlayer(AWAY);
        lift = Place(std::make_unique<CLift>(), "LIFTFLOOR2A", CVector3D(0, 0, 0));
        lift->collisionBoxMinimum = CVector3D(-56, 0, -8);
        lift->collisionBoxMaximum = CVector3D(54, 60, 50);
        lift->Init("lift");
        lift->OccupyCurrentTile();
        lift->arrivalCountdown = CLift::HOLD_BACK;
    }
    void TearDown() override
    {
        world->nextFloorRequest = "";
        world->currentScenario = nullptr;
        CGameStateManager::GetInstance()->m_powerOff = false;
        HazardTest::TearDown();
    }
    void Open()
    {
        lift->Arrive();
        for (int i = 0; i < 600 && lift->doorState != CLift::DOOR_OPEN; ++i)
            lift->Update(FRAME);
        ASSERT_EQ(lift->doorState, CLift::DOOR_OPEN);
    }
    // Seconds until the door state becomes `state`, at most `limit`.
    float Until(CLift::EDoorState state, float limit)
    {
        float t = 0.0f;
        while (lift->doorState != state && t < limit)
        {
            lift->Update(FRAME);
            t += FRAME;
        }
        return t;
    }
    static CRecordingModel* ModelOf(CBaseEntity* pEntity)
    {
        return static_cast<CRecordingModel*>(pEntity->model);
    }
    CLift* lift = nullptr;
};
} // namespace

TEST_F(LiftCabin, TheDoorsCloseFiveSecondsAfterOpeningAndACallBringsTheLift)
{
    Open();
    EXPECT_NEAR(Until(CLift::DOOR_CLOSING, 10.0f), CLift::DOOR_CLOSE_SECONDS, 0.05f);
    Until(CLift::DOOR_CLOSED, 10.0f);
    ASSERT_EQ(lift->doorState, CLift::DOOR_CLOSED);

    player->SetPositionNow(CALL_BUTTON);
    lift->arrivalCountdown = 0.0f;
    ASSERT_TRUE(lift->CanInteract());
    lift->Interact();
    EXPECT_TRUE(lift->called);
    EXPECT_TRUE(ModelOf(lift)->meshVisible["callerpushed"]);
    EXPECT_GE(lift->arrivalCountdown, 3.0f);
    EXPECT_LE(lift->arrivalCountdown, 6.0f);
    EXPECT_FALSE(lift->CanInteract()) << "no second call while one is pending";
    EXPECT_LE(Until(CLift::DOOR_OPENING, 7.0f), 6.0f);
    EXPECT_FALSE(lift->called);

    // A call while the doors are open only restarts the countdown.
    Until(CLift::DOOR_OPEN, 5.0f);
    lift->Update(2.0f);
    lift->Use(player.get());
    EXPECT_FLOAT_EQ(lift->doorCountdown, CLift::DOOR_CLOSE_SECONDS);
}

TEST_F(LiftCabin, OneInTheDoorwayHoldsTheDoorsAndOneSteppingInReopensThem)
{
    Open();
    auto* pVisitor = PlaceCharacter("VISITOR", EEntityKind::OfficeWorker, DOORWAY);
    pVisitor->renderedPosition = DOORWAY;
    pVisitor->radius = 8.0f;
    pVisitor->heightOffset = 20.0f;
    lift->doorCountdown = FRAME / 2;
    lift->Update(FRAME);
    EXPECT_EQ(lift->doorState, CLift::DOOR_OPEN) << "held while someone stands there";
    EXPECT_FLOAT_EQ(lift->doorCountdown, CLift::DOOR_CLOSE_SECONDS) << "and tried again";

    pVisitor->renderedPosition = pVisitor->position = AWAY;
    lift->doorCountdown = FRAME / 2;
    lift->Update(FRAME);
    ASSERT_EQ(lift->doorState, CLift::DOOR_CLOSING);
    pVisitor->renderedPosition = DOORWAY;
    lift->Update(FRAME);
    EXPECT_EQ(lift->doorState, CLift::DOOR_OPENING) << "reopened, never crushing";
    floor.RemoveEntity(pVisitor);
}

TEST_F(LiftCabin, OutOfOrderOrWithoutPowerTheLiftIsShut)
{
    Open();
    CGameStateManager::GetInstance()->m_state = 17;
    lift->Update(FRAME);
    EXPECT_EQ(lift->doorState, CLift::DOOR_CLOSED);
    EXPECT_FLOAT_EQ(lift->arrivalCountdown, CLift::HOLD_BACK);
    player->SetPositionNow(CALL_BUTTON);
    lift->arrivalCountdown = 0.0f;
    lift->Interact();
    const std::string line = player->speech.text.GetText();
    EXPECT_TRUE(line == "They seem to be out of order." ||
                line == "Someone has blocked the lifts!" || line == "Not working..." ||
                line == "The lifts are no longer working!")
        << line;
    EXPECT_FALSE(lift->called);
    EXPECT_FLOAT_EQ(lift->arrivalCountdown, 0.0f);

    CGameStateManager::GetInstance()->m_state = STORY_STATE_BRAD_ZOMBIE_DEAD;
    CGameStateManager::GetInstance()->m_powerOff = true;
    for (const CVector3D& at : {CALL_BUTTON, PANEL})
    {
        player->SetPositionNow(at);
        EXPECT_FALSE(lift->CanInteract());
    }
}

TEST_F(LiftCabin, ThePanelKeepsTheDoorsOpenAndConfirmingStartsTheRide)
{
    Open();
    player->SetPositionNow(PANEL);
    ASSERT_EQ(CBaseEntity::GetLift(player.get()), lift);
    ASSERT_TRUE(lift->CanInteract());
    lift->Interact();
    EXPECT_TRUE(player->liftPanelOpen);
    Run(lift, 8.0f);
    EXPECT_EQ(lift->doorState, CLift::DOOR_OPEN) << "never closes while the panel shows";

    // Hidden again with the own floor still chosen: the doors wait for a choice.
    player->SetLiftPanelVisible(false);
    Run(lift, 6.0f);
    EXPECT_EQ(lift->doorState, CLift::DOOR_OPEN);

    player->selectedFloor = 3;
    lift->doorCountdown = CLift::DOOR_CLOSE_NOW;
    Until(CLift::DOOR_CLOSED, 5.0f);
    ASSERT_EQ(lift->doorState, CLift::DOOR_CLOSED);
    auto* pRide =
        dynamic_cast<CTimeLineChangeLevelInLift*>(CTimeLineManager::GetInstance()->GetCurrent());
    ASSERT_NE(pRide, nullptr);
    EXPECT_EQ(pRide->lift, lift);
    EXPECT_EQ(pRide->fromFloor, 2);
    EXPECT_EQ(pRide->toFloor, 3);
    EXPECT_STREQ(world->nextFloorRequest.GetText(), "floor3.ssd");
}

TEST_F(LiftCabin, ArrivalZombiesComeOnlyWithoutThePlayerAndLeaveWhenTheDoorsClose)
{
    auto* pKept = PlaceCharacter("DICKHEAD", EEntityKind::Zombie, CABIN);
    auto* pGone = PlaceCharacter("RIDER", EEntityKind::Zombie, CABIN + CVector3D(-16, 0, 0));
    lift->passengers.PushBack("DICKHEAD");
    lift->passengers.PushBack("RIDER");
    lift->passengers.PushBack("NOBODY");
    lift->RemovePassengers();
    EXPECT_FALSE(pKept->killed);
    EXPECT_TRUE(pGone->killed);
    EXPECT_EQ(lift->passengers.GetCount(), 0);

    player->SetPositionNow(CABIN + CVector3D(16, 0, 0));
    ASSERT_EQ(CBaseEntity::GetLift(player.get()), lift);
    lift->SpawnArrivalZombies();
    EXPECT_EQ(lift->passengers.GetCount(), 0) << "none while the player rides";
    floor.RemoveEntity(pKept);
    floor.RemoveEntity(pGone);
}

TEST_F(LiftCabin, EdgeCellsAreClosedAndInnerCellsBelongToTheLift)
{
    CTile* pEdge = floor.GetTileAt(CVector3D(-32, 0, 0));
    CTile* pInner = floor.GetTileAt(CABIN);
    ASSERT_NE(pEdge, nullptr);
    ASSERT_NE(pInner, nullptr);
    EXPECT_TRUE(pEdge->closed);
    EXPECT_TRUE(pInner->liftTile);
    EXPECT_FALSE(pInner->closed);
    EXPECT_EQ(pInner->lift, lift);
}

TEST_F(LiftCabin, ThePanelsConfirmClosesTheDoorsAtOnceAndCancelResetsTheFloor)
{
    Open();
    player->SetPositionNow(PANEL);
    struct Case
    {
        int button;
        float countdown;
        int selectedAfter;
    } cases[] = {{PAD_BUTTON_A, CLift::DOOR_CLOSE_NOW, 3}, {PAD_BUTTON_B, 4.0f, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        player->SetLiftPanelVisible(true);
        player->selectedFloor = 3;
        lift->doorCountdown = 4.0f;
        CTimer::GetInstance().m_fClock += 10.0f;
        STInputState input = {};
        input.players[0].pressed[c.button] = 1;
        player->UpdateLiftPanelInput(&input);
        EXPECT_FALSE(player->liftPanelOpen);
        EXPECT_FLOAT_EQ(lift->doorCountdown, c.countdown);
        EXPECT_EQ(player->selectedFloor, c.selectedAfter);
    }
}

TEST_F(LiftCabin, EnteringAFloorResetsThePanelUnlessItIsOnlyWatched)
{
    CScenario other;
    other.name = "floor5.ssd";
    other.floorIndex = 5;
    world->scenariosByName.Add("floor5.ssd", &other);
    for (bool watching : {true, false})
    {
        SCOPED_TRACE(watching);
        world->currentScenario = &floor;
        player->selectedFloor = 3;
        player->watchingCameras = watching;
        world->nextFloorRequest = "floor5.ssd";
        world->ApplyFloorChange();
        EXPECT_EQ(world->currentScenario, &other);
        EXPECT_EQ(player->selectedFloor, watching ? 3 : 5);
    }
    player->watchingCameras = false;
    world->currentScenario = &floor;
    world->scenariosByName.Remove("floor5.ssd");
}
