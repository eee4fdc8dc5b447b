// The player's frame and movement overrides on the fake device: the model's lean in cover, the
// turn in cover, the head turning toward whom is near, the lighter's light during the power
// cut, the fall with the destroyed building, pushing and the lift panel, and B on the dynamite or
// the vending machine.
#include "PlayerTestKit.h"
#include "TestClock.h"

#include "FakeModel.h"
#include "entities/CharacterEntity.h"
#include "entities/Rail.h"
#include "shared/maths/MathHelpers.h"
#include "V7R/STInputState.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "story/sequences/TimeLineBuildingExplodes.h"
#include "story/sequences/TimeLineUseVendingMachine.h"

#include <cmath>
#include <memory>
#include <string>

// Checks the player's per-frame overrides by calling them directly on a player built by the base
// fixture and comparing the resulting fields with values worked out in the test. Tests put the
// player into a situation through his cover, his action, a nearby character or the current
// sequence, run one frame for the size of a step, and often some hundred more for where it
// settles. The story and timeline managers are singletons shared by the tests, so whatever a test
// sets there has to be put back. The rail and the neighbour belong to the fixture while player and
// floor hold raw pointers to them, so those links must be cut before the objects go.
class PlayerMovementTest : public PlayerTest
{
  protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // Origin and +z make expected values easy to read: a point's yaw from him is atan2(x, z),
        // with +x on the positive side. The rendered facing is set as well, so that no test starts
        // with the model in the middle of a turn.
        player->SetPositionNow(CVector3D(0.0f, 0.0f, 0.0f));
        player->FaceDirection(CVector3D(0.0f, 0.0f, 1.0f));
        player->renderedFacing = player->facing;
    }
    void TearDown() override
    {
        // The rail is a member of this class and is destroyed before the base's members, so the
        // player must not keep pointing at it. The power flag lives in a singleton and would carry
        // over into the next test.
        player->cover = nullptr;
        CGameStateManager::GetInstance()->m_powerOff = false;
        PlayerTest::TearDown();
    }

    void Play(const char* name)
    {
        CAction* pAction = player->actions->GetAction(name);
        // A failed ASSERT leaves only this helper. The calling test goes on with the old action,
        // so the name in the message is what tells the two apart.
        ASSERT_NE(pAction, nullptr) << name;
        player->actions->SetAction(pAction);
    }

    // A character standing at the point, on the floor, in the hashes the floor searches.
    CCharacterEntity* Stand(EEntityKind kind, const CVector3D& at, const char* name = "coworker")
    {
        // Only one neighbour exists at a time. Standing a second one destroys the first while the
        // floor still lists it, so call Leave in between.
        other = std::make_unique<CCharacterEntity>();
        other->name = name;
        other->kind = kind;
        other->health = 100.0f;
        other->floor = &floor;
        other->SetPositionNow(at);
        floor.AddEntity(other.get());
        return other.get();
    }
    void Leave()
    {
        // The floor holds a raw pointer, so the character is taken off it before being destroyed.
        // Calling this with nobody standing is harmless.
        if (other)
            floor.RemoveEntity(other.get());
        other.reset();
    }
    // Frames of the head look, each far enough apart that the partner is searched again.
    void LookFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The clock jump only triggers the partner search. The neck's easing goes by FRAME, as
            // the low cover check below shows, so 300 calls count as 300 ordinary frames of
            // turning.
            AdvanceTestClock(1.0f);
            player->UpdateHeadLook();
        }
    }

    // The rail runs along x, ten units ahead of the player at the origin. Tests switch lowCover on
    // this one object instead of building a second rail.
    CRail rail = CRail(CVector3D(-40.0f, 0.0f, 10.0f), CVector3D(40.0f, 0.0f, 10.0f), nullptr);
    std::unique_ptr<CCharacterEntity> other;
};

TEST_F(PlayerMovementTest, TheModelLeansInCoverByTheKindOfCoverAndTheAction)
{
    struct STCase
    {
        bool low;
        const char* action;
        CVector3D target;
        float rate; // 0: set at once
    };
    // The offset depends on the height of the cover and on the action's name. Low cover shifts the
    // model 8 sideways, while in high cover it moves along z, 4 forward on entering and 0.6 back
    // when relaxed.
    const STCase cases[] = {
        {false, "stealthinit", CVector3D(0.0f, 0.0f, 4.0f), 0.0f},
        {false, "stealthrelax", CVector3D(0.0f, 0.0f, -0.6f), 12.0f},
        {true, "lowstealthrelaxright", CVector3D(8.0f, 0.0f, 0.0f), 8.0f},
        // At the rail's left end, and crossing to the other end at half the rate.
        {true, "lowstealthrelaxleft", CVector3D(-8.0f, 0.0f, 0.0f), 8.0f},
        {true, "lowstealthlefttoright", CVector3D(8.0f, 0.0f, 0.0f), 4.0f},
        {true, "lowstealthrighttoleft", CVector3D(-8.0f, 0.0f, 0.0f), 4.0f},
    };
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(c.action);
        rail.lowCover = c.low;
        player->cover = &rail;
        Play(c.action);
        // Starting from zero makes the first frame's offset a plain fraction of the target. For
        // "stealthrelax" that is -0.6 * 12 * FRAME on z; a rate of 0 stands for the whole way in
        // one frame.
        player->rootOffset = CVector3D(0.0f, 0.0f, 0.0f);
        player->UpdateHeldItemPose();
        const float t = c.rate == 0.0f ? 1.0f : FRAME * c.rate;
        EXPECT_NEAR(player->rootOffset.x, c.target.x * t, 1e-4f);
        EXPECT_NEAR(player->rootOffset.z, c.target.z * t, 1e-4f);
        // Each frame covers a fixed share of the remaining distance, so the offset nears the
        // target without overshooting. After 200 frames the rest is below the looser tolerance.
        for (int i = 0; i < 200; ++i)
            player->UpdateHeldItemPose();
        EXPECT_NEAR(player->rootOffset.x, c.target.x, 1e-3f);
        EXPECT_NEAR(player->rootOffset.z, c.target.z, 1e-3f);
    }
    // Out of cover the character's own pose applies: no item, no offset.
    player->cover = nullptr;
    Play("relax");
    // Begins at the offset of "stealthrelax", so the test sees the lean being taken back and not
    // just a zero that was there already.
    player->rootOffset = CVector3D(0.0f, 0.0f, -0.6f);
    for (int i = 0; i < 200; ++i)
        player->UpdateHeldItemPose();
    EXPECT_NEAR(player->rootOffset.z, 0.0f, 1e-3f);
}

TEST_F(PlayerMovementTest, InCoverTheModelTurnsThroughTheHalfWayVectorOrTheWallNormal)
{
    struct STCase
    {
        const char* what;
        CVector3D facing, rendered;
        bool towardWall; // the half-way vector is replaced by the wall's normal
    };
    // The angle between facing and rendered facing decides. At 90 degrees the half-way vector
    // (0.7071, 0, 0.7071) is used; at 135 and 180 degrees the wall's normal takes its place. In
    // the opposite case the two vectors add up to zero, so there is no half-way direction at all,
    // and without the normal the model could not choose a side to turn by.
    const STCase cases[] = {
        {"a quarter turn", CVector3D(1.0f, 0.0f, 0.0f), CVector3D(0.0f, 0.0f, 1.0f), false},
        {"turned back", CVector3D(0.0f, 0.0f, -1.0f), CVector3D(0.7071f, 0.0f, 0.7071f), true},
        {"opposite", CVector3D(0.0f, 0.0f, -1.0f), CVector3D(0.0f, 0.0f, 1.0f), true},
    };
    Play("stealthrelax");
    player->cover = &rail;
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        player->facing = c.facing;
        player->renderedFacing = c.rendered;
        CVector3D half = c.facing + c.rendered;
        half.Normalize();
        const CVector3D v = c.towardWall ? rail.normal : half;
        // One frame blends the old rendered facing toward the chosen vector and makes it unit
        // length again. The aim is that vector and not the final facing.
        CVector3D expected = LerpVector(c.rendered, v, player->turnSpeed * FRAME);
        expected.Normalize();

        player->UpdateModelRotation();
        EXPECT_NEAR(player->renderedFacing.x, expected.x, 1e-4f);
        EXPECT_NEAR(player->renderedFacing.z, expected.z, 1e-4f);
        // The logical yaw follows the facing at once, while the rendered yaw lags behind with the
        // blend. The model is given the rendered one.
        EXPECT_NEAR(player->rotation.y, std::atan2(c.facing.x, c.facing.z), 1e-5f);
        EXPECT_NEAR(player->renderedRotation.y, std::atan2(expected.x, expected.z), 1e-4f);
        EXPECT_NEAR(player->model->GetRotation()->y, player->renderedRotation.y, 1e-6f);
    }
}

TEST_F(PlayerMovementTest, TheWalkingDirectionGivesTheYawAndStandingStillZeroesIt)
{
    struct STCase
    {
        const char* what;
        CVector3D heading;
        float yaw;
        CVector3D facing; // the facing after the step
    };
    // The order of the cases matters: standing still expects the facing that walking along -z left
    // behind, while its yaw drops to 0. Facing and yaw therefore disagree when he does not move.
    const STCase cases[] = {
        {"walking along +x", CVector3D(1.0f, 0.0f, 0.0f), 1.5707964f, CVector3D(1.0f, 0.0f, 0.0f)},
        {"walking along -z", CVector3D(0.0f, 0.0f, -1.0f), 3.1415927f,
         CVector3D(0.0f, 0.0f, -1.0f)},
        // No movement: the yaw is 0, and the facing of the last step stays.
        {"standing still", CVector3D(0.0f, 0.0f, 0.0f), 0.0f, CVector3D(0.0f, 0.0f, -1.0f)},
    };
    player->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        player->heading = c.heading;
        player->UpdateMovement();
        // A half turn may come out as plus or minus pi, which is the same direction, so only the
        // size is compared.
        EXPECT_NEAR(std::fabs(player->rotation.y), c.yaw, 1e-5f);
        EXPECT_NEAR(player->facing.x, c.facing.x, 1e-5f);
        EXPECT_NEAR(player->facing.z, c.facing.z, 1e-5f);
    }
}

TEST_F(PlayerMovementTest, TheHeadTurnsTowardANearCoworkerAndAnyZombieUpToTheLimit)
{
    struct STCase
    {
        const char* what;
        EEntityKind kind;
        CVector3D at;
        float neck; // where the neck settles
    };
    // Two distances are at work for a co-worker. At 40 the head turns, at 60 he is found as talk
    // target but the head stays straight, and at 80 he is not found. A zombie still turns the head
    // at 60. The first point is built from sine and cosine of 0.3, so its yaw is exactly 0.3; the
    // one at the left lies at -1.57 and is cut to -0.8.
    const STCase cases[] = {
        {"co-worker ahead at 40, a little right", EEntityKind::OfficeWorker,
         CVector3D(40.0f * std::sin(0.3f), 0.0f, 40.0f * std::cos(0.3f)), 0.3f},
        {"co-worker to the left, held at the limit", EEntityKind::OfficeWorker,
         CVector3D(-40.0f, 0.0f, 0.0f), -0.8f},
        {"co-worker at 60, found but too far", EEntityKind::OfficeWorker,
         CVector3D(60.0f, 0.0f, 0.0f), 0.0f},
        {"co-worker at 80, not found", EEntityKind::OfficeWorker, CVector3D(80.0f, 0.0f, 0.0f),
         0.0f},
        {"zombie at 60", EEntityKind::Zombie, CVector3D(0.0f, 0.0f, -60.0f), 0.8f},
        {"a prop is no partner", EEntityKind::DynamicCollision, CVector3D(20.0f, 0.0f, 0.0f), 0.0f},
    };
    Play("relax");
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Stand(c.kind, c.at);
        player->neckYaw = 0.0f;
        LookFrames(300);
        // A zombie straight behind is at the limit on either side.
        EXPECT_NEAR(c.kind == EEntityKind::Zombie ? std::fabs(player->neckYaw) : player->neckYaw,
                    c.neck, 1e-3f);
        // The 70 only separates the cases at 60 and 80 and is not the search range itself. The
        // zombie goes by the default name "coworker" too, so he counts as found here.
        EXPECT_EQ(player->talkTargetName == "coworker",
                  c.at.GetMagnitude() < 70.0f && c.kind != EEntityKind::DynamicCollision);
        Leave();
    }
}

TEST_F(PlayerMovementTest, TheHeadStaysStraightWhileTheModelIsOffsetOrCrouched)
{
    Play("relax");
    // He stands at 45 degrees and about 28 away, near enough to turn the head. A straight neck is
    // thus due to the offset or the cover and not to a lack of company.
    Stand(EEntityKind::OfficeWorker, CVector3D(20.0f, 0.0f, 20.0f));
    player->rootOffset = CVector3D(0.0f, 0.0f, -0.6f);
    player->neckYaw = 0.5f;
    LookFrames(1);
    // With the model offset the neck is set to zero in a single frame, without easing, hence the
    // exact comparison.
    EXPECT_EQ(player->neckYaw, 0.0f);

    // Low cover: the neck eases back and the spine is straightened at once.
    player->rootOffset = CVector3D(0.0f, 0.0f, 0.0f);
    rail.lowCover = true;
    player->cover = &rail;
    player->neckYaw = 0.5f;
    player->spineYaw = player->spineYawTarget = 0.4f;
    LookFrames(1);
    EXPECT_NEAR(player->neckYaw, 0.5f * (1.0f - 5.0f * FRAME), 1e-5f);
    EXPECT_EQ(player->spineYaw, 0.0f);
    EXPECT_EQ(player->spineYawTarget, 0.0f);
    Leave();
}

TEST_F(PlayerMovementTest, TheLighterLightsTheWayOnlyDuringThePowerCut)
{
    CFakeModel sphere;
    game.device.shadowSphere = &sphere;
    // Effects are counted from here, so those made during set-up do not matter.
    const size_t effects = game.device.fxManager.created.size();
    const CVector3D away(5.0f, 5.0f, 5.0f);
    // A marker position: as long as the sphere stays there, nothing has moved it.
    sphere.position = away;

    player->UpdateLighterLight();
    EXPECT_EQ(sphere.position.x, away.x) << "the lights are on";
    EXPECT_EQ(game.device.fxManager.created.size(), effects);

    CGameStateManager::GetInstance()->m_powerOff = true;
    player->UpdateLighterLight();
    CVector3D hand;
    // The light sits at a fixed point in the player's own space, so the expected position turns
    // and moves with him.
    player->LocalToWorld(hand, CVector3D(2.0f, 0.0f, 2.0f));
    EXPECT_NEAR(sphere.position.x, hand.x, 1e-4f);
    EXPECT_NEAR(sphere.position.y, hand.y, 1e-4f);
    EXPECT_NEAR(sphere.position.z, hand.z, 1e-4f);
    ASSERT_EQ(game.device.fxManager.created.size(), effects + 1);
    EXPECT_EQ(game.device.fxManager.created.back().type, 57);
    EXPECT_FLOAT_EQ(game.device.fxManager.created.back().scale, 0.05f);

    // Late in a synced scene the light goes out of the way, and no flame is drawn.
    player->syncedAction->active = true;
    Play("zombiecatchbackfail");
    player->UpdateLighterLight();
    // The sphere is parked 100 below the player instead of being removed, and the unchanged count
    // shows that this call made no flame.
    EXPECT_NEAR(sphere.position.y, player->position.y - 100.0f, 1e-4f);
    EXPECT_EQ(game.device.fxManager.created.size(), effects + 1);
    player->syncedAction->active = false;
    // The sphere is a local of this test, so the device must let go of it before it is destroyed.
    game.device.shadowSphere = nullptr;
}

TEST_F(PlayerMovementTest, FallingWithTheBuildingMovesOnlyThePlayerDownAndTheAnimation)
{
    // Gives the fake animation a length, so that the elapsed time has room to advance during the
    // fall.
    static_cast<CFakeModel*>(player->model)->SetAnimationTimes("relax", 0.0f, 2.0f);
    Play("relax");
    const float before = player->actions->current->elapsed;
    player->health = 100.0f;
    player->FallWithBuilding(0.1f);
    player->FallWithBuilding(0.1f);
    // The speed grows by 500 dt² each frame: -5, then -10, moved by a tenth of each.
    EXPECT_NEAR(player->position.y, -0.5f - 1.0f, 1e-4f);
    EXPECT_NEAR(player->renderedPosition.y, player->position.y, 1e-6f);
    EXPECT_FLOAT_EQ(player->frameTime, 0.1f);
    // The fall drives the animation itself, as nothing else updates the player in these two calls.
    EXPECT_GT(player->actions->current->elapsed, before);

    // Only in the explosion's story state once the building is destroyed, and not while he
    // jumps to the helicopter.
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    pStory->m_state = 33;
    EXPECT_FALSE(player->FallsWithBuilding());
    pStory->m_state = STORY_STATE_ROOF_BATTLE;
    EXPECT_FALSE(player->FallsWithBuilding()) << "the roof battle is fought on a standing building";
    // This sequence is a local made current in the singleton manager, so SetCurrent(nullptr) has
    // to run before the test ends.
    CTimeLineBuildingExplodes explosion;
    explosion.exteriorDestroyed = true;
    CTimeLineManager::GetInstance()->SetCurrent(&explosion);
    ASSERT_TRUE(pStory->IsBuildingDestroyed());
    EXPECT_TRUE(player->FallsWithBuilding());
    // The action table may lack the jump. The check needs no more than an action of that name
    // being current, so a bare one is added.
    CAction* pJump = player->actions->GetAction("jumptoarnoldinit");
    if (!pJump)
        pJump = player->actions->AddAction("jumptoarnoldinit", "", 0, 3, 0.0f, true, false, false);
    player->actions->SetAction(pJump);
    EXPECT_FALSE(player->FallsWithBuilding());

    // A whole frame in that state is only the fall: no regeneration, no input. (The jump put
    // its own sequence on.)
    Play("relax");
    CTimeLineManager::GetInstance()->SetCurrent(&explosion);
    // Health lies below the 200 a fresh player can have, so any regeneration in this frame would
    // show as a change.
    player->health = 100.0f;
    const float y = player->position.y;
    player->Update(0.1f);
    EXPECT_LT(player->position.y, y);
    EXPECT_EQ(player->health, 100.0f);
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    pStory->m_state = 0;
}

TEST_F(PlayerMovementTest, AHeldPlayerIsNotPushedAndThePanelOpensOnTheCurrentFloor)
{
    Play("relax");
    EXPECT_TRUE(player->IsPushableBy(nullptr));
    player->scriptedEngagement = 1;
    EXPECT_FALSE(player->IsPushableBy(nullptr));
    player->scriptedEngagement = 0;

    floor.floorIndex = 4;
    // Differs from the floor's index on purpose, so that Activate has to overwrite it.
    player->selectedFloor = 1;
    player->Activate();
    EXPECT_EQ(player->selectedFloor, 4);
}

namespace
{
// A usable object whose interact action the test chooses; it counts its interactions.
class CInteractive : public CBaseEntity
{
  public:
    // Whoever asks gets the current case's action, so a single object can play dynamite, machine
    // and light switch in turn.
    CKvoString GetInteractAction(CBaseEntity*) override { return action; }
    bool CanInteract() override { return true; }
    void BeginInteract() override { ++interactions; }
    CKvoString action;
    int interactions = 0;
};
} // namespace

TEST_F(PlayerMovementTest, BOnTheDynamiteOrTheVendingMachinePlaysItsSequence)
{
    struct STCase
    {
        const char* action;
        bool sequence; // a sequence is played instead of an interaction
        // Read only when a sequence is expected; for the light switch it is a filler.
        ETimeLine id;
    };
    const STCase cases[] = {
        {"PickDynamite", true, ETimeLine::PickDynamite},
        {"usemachine", true, ETimeLine::UseVendingMachine},
        {"lightswitch", false, ETimeLine::Intro},
    };
    CTimeLineManager* pTimelines = CTimeLineManager::GetInstance();
    pTimelines->RegisterAll();
    CInteractive target;
    target.name = "target";
    // The player knows his target by name only, so the object has to be in the world's list to be
    // found. It is a local and is taken out again at the end.
    world->pendingEntities.PushBack(&target);
    player->targetName = "target";
    player->SetHeldItem(CKvoString(""));
    Play("relax");
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(c.action);
        // Clears the previous case's sequence. Otherwise the light switch case would find the
        // vending machine's still current.
        pTimelines->SetCurrent(nullptr);
        target.action = c.action;
        target.interactions = 0;
        // A press counts only while the button is armed, and the case before has used that up.
        player->rearmB = true;
        game.device.input.players[0].pressed[PAD_BUTTON_B] = 1;
        player->Think();
        game.device.input.players[0].pressed[PAD_BUTTON_B] = 0;
        EXPECT_EQ(target.interactions, c.sequence ? 0 : 1);
        if (c.sequence)
        {
            EXPECT_TRUE(pTimelines->IsPlaying(c.id));
        }
        else
        {
            EXPECT_EQ(pTimelines->GetCurrent(), nullptr);
        }
    }
    // The machine's sequence was told which machine and which action before it played.
    auto* pUse =
        dynamic_cast<CTimeLineUseVendingMachine*>(pTimelines->Get(ETimeLine::UseVendingMachine));
    ASSERT_NE(pUse, nullptr);
    // Preparation happened once over the three cases, so the dynamite and the switch left the
    // machine's sequence alone.
    EXPECT_EQ(pUse->prepareCalls, 1);
    EXPECT_EQ(pUse->m_machine, &target);
    EXPECT_STREQ(pUse->m_actionName.GetText(), "usemachine");
    pTimelines->SetCurrent(nullptr);
    world->pendingEntities.Remove(&target);
}

TEST_F(PlayerMovementTest, SequencesHoldTheHeadAtTheirOwnAngles)
{
    struct STCase
    {
        ETimeLine sequence;
        int32_t stateValue;
        float neck;
    };
    // Each sequence is tried with a state value that holds the head and one that lets it return to
    // 0. For ZombieFire the holding value is 0, for the other two it is 1. The -1.25 goes beyond
    // the 0.8 at which looking at a neighbour stops, so that limit does not apply here.
    const STCase cases[] = {
        {ETimeLine::ZombieFire, 0, -1.25f},     {ETimeLine::ZombieFire, 1, 0.0f},
        {ETimeLine::DickHeadEscapes, 1, -0.8f}, {ETimeLine::DickHeadEscapes, 0, 0.0f},
        {ETimeLine::FirstAgent, 1, 0.75f},      {ETimeLine::FirstAgent, 0, 0.0f},
    };
    CTimeLineManager* pTimelines = CTimeLineManager::GetInstance();
    pTimelines->RegisterAll();
    Play("relax");
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.sequence) * 10 + c.stateValue);
        CTimeLine* pSequence = pTimelines->Get(c.sequence);
        pSequence->m_stateValue = c.stateValue;
        pTimelines->SetCurrent(pSequence);
        // Starts off centre, so that the cases expecting 0 prove a movement back.
        player->neckYaw = 0.3f;
        LookFrames(300);
        EXPECT_NEAR(player->neckYaw, c.neck, 1e-3f);
        // The manager keeps these sequence objects after the test, so the value is put back.
        pSequence->m_stateValue = 0;
    }
    // In the intro the head turns to the one he is introduced to.
    pTimelines->SetCurrent(pTimelines->Get(ETimeLine::Initial));
    CCharacterEntity* pIntro =
        Stand(EEntityKind::OfficeWorker, CVector3D(-30.0f, 0.0f, 30.0f), "PAWNINTROTALK");
    // He is listed in the world as well as on the floor, and must leave both before Leave destroys
    // him. At (-30, 30) his yaw is -0.785, just inside the 0.8 limit.
    world->pendingEntities.PushBack(pIntro);
    player->neckYaw = 0.0f;
    LookFrames(300);
    EXPECT_NEAR(player->neckYaw, -0.785398f, 1e-3f);
    world->pendingEntities.Remove(pIntro);
    pTimelines->SetCurrent(nullptr);
    Leave();
}
