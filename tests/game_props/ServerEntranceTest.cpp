// The server-room door: open or shut by floor and story state, the two-second scan and its
// outcome per user and floor (the user marked as scanned meanwhile), a scan whose user vanishes,
// when the player may use it, and where he stands and faces for it.
#include "BuildingTestKit.h"
#include "ProbeEntityState.h"

#include "FakeModel.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "player/Player.h"
#include "props/Walls.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"

#include <string>

namespace
{
// Runs the door's state machine by hand: a door is made for a given floor and story state, a scan
// is started, and Update is stepped until the outcome shows in the state, the lights and the
// playing sequence. The floor's name and the story state must be set before the door is made and
// activated. The time-line manager outlives a test, so its current sequence is cleared between
// scans and at the end. Doors are named after their floor file, and loops remove that name before
// making the next one.
class ServerRoomEntrance : public BuildingTest
{
  protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        WriteModelPane("serverentrance", "lockobject.obj", -20, 20, 0, 43, 0);
        timeLines = CTimeLineManager::GetInstance();
        // The scan outcomes are checked through IsPlaying, so the sequences are registered before
        // any door is made.
        timeLines->RegisterAll();
        // Position and facing are a pose from which a closed door may be used, so tests need to
        // change only what they are about.
        player = Adopt(std::make_unique<CPlayer>(), "orrin", CVector3D(-30, 0, 20));
        player->facing = CVector3D(-1, 0, 0);
        world->player = player;
    }
    void TearDown() override
    {
        // The manager is a shared instance; a sequence left current would carry over into the next
        // test.
        timeLines->SetCurrent(nullptr);
        BuildingTest::TearDown();
    }
    // Floor name and story state come first because the door's starting state depends on them. The
    // door stands at the origin, so player positions elsewhere can be read as offsets from it.
    CServerEntrance* MakeDoor(const char* floorFile, int storyState)
    {
        floor.name = floorFile;
        story->m_state = storyState;
        auto* pDoor = Make<CServerEntrance>("serverentrance", floorFile, CVector3D(0, 0, 0));
        pDoor->Activate();
        return pDoor;
    }
    // Joins the names of the lit meshes, so comparing with a single name also proves that the
    // other two lights are off.
    std::string Lights(CServerEntrance* pDoor)
    {
        std::string lit;
        for (const char* mesh : {"yellowlight", "redlight", "greenlight"})
            if (ModelOf(pDoor)->meshVisible[mesh])
                lit += mesh;
        return lit;
    }

    CTimeLineManager* timeLines = nullptr;
    CPlayer* player = nullptr;
};
} // namespace

TEST_F(ServerRoomEntrance, FloorAndStoryStateDecideHowItStarts)
{
    struct Case
    {
        const char* floorFile;
        int state;
        EClosableWallState expected;
        const char* lights;
        int rails;
    };
    // The rows sit on either side of each floor's threshold: floor0 starts open at 17 but not 16,
    // floor4 at 5 but not 4. Rails depend on the floor alone, four on floor4 and none on floor0.
    const Case cases[] = {
        {"floor0.ssd", 17, EClosableWallState::Open, "greenlight", 0},
        {"floor0.ssd", 16, EClosableWallState::Closed, "redlight", 0},
        {"floor4.ssd", 4, EClosableWallState::Closed, "redlight", 4},
        {"floor4.ssd", 5, EClosableWallState::Open, "greenlight", 4},
    };
    for (const Case& c : cases)
    {
        auto* pDoor = MakeDoor(c.floorFile, c.state);
        EXPECT_EQ(pDoor->state, c.expected) << c.floorFile << c.state;
        EXPECT_EQ(Lights(pDoor), c.lights) << c.floorFile << c.state;
        EXPECT_EQ(pDoor->rails.GetCount(), c.rails) << c.floorFile << c.state;
        pDoor->Activate(); // rails are made once
        EXPECT_EQ(pDoor->rails.GetCount(), c.rails) << c.floorFile << c.state;
        // Both floors appear twice, so the name is freed for the next door.
        world->entitiesByName.Remove(c.floorFile);
    }
}

TEST_F(ServerRoomEntrance, AScanLastsTwoSecondsAndOpensForWhomTheFloorAllows)
{
    auto* pWorker = Adopt(std::make_unique<CCharacterEntity>(), "worker", CVector3D(-30, 0, 30));
    struct Case
    {
        const char* floorFile;
        int state;
        const char* user;
        EClosableWallState outcome;
        ETimeLine sequence;
        bool sequencePlays;
    };
    // At state 4 the worker opens floor4 with no sequence, while the other scan there stays shut
    // and plays the refusal. On floor0, state 3 refuses, 15 opens with its sequence, and 16 opens
    // without one.
    const Case cases[] = {
        {"floor4.ssd", 4, "", EClosableWallState::Closed, ETimeLine::CannotOpenServer, true},
        {"floor4.ssd", 4, "worker", EClosableWallState::Opening, ETimeLine::CannotOpenServer,
         false},
        {"floor0.ssd", 3, "", EClosableWallState::Closed, ETimeLine::CannotOpenServer, true},
        {"floor0.ssd", 15, "", EClosableWallState::Opening, ETimeLine::OpenServer, true},
        {"floor0.ssd", 16, "", EClosableWallState::Opening, ETimeLine::OpenServer, false},
    };
    for (const Case& c : cases)
    {
        auto* pDoor = MakeDoor(c.floorFile, c.state);
        pDoor->SetClosed();
        // Drops the sequence of the case before, so that IsPlaying below speaks for this scan
        // alone.
        timeLines->SetCurrent(nullptr);
        pDoor->StartScan(c.user);
        EXPECT_EQ(Lights(pDoor), "yellowlight");
        device.triangles.clear();
        CCharacterEntity* pUser = c.user[0] ? pWorker : static_cast<CCharacterEntity*>(player);
        pDoor->Update(1.0f);
        // The list was cleared just before, so these triangles come from this one Update.
        EXPECT_EQ(device.triangles.size(), 40u); // the beam
        // The steps add up to 1.99 here and to 2.01 after the last one, so the two checks straddle
        // the two-second end.
        pDoor->Update(0.99f);
        EXPECT_EQ(pDoor->state, EClosableWallState::Scanning) << c.floorFile << c.state;
        EXPECT_TRUE(pUser->scanned) << c.floorFile << c.state << c.user;
        EXPECT_EQ(ProbeEntityState(*pDoor), "6");
        pDoor->Update(0.02f);
        EXPECT_EQ(pDoor->state, c.outcome) << c.floorFile << c.state << c.user;
        // The mark lasts no longer than the scan and is taken off whatever the outcome.
        EXPECT_FALSE(pUser->scanned) << c.floorFile << c.state << c.user;
        // The state read through the probe must follow the door's own state, with the same number.
        EXPECT_EQ(ProbeEntityState(*pDoor), std::to_string(static_cast<int>(c.outcome)));
        EXPECT_EQ(timeLines->IsPlaying(c.sequence), c.sequencePlays) << c.floorFile << c.state;
        // Green already shows while the door is still opening, not just once it stands open.
        EXPECT_EQ(Lights(pDoor),
                  c.outcome == EClosableWallState::Closed ? "redlight" : "greenlight");
        world->entitiesByName.Remove(c.floorFile);
    }
}

TEST_F(ServerRoomEntrance, AScanWhoseUserVanishedEndsAndStopsItsLoop)
{
    auto* pDoor = MakeDoor("floor4.ssd", 4);
    pDoor->StartScan("nobody");
    pDoor->scanSoundSource = 7; // as if the loop were playing
    // A tenth of a second is far short of a full scan, so it is the missing user that ends it. The
    // door falls back to closed, and -1 marks that no sound source is held.
    pDoor->Update(0.1f);
    EXPECT_EQ(pDoor->state, EClosableWallState::Closed);
    EXPECT_EQ(Lights(pDoor), "redlight");
    EXPECT_EQ(pDoor->scanSoundSource, -1);
}

TEST_F(ServerRoomEntrance, ThePlayerMayScanOnlyFacingNegativeXWhileItIsClosed)
{
    auto* pDoor = MakeDoor("floor4.ssd", 4);
    struct Case
    {
        CVector3D facing;
        CVector3D at;
        bool scanning;
        bool offered;
    };
    // Each refused row changes one thing from the accepted first row: the facing, the distance or
    // a scan already running.
    const Case cases[] = {
        {{-1, 0, 0}, {-30, 0, 20}, false, true},
        {{1, 0, 0}, {-30, 0, 20}, false, false},
        {{-1, 0, 0}, {-30, 0, 36}, false, false}, // 16 units off
        {{-1, 0, 0}, {-30, 0, 20}, true, false},
    };
    for (const Case& c : cases)
    {
        // Brings the door back to closed, so a scan from one row cannot decide the next.
        pDoor->SetClosed();
        if (c.scanning)
            pDoor->StartScan("");
        player->facing = c.facing;
        player->position = c.at;
        EXPECT_EQ(pDoor->CanInteract(), c.offered) << c.facing.x << c.at.z << c.scanning;
    }
    EXPECT_EQ(pDoor->GetInteractAction(player), "interact");
    pDoor->SetClosed();
    // Interact is what starts the scan; the door must be closed again first, as the last row left
    // it scanning.
    pDoor->Interact();
    EXPECT_EQ(pDoor->state, EClosableWallState::Scanning);
}

TEST_F(ServerRoomEntrance, TheUserStandsAtThePlacePointFacingTheScannerThroughoutTheScan)
{
    // A door away from the origin: the place point is 30 to its left and 20 ahead, and the
    // user there faces its back (-z), where the scanner is.
    floor.name = "floor4.ssd";
    // Set by hand because MakeDoor puts its door at the origin, where a place point given in world
    // units would look the same as one relative to the door.
    story->m_state = 4;
    const CVector3D at(100.0f, 0.0f, 50.0f);
    auto* pDoor = Make<CServerEntrance>("serverentrance", "floor4.ssd", at);
    pDoor->Activate();
    pDoor->SetClosed();
    // He starts 4 units to the left of the place point and 2 beyond it, near enough to be accepted
    // but far enough to show that he is moved. With the door at (100, 0, 50), he must end at x 70
    // and z 70.
    player->SetPositionNow(at + CVector3D(-34.0f, 0.0f, 22.0f));
    player->facing = CVector3D(-1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(pDoor->CanInteract());
    pDoor->BeginInteract();
    EXPECT_FLOAT_EQ(player->position.x, at.x - 30.0f);
    EXPECT_FLOAT_EQ(player->position.z, at.z + 20.0f);
    // He had to face -x to be accepted, and BeginInteract then turns both directions to -z.
    for (const CVector3D& d : {player->facing, player->heading})
    {
        EXPECT_NEAR(d.x, 0.0f, 1e-5f);
        EXPECT_NEAR(d.z, -1.0f, 1e-5f);
    }
    pDoor->Interact();
    ASSERT_EQ(pDoor->state, EClosableWallState::Scanning);
    player->facing = player->heading = CVector3D(1.0f, 0.0f, 0.0f); // turned away meanwhile
    // One Update in mid-scan is enough to turn him back, so the door sets his direction while
    // scanning and not just at the start.
    pDoor->Update(0.5f);
    EXPECT_NEAR(player->facing.z, -1.0f, 1e-5f);
    EXPECT_NEAR(player->heading.z, -1.0f, 1e-5f);
}

TEST_F(ServerRoomEntrance, TheDickheadUsedAsAKeyIsScannedLowerAndOpensFloorFour)
{
    // The far end of the beam's widest triangle, a scan second in, by the user's action.
    CFakeModel playerModel;
    player->model = &playerModel; // no device: the test keeps the model
    // The scan depends on which action the user is playing, so he needs a controller that knows
    // both names.
    player->actions = new CActionController(player);
    for (const char* action : {"interact", "usedickhead"})
        player->actions->AddAction(action, "", 0, 3, 1.0f, false, false, false);
    struct Case
    {
        const char* action;
        EClosableWallState outcome;
    };
    const Case cases[] = {{"interact", EClosableWallState::Closed},
                          {"usedickhead", EClosableWallState::Opening}};
    // Holds one beam height per action, so the two runs can be compared after the loop.
    float beamEnd[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        auto* pDoor = MakeDoor("floor4.ssd", 4);
        pDoor->SetClosed();
        // Started before the scan so that the door finds the action already playing.
        player->actions->PlayAction(cases[i].action, true);
        pDoor->StartScan("");
        device.triangles.clear();
        pDoor->Update(1.0f);
        ASSERT_EQ(device.triangles.size(), 40u);
        // The last triangle drawn is the widest. Aiming at 15 instead of 28 lowers its end by 13 *
        // 0.975, or 12.675 units.
        beamEnd[i] = device.triangles.back().b.y;
        // Brings the total to 2.01 seconds, just past the end of the scan.
        pDoor->Update(1.01f);
        // Floor and story state are the same in both runs, so the action alone turns the refusal
        // into an opening.
        EXPECT_EQ(pDoor->state, cases[i].outcome) << cases[i].action;
        world->entitiesByName.Remove("floor4.ssd");
    }
    // Aimed at 15 instead of 28, seen at the widest triangle (0.975 of the way).
    EXPECT_NEAR(beamEnd[0] - beamEnd[1], 13.0f * 0.975f, 1e-3f);
    // The model is a local of this test, so the player must not keep a pointer to it.
    player->model = nullptr;
}
