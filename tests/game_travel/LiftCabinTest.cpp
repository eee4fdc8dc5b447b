/*
 * The lift: the door cycle and its countdown, calls, the doorway that holds or reopens the
 * doors, a follower in the cabin who holds them until a floor is chosen, the out-of-order states,
 * the panel and the ride it starts, the arrival zombies, the cabin's cells, the door polygons and
 * leaves, the shade over the cabin's roof, and a ride that takes the player and his follower to the
 * floor he chose.
 */
#include "../game_hazards/HazardTestKit.h"
#include "TestClock.h"
#include "../game_sound/SoundTestSupport.h"
#include "app/ArchiveSet.h"
#include "sound/SoundManager.h"
#include "FakeModel.h"
#include "TempFolder.h"
#include "ai/workers/Pawn.h"
#include "props/Building.h"
#include "floor/ObjMeshWriter.h"
#include "shared/maths/Polygon.h"
#include "story/sequences/TimeLineChangeLevelInLift.h"
#include "floor/Tile.h"

#include <filesystem>
#include <fstream>
#include <string>
#include "story/StoryStates.h"

namespace
{
// Spots for a lift at the origin, whose box below runs from z -8 to 50. The call button at z 60 is
// in front of the cabin, the panel and CABIN are inside, and DOORWAY at z 44 is just behind the
// front edge. AWAY is far from all of them.
const CVector3D CALL_BUTTON(-24, 0, 60);
const CVector3D PANEL(24, 0, 20);
const CVector3D CABIN(-8, 0, 16);
const CVector3D DOORWAY(0, 0, 44);
const CVector3D AWAY(-250, 0, -250);

// Compares axis by axis with an absolute tolerance of 0.001, for points that come out of float
// arithmetic.
void ExpectNear(const CVector3D& a, const CVector3D& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// Sets up a lift at the origin of floor 2 with the player far off, so that a test moves him to a
// spot and steps the lift by hand with Update.
class LiftCabin : public HazardTest
{
  protected:
    void SetUp() override
    {
        HazardTest::SetUp();
        floor.floorIndex = 2;
        world->currentScenario = &floor;
        // A story state in which the lift runs; the out-of-order test swaps it for another one.
        CGameStateManager::GetInstance()->m_state = STORY_STATE_BRAD_ZOMBIE_DEAD;
        // The chosen floor equals the floor he is on, which counts as no choice: doors that shut
        // on him start a ride when the two differ.
        player->selectedFloor = 2;
        RegisterPlayer(AWAY);
        lift = Place(std::make_unique<CLift>(), "LIFTFLOOR2A", CVector3D(0, 0, 0));
        // The box has to be set before OccupyCurrentTile, which works out the cabin's cells from
        // it.
        lift->collisionBoxMinimum = CVector3D(-56, 0, -8);
        lift->collisionBoxMaximum = CVector3D(54, 60, 50);
        lift->Init("lift");
        lift->OccupyCurrentTile();
        // Keeps the lift from arriving by itself, so the doors move when a test calls it or uses
        // Arrive.
        lift->arrivalCountdown = CLift::HOLD_BACK;
    }
    // The power flag lives in a singleton and would carry over into the next test, so it is put
    // back here with the world's floor request and scenario.
    void TearDown() override
    {
        world->nextFloorRequest = "";
        world->currentScenario = nullptr;
        CGameStateManager::GetInstance()->m_powerOff = false;
        HazardTest::TearDown();
    }
    // Steps the lift until its doors are fully open, giving up after 600 frames. The assertion
    // leaves this helper alone; the test that called it runs on.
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
        // The result is 0 if the state already holds. A result of at least `limit` means time ran
        // out, which the follower test uses to tell that the doors were held.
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

// A whole ride between two floors the world knows by file name, with the chime on OpenAL's null
// device (the only sound there is: the doors' own sounds start nothing).
class LiftRide : public LiftCabin
{
  protected:
    // The order matters: the archive must be on disk before OpenSounds, and the manager must be
    // initialised before it can load the chime. The base SetUp comes first because the sound world
    // needs the floor.
    void SetUp() override
    {
        LiftCabin::SetUp();
        ASSERT_TRUE(WriteArchive("sounds.cvk", {{"sounds/liftding.wav", ToneWav(0.05f)}}));
        soundWorld.hasPlayer = true;
        soundWorld.playerFloor = &floor;
        SetSoundWorld(&soundWorld);
        CArchiveSet::GetInstance()->OpenSounds();
        ASSERT_TRUE(CSoundManager::GetInstance()->Init()) << "needs ALSOFT_DRIVERS=null";
        CSoundManager::GetInstance()->Load("liftding", "sounds/liftding.wav");
    }
    // Goes back in the reverse order: the sound manager goes before the archives it loaded from,
    // and the sound world is withdrawn before the fixture member behind it is destroyed.
    void TearDown() override
    {
        CSoundManager::DestroyInstance();
        CArchiveSet::DestroyInstance();
        SetSoundWorld(nullptr);
        LiftCabin::TearDown();
    }
    // A chime shows up as one more active source, so tests compare this count before and after a
    // step.
    int Sources() const { return CSoundManager::GetInstance()->GetActiveSourceCount(); }

    CTempRunDir runDir;
    CFakeSoundWorld soundWorld;
};
} // namespace

TEST_F(LiftCabin, TheDoorsCloseFiveSecondsAfterOpeningAndACallBringsTheLift)
{
    Open();
    // The clock starts on the first frame the doors are open, so the time until closing begins is
    // the whole countdown, give or take a few frames.
    EXPECT_NEAR(Until(CLift::DOOR_CLOSING, 10.0f), CLift::DOOR_CLOSE_SECONDS, 0.05f);
    Until(CLift::DOOR_CLOSED, 10.0f);
    ASSERT_EQ(lift->doorState, CLift::DOOR_CLOSED);

    player->SetPositionNow(CALL_BUTTON);
    // With the countdown at zero the button can be used; a call then sets it to a wait of 3 to 6
    // seconds.
    lift->arrivalCountdown = 0.0f;
    ASSERT_TRUE(lift->CanInteract());
    lift->Interact();
    EXPECT_TRUE(lift->called);
    EXPECT_TRUE(ModelOf(lift)->meshVisible["callerpushed"]);
    EXPECT_GE(lift->arrivalCountdown, 3.0f);
    EXPECT_LE(lift->arrivalCountdown, 6.0f);
    EXPECT_FALSE(lift->CanInteract()) << "no second call while one is pending";
    // The limit of 7 lies above the longest wait, so a lift that does not come returns more than 6
    // and fails here.
    EXPECT_LE(Until(CLift::DOOR_OPENING, 7.0f), 6.0f);
    EXPECT_FALSE(lift->called);

    // A call while the doors are open only restarts the countdown.
    Until(CLift::DOOR_OPEN, 5.0f);
    // Two of the five seconds are used up, leaving about three; the call must bring the countdown
    // back to the full five.
    lift->Update(2.0f);
    lift->Use(player.get());
    EXPECT_FLOAT_EQ(lift->doorCountdown, CLift::DOOR_CLOSE_SECONDS);
}

TEST_F(LiftCabin, OneInTheDoorwayHoldsTheDoorsAndOneSteppingInReopensThem)
{
    Open();
    // The visitor gets a body of some width and height, as the doorway test measures him against
    // the opening.
    auto* pVisitor = PlaceCharacter("VISITOR", EEntityKind::OfficeWorker, DOORWAY);
    pVisitor->renderedPosition = DOORWAY;
    pVisitor->radius = 8.0f;
    pVisitor->heightOffset = 20.0f;
    // Half a frame is left, so the next Update runs the countdown out and the doors have to decide
    // whether to close.
    lift->doorCountdown = FRAME / 2;
    lift->Update(FRAME);
    EXPECT_EQ(lift->doorState, CLift::DOOR_OPEN) << "held while someone stands there";
    EXPECT_FLOAT_EQ(lift->doorCountdown, CLift::DOOR_CLOSE_SECONDS) << "and tried again";

    pVisitor->renderedPosition = pVisitor->position = AWAY;
    lift->doorCountdown = FRAME / 2;
    lift->Update(FRAME);
    ASSERT_EQ(lift->doorState, CLift::DOOR_CLOSING);
    // Only the rendered position moves back into the doorway while the logical one stays away, so
    // this also shows that the doors go by where he is drawn.
    pVisitor->renderedPosition = DOORWAY;
    lift->Update(FRAME);
    EXPECT_EQ(lift->doorState, CLift::DOOR_OPENING) << "reopened, never crushing";
    floor.RemoveEntity(pVisitor);
}

TEST_F(LiftCabin, OutOfOrderOrWithoutPowerTheLiftIsShut)
{
    Open();
    // In this story state one Update takes the doors straight from open to closed, with no closing
    // phase, and resets the arrival countdown to HOLD_BACK.
    CGameStateManager::GetInstance()->m_state = 17;
    lift->Update(FRAME);
    EXPECT_EQ(lift->doorState, CLift::DOOR_CLOSED);
    EXPECT_FLOAT_EQ(lift->arrivalCountdown, CLift::HOLD_BACK);
    player->SetPositionNow(CALL_BUTTON);
    // The countdown is zero, as it is when a call would be accepted. The player must get a refusal
    // instead, and since several lines are possible any of the four passes.
    lift->arrivalCountdown = 0.0f;
    lift->Interact();
    const std::string line = player->speech.text.GetText();
    EXPECT_TRUE(line == "They seem to be out of order." ||
                line == "Someone has blocked the lifts!" || line == "Not working..." ||
                line == "The lifts are no longer working!")
        << line;
    // The refusal leaves no trace: no call is pending and the countdown has not been started.
    EXPECT_FALSE(lift->called);
    EXPECT_FLOAT_EQ(lift->arrivalCountdown, 0.0f);

    // The story state is one that works again, so the missing power alone must disable both the
    // call button and the panel.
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
    // The lift is found through the floor cell the player stands in; if the panel spot lay outside
    // the cabin's cells, the checks below would mean nothing.
    ASSERT_EQ(CBaseEntity::GetLift(player.get()), lift);
    ASSERT_TRUE(lift->CanInteract());
    lift->Interact();
    EXPECT_TRUE(player->liftPanelOpen);
    // Eight seconds is well past the five after which open doors would otherwise close.
    Run(lift, 8.0f);
    EXPECT_EQ(lift->doorState, CLift::DOOR_OPEN) << "never closes while the panel shows";

    // Hidden again with the own floor still chosen: the doors wait for a choice.
    player->SetLiftPanelVisible(false);
    Run(lift, 6.0f);
    EXPECT_EQ(lift->doorState, CLift::DOOR_OPEN);

    // With a floor other than his own chosen, the doors may close, and their closing with him
    // inside starts the ride. DOOR_CLOSE_NOW is the value the panel's confirm button sets.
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
    // The destination is requested as a file name built from the chosen floor: 3 gives floor3.ssd.
    EXPECT_STREQ(world->nextFloorRequest.GetText(), "floor3.ssd");
}

TEST_F(LiftCabin, AFollowerInTheCabinKeepsTheDoorsOpenUntilAFloorIsChosen)
{
    // The follower is a local object, so the floor, the team list and its model pointer must all
    // let go of it before the test ends.
    CPawn follower;
    follower.name = "follower";
    follower.model = NewModel();
    follower.floor = &floor;
    follower.teamMember = true;
    floor.AddEntity(&follower);
    player->teamMates.PushBack(&follower);
    // The player stays outside, near enough to keep his follower.
    player->SetPositionNow(CALL_BUTTON);
    struct Case
    {
        CVector3D followerAt;
        int selectedFloor;
        bool held;
    };
    // In the cabin with floor 2 chosen, the player's own, he holds the doors; with 3 chosen they
    // close. The last spot works out at (-54, 0, 100), well in front of the cabin, where he has no
    // hold on them.
    const Case cases[] = {
        {CABIN, 2, true},
        {CABIN, 3, false},
        {CALL_BUTTON + CVector3D(-30, 0, 40), 2, false}, // beside the player
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.followerAt.z) + " " + std::to_string(c.selectedFloor));
        follower.SetPositionNow(c.followerAt);
        player->selectedFloor = c.selectedFloor;
        Open();
        // Doors that are held run into the limit of 8 seconds, while free ones start closing after
        // about 5.
        EXPECT_EQ(Until(CLift::DOOR_CLOSING, 8.0f) >= 8.0f, c.held);
        // He must still be on the team, or doors that closed would prove nothing about followers.
        EXPECT_EQ(player->teamMates.GetCount(), 1);
    }
    // Taken off the team and the floor first, then his model is cleared so that his destructor
    // finds none.
    player->teamMates.Clear();
    floor.RemoveEntity(&follower);
    follower.model = nullptr;
}

TEST_F(LiftCabin, ArrivalZombiesComeOnlyWithoutThePlayerAndLeaveWhenTheDoorsClose)
{
    // Passengers are kept by name. Removing them kills the one called RIDER, spares the one called
    // DICKHEAD, passes over NOBODY, who is not on the floor, and empties the list in any case.
    auto* pKept = PlaceCharacter("DICKHEAD", EEntityKind::Zombie, CABIN);
    auto* pGone = PlaceCharacter("RIDER", EEntityKind::Zombie, CABIN + CVector3D(-16, 0, 0));
    lift->passengers.PushBack("DICKHEAD");
    lift->passengers.PushBack("RIDER");
    lift->passengers.PushBack("NOBODY");
    lift->RemovePassengers();
    EXPECT_FALSE(pKept->killed);
    EXPECT_TRUE(pGone->killed);
    EXPECT_EQ(lift->passengers.GetCount(), 0);

    // Still inside the cabin, so the lift sees the player aboard and must add no passengers.
    player->SetPositionNow(CABIN + CVector3D(16, 0, 0));
    ASSERT_EQ(CBaseEntity::GetLift(player.get()), lift);
    lift->SpawnArrivalZombies();
    EXPECT_EQ(lift->passengers.GetCount(), 0) << "none while the player rides";
    floor.RemoveEntity(pKept);
    floor.RemoveEntity(pGone);
}

TEST_F(LiftCabin, EdgeCellsAreClosedAndInnerCellsBelongToTheLift)
{
    // This point lies near the back wall, 8 in from the box's edge at z -8, while CABIN lies
    // further in. A closed cell is wall; an inner cell stays open and carries the pointer by which
    // GetLift finds the cabin.
    CTile* pEdge = floor.GetTileAt(CVector3D(-32, 0, 0));
    CTile* pInner = floor.GetTileAt(CABIN);
    ASSERT_NE(pEdge, nullptr);
    ASSERT_NE(pInner, nullptr);
    EXPECT_TRUE(pEdge->closed);
    EXPECT_TRUE(pInner->liftTile);
    EXPECT_FALSE(pInner->closed);
    EXPECT_EQ(pInner->lift, lift);
}

TEST_F(LiftCabin, ACabinMovedOrDeletedLeavesNoCellPointingAtIt)
{
    // As the level editor picks a lift up and puts it down elsewhere.
    CFakeModel movingModel; // its world matrix follows the lift
    // The cells are given up before the lift changes its model or place, because afterwards it
    // would look for them in the wrong spot.
    lift->LeaveTiles();
    lift->model = &movingModel;
    lift->SetPositionNow(CVector3D(0, 0, 0));
    lift->OccupyCurrentTile();
    const CVector3D moved(-160, 0, -160);
    player->SetPositionNow(CABIN);
    ASSERT_EQ(CBaseEntity::GetLift(player.get()), lift);
    // The move must run in this order: leave the old cells, change position, take the new ones. In
    // between, the player in the old spot is in no lift.
    lift->LeaveTiles();
    EXPECT_EQ(CBaseEntity::GetLift(player.get()), nullptr);
    EXPECT_FALSE(floor.GetTileAt(CABIN)->liftTile);
    lift->SetPositionNow(moved);
    lift->OccupyCurrentTile();
    EXPECT_EQ(CBaseEntity::GetLift(player.get()), nullptr);
    // The same spot relative to the cabin, now at (-168, 0, -144).
    player->SetPositionNow(moved + CABIN);
    EXPECT_EQ(CBaseEntity::GetLift(player.get()), lift);
    // A cabin stands wherever the level puts it, over its own cells too.
    EXPECT_TRUE(lift->CanOccupyCurrentTile());
    // The model is a local of this test, so the lift must drop its pointer before the test
    // returns.
    lift->LeaveTiles();
    lift->model = nullptr;

    // Deleted, as the editor deletes one: the player standing in it finds no lift, and
    // confirming a floor on the panel reaches none.
    auto* pDoomed = new CLift();
    // Built by hand and not added to the floor, so that the test can delete it itself.
    pDoomed->name = "DOOMED";
    pDoomed->floor = &floor;
    pDoomed->model = NewModel();
    pDoomed->collisionBoxMinimum = lift->collisionBoxMinimum;
    pDoomed->collisionBoxMaximum = lift->collisionBoxMaximum;
    pDoomed->SetPositionNow(CVector3D(0, 0, 0));
    pDoomed->OccupyCurrentTile();
    player->SetPositionNow(CABIN);
    ASSERT_EQ(CBaseEntity::GetLift(player.get()), pDoomed);
    // The destructor has to clear the cells; otherwise GetLift would hand out a pointer to a
    // deleted lift.
    delete pDoomed;
    EXPECT_EQ(CBaseEntity::GetLift(player.get()), nullptr);
    player->SetLiftPanelVisible(true);
    CTimer::GetInstance().m_fClock += 10.0f;
    STInputState input = {};
    input.players[0].pressed[PAD_BUTTON_A] = 1;
    player->UpdateLiftPanelInput(&input);
    EXPECT_FALSE(player->liftPanelOpen);
}

TEST_F(LiftCabin, ACabinHalfACellOffTheGridStillHoldsThePlayerAtItsPanel)
{
    // As the floors place their lifts: an 80-wide cabin turned to face -x, its origin on cell
    // borders, so its steps sample the borders between cells.
    CFakeModel turnedModel; // its world matrix follows the pose
    CLift* pTurned = Place(std::make_unique<CLift>(), "TURNED", CVector3D(0, 0, 0));
    pTurned->model = &turnedModel;
    // Turned to face -x, the back of the box at z -40 ends up at x -112 + 40 = -72, and the front
    // at z 43 ends up at x -155.
    pTurned->collisionBoxMinimum = CVector3D(-40, 0, -40);
    pTurned->collisionBoxMaximum = CVector3D(40, 56, 43);
    pTurned->SetPositionNow(CVector3D(-112, 0, -112));
    // Three quarters of a full turn, in radians.
    pTurned->SetRotationNow(CVector3D(0, 4.712389f, 0));
    pTurned->OccupyCurrentTile();
    // The panel spot is where the lift itself puts the player to use the panel, so its cell must
    // belong to the cabin even when the steps fall on cell borders.
    player->SetPositionNow(pTurned->panelSpot);
    EXPECT_EQ(CBaseEntity::GetLift(player.get()), pTurned);
    // The first row of steps, along the back wall, is closed.
    CTile* pBackRow = floor.GetTileAt(CVector3D(-112 + 31, 0, -112 + 8));
    ASSERT_NE(pBackRow, nullptr);
    EXPECT_TRUE(pBackRow->closed);
    // As above, the lift lets go of its cells and of the local model before that model is
    // destroyed.
    pTurned->LeaveTiles();
    pTurned->model = nullptr;
}

TEST_F(LiftCabin, ThePanelsConfirmClosesTheDoorsAtOnceAndCancelResetsTheFloor)
{
    Open();
    player->SetPositionNow(PANEL);
    // Both buttons hide the panel. Confirm keeps floor 3 and cuts the countdown short; cancel
    // leaves the countdown at 4 and puts the choice back to floor 2, where he is.
    struct Case
    {
        int button;
        float countdown;
        int selectedAfter;
    } cases[] = {{PAD_BUTTON_A, CLift::DOOR_CLOSE_NOW, 3}, {PAD_BUTTON_B, 4.0f, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        // Each case starts again with the panel shown, floor 3 chosen and 4 seconds left, since
        // the case before has changed all three.
        player->SetLiftPanelVisible(true);
        player->selectedFloor = 3;
        lift->doorCountdown = 4.0f;
        AdvanceTestClock(10.0f);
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
    // A local floor, known to the world by name for as long as the test runs; its entry is removed
    // at the end so that no pointer to it remains.
    CScenario other;
    other.name = "floor5.ssd";
    other.floorIndex = 5;
    world->scenariosByName.Add("floor5.ssd", &other);
    // While he watches through the cameras, the player has not really gone there, so his choice of
    // 3 stays. On a real change the panel starts at the new floor's index, 5.
    for (bool watching : {true, false})
    {
        SCOPED_TRACE(watching);
        // ApplyFloorChange leaves the world on the other floor, so each pass goes back to the
        // first one.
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

TEST_F(LiftCabin, TheDoorPolygonsComeFromTheirFileAndTheLeavesShareTheScene)
{
    EXPECT_EQ(lift->doorPolygons.GetCount(), 0) << "a lift without the file still works";

    CTempFolder folder;
    // Init looks for the polygon file by a path relative to the working directory. The directory
    // is switched to the temporary folder for that one call and restored before the first
    // assertion, so a failure cannot leave it changed.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    std::filesystem::create_directories("models/lift");
    std::string text;
    // A quad 30 wide and 40 high across the doorway, cut into two triangles, hence the two
    // polygons expected below.
    WriteObjMesh({{-15, 0, 44}, {15, 0, 44}, {15, 40, 44}, {-15, 40, 44}}, {{0, 1, 2}, {0, 2, 3}},
                 text);
    std::ofstream("models/lift/liftdoorcol.obj", std::ios::binary) << text;
    // Makes the device create models, without which the door leaves would have none to check.
    game.device.makeModels = true;
    CLift* pLift = Place(std::make_unique<CLift>(), "LIFTFLOOR2B", CVector3D(0, 0, 0));
    pLift->device = &game.device;
    pLift->Init("lift");
    std::filesystem::current_path(old);

    ASSERT_EQ(pLift->doorPolygons.GetCount(), 2);
    for (auto* node = pLift->doorPolygons.GetHead(); node; node = node->next)
    {
        CPolygon* pPolygon = node->value;
        // The owner is kept as a bare pointer, so the lift is first cast to CBaseEntity: the
        // address of that base need not equal the address of the CLift.
        EXPECT_EQ(pPolygon->GetOwner(), static_cast<void*>(static_cast<CBaseEntity*>(pLift)));
        EXPECT_TRUE(floor.polygons.Contains(pPolygon));
        EXPECT_TRUE(pLift->collisionPolygons.Contains(pPolygon)) << "they follow the lift";
        EXPECT_TRUE(pPolygon->IsCollisionEnabled());
    }
    pLift->SetPositionNow(CVector3D(200, 0, 0));
    // The first corner was written at x -15 and must move along with the lift: -15 + 200 = 185.
    EXPECT_FLOAT_EQ(pLift->doorPolygons.GetHead()->value->GetPoints()[0].x, 185.0f);
    pLift->SetDoorCollision(false);
    EXPECT_FALSE(pLift->doorPolygons.GetHead()->value->IsCollisionEnabled());

    // The leaves come and go with the cabin.
    auto* pLeaf = static_cast<CFakeModel*>(pLift->doorLeafA->model);
    ASSERT_NE(pLeaf, nullptr);
    pLift->Activate();
    EXPECT_TRUE(pLeaf->inScene);
    EXPECT_TRUE(static_cast<CFakeModel*>(pLift->doorLeafB->model)->inScene);
    pLift->Deactivate();
    EXPECT_FALSE(pLeaf->inScene);
}

TEST_F(LiftCabin, TheRoofIsShadedOverAShutCabinWithoutThePlayerAndFadesClearWithHim)
{
    // The shade is drawn through the device, so the lift needs one here. The triangle list is
    // cleared first so that the first two entries belong to this Update.
    lift->device = &game.device;
    game.device.triangles.clear();
    lift->Update(FRAME);
    ASSERT_EQ(game.device.triangles.size(), 2u);
    const auto& first = game.device.triangles[0];
    EXPECT_FLOAT_EQ(first.colour[3], 1.0f);
    // Just under the top (60), inset by 8 from the box's walls.
    ExpectNear(first.a, CVector3D(-48, 58, 0));
    ExpectNear(first.c, CVector3D(46, 58, 42));

    player->SetPositionNow(CABIN);
    // A tenth of a second at five per second takes the alpha from 1 to 0.5. The device keeps
    // adding triangles, so the newest is at the back.
    lift->Update(0.1f);
    EXPECT_NEAR(game.device.triangles.back().colour[3], 0.5f, 1e-4f) << "five per second";
    Run(lift, 1.0f);
    EXPECT_LT(game.device.triangles.back().colour[3], 0.01f);

    // Out again with the doors open: still clear; shut without him: dark again.
    player->SetPositionNow(AWAY);
    Open();
    Run(lift, 1.0f);
    EXPECT_LT(game.device.triangles.back().colour[3], 0.01f);
    // The state is set by hand to skip the closing phase; with the player still away, the shade
    // must come back.
    lift->doorState = CLift::DOOR_CLOSED;
    Run(lift, 1.5f);
    EXPECT_GT(game.device.triangles.back().colour[3], 0.99f);
}

TEST_F(LiftCabin, OnTheFloorARideArrivesAtTheCabinAtTheSamePlaceOpens)
{
    auto* pRide = dynamic_cast<CTimeLineChangeLevelInLift*>(
        CTimeLineManager::GetInstance()->Get(ETimeLine::ChangeLevelInLift));
    ASSERT_NE(pRide, nullptr);
    // Gives the ride the lift at the origin as the one boarded, which is what the lifts below
    // compare their own position with.
    pRide->Prepare(lift, 2, 3);
    struct Case
    {
        CVector3D at;
        bool byLift;
        CLift::EDoorState expected;
    };
    // The distance allowed is 8: at 7.9 the cabin counts as the one he rode and opens, at 8.1 it
    // stays shut. The right place is not enough either, if the floor was not entered by lift.
    const Case cases[] = {
        {CVector3D(0, 0, 7.9f), true, CLift::DOOR_OPENING},
        {CVector3D(0, 0, 8.1f), true, CLift::DOOR_CLOSED}, // the other cabin of the lobby
        {CVector3D(0, 0, 0), false, CLift::DOOR_CLOSED},   // the floor entered otherwise
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(n);
        const std::string name = "ARRIVAL" + std::to_string(n++);
        CLift* pThere = Place(std::make_unique<CLift>(), name.c_str(), c.at);
        pThere->Init("lift");
        // Activate reads this flag, so it has to be set before the call.
        world->floorChangeByLift = c.byLift;
        pThere->Activate();
        EXPECT_EQ(pThere->doorState, c.expected);
    }
    world->floorChangeByLift = false;
}

TEST_F(LiftRide, ThePlayerAndHisFollowerRideToTheChosenFloorWhereItsLiftOpens)
{
    // Floors 2 and 3, each with a lift in the same place; the world finds them by file name.
    floor.name = "floor2.ssd";
    CScenario upper;
    upper.name = "floor3.ssd";
    upper.floorIndex = 3;
    upper.BuildTiles();
    world->scenariosByName.Add("floor2.ssd", &floor);
    world->scenariosByName.Add("floor3.ssd", &upper);
    // Floor 3's lift gets the same box as the one boarded, and both floors go into the world under
    // their file names, because the ride asks for its destination by name.
    CLift there;
    there.name = "LIFTFLOOR3A";
    there.floor = &upper;
    there.model = NewModel();
    there.collisionBoxMinimum = lift->collisionBoxMinimum;
    there.collisionBoxMaximum = lift->collisionBoxMaximum;
    there.Init("lift");
    there.SetPositionNow(CVector3D(0, 0, 4)); // within 8 of the one he boards
    upper.AddEntity(&there);

    CPawn follower;
    follower.name = "follower";
    follower.model = NewModel();
    follower.floor = &floor;
    // Six to the side of the player's spot, inside the same cabin, so that he rides along.
    follower.SetPositionNow(CABIN + CVector3D(6, 0, 0));
    floor.AddEntity(&follower);
    player->teamMates.PushBack(&follower);

    Open();
    player->SetPositionNow(CABIN);
    player->selectedFloor = 3;
    // With floor 3 chosen and both of them inside, the closing doors start the ride and leave the
    // request for floor3.ssd behind.
    lift->doorCountdown = CLift::DOOR_CLOSE_NOW;
    EXPECT_LT(Until(CLift::DOOR_CLOSED, 5.0f), 5.0f);
    auto* pRide = dynamic_cast<CTimeLineChangeLevelInLift*>(
        CTimeLineManager::GetInstance()->Get(ETimeLine::ChangeLevelInLift));
    ASSERT_NE(pRide, nullptr);
    EXPECT_TRUE(CTimeLineManager::GetInstance()->IsPlaying(ETimeLine::ChangeLevelInLift));
    EXPECT_EQ(pRide->lift, lift);
    EXPECT_EQ(pRide->fromFloor, 2);
    EXPECT_EQ(pRide->toFloor, 3);
    EXPECT_EQ(lift->passengers.GetCount(), 0) << "no arrival zombies with him aboard";

    // The floor change is applied directly instead of playing the sequence out. It must move the
    // player and the follower in the cabin, and activate the lift on the new floor, which opens
    // for him.
    world->ApplyFloorChange();
    EXPECT_EQ(world->currentScenario, &upper);
    EXPECT_EQ(player->floor, &upper);
    EXPECT_EQ(follower.floor, &upper);
    EXPECT_EQ(there.doorState, CLift::DOOR_OPENING);

    // The ride still refers to a lift, so it is dropped first. The local entities must then leave
    // the upper floor before they are destroyed, and the player goes back to the fixture's floor,
    // where the teardown expects him.
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    player->teamMates.Clear();
    for (CBaseEntity* pEntity :
         {static_cast<CBaseEntity*>(&there), static_cast<CBaseEntity*>(&follower),
          static_cast<CBaseEntity*>(player.get())})
        upper.RemoveEntity(pEntity);
    floor.AddEntity(player.get());
    player->floor = &floor;
    there.model = follower.model = nullptr;
    world->currentScenario = &floor;
    world->scenariosByName.Remove("floor2.ssd");
    world->scenariosByName.Remove("floor3.ssd");
}

TEST_F(LiftRide, TheLiftChimesWhenItArrivesAndWhenSomeoneStepsIntoItsClosingDoors)
{
    player->SetPositionNow(CALL_BUTTON); // within earshot
    int before = Sources();
    lift->Arrive();
    EXPECT_EQ(Sources(), before + 1) << "the chime of an arrival";
    Until(CLift::DOOR_OPEN, 5.0f);

    // He starts far away so that the doors begin to close; moving him in afterwards tests the
    // reopening and not the hold on open doors.
    auto* pVisitor = PlaceCharacter("VISITOR", EEntityKind::OfficeWorker, AWAY);
    pVisitor->radius = 8.0f;
    pVisitor->heightOffset = 20.0f;
    lift->doorCountdown = FRAME / 2;
    lift->Update(FRAME);
    ASSERT_EQ(lift->doorState, CLift::DOOR_CLOSING);
    // Counted again just before the step, so sources that ended or started in the meantime do not
    // affect the comparison.
    before = Sources();
    pVisitor->renderedPosition = pVisitor->position = DOORWAY;
    lift->Update(FRAME);
    EXPECT_EQ(lift->doorState, CLift::DOOR_OPENING);
    EXPECT_EQ(Sources(), before + 1) << "reopened with the chime";
    floor.RemoveEntity(pVisitor);
}
