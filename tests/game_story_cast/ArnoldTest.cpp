// Arnold and the rooftop helicopter, headless on the fake device: his set-up and his deafness to
// blows, the jumps out and back in, the revolver and the detonator by frame, the shot of the
// roof battle, his seat on board, the player's jump offer and the player's leap at him, and his
// fall with its cries and callback.
#include "ZombieTestKit.h"

#include "entities/Action.h"
#include "entities/ActionController.h"
#include "props/Vehicles.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "story/cast/Arnold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace
{
// Makes a bone matrix that only moves and does not turn, so the bone's place in model space is
// exactly the given vector.
CMatrix4x4 At(const CVector3D& translation)
{
    CMatrix4x4 m;
    m.Identity();
    m.SetTranslation(translation, false);
    return m;
}

// A failure is reported at a line in this helper, so the text passed in has to tell which check it
// was. Each axis may be off by 0.01.
void ExpectNear(const CVector3D& actual, const CVector3D& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.z, expected.z, 0.01f) << what;
}
} // namespace

// Fixture with Arnold on the zombie test floor. The helicopter and its model are plain members and
// not heap objects, so they have to be taken out of the floor and the world before the base class
// tears those down.
class Arnold : public ZombieTest
{
  protected:
    // The helicopter's bones in its model space.
    const CVector3D LEDGE = CVector3D(10.0f, 30.0f, 0.0f);
    // The two bones differ on each axis, so a seat worked out from the wrong one cannot pass.
    const CVector3D LEG = CVector3D(4.0f, 20.0f, 6.0f);

    // The base class comes first, as it prepares the world used here. The device is handed to the
    // world before Arnold is made, so that it is there for his set-up.
    void SetUp() override
    {
        ZombieTest::SetUp();
        world->renderDevice = &device;
        arnold = Make<CDuvidiRoride>("ARNOLD_RIZADI", 20, 20, "arnold_final");
    }

    void TearDown() override
    {
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        // Removes the helicopter from the floor and the pending list, since it was added to both,
        // and detaches the model it does not own. Cases that never made a helicopter skip this.
        if (helicopterMade)
        {
            floor.RemoveEntity(&helicopter);
            world->pendingEntities.RemoveFirst(&helicopter);
            helicopter.model = nullptr;
        }
        world->renderDevice = nullptr;
        ZombieTest::TearDown();
    }

    // The world's "HELICOPTER" at the place with the yaw, its ledge and leg bones, and the
    // actions Arnold and the player play on it.
    CHelicopter* MakeHelicopter(const CVector3D& at, float yaw = 0.0f)
    {
        helicopter.name = "HELICOPTER";
        helicopter.model = &helicopterModel;
        helicopter.floor = &floor;
        helicopterModel.anyAnimationEnd = ANIMATION_SECONDS;
        helicopterModel.bones["heliledge"] = At(LEDGE);
        helicopterModel.bones["helileg"] = At(LEG);
        helicopter.actions = new CActionController(&helicopter);
        for (const char* name : {"fly", "takeoff", "mountorrin"})
            helicopter.actions->AddAction(name, "", 0, 0, 0.0f, false, false, false);
        helicopter.actions->SetAction(helicopter.actions->GetAction("fly"));
        helicopter.SetPositionNow(at);
        helicopter.SetRotationNow(CVector3D(0.0f, yaw, 0.0f));
        world->AddEntity(&helicopter);
        floor.AddEntity(&helicopter);
        helicopterMade = true;
        return &helicopter;
    }

    bool Shows(const char* mesh) { return ModelOf(arnold).meshVisible[mesh]; }

    CDuvidiRoride* arnold = nullptr;
    CHelicopter helicopter;
    CFakeModel helicopterModel;
    bool helicopterMade = false;
};

// Besides his first look, this checks that a hit of 100 from the player on the next tile changes
// neither his health nor his action nor his place.
TEST_F(Arnold, StartsOnTheLedgeWithHisFirstFaceAndNothingInHandAndIgnoresBlows)
{
    EXPECT_EQ(arnold->kind, EEntityKind::Character);
    EXPECT_EQ(Current(arnold), "helirelax");
    EXPECT_EQ(arnold->syncedAction, nullptr);
    EXPECT_TRUE(Shows("face0"));
    EXPECT_FALSE(Shows("face1"));
    EXPECT_FALSE(Shows("revolver"));
    EXPECT_FALSE(Shows("detonator"));
    EXPECT_EQ(std::string(arnold->GetInteractAction(&player).GetText()), "jumptoarnoldinit");

    MakePlayer(20, 19);
    const CVector3D before = arnold->position;
    const float health = arnold->health;
    arnold->TakeHit(100.0f, &player, player.position);
    EXPECT_EQ(arnold->health, health);
    EXPECT_EQ(Current(arnold), "helirelax");
    ExpectNear(arnold->position, before, "after the blow");
}

TEST_F(Arnold, JumpingOutHeLandsSixteenAheadAtFrameThirteen)
{
    MakeHelicopter(arnold->position + CVector3D(-20.0f, 0.0f, 0.0f));
    arnold->hangingHelicopter = &helicopter;
    // He is raised by 30 first, so that the landing has to bring him down to his heightOffset as
    // well as 16 along x.
    arnold->SetPositionNow(arnold->position + CVector3D(0.0f, 30.0f, 0.0f));
    const CVector3D start = arnold->renderedPosition;

    arnold->JumpOutOfHelicopter();
    EXPECT_EQ(Current(arnold), "jumpout");
    EXPECT_EQ(arnold->hangingHelicopter, nullptr);
    // The speed is zero while he is in the air, and 10 once he has been moved at frame 13.
    EXPECT_EQ(arnold->positionSpeed, 0.0f);
    PlayTo(arnold, 12);
    ExpectNear(arnold->position, start, "before frame 13");
    PlayTo(arnold, 13);
    ExpectNear(arnold->position, CVector3D(start.x + 16.0f, arnold->heightOffset, start.z),
               "at frame 13");
    EXPECT_EQ(arnold->positionSpeed, 10.0f);
}

// Plays the same jump twice, first without a helicopter and then with one. Boarding happens when
// "jumpin" gives way to another action, so the case ends it by playing "helirelax2".
TEST_F(Arnold, JumpingInHeIsPulledToTheLedgeFromFrameSixAndBoardsWhenItEnds)
{
    const CVector3D at = arnold->position + CVector3D(30.0f, 0.0f, 0.0f);
    // Without a helicopter the jump frames do nothing.
    arnold->JumpIntoHelicopter();
    const CVector3D start = arnold->position;
    PlayTo(arnold, 8);
    ExpectNear(arnold->position, start, "no helicopter");
    Play(arnold, "helirelax2");
    EXPECT_EQ(arnold->hangingHelicopter, nullptr);

    MakeHelicopter(at);
    Play(arnold, "helirelax");
    arnold->JumpIntoHelicopter();
    EXPECT_EQ(Current(arnold), "jumpin");
    PlayTo(arnold, 5);
    ExpectNear(arnold->position, start, "before frame 6");
    PlayTo(arnold, 6);
    // The helicopter has no yaw here, so the bone's offset is simply added: 30 plus 10 along x and
    // 30 up from where he started.
    ExpectNear(arnold->position, at + LEDGE, "from frame 6");
    EXPECT_EQ(arnold->positionSpeed, 6.0f);
    EXPECT_EQ(Current(&helicopter), "fly");
    Play(arnold, "helirelax2"); // the end of "jumpin"
    EXPECT_EQ(arnold->hangingHelicopter, &helicopter);
    EXPECT_EQ(Current(&helicopter), "takeoff");
}

TEST_F(Arnold, TheRevolverAndTheDetonatorShowAndHideOnTheirFrames)
{
    struct STCase
    {
        const char* action;
        int frame;
        const char* mesh;
        bool shown;
    } cases[] = {
        {"drawinit", 19, "revolver", false},      {"drawinit", 20, "revolver", true},
        {"drawend", 12, "revolver", true},        {"drawend", 13, "revolver", false},
        {"shutdowninit", 20, "detonator", false}, {"shutdowninit", 21, "detonator", true},
        {"shutdownend", 20, "detonator", true},   {"shutdownend", 21, "detonator", false},
    };
    for (const STCase& c : cases)
    {
        // An action is started only when it changes, so the second row of a pair continues the
        // same run by one frame. The order of the rows matters too: "drawend" needs the revolver
        // that "drawinit" has shown.
        if (Current(arnold) != c.action)
            Play(arnold, c.action);
        PlayTo(arnold, c.frame);
        EXPECT_EQ(Shows(c.mesh), c.shown) << c.action << " frame " << c.frame;
    }
}

// All four zombies are used in both passes. The pass without the battle comes first and must hurt
// none of them, so the nearest is still alive for the second.
TEST_F(Arnold, HisShotFlashesAndInTheRoofBattleKillsOnlyTheNearestZombieInView)
{
    const CVector3D at = arnold->position;
    CZombie* near = MakeZombie("NEAR", 5, 5);
    CZombie* farther = MakeZombie("FARTHER", 6, 6);
    CZombie* outOfRange = MakeZombie("OUTOFRANGE", 7, 7);
    CZombie* behind = MakeZombie("BEHIND", 8, 8);
    near->SetPositionNow(at + CVector3D(5.0f, 0.0f, 40.0f));
    // This one is in range and in view as well, about 70 away against about 40 for the nearest. It
    // lives only because a shot hits a single zombie.
    farther->SetPositionNow(at + CVector3D(-5.0f, 0.0f, 70.0f));
    outOfRange->SetPositionNow(at + CVector3D(0.0f, 0.0f, 120.0f));
    behind->SetPositionNow(at + CVector3D(0.0f, 0.0f, -20.0f));

    for (bool battle : {false, true})
    {
        CTimeLineManager* pTimelines = CTimeLineManager::GetInstance();
        pTimelines->SetCurrent(battle ? pTimelines->Get(ETimeLine::ZombiesAppearInRoof) : nullptr);
        const size_t effects = device.fxManager.created.size();
        Play(arnold, "draw");
        Play(arnold, "shoot");
        PlayTo(arnold, 4);
        EXPECT_EQ(device.fxManager.created.size(), effects);
        PlayTo(arnold, 6);
        // The flash first; the kill bleeds after it.
        ASSERT_GT(device.fxManager.created.size(), effects);
        // Taken by the count from before the shot and not from the end of the list, because in the
        // battle the blood of the kill follows the flash.
        const CFakeFXManager::STEffect& flash = device.fxManager.created[effects];
        EXPECT_EQ(flash.type, EFFECT_FIREBALL_SMALL_BRIGHT);
        EXPECT_FLOAT_EQ(flash.scale, 0.5f);
        ExpectNear(flash.position, at + CVector3D(0.0f, 15.0f, 25.0f), "the muzzle");
        EXPECT_EQ(near->health <= 0.0f, battle);
        EXPECT_GT(farther->health, 0.0f);
        EXPECT_GT(outOfRange->health, 0.0f);
        EXPECT_GT(behind->health, 0.0f);
    }
}

// Steps through the actions he can have on board and compares his place with a bone of the
// helicopter plus an offset for each action. The rows run with the helicopter unturned; the turned
// case follows after them.
TEST_F(Arnold, OnBoardHeSitsOnTheLedgeOrHangsFromTheLegAndTurnsWithTheHelicopter)
{
    const CVector3D at = arnold->position + CVector3D(0.0f, 80.0f, 0.0f);
    MakeHelicopter(at);
    arnold->hangingHelicopter = &helicopter;
    struct STCase
    {
        const char* action;
        int frame;
        CVector3D local; // in the helicopter's model space
        float yaw;
    } cases[] = {
        {"helirelax", 0, LEDGE + CVector3D(8.0f, 0.0f, 0.0f), 0.0f},
        {"helirelax2", 0, LEDGE + CVector3D(12.0f, 0.0f, 0.0f), 1.57f},
        {"helifallinit", 0, LEDGE, 1.57f},
        // Half way down at a quarter of the animation, on the leg from half of it on.
        {"helifallinit", 15, (LEDGE + LEG + CVector3D(5.0f, 7.0f, 0.0f)) * 0.5f, 1.57f},
        {"helifallinit", 40, LEG + CVector3D(5.0f, 7.0f, 0.0f), 1.57f},
        {"helifall", 0, LEG + CVector3D(2.0f, 7.0f, 0.0f), 1.57f},
        {"helifallwithorrin", 0, LEG + CVector3D(2.0f, 7.0f, 0.0f), 1.57f},
    };
    for (const STCase& c : cases)
    {
        Play(arnold, c.action, c.frame);
        arnold->UpdateModelPosition();
        arnold->UpdateModelRotation();
        const std::string what = std::string(c.action) + " " + std::to_string(c.frame);
        // At frame 15 he is half way between the ledge (10, 30, 0) and his place on the leg (9,
        // 27, 6), which gives (9.5, 28.5, 3). The slide is over at half of the animation, so frame
        // 40 is already on the leg.
        ExpectNear(arnold->renderedPosition, at + c.local, what);
        EXPECT_NEAR(arnold->rotation.y, c.yaw, 0.001f) << what;
        EXPECT_NEAR(ModelOf(arnold).rotation.y, c.yaw, 0.001f) << what;
    }
    // Hanging, the revolver is put away.
    ModelOf(arnold).meshVisible["revolver"] = true;
    Play(arnold, "helifall");
    arnold->UpdateModelPosition();
    EXPECT_FALSE(Shows("revolver"));

    // The helicopter's yaw adds to his own; the seat turns with it.
    helicopter.SetRotationNow(CVector3D(0.0f, 0.5f, 0.0f));
    arnold->UpdateModelRotation();
    // The model turns by his own 1.57 plus the helicopter's 0.5, while the seat is found by
    // turning the bone offset with the helicopter.
    EXPECT_NEAR(ModelOf(arnold).rotation.y, 2.07f, 0.001f);
    arnold->UpdateModelPosition();
    CVector3D seat;
    helicopter.LocalToWorld(seat, LEG + CVector3D(2.0f, 7.0f, 0.0f));
    ExpectNear(arnold->renderedPosition, seat, "turned helicopter");

    // Once the helicopter is gone he is no longer on board.
    helicopter.killed = true;
    arnold->UpdateModelPosition();
    // The pointer is dropped at the first position update after the helicopter is killed, so he
    // does not go on following an entity that is being removed.
    EXPECT_EQ(arnold->hangingHelicopter, nullptr);
}

TEST_F(Arnold, ThePlayerMayJumpToHimOnlyWhileHeHangsCloseBehindHimInTheWedge)
{
    // He stands facing +z: the jump point is 10 ahead of him, the wedge opens toward
    // (-50, -90) and (50, -90) from there.
    const CVector3D at = arnold->position;
    MakePlayer(5, 5);
    // With the player 40 behind him the distance to the jump point along z is 50, where the wedge
    // is 50 * 50 / 90, about 27.8, wide to each side. So 20 is inside and 35 is outside, although
    // 35 is only about 61 away and within range.
    struct STCase
    {
        const char* where;
        CVector3D offset;
        bool may;
    } cases[] = {
        {"right behind him", {0.0f, 0.0f, -40.0f}, true},
        {"behind, a little right", {20.0f, 0.0f, -40.0f}, true},
        {"behind, a little left", {-20.0f, 0.0f, -40.0f}, true},
        {"behind, past the right edge", {35.0f, 0.0f, -40.0f}, false},
        {"behind, past the left edge", {-35.0f, 0.0f, -40.0f}, false},
        {"beside him", {40.0f, 0.0f, 0.0f}, false},
        {"in front", {0.0f, 0.0f, 60.0f}, false},
        {"just within 80 of the jump point", {0.0f, 0.0f, -69.0f}, true},
        {"farther than 80", {0.0f, 0.0f, -75.0f}, false},
    };
    Play(arnold, "helifall");
    for (const STCase& c : cases)
    {
        player.SetPositionNow(at + c.offset);
        EXPECT_EQ(arnold->CanInteract(), c.may) << c.where;
    }

    // This place was accepted above, so the two refusals that follow can come only from his action
    // and from the wall.
    player.SetPositionNow(at + CVector3D(0.0f, 0.0f, -40.0f));
    Play(arnold, "helirelax");
    EXPECT_FALSE(arnold->CanInteract()) << "not hanging";
    Play(arnold, "helifall");
    grid->AddWall(at + CVector3D(-30.0f, 0.0f, -20.0f), at + CVector3D(30.0f, 0.0f, -20.0f));
    grid->Cut();
    EXPECT_FALSE(arnold->CanInteract()) << "a wall between";
    floor.FreeQuadLeaves();
}

TEST_F(Arnold, ThePlayersLeapFliesToTheHoldPointAndHangsOnThere)
{
    const CVector3D at = arnold->position + CVector3D(0.0f, 60.0f, 0.0f);
    arnold->SetPositionNow(at);
    ModelOf(arnold).bones["right_foot"] = At(CVector3D(2.0f, 1.0f, 0.0f));
    ModelOf(arnold).bones["left_shoe"] = At(CVector3D(-2.0f, 1.0f, 2.0f));
    // The hold point hangs from his feet: it is 9 below and 5 behind the middle of the two bones,
    // which is (0, 1, 1).
    const CVector3D hold = at + CVector3D(0.0f, -8.0f, -4.0f);
    MakePlayer(20, 16);
    ExpectNear(player.GetHoldPoint(arnold), hold, "the hold point");
    player.frameTime = 1.0f / 30.0f;
    Play(&player, "jumptoarnoldinit");

    // Without the helicopter there is nothing to leap at.
    EXPECT_FALSE(player.TryJumpToHelicopter());
    MakeHelicopter(at + CVector3D(0.0f, 30.0f, 0.0f));

    // Before the leap frames he only turns toward the hold point.
    Play(&player, "jumptoarnoldinit", 8);
    const CVector3D start = player.position;
    // Before frame 9 the call returns false, yet it already puts the helicopter in its state for
    // the player's jump and turns the player.
    EXPECT_FALSE(player.TryJumpToHelicopter());
    EXPECT_EQ(helicopter.state, CHelicopter::STATE_PLAYER_JUMPED);
    ExpectNear(player.position, start, "frame 8");
    CVector3D toHold = hold - start;
    toHold.Normalize();
    ExpectNear(player.facing, toHold, "facing the hold point");

    // In the leap he flies a third of the way each frame at 30 per second.
    Play(&player, "jumptoarnoldinit", 9);
    EXPECT_TRUE(player.TryJumpToHelicopter());
    ExpectNear(player.position, start + (hold - start) / 3.0f, "frame 9");
    EXPECT_EQ(player.heliJumpTarget, nullptr);
    EXPECT_EQ(Current(&helicopter), "mountorrin");
    // Past frame 18 the leap goes back to the start of frame 16 until he holds on.
    Play(&player, "jumptoarnoldinit", 19);
    EXPECT_TRUE(player.TryJumpToHelicopter());
    // Frame 16 at 30 frames per second begins at 16 / 30, or 0.53333 seconds.
    EXPECT_FLOAT_EQ(player.actions->current->elapsed, 0.53333f);

    // He is put 2 units from the hold point, near enough for the next call to end the flight and
    // make him hang on.
    player.SetPositionNow(hold + CVector3D(0.0f, 0.0f, -2.0f));
    Play(&player, "jumptoarnoldinit", 12);
    EXPECT_TRUE(player.TryJumpToHelicopter());
    EXPECT_EQ(player.heliJumpTarget, arnold);
    EXPECT_EQ(Current(arnold), "helifallwithorrin");
    // Hanging on, he goes where the hold point goes.
    arnold->SetPositionNow(at + CVector3D(10.0f, 0.0f, 0.0f));
    player.UpdateModelPosition();
    ExpectNear(player.position, hold + CVector3D(10.0f, 0.0f, 0.0f), "hanging on");
    // The player is a fixture object as well, so his pointer to Arnold is cleared before Arnold is
    // torn down.
    player.heliJumpTarget = nullptr;
}

// The fall runs through three segments ending at p1, p2 and p3. The first two ends are bounces
// with a cry; the third is the landing, which is silent and runs the callback.
TEST_F(Arnold, HisFallBouncesTwiceWithACryEachAndCallsBackOnceOnTheGround)
{
    const CVector3D at = arnold->position;
    const CVector3D p1 = at + CVector3D(40.0f, 0.0f, 0.0f);
    const CVector3D p2 = at + CVector3D(60.0f, 0.0f, 10.0f);
    const CVector3D p3 = at + CVector3D(70.0f, 0.0f, 15.0f);

    // Not on board nothing happens.
    CCountingCallback::STRecord refused;
    arnold->FallToGround(new CCountingCallback(refused), p1, p2, p3);
    EXPECT_FALSE(arnold->falling);
    EXPECT_EQ(Current(arnold), "helirelax");
    EXPECT_EQ(refused.runs, 0);

    MakeHelicopter(at + CVector3D(0.0f, 100.0f, 0.0f));
    arnold->hangingHelicopter = &helicopter;
    Play(arnold, "helifall");
    arnold->SetPositionNow(at + CVector3D(0.0f, 80.0f, 0.0f));
    CCountingCallback::STRecord landed;
    arnold->FallToGround(new CCountingCallback(landed), p1, p2, p3);
    EXPECT_TRUE(arnold->falling);
    EXPECT_EQ(arnold->hangingHelicopter, nullptr);
    EXPECT_EQ(Current(arnold), "falltogroundinit");
    EXPECT_EQ(std::string(arnold->speech.text.GetText()), "Aaaaargh!!");

    const std::set<std::string> cries = {" Ouch! ", " Umph! ", " Argh! ", " Awww! "};
    int said = 0, bounces = 0;
    arnold->frameTime = 1.0f / 30.0f;
    // The limit of 200 frames, under 7 seconds at this frame time, makes a fall that never ends
    // fail the checks below instead of hanging the run.
    for (int frame = 0; frame < 200 && arnold->falling; ++frame)
    {
        // The speech is cleared before each step, so text found after it was said in that very
        // frame, and the first scream is not counted.
        arnold->speech.Reset();
        const int before = arnold->fallSegments.GetCount();
        arnold->UpdateMovement();
        // A segment is taken off the list when its end is reached, so a shorter list marks a touch
        // of the ground.
        if (arnold->fallSegments.GetCount() < before)
        {
            ++bounces;
            EXPECT_TRUE(Current(arnold) == "falltogroundhit" ||
                        Current(arnold) == "falltogroundend");
        }
        const std::string text =
            arnold->speech.text.GetLength() ? arnold->speech.text.GetText() : "";
        if (!text.empty())
        {
            ++said;
            EXPECT_EQ(cries.count(text), 1u) << text;
        }
        // Checked in each frame, so a callback that runs early, at the first or second bounce, is
        // caught when it happens.
        EXPECT_EQ(landed.runs, bounces == 3 ? 1 : 0);
    }
    EXPECT_EQ(bounces, 3);
    EXPECT_EQ(said, 2);
    EXPECT_FALSE(arnold->falling);
    EXPECT_EQ(Current(arnold), "falltogroundend");
    ExpectNear(arnold->position, p3, "on the ground");
    EXPECT_EQ(landed.runs, 1);
    // The case never deletes the callback itself. The record lives outside it, so it can still be
    // read once the callback is gone.
    EXPECT_TRUE(landed.deleted);
}
