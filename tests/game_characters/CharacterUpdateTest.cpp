// The character's set-up, its throttled update in its five states, and its timers.
#include "CharacterTestKit.h"
#include "entities/SyncedAction.h"

#include "entities/AttachableMeshes.h"
#include "player/Player.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"

#include <cmath>
#include <set>
#include <string>

// Drives a character by hand-fed frame times and reads back its counters, timers and accumulators
// to pin down when a full update runs and when it is skipped. Time gathers in an accumulator until
// the interval chosen from view, distance and frame cap is reached, and then one think step
// receives all the gathered time. Dialogue and animation advance in the frames between, while
// death, knock-back, being carried and synced scenes bypass that path. Timers that count down by
// the character's frame time are checked separately. The world, the timer and the timeline manager
// are shared state, so the tests set them before asking for an interval.
class CharacterUpdateTest : public CharacterTest
{
};

TEST_F(CharacterUpdateTest, ConstructionGivesTheCharacterDefaults)
{
    // Built directly rather than through MakeCharacter, so the values below come from the
    // constructor alone.
    CCharacterEntity c;
    EXPECT_EQ(c.kind, EEntityKind::Character);
    EXPECT_TRUE(c.registryFlag);
    // The starting value may differ from one character to the next, so only its range is checked;
    // tests that count frames set the accumulator themselves.
    EXPECT_GE(c.updateAccumulator, 0.0f);
    EXPECT_LE(c.updateAccumulator, CCharacterEntity::UPDATE_SPREAD);
    EXPECT_FLOAT_EQ(c.blinkTime, 3.0f);
    // A negative time means the timer is off, which is why IsInvulnerable answers false for a new
    // character.
    EXPECT_FLOAT_EQ(c.moodTime, -1.0f);
    EXPECT_FLOAT_EQ(c.invulnerableTime, -1.0f);
    EXPECT_TRUE(c.canMove);
    EXPECT_TRUE(c.canSteer);
    EXPECT_FALSE(c.IsInvulnerable());
    EXPECT_STREQ(c.GetHeldItemName(), "");
}

TEST_F(CharacterUpdateTest, InitShowsTheBubbleSetsTheBlinkMaterialActionsAndItemMaterials)
{
    CRecordingModel made;
    AddLocomotionAnimations(made);
    CModelDevice device;
    device.model = &made;
    // Declared after the device: the bubble pictures go back to it when the character goes.
    auto owned = std::make_unique<CTestCharacter>();
    CTestCharacter* c = owned.get();
    c->device = &device;
    c->floor = &floor;
    c->Init("pawn_final");

    // Asserted rather than expected, because the next line indexes the first entry.
    ASSERT_EQ(device.files.size(), 1u);
    EXPECT_EQ(device.files[0], "models/pawn_final/pawn_final.cds");
    EXPECT_EQ(c->model, &made);
    ASSERT_NE(c->bubbleBackground, nullptr);
    ASSERT_NE(c->bubbleArrow, nullptr);
    EXPECT_FLOAT_EQ(made.receiveShadow, 0.7f);
    EXPECT_FLOAT_EQ(made.outline, 0.25f);
    EXPECT_FLOAT_EQ(made.meshOutline["eyeL"], 0.2f);
    EXPECT_FLOAT_EQ(made.meshOutline["eyeR"], 0.2f);
    ASSERT_FALSE(device.materials.empty());
    // The blink texture is taken from the orrin_final folder although the character was set up as
    // pawn_final, so it does not depend on the model name.
    EXPECT_EQ(device.materials.back(), "orrin_blink models/orrin_final/orrin_blink.bmp 31");
    EXPECT_EQ(c->blinkMaterial, 42);
    ASSERT_NE(c->actions, nullptr);
    ASSERT_NE(c->actions->current, nullptr);
    EXPECT_TRUE(c->actions->current->name == "relax");

    // The world's "furniture1", "furniture2", "zombiedick" and "agentmaterial" materials.
    EXPECT_EQ(made.meshMaterial["chair1"], world->materialIds[0]);
    EXPECT_EQ(made.meshMaterial["whiskybottle"], world->materialIds[0]);
    EXPECT_EQ(made.meshMaterial["computer1"], world->materialIds[1]);
    EXPECT_EQ(made.meshMaterial["picture6"], world->materialIds[1]);
    EXPECT_EQ(made.meshMaterial["dickhead"], world->materialIds[7]);
    EXPECT_EQ(made.meshMaterial["gun"], world->materialIds[11]);
    EXPECT_EQ(made.meshMaterial["door_piece"], world->materialIds[0]);
    // Only meshes the model has: a misspelt name would leave the real mesh in its own colours.
    std::set<std::string> attachable;
    for (const STAttachableMesh& mesh : ATTACHABLE_MESHES)
        attachable.insert(mesh.name);
    for (const auto& [mesh, material] : made.meshMaterial)
        EXPECT_EQ(attachable.count(mesh), 1u) << mesh;
    // Asked with count, since reading through [] would add the missing name to the map and hide
    // the difference.
    EXPECT_EQ(made.meshMaterial.count("fistL"), 0u);
    EXPECT_FALSE(made.IsMeshVisible("dynamite"));
    EXPECT_FALSE(made.IsMeshVisible("lighter"));
    // The model is a local of this test, so the character gives up its pointer before it is
    // destroyed at the end of the scope.
    c->model = nullptr;
}

TEST_F(CharacterUpdateTest, UpdateIntervalByViewDistanceAndFrameCap)
{
    CTestCharacter* c = MakeCharacter("worker");
    CPlayer player;
    struct STCase
    {
        const char* what;
        bool capped;
        bool hasModel;
        bool inView;
        bool hasPlayer;
        float distance;
        // The expected result: a negative interval means an update in every frame, a positive one
        // the seconds to gather between full updates.
        float interval;
    };
    // The rows also fix which condition wins. The frame cap beats both the missing model and being
    // out of view, a missing model gives 0 even at distance 500, and being out of view gives 0.1
    // even at distance 50, where a visible character would update every frame. The last three rows
    // sample the distance bands and do not pin their exact borders.
    const STCase cases[] = {
        {"frame rate capped", true, false, false, true, 500.0f, -1.0f},
        {"no model", false, false, true, true, 500.0f, 0.0f},
        {"out of view", false, true, false, true, 50.0f, 0.1f},
        {"no player", false, true, true, false, 0.0f, -1.0f},
        {"near", false, true, true, true, 99.0f, -1.0f},
        {"middle", false, true, true, true, 150.0f, 1.0f / 30.0f},
        {"far", false, true, true, true, 250.0f, 0.05f},
    };
    for (const STCase& k : cases)
    {
        SCOPED_TRACE(k.what);
        CTimer::GetInstance().m_fMinFrameTime = k.capped ? 1.0f / 30.0f : -1.0f;
        c->model = k.hasModel ? &model : nullptr;
        model.inFrustum = k.inView;
        world->player = k.hasPlayer ? &player : nullptr;
        player.position = CVector3D(k.distance, 0.0f, 0.0f);
        // With the character at the origin, the player's x is the distance itself.
        c->renderedPosition = CVector3D(0.0f, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(c->GetUpdateInterval(), k.interval);
    }
    // The timer is a singleton that outlives the test, so it is left uncapped for whatever runs
    // next.
    CTimer::GetInstance().m_fMinFrameTime = -1.0f;

    // Every character is updated every frame while the sequence of timeline 7 plays.
    c->model = &model;
    model.inFrustum = true;
    world->player = &player;
    // The same distance gave 0.05 in the table, so a result of -1 can only come from the current
    // timeline.
    player.position = CVector3D(250.0f, 0.0f, 0.0f);
    CTimeLineManager* timelines = CTimeLineManager::GetInstance();
    CTimeLine* t7 = timelines->Get(ETimeLine::OrrinWarnsDick);
    ASSERT_NE(t7, nullptr);
    timelines->SetCurrent(t7);
    EXPECT_FLOAT_EQ(c->GetUpdateInterval(), -1.0f);
    // The manager is shared as well; a timeline left current would switch off throttling in later
    // tests.
    timelines->SetCurrent(nullptr);
}

TEST_F(CharacterUpdateTest, OffScreenCharacterUpdatesFullyEveryTenthOfASecondWithTheWholeTime)
{
    CTestCharacter* c = MakeCharacter("worker");
    model.inFrustum = false;
    // Replaces the starting value from construction, so that the frame in which the interval is
    // reached is known.
    c->updateAccumulator = 0.0f;
    for (int i = 0; i < 4; ++i)
        c->Update(0.03f);
    // 0.03, 0.06, 0.09 gather; at 0.12 the full update takes all of it.
    ASSERT_EQ(c->thinks, 1);
    EXPECT_FLOAT_EQ(c->thinkFrameTimes[0], 0.12f);
    EXPECT_FLOAT_EQ(c->frameTime, 0.12f);
    // Only one interval is subtracted: 0.12 - 0.1 leaves 0.02 towards the next full update,
    // although the think step was given the whole 0.12.
    EXPECT_NEAR(c->updateAccumulator, 0.02f, 1e-6f);
    EXPECT_FLOAT_EQ(c->smoothingReference, 0.1f);
    // Dialogue runs in every frame, full or not.
    EXPECT_EQ(c->dialogueUpdates, 4);
}

TEST_F(CharacterUpdateTest, AccumulatorExactlyAtTheIntervalRunsAFullUpdateAndKeepsItsValue)
{
    CTestCharacter* c = MakeCharacter("worker");
    c->useFixedInterval = true;
    // 0.125 + 0.125 is exactly 0.25 in binary floating point, so rounding cannot push the sum to
    // either side of the interval.
    c->fixedInterval = 0.25f;
    c->updateAccumulator = 0.125f;
    c->Update(0.125f);
    EXPECT_EQ(c->thinks, 1);
    EXPECT_FLOAT_EQ(c->frameTime, 0.25f);
    // Reaching the interval is enough to trigger the update, but nothing is subtracted on an exact
    // hit, so the accumulator stays at 0.25 instead of dropping to 0.
    EXPECT_FLOAT_EQ(c->updateAccumulator, 0.25f);
}

TEST_F(CharacterUpdateTest, ThrottledFramesAdvanceTheAnimationByExactlyTheirSummedTime)
{
    CTestCharacter* c = MakeCharacter("worker");
    // Long enough that the 0.15 s played here cannot reach the end of the animation and disturb
    // the elapsed time.
    model.SetAnimationLength("relax", 10.0f);
    c->useFixedInterval = true;
    c->fixedInterval = 1.0f; // no full update in these frames
    c->updateAccumulator = 0.0f;
    c->actions->current->elapsed = 0.0f;
    for (int i = 0; i < 10; ++i)
        c->Update(0.015f);
    EXPECT_EQ(c->thinks, 0);
    // Steps of 0.03 s every second frame; nothing is handed over twice.
    EXPECT_NEAR(c->actions->current->elapsed, 0.15f, 1e-6f);
    // Ten frames make five full pairs, so no time is left waiting; an odd number of frames would
    // leave 0.015 s here.
    EXPECT_FLOAT_EQ(c->animationAccumulator, 0.0f);
}

TEST_F(CharacterUpdateTest, DeadCharacterRunsOnlyItsCorpseStep)
{
    CTestCharacter* c = MakeCharacter("worker");
    c->deathMode = 1;
    // Both timers are set to the half second that the five frames add up to, so they would visibly
    // run down if a dead character still counted them.
    c->blinkTime = 0.5f;
    c->moodTime = 0.5f;
    const float elapsed = c->actions->current->elapsed;
    for (int i = 0; i < 5; ++i)
        c->Update(0.1f);
    EXPECT_EQ(c->corpseUpdates, 5);
    EXPECT_EQ(c->thinks, 0);
    EXPECT_EQ(c->dialogueUpdates, 0);
    EXPECT_FLOAT_EQ(c->blinkTime, 0.5f);
    EXPECT_FLOAT_EQ(c->moodTime, 0.5f);
    EXPECT_FLOAT_EQ(c->actions->current->elapsed, elapsed);
}

TEST_F(CharacterUpdateTest, TimersSwitchedOffStayOffAndTheDeadNeverBlink)
{
    CTestCharacter* c = MakeCharacter("worker");
    // UpdateTimers counts by this stored frame time. One second is longer than the 0.5 s timers
    // below, so a single call runs each of them out.
    c->frameTime = 1.0f;

    // A mood of -1 never counts and never ends.
    c->moodTime = -1.0f;
    c->health = 50.0f;
    c->blinkTime = 0.5f;
    c->UpdateTimers();
    EXPECT_FLOAT_EQ(c->moodTime, -1.0f);
    EXPECT_EQ(c->moodCalls, 0);
    EXPECT_EQ(c->blinks, 1);
    // After a blink the timer is set anew to somewhere from 1 to 3 seconds, so only the range can
    // be checked.
    EXPECT_GE(c->blinkTime, 1.0f);
    EXPECT_LE(c->blinkTime, 3.0f);

    // A running mood ends at 0 with SetMood; a character with health 0 never blinks.
    c->moodTime = 0.5f;
    c->health = 0.0f;
    c->blinkTime = 0.5f;
    c->UpdateTimers();
    EXPECT_EQ(c->moodCalls, 1);
    EXPECT_EQ(c->blinks, 1);
    // Without health the timer still runs down, but it stops at 0 and is not set anew.
    EXPECT_FLOAT_EQ(c->blinkTime, 0.0f);

    // Invulnerability counts down to 0 and then answers false.
    c->invulnerableTime = 0.5f;
    EXPECT_TRUE(c->IsInvulnerable());
    c->UpdateTimers();
    EXPECT_FALSE(c->IsInvulnerable());
}

TEST_F(CharacterUpdateTest, KnockedBackSyncedAndCarriedStatesSkipTheThrottledUpdate)
{
    CTestCharacter* c = MakeCharacter("worker");
    // The accumulator starts empty and the flags are raised one at a time, so each update below
    // tests a single state.
    c->updateAccumulator = 0.0f;
    c->knockBack.active = true;
    c->Update(0.1f);
    c->knockBack.active = false;

    c->isCarried = true;
    c->Update(0.1f);
    c->isCarried = false;
    // Checked after both states: neither a knocked-back nor a carried character thinks or goes on
    // with its dialogue.
    EXPECT_EQ(c->thinks, 0);
    EXPECT_EQ(c->dialogueUpdates, 0);

    // In a synced scene the scene moves him; only his line goes on.
    if (!c->syncedAction)
        c->syncedAction = new CSyncedAction(c->name.GetText());
    c->syncedAction->active = true;
    c->Update(0.1f);
    c->syncedAction->active = false;
    EXPECT_EQ(c->thinks, 0);
    EXPECT_EQ(c->dialogueUpdates, 1);

    // Normal again: every frame near the player, or without one.
    c->Update(0.1f);
    EXPECT_EQ(c->thinks, 1);
}

TEST_F(CharacterUpdateTest, TargetWithoutAnEntityOfThatNameIsNull)
{
    CTestCharacter* c = MakeCharacter("worker");
    CTestCharacter* other = MakeCharacter("boss");
    // No target name has been set yet, which gives null just as an unknown name does.
    EXPECT_EQ(c->GetTarget(), nullptr);
    c->targetName = "nobody";
    EXPECT_EQ(c->GetTarget(), nullptr);
    c->targetName = "boss";
    EXPECT_EQ(c->GetTarget(), other);
}

TEST_F(CharacterUpdateTest, ForcedMoveCountsDownToZero)
{
    STForcedMove move;
    EXPECT_FALSE(move.IsActive());
    move.timeLeft = 0.25f;
    EXPECT_TRUE(move.IsActive());
    move.Update(0.125f);
    EXPECT_TRUE(move.IsActive());
    // Overshoots on purpose: 0.125 s is left and 0.5 s passes, so the time must stop at 0 rather
    // than become -0.375.
    move.Update(0.5f);
    EXPECT_FLOAT_EQ(move.timeLeft, 0.0f);
    EXPECT_FALSE(move.IsActive());
}
