// Swinging doors: the player's use, pushes and the swept leaf, blows, breaking and the
// unbreakable basement door, the power cut, the cells, the roof door swung open on entry, and
// the worker who opens a door he walked into.
#include "BuildingTestKit.h"
#include "TestClock.h"
#include "FakeModel.h"
#include "ProbeEntityState.h"

#include "ai/core/AIBase.h"
#include "ai/core/AIBehaviour.h"
#include "ai/agents/AIAgent.h"
#include "ai/workers/Pawn.h"
#include "entities/ActionController.h"
#include "entities/SyncedAction.h"
#include "player/Player.h"
#include "props/Building.h"
#include "shared/Timer.h"
#include "floor/Tile.h"
#include "supply/WeaponDefinition.h"

#include <cmath>

namespace
{
// Drives a door whose leaf runs along +x from a hinge at the origin, with the player on its -z
// side. Uses, pushes, blows and workers' actions go in; latched, rotation.y, health and the
// floor's cells are read back. Time comes from two sources: frame lengths passed to Update or
// written to frameTime move the leaf, while the test clock spaces the blows. Bodies that are not
// meant to meet the leaf are hidden, which keeps them out of its sweep.
constexpr float FRAME = 1.0f / 30.0f;

// Something standing in the leaf's way that can or cannot give way.
class CObstacle : public CBaseEntity
{
  public:
    // The radius of 4 matters to the sweep: a body at z 3 reaches back to z -1, which is inside
    // the leaf's half thickness of 1.5.
    CObstacle()
    {
        registryFlag = true;
        health = 10.0f;
        radius = 4.0f;
    }
    // Counts the push even when it refuses, and never moves the body, so a test can tell "asked
    // and refused" from "not asked".
    bool Push(CBaseEntity* pPusher, const CVector3D& from) override
    {
        ++pushes;
        return givesWay;
    }
    bool givesWay = false;
    int pushes = 0;
};

// An agent's controller that only records the noises it hears.
class CRecordingAgentAI : public CAIAgent
{
  public:
    using CAIAgent::CAIAgent;
    void GetAlerted(const CVector3D& noisePosition, CBaseEntity* pSource) override { ++alerts; }
    int alerts = 0;
};

class SwingingDoor : public BuildingTest
{
  protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        // The leaf: 32 long along +x from the hinge, 3 thick.
        for (const char* type : {"door", "doorroof"})
            WriteModelBox(type, std::string(type) + "_col.obj", 0, 0, -1.5f, 32, 50, 1.5f);
        player = Adopt(std::make_unique<CPlayer>(), "orrin", CVector3D(20, 0, -10));
        player->heading = CVector3D(0, 0, 1);
        world->player = player;
        SetTestClock(100.0f);
    }
    void TearDown() override
    {
        // Cleared here as well as in the test that sets it, so a test that stops halfway cannot
        // leave the power off.
        story->m_powerOff = false;
        BuildingTest::TearDown();
    }
    // The hinge is at the origin for every door made here, so two of them overlap. The type has to
    // be one that SetUp wrote a model for, while the name alone can change how the door behaves.
    // The single Update must come before a test turns the leaf, or the rest values would be taken
    // from a turned one.
    CDoor* MakeDoor(const char* name = "door1", const char* type = "door")
    {
        CDoor* pDoor = Make<CDoor>(type, name, CVector3D(0, 0, 0));
        pDoor->fromFloorFile = true;
        pDoor->Update(FRAME); // the rest values
        Cut();
        return pDoor;
    }
    // A point 28 along the 32 long leaf, carried through the door's current transform. It shows
    // which way the leaf really went, without relying on the sign of rotation.y.
    CVector3D Handle(CDoor* pDoor)
    {
        CVector3D out;
        pDoor->LocalToWorld(out, CVector3D(28, 0, 0));
        return out;
    }
    // Both positions move together, so code that reads either one finds the player in the same
    // place.
    void PlacePlayer(const CVector3D& at) { player->position = player->renderedPosition = at; }

    CPlayer* player = nullptr;
};
} // namespace

TEST_F(SwingingDoor, ThePlayerIsOfferedALatchedDoorFromItsHandleSide)
{
    CDoor* pDoor = MakeDoor();
    EXPECT_EQ(pDoor->health, 40.0f);
    EXPECT_TRUE(pDoor->latched);
    struct Case
    {
        CVector3D player;
        float yaw; // the leaf swung from its rest
        bool offered;
    };
    // The yaw is in radians: 0.25 is about 14 degrees and still offered, 0.4 is about 23 and
    // refused.
    const Case cases[] = {
        {{20, 0, -10}, 0.0f, true},
        {{20, 0, -40}, 0.0f, false}, // out of reach
        {{20, 0, -10}, 0.25f, true},
        {{20, 0, -10}, 0.4f, false}, // beyond about 18 degrees
    };
    for (const Case& c : cases)
    {
        PlacePlayer(c.player);
        pDoor->SetRotationNow(CVector3D(0, c.yaw, 0));
        EXPECT_EQ(pDoor->CanInteract(), c.offered) << c.player.z << " " << c.yaw;
    }
    pDoor->SetRotationNow(CVector3D(0, 0, 0));
    PlacePlayer(CVector3D(20, 0, -10));
    // Emptied first, so the name found afterwards must have been written by this Update.
    player->targetName = "";
    pDoor->Update(FRAME);
    EXPECT_EQ(player->targetName, "door1");
    EXPECT_EQ(player->GetTarget(), pDoor);

    // The use action by what the hands hold.
    EXPECT_EQ(pDoor->GetInteractAction(nullptr), "");
    EXPECT_EQ(pDoor->GetInteractAction(player), "interact");
    CWeaponDefinition chair("chair1", "", "", "", "", "");
    player->heldWeapon = &chair;
    EXPECT_EQ(pDoor->GetInteractAction(player), "interactchair");
    // The chair is a local of this test, so the player must not be left pointing at it.
    player->heldWeapon = nullptr;

    // With the power off it is never offered, and it unlatches; a restore latches it only
    // with the power on.
    story->m_powerOff = true;
    // No Update runs between this call and the next check, so it is CanInteract itself that
    // unlatches the door: asking the question changes its state.
    EXPECT_FALSE(pDoor->CanInteract());
    EXPECT_FALSE(pDoor->latched);
    pDoor->RestoreSpawnState();
    EXPECT_FALSE(pDoor->latched);
    story->m_powerOff = false;
    pDoor->RestoreSpawnState();
    EXPECT_TRUE(pDoor->latched);
}

TEST_F(SwingingDoor, ThePlayerOpensALatchedDoorAwayFromHimAndShutsAnOpenOne)
{
    CDoor* pDoor = MakeDoor();
    // Interact is called here without an Update around it, so the frame length is set by hand.
    pDoor->frameTime = FRAME;
    const CVector3D before = Handle(pDoor);
    pDoor->Interact();
    EXPECT_FALSE(pDoor->latched);
    EXPECT_NE(pDoor->rotation.y, 0.0f);
    for (int i = 0; i < 30; ++i) // the model turns after the leaf
        pDoor->Update(FRAME);
    // The player stands at z -10, so a handle that has gained z has moved away from him.
    EXPECT_GT(Handle(pDoor).z, before.z + 1.0f) << pDoor->rotation.y; // away from the player
    EXPECT_EQ(pDoor->pushSpeed, CDoor::PUSH_SPEED);

    // Shutting takes effect within the call: the leaf is latched and exactly at rest with no frame
    // in between.
    pDoor->Interact();
    EXPECT_TRUE(pDoor->latched);
    EXPECT_EQ(pDoor->rotation.y, 0.0f);
}

TEST_F(SwingingDoor, PushesFromBehindTheHingeAlongTheLeafOrWhileLatchedAreRefused)
{
    CDoor* pDoor = MakeDoor();
    pDoor->frameTime = FRAME;
    CObstacle* pPusher = Adopt(std::make_unique<CObstacle>(), "pusher", CVector3D(0, 0, 0));
    pPusher->hidden = true; // not swept
    struct Case
    {
        const char* what;
        bool latched;
        CVector3D from, toward;
        bool moves;
    };
    // A push runs from the pusher's position to the given point. The third row goes along x, as
    // the leaf does, and has no turning effect; the second passes at x -10, beyond the hinge. The
    // last crosses the leaf at x 20 at a right angle and is the one that moves it.
    const Case cases[] = {
        {"latched", true, {20, 0, -10}, {20, 0, 10}, false},
        {"behind the hinge", false, {-10, 0, -5}, {-10, 0, 15}, false},
        {"along the leaf", false, {40, 0, 0}, {20, 0, 0}, false},
        {"across the leaf", false, {20, 0, -10}, {20, 0, 10}, true},
    };
    for (const Case& c : cases)
    {
        // Back to rest for each row, so a turned leaf can come from this push alone.
        pDoor->SetRotationNow(CVector3D(0, 0, 0));
        pDoor->latched = c.latched;
        pPusher->position = pPusher->renderedPosition = c.from;
        EXPECT_EQ(pDoor->Push(pPusher, c.toward), c.moves) << c.what;
        EXPECT_EQ(pDoor->rotation.y != 0.0f, c.moves) << c.what;
    }
}

TEST_F(SwingingDoor, ALeafMeetingSomeoneWhoCannotGiveWayReturnsExceptZombiesDuringASwingOpen)
{
    CDoor* pDoor = MakeDoor();
    pDoor->frameTime = FRAME;
    pDoor->latched = false;
    // On the far side of the leaf from the player and within its length, so a push toward +z
    // swings the leaf into him.
    CObstacle* pStander = Adopt(std::make_unique<CObstacle>(), "stander", CVector3D(24, 0, 3));
    struct Case
    {
        EEntityKind kind;
        bool swingOpen;
        bool moves;
    };
    for (const Case c :
         {Case{EEntityKind::OfficeWorker, false, false}, Case{EEntityKind::Zombie, false, false},
          Case{EEntityKind::Zombie, true, true}})
    {
        pDoor->SetRotationNow(CVector3D(0, 0, 0));
        pStander->kind = c.kind;
        pStander->pushes = 0;
        pDoor->swingOpenRequest = c.swingOpen;
        EXPECT_EQ(pDoor->Push(player, CVector3D(20, 0, 10)), c.moves);
        EXPECT_EQ(pDoor->rotation.y != 0.0f, c.moves);
        // A refused swing has asked the stander once and put the leaf back at 0. During a swing
        // open the zombie is not asked at all and the leaf passes.
        EXPECT_EQ(pStander->pushes, c.moves ? 0 : 1);
    }
}

TEST_F(SwingingDoor, BlowsCountOncePerCooldownDamageBelowHalfAndBreakItAtZero)
{
    CDoor* pDoor = MakeDoor();
    // Same type and model as the first door; what makes it unbreakable is its name.
    CDoor* pBasement = MakeDoor("DOORFLOOR0");
    auto agent = std::make_unique<CBaseEntity>();
    agent->kind = EEntityKind::Agent;
    agent->health = 10.0f;
    // The controller takes a raw pointer before the agent changes owner. That holds, because
    // moving the unique_ptr does not move the object.
    auto* pHearer = new CRecordingAgentAI(agent.get());
    CAIBehaviour listening(EBehaviourType::None);
    pHearer->currentBehaviour = &listening;
    agent->ai = pHearer;
    CBaseEntity* pAgent = Adopt(std::move(agent), "agent", CVector3D(60, 0, 0));

    struct Hit
    {
        float clock, damage;
        float health;
        bool damaged;
    };
    // From 40, the first blow leaves 25. The second comes 0.1 later and is dropped, the third
    // leaves 20, and the fourth leaves 19, the first value below half.
    const Hit hits[] = {
        {100.5f, 15.0f, 25.0f, false},
        {100.6f, 15.0f, 25.0f, false}, // within 0.2 of the last counted one
        {100.9f, 5.0f, 20.0f, false},  // exactly half: not damaged yet
        {101.2f, 1.0f, 19.0f, true},
    };
    for (const Hit& h : hits)
    {
        SetTestClock(h.clock);
        pDoor->TakeHit(h.damage, player, CVector3D(20, 0, -10));
        EXPECT_EQ(pDoor->health, h.health) << h.clock;
        EXPECT_EQ(pDoor->damaged, h.damaged) << h.clock;
    }
    // Damage swaps which mesh is shown. The agent has heard nothing so far: blows that leave the
    // door standing do not alert him.
    EXPECT_FALSE(ModelOf(pDoor)->meshVisible["door"]);
    EXPECT_TRUE(ModelOf(pDoor)->meshVisible["door_broken"]);
    EXPECT_EQ(pHearer->alerts, 0);

    SetTestClock(102.0f);
    // 30 against the 19 left takes the health past zero, which kills the door, raises the alarm
    // and sets the story's countdown.
    pDoor->TakeHit(30.0f, player, CVector3D(20, 0, -10));
    EXPECT_TRUE(pDoor->killed);
    EXPECT_EQ(pHearer->alerts, 1); // the agent 60 away heard it
    EXPECT_EQ(story->m_assetsCountdown, 1.0f);

    // The clock has not moved since the other door was hit, yet this blow counts, so the cooldown
    // is kept per door. 50 against 40 empties the health without killing it.
    pBasement->TakeHit(50.0f, player, CVector3D(20, 0, -10));
    EXPECT_LE(pBasement->health, 0.0f);
    EXPECT_FALSE(pBasement->killed);
    // The behaviour is a local and is gone before the fixture tears down, so the controller has to
    // drop it here.
    pHearer->currentBehaviour = nullptr;
    (void)pAgent;
}

TEST_F(SwingingDoor, ItTakesTheCellsUnderItsHingeAndBesideIt)
{
    CTile* pCentre = floor.GetTileAt(CVector3D(0, 0, 0));
    ASSERT_NE(pCentre, nullptr);
    // The hinge is put on a cell's centre rather than at the origin, so the cell under it is known
    // exactly.
    CDoor* pDoor = Make<CDoor>("door", "door1", pCentre->centre);
    pDoor->OccupyCurrentTile();
    EXPECT_EQ(pDoor->cells.GetCount(), 5);
    EXPECT_TRUE(pCentre->occupants.Contains(pDoor));
    pDoor->LeaveTiles();
}

TEST_F(SwingingDoor, TheRoofDoorSwingsOpenWhenTheRoofIsEntered)
{
    CDoor* pRoofDoor = MakeDoor("ROOFDOOR", "doorroof");
    story->OnLevelLoaded(&floor); // floor 2
    EXPECT_FALSE(pRoofDoor->swingOpenRequest);
    // The same floor object is loaded again under another index, so the index alone makes the
    // difference.
    floor.floorIndex = 7;
    story->OnLevelLoaded(&floor);
    EXPECT_TRUE(pRoofDoor->swingOpenRequest);
    // The request clears itself once the swing is done. The cap of 60 frames, two seconds, turns a
    // door that never finishes into a failed check instead of a hang.
    for (int i = 0; i < 60 && pRoofDoor->swingOpenRequest; ++i)
        pRoofDoor->Update(FRAME);
    EXPECT_FALSE(pRoofDoor->swingOpenRequest);
    EXPECT_FALSE(pRoofDoor->latched);
    EXPECT_EQ(pRoofDoor->rotation.y, CDoor::SWUNG_OPEN_YAW);
}

TEST_F(SwingingDoor, AnotherCharactersUseOpensItAndBreakingItFreesTheDoorway)
{
    CDoor* pDoor = MakeDoor();
    pDoor->frameTime = FRAME;
    CObstacle* pWorker = Adopt(std::make_unique<CObstacle>(), "worker", CVector3D(20, 0, -10));
    pWorker->heading = CVector3D(0, 0, 1);
    pWorker->hidden = true; // not in the leaf's sweep
    EXPECT_EQ(ProbeEntityState(*pDoor), "latched");
    EXPECT_EQ(ProbeEntityState(*pWorker), "-");
    pDoor->InteractBy(pWorker);
    EXPECT_FALSE(pDoor->latched);
    EXPECT_EQ(ProbeEntityState(*pDoor), "open");
    const float swung = pDoor->rotation.y;
    EXPECT_NE(swung, 0.0f);
    // Unlike the player's Interact, a second use by another character does not shut the door.
    pDoor->InteractBy(pWorker); // unlatched: only the sound
    EXPECT_EQ(pDoor->rotation.y, swung);

    // What a door-breaker's hit frame does: the door's cells and polygons leave the floor.
    pDoor->OccupyCurrentTile();
    ASSERT_GT(pDoor->cells.GetCount(), 0);
    // Fetched before the break, because the door gives up its cells and could not lead back to
    // this one afterwards.
    CTile* pDoorway = pDoor->cells.GetHead()->value;
    pDoor->BreakIntoPieces();
    pDoor->Kill();
    EXPECT_TRUE(pDoor->hidden);
    EXPECT_FALSE(pDoorway->occupants.Contains(pDoor));
    EXPECT_FALSE(floor.polygons.Contains(pDoor->collisionPolygons.GetHead()->value));
}

TEST_F(SwingingDoor, AWorkerWhoWalksIntoALatchedDoorOpensItAtFrameSixOfHisUse)
{
    CDoor* pDoor = MakeDoor();
    pDoor->frameTime = FRAME;
    CFakeModel workerModel;
    CPawn* pWorker = Adopt(std::make_unique<CPawn>(), "worker", CVector3D(20, 0, -10));
    pWorker->model = &workerModel; // no device: the test keeps the model
    pWorker->hidden = true;        // not in the leaf's sweep
    pWorker->heading = CVector3D(1, 0, 0);
    pWorker->actions = new CActionController(pWorker);
    for (const char* action : {"walk", "interact", "interactchair"})
        pWorker->actions->AddAction(action, "", 0, 3, 1.0f, true, false, false);

    // He turns to the handle (20, 0, 0) and plays the door's use action; the door waits.
    pWorker->OnBlockedByDoor(pDoor);
    EXPECT_STREQ(pWorker->targetName.GetText(), "door1");
    ExpectNear(pWorker->heading, CVector3D(0, 0, 1));
    EXPECT_TRUE(pWorker->actions->IsPlaying("interact"));
    // The use is spread over the action: frame 5 must change nothing, and frame 6 opens the door
    // and clears the target that was set when he was blocked.
    pWorker->OnActionFrame("interact", 5);
    EXPECT_TRUE(pDoor->latched);

    pWorker->OnActionFrame("interact", 6);
    EXPECT_FALSE(pDoor->latched);
    EXPECT_NE(pDoor->rotation.y, 0.0f) << "swung away from him";
    EXPECT_STREQ(pWorker->targetName.GetText(), "");

    // An open door is no obstacle to open; a worker in a synced action ignores doors; one
    // holding something uses it with the item in hand.
    pWorker->actions->PlayAction("walk", true);
    pWorker->OnBlockedByDoor(pDoor);
    EXPECT_STREQ(pWorker->targetName.GetText(), "");
    EXPECT_TRUE(pWorker->actions->IsPlaying("walk"));

    // Latched again by hand, which leaves the synced action as the one reason for him to ignore
    // the door.
    pDoor->latched = true;
    pWorker->syncedAction = new CSyncedAction("worker");
    pWorker->syncedAction->active = true;
    pWorker->OnBlockedByDoor(pDoor);
    EXPECT_TRUE(pWorker->actions->IsPlaying("walk"));

    pWorker->syncedAction->active = false;
    CWeaponDefinition chair("chair1", "", "", "", "", "");
    pWorker->heldWeapon = &chair;
    pWorker->OnBlockedByDoor(pDoor);
    EXPECT_TRUE(pWorker->actions->IsPlaying("interactchair"));
    // The chair and the model are locals, so the worker's pointers to them are cleared before they
    // go.
    pWorker->heldWeapon = nullptr;
    pWorker->model = nullptr;
}

TEST_F(SwingingDoor, AWorkerWalkingIntoALatchedDoorStopsAtTheLeafAndOpensIt)
{
    CDoor* pDoor = MakeDoor();
    pDoor->frameTime = FRAME;
    CFakeModel workerModel;
    CPawn* pWorker = Adopt(std::make_unique<CPawn>(), "worker", CVector3D(20, 0, -12));
    pWorker->model = &workerModel; // no device: the test keeps the model
    pWorker->radius = 4.0f;
    pWorker->actions = new CActionController(pWorker);
    for (const char* action : {"walk", "interact"})
        pWorker->actions->AddAction(action, "", 0, 3, 1.0f, false, false, false);
    pWorker->actions->PlayAction("walk", true);
    pWorker->heading = CVector3D(0, 0, 1);
    pWorker->moveSpeed = 30.0f;
    pWorker->frameTime = FRAME;
    pWorker->ai = new CAIBase(pWorker); // his steps go by the floor's cells

    // He walks north into the leaf across his way (z = 0) until it stops him.
    for (int frame = 0; frame < 60 && !pWorker->actions->IsPlaying("interact"); ++frame)
        pWorker->MoveStep();
    ASSERT_TRUE(pWorker->actions->IsPlaying("interact")) << pWorker->position.z;
    // The leaf's near face is at z -1.5 and his radius is 4, so his centre should stop near -5.5;
    // the two bounds leave room around that.
    EXPECT_LT(pWorker->position.z, -1.5f) << "stopped on his side of the leaf";
    EXPECT_GT(pWorker->position.z, -8.0f) << "he walked up to it";
    EXPECT_STREQ(pWorker->targetName.GetText(), "door1");
    EXPECT_TRUE(pDoor->latched);

    pWorker->OnActionFrame("interact", 6);
    EXPECT_FALSE(pDoor->latched);
    EXPECT_NE(pDoor->rotation.y, 0.0f);
    pWorker->model = nullptr;
}

TEST_F(SwingingDoor, ABrokenDoorLeavesAPathThroughItsDoorway)
{
    CDoor* pDoor = MakeDoor();
    pDoor->OccupyCurrentTile();
    // A wall along the hinge's row of cells, open only where the door stands.
    CTile* pDoorway = floor.GetTileAt(pDoor->position);
    ASSERT_NE(pDoorway, nullptr);
    for (int column = 0; column < CTile::GRID_SIZE; ++column)
    {
        // The middle of the column: half a cell is added so the lookup cannot fall on a border
        // between two cells.
        const float x = CTile::GRID_ORIGIN + CTile::SIZE * (column + 0.5f);
        CTile* pCell = floor.GetTileAt(CVector3D(x, 0, pDoorway->centre.z));
        if (pCell && pCell != pDoorway)
            pCell->closed = true;
    }
    // Linking comes after the closing, so that the links between cells take the new wall into
    // account.
    floor.LinkTiles();
    CObstacle* pChaser = Adopt(std::make_unique<CObstacle>(), "chaser", CVector3D(8, 0, -48));
    CAIBase path(pChaser);
    const CVector3D beyond(8, 0, 48);
    EXPECT_FALSE(path.PathTo(pChaser->position, beyond, 4000)) << "the latched door holds";

    pDoor->BreakIntoPieces();
    pDoor->Kill();
    // The cells are not linked again after the break, so the doorway must open simply through the
    // door leaving it.
    ASSERT_TRUE(path.PathTo(pChaser->position, beyond, 4000));
    EXPECT_TRUE(path.pathTiles.Contains(pDoorway));
    path.ClearPath();
}
