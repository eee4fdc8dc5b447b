// Character locomotion and head: the gait actions in step with the feet, standing still after a
// push, the neck toward whom it looks at, the eyebrows and the noise by action.
#include "CharacterTestKit.h"

#include "ai/core/AIBase.h"
#include "player/Player.h"
#include "supply/WeaponDefinition.h"
#include "entities/Gaits.h"

#include <cmath>

class LocomotionTest : public CharacterTest
{
  protected:
    // Makes `action` current at frame `frame` (the middle of the frame, away from rounding).
    static void PlayAt(CCharacterEntity* c, const char* action, int frame)
    {
        c->actions->SetAction(c->actions->GetAction(action));
        ASSERT_NE(c->actions->current, nullptr);
        ASSERT_TRUE(c->actions->current->name == action);
        c->actions->current->elapsed = (frame + 0.5f) / 30.0f;
    }

    static std::string Current(CCharacterEntity* c)
    {
        return c->actions->current ? c->actions->current->name.GetText() : "";
    }

    // Standing still: runs the locomotion step and the action one frame at a time until the
    // action changes; answers the frame of the old action at which it did (-1: never).
    static int StopFrame(CCharacterEntity* c, int maxFrames)
    {
        const std::string before = Current(c);
        for (int i = 0; i < maxFrames; ++i)
        {
            const int frame = c->actions->GetFrame();
            c->UpdateLocomotion();
            if (Current(c) != before)
                return frame;
            c->actions->current->elapsed += 1.0f / 30.0f;
        }
        return -1;
    }
};

TEST_F(LocomotionTest, RunStoppedAtFrameFiveKeepsRunningUntilTheRightFootAtNine)
{
    CTestCharacter* c = MakeCharacter("runner");
    PlayAt(c, "run", 5);
    EXPECT_EQ(StopFrame(c, 30), 9);
    EXPECT_EQ(Current(c), "runendright");
}

TEST_F(LocomotionTest, RunStoppedPastSixteenWaitsForTheLeftFootAtTwentyOne)
{
    CTestCharacter* c = MakeCharacter("runner");
    PlayAt(c, "run", 17);
    EXPECT_EQ(StopFrame(c, 30), 21);
    EXPECT_EQ(Current(c), "runendleft");
}

TEST_F(LocomotionTest, RunStopFramesByPhaseWithAnItemSuffix)
{
    CTestCharacter* c = MakeCharacter("runner");
    CWeaponDefinition stick("desk1_leg", "stick", "attackwstick", "attackdstick", "throwstick",
                            "leavestick");
    c->heldWeapon = &stick;
    for (int frame = 0; frame < 25; ++frame)
    {
        SCOPED_TRACE(frame);
        PlayAt(c, "runstick", frame);
        c->UpdateLocomotion();
        const char* expected = (frame >= 9 && frame <= 16)   ? "runendstickright"
                               : (frame >= 21 || frame <= 4) ? "runendstickleft"
                                                             : "runstick";
        EXPECT_EQ(Current(c), expected);
    }
    EXPECT_TRUE(c->actions->defaultName == "relaxstick");
    c->heldWeapon = nullptr;
}

TEST_F(LocomotionTest, RunSwitchedToWalkingChangesOnlyAtFramesNineToEleven)
{
    CTestCharacter* c = MakeCharacter("runner");
    c->moveInput = CVector3D(0.0f, 0.0f, 1.0f);
    c->gait = GAIT_WALK;
    for (int frame = 0; frame < 25; ++frame)
    {
        SCOPED_TRACE(frame);
        PlayAt(c, "run", frame);
        c->UpdateLocomotion();
        EXPECT_EQ(Current(c), (frame >= 9 && frame <= 11) ? "walk" : "run");
    }
}

TEST_F(LocomotionTest, GaitStartsFromRelaxAndWalkEndsOnlyAwayFromTheStep)
{
    CTestCharacter* c = MakeCharacter("walker");
    c->moveInput = CVector3D(1.0f, 0.0f, 0.0f);
    c->gait = GAIT_WALK;
    PlayAt(c, "relax", 0);
    c->UpdateLocomotion();
    EXPECT_EQ(Current(c), "walkinit");
    c->gait = GAIT_RUN;
    c->UpdateLocomotion();
    EXPECT_EQ(Current(c), "runinit");
    c->gait = GAIT_SPRINT;
    PlayAt(c, "relax", 0);
    c->UpdateLocomotion();
    // No sprint is registered on a plain character: the request changes nothing.
    EXPECT_EQ(Current(c), "relax");

    c->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
    for (int frame : {3, 10, 21, 22})
    {
        SCOPED_TRACE(frame);
        PlayAt(c, "walk", frame);
        c->UpdateLocomotion();
        EXPECT_EQ(Current(c), (frame < 7 || frame > 21) ? "walkend" : "walk");
    }
}

TEST_F(LocomotionTest, StandingStillAfterAPushIsGroundedOnce)
{
    CTestCharacter* c = MakeCharacter("worker");
    c->canMove = false;
    c->heading = CVector3D(1.0f, 0.0f, 0.0f);
    c->frameTime = 0.1f;
    c->SetPosition(CVector3D(8.0f, 10.0f, 8.0f));

    c->MoveStep();
    EXPECT_EQ(c->groundings, 0); // not pushed: left alone
    EXPECT_FLOAT_EQ(c->position.x, 8.0f);

    c->OnPushedBy(nullptr);
    EXPECT_TRUE(c->regrounding);
    c->MoveStep();
    EXPECT_FALSE(c->regrounding);
    EXPECT_EQ(c->groundings, 1);
    EXPECT_FLOAT_EQ(c->position.x, 8.0f);
    EXPECT_FLOAT_EQ(c->position.z, 8.0f);

    c->MoveStep();
    EXPECT_EQ(c->groundings, 1); // once only
    EXPECT_FLOAT_EQ(c->position.x, 8.0f);
}

class HeadLookTest : public LocomotionTest
{
  protected:
    void SetUp() override
    {
        LocomotionTest::SetUp();
        c = MakeCharacter("looker");
        c->facing = CVector3D(0.0f, 0.0f, 1.0f);
        c->renderedPosition = CVector3D(0.0f, 0.0f, 0.0f);
        world->player = &player;
    }

    // Many frames of head look at the frame clock's pace.
    void Look(int frames = 120)
    {
        for (int i = 0; i < frames; ++i)
            c->UpdateHeadLook();
    }

    // The player at `distance` in the direction `angle` from the facing, turned to the left.
    void PlacePlayer(float distance, float angle)
    {
        player.renderedPosition =
            CVector3D(distance * std::sin(angle), 0.0f, distance * std::cos(angle));
        player.position = player.renderedPosition;
    }

    CTestCharacter* c = nullptr;
    CPlayer player;
};

TEST_F(HeadLookTest, ThePlayerIsLookedAtWithinEightyUnitsOnly)
{
    PlacePlayer(79.0f, 0.5f);
    Look();
    EXPECT_NEAR(c->neckYaw, 0.5f, 0.01f);
    EXPECT_NEAR(model.boneRotation["neck"].y, c->neckYaw, 1e-6f);

    PlacePlayer(81.0f, 0.5f);
    Look();
    EXPECT_NEAR(c->neckYaw, 0.0f, 0.01f);
}

TEST_F(HeadLookTest, TheNeckTurnsAtMostPointEightEitherWay)
{
    CTestCharacter* other = MakeCharacter("boss");
    c->lookTargetName = "boss";
    other->renderedPosition = CVector3D(200.0f * std::sin(1.2f), 0.0f, 200.0f * std::cos(1.2f));
    Look(300);
    EXPECT_NEAR(std::fabs(c->neckYaw), 0.8f, 1e-3f);
    const float oneSide = c->neckYaw;
    other->renderedPosition = CVector3D(-200.0f * std::sin(1.2f), 0.0f, 200.0f * std::cos(1.2f));
    Look(300);
    EXPECT_NEAR(c->neckYaw, -oneSide, 1e-3f);
}

TEST_F(HeadLookTest, BusyActionsAndTheLookOffFlagStraightenTheHead)
{
    PlacePlayer(40.0f, 0.5f);
    Look();
    ASSERT_GT(std::fabs(c->neckYaw), 0.1f);
    c->spineYaw = 0.3f;
    PlayAt(c, "attackw", 0);
    Look();
    EXPECT_NEAR(c->neckYaw, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(c->spineYaw, 0.0f);

    PlayAt(c, "relax", 0);
    Look();
    ASSERT_GT(std::fabs(c->neckYaw), 0.1f);
    c->headLookOff = true;
    Look();
    EXPECT_NEAR(c->neckYaw, 0.0f, 0.01f);
}

TEST_F(HeadLookTest, PushedByThePlayerTheSpineLeansOutAndSwingsBack)
{
    // The player passes on the character's right walking along +z.
    player.kind = EEntityKind::Player;
    player.position = CVector3D(-5.0f, 0.0f, 0.0f);
    player.facing = CVector3D(0.0f, 0.0f, 1.0f);
    c->OnPushedBy(&player);
    EXPECT_NE(c->spineYawTarget, 0.0f);
    const float lean = c->spineYawTarget;
    float furthest = 0.0f;
    for (int i = 0; i < 120; ++i)
    {
        c->UpdateSpineTurn();
        if (std::fabs(c->spineYaw) > std::fabs(furthest))
            furthest = c->spineYaw;
    }
    EXPECT_NEAR(furthest, lean, 0.011f);
    EXPECT_FLOAT_EQ(c->spineYawTarget, 0.0f);
    EXPECT_NEAR(c->spineYaw, 0.0f, 0.011f);
}

TEST_F(LocomotionTest, EyebrowsShowOnlyTheChosenMeshAndFiveHidesAll)
{
    CTestCharacter* c = MakeCharacter("face");
    c->ShowEyebrows(2);
    EXPECT_FALSE(model.IsMeshVisible("eyebrows0"));
    EXPECT_FALSE(model.IsMeshVisible("eyebrows1"));
    EXPECT_TRUE(model.IsMeshVisible("eyebrows2"));
    EXPECT_FALSE(model.IsMeshVisible("eyebrows3"));
    c->ShowEyebrows(5);
    for (const char* mesh : {"eyebrows0", "eyebrows1", "eyebrows2", "eyebrows3"})
        EXPECT_FALSE(model.IsMeshVisible(mesh)) << mesh;
}

TEST_F(LocomotionTest, NoiseLevelFollowsTheActionNameFasterDownThanUp)
{
    CTestCharacter* c = MakeCharacter("noisy");
    for (const char* name : {"lowstealthwalk", "sprint"})
        c->actions->AddAction(name, "", 1, 0, 0.5f, false, false, true);
    c->currentSpeed = 40.0f;
    struct STCase
    {
        const char* action;
        float start;
        float expected; // after one update of 1 s
    };
    const STCase cases[] = {
        {"lowstealthwalk", 60.0f, 0.0f}, // falling: reached at once
        {"relax", 60.0f, 20.0f},
        {"walk", 0.0f, 30.0f}, // rising: half way
        {"run", 0.0f, 50.0f},
        {"sprint", 0.0f, 60.0f},
        {"attackw", 200.0f, 120.0f},
        {"pick", 60.0f, 0.0f}, // speed 40 x factor 0
        {"crashweapon", 60.0f, 0.0f},
    };
    c->frameTime = 1.0f;
    for (const STCase& k : cases)
    {
        SCOPED_TRACE(k.action);
        PlayAt(c, k.action, 0);
        c->noiseLevel = k.start;
        c->UpdateNoiseLevel();
        EXPECT_FLOAT_EQ(c->noiseLevel, k.expected);
    }
}

TEST_F(LocomotionTest, ViewConeSeesAheadWithinItsAngleAndRange)
{
    CTestCharacter* c = MakeCharacter("guard");
    // The neck looks down its negated second axis: turn it so that this is +z.
    CMatrix4x4 neck;
    neck.RotaX(-1.5707963f);
    neck.Translate(0.0f, 30.0f, 0.0f);
    model.boneMatrix["neck"] = neck;
    c->renderedPosition = CVector3D(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(c->CanSee(CVector3D(0.0f, 30.0f, 50.0f), 1.0f, 70.0f));
    EXPECT_FALSE(c->CanSee(CVector3D(0.0f, 30.0f, -50.0f), 1.0f, 70.0f)); // behind
    EXPECT_FALSE(c->CanSee(CVector3D(50.0f, 30.0f, 20.0f), 1.0f, 70.0f)); // outside the angle
    EXPECT_FALSE(c->CanSee(CVector3D(0.0f, 30.0f, 90.0f), 1.0f, 70.0f));  // beyond the range
}

namespace
{
// An AI that lets its character onto points with x below a limit only.
class CFencedAI : public CAIBase
{
  public:
    CFencedAI(CBaseEntity* pOwner, float fLimit) : CAIBase(pOwner), limit(fLimit) {}
    bool IsWalkable(const CVector3D& p) const override { return p.x < limit && p.z < limit; }
    void SnapToWalkableTile() override { ++snaps; }
    float limit;
    int snaps = 0;
};

// A character that walks from tile to tile.
class CTileWalker : public CTestCharacter
{
  public:
    bool UsesTileNavigation() override { return true; }
};
} // namespace

TEST_F(LocomotionTest, TileWalkersDetourAlongOneAxisOrStayAndSnapBack)
{
    auto owned = std::make_unique<CTileWalker>();
    CTileWalker* c = owned.get();
    c->name = "walker";
    c->model = &model;
    c->floor = &floor;
    c->CreateActions();
    auto* ai = new CFencedAI(c, 10.0f);
    c->ai = ai;
    c->moveSpeed = 10.0f;
    c->frameTime = 1.0f;
    c->actions->PlayAction("walk", true); // speed factor 0.5: steps of 5

    CVector3D out(-1, -1, -1);
    EXPECT_TRUE(world->FindDetourPoint(c, CVector3D(0, 0, 0), CVector3D(5, 0, 5), out));
    EXPECT_EQ(out, CVector3D(-1, -1, -1)); // allowed as it is: not written
    EXPECT_TRUE(world->FindDetourPoint(c, CVector3D(8, 0, 0), CVector3D(12, 0, 4), out));
    EXPECT_EQ(out, CVector3D(8, 0, 4)); // the x part is refused, the z part taken
    EXPECT_FALSE(world->FindDetourPoint(c, CVector3D(8, 0, 8), CVector3D(12, 0, 12), out));

    // Walking diagonally into the corner: along z first, then nowhere.
    c->SetPosition(CVector3D(8, 0, 3));
    c->heading = CVector3D(0.6f, 0.0f, 0.8f);
    c->MoveStep();
    EXPECT_FLOAT_EQ(c->position.x, 8.0f);
    EXPECT_FLOAT_EQ(c->position.z, 7.0f);
    c->SetPosition(CVector3D(8, 0, 8));
    c->MoveStep();
    EXPECT_EQ(ai->snaps, 1);
    EXPECT_FLOAT_EQ(c->position.x, 8.0f);
    EXPECT_FLOAT_EQ(c->position.z, 8.0f);
    c->model = nullptr;
}
