// Brad, zombie Brad, Dick and Dick after the finale, and Mike: what blows do to them, their
// frame events, their faces and eyebrows, Dick's chair, the finale's provocation and Mike's
// smoking, talking and death.
#include "../game_sound/SoundTestSupport.h"
#include "StoryTestKit.h"

#include "FakeSteamClient.h"

#include "story/cast/AIBradZombie.h"
#include "app/ArchiveSet.h"
#include "app/ResourceStartup.h"
#include "app/SteamManager.h"
#include "floor/FloorFiles.h"
#include "floor/Tile.h"
#include "shared/Timer.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "sound/SoundManager.h"
#include "story/cast/Brad.h"
#include "story/cast/Dick.h"
#include "story/cast/DickZombie.h"
#include "story/cast/Mike.h"

#include <cmath>
#include <cstdio>

namespace
{
// Fills the numbers 0 to 3 into the pattern and returns the index of the one mesh that shows:
// face2 alone gives 2. None gives -1 and a second one gives -2. Both are negative, so a caller
// rules them out with a single check for at least 0.
int VisibleOf(CFakeModel& model, const char* pattern)
{
    int shown = -1;
    for (int i = 0; i < 4; ++i)
    {
        char mesh[16];
        std::snprintf(mesh, sizeof mesh, pattern, i);
        if (model.meshVisible[mesh])
        {
            if (shown >= 0)
                return -2; // more than one
            shown = i;
        }
    }
    return shown;
}
} // namespace

class StoryCharacters : public StoryTest
{
};

// --- Brad -----------------------------------------------------------------------------------

TEST_F(StoryCharacters, BradShrugsOffBlowsAndPushesAndStartsWorkingOut)
{
    CBrad* brad = Make<CBrad>("BRAD", 5, 5, "brad_final");
    MakePlayer(5, 6);
    EXPECT_EQ(Current(brad), "workout");
    EXPECT_TRUE(brad->IsActionLocked());
    // A blow of 30 from the player would show in his health, which must stay at the starting
    // value.
    brad->TakeHit(30.0f, &player, player.position);
    EXPECT_FLOAT_EQ(brad->health, CPawn::START_HEALTH);
    EXPECT_FALSE(brad->IsPushableBy(&player));
    EXPECT_EQ(brad->ai->blockerMask, 0);
}

TEST_F(StoryCharacters, BradsGrabShakesOnlyAtFrameNineOfItsStart)
{
    CBrad* brad = Make<CBrad>("BRAD", 5, 5, "brad_final");
    struct STCase
    {
        const char* action;
        int frame;
        // Frames 8 and 10 enclose the one that shakes. The loop's frame 9 shows that the action's
        // name matters as well as the number.
        bool shakes;
    } cases[] = {{"bradgrabzombieinit", 9, true},
                 {"bradgrabzombieinit", 8, false},
                 {"bradgrabzombieinit", 10, false},
                 {"bradgrabzombieloop", 9, false}};
    for (const STCase& c : cases)
    {
        // Cleared before each case, or the shake of the first one would still be running in the
        // next and look like its own.
        CGameCamera::GetInstance()->shakeTime = 0.0f;
        brad->OnActionFrame(c.action, c.frame);
        EXPECT_EQ(ShakeTime() > 0.0f, c.shakes) << c.action << " " << c.frame;
    }
}

TEST_F(StoryCharacters, RandomFacesShowOneFaceAndNeverTheLastOneAgain)
{
    CBrad* brad = Make<CBrad>("BRAD", 5, 5, "brad_final");
    // No face has the index -1, so the first pick passes whatever it is.
    int last = -1;
    // The picks are random, so many are made: a repeated face could easily be missed in a few.
    for (int i = 0; i < 200; ++i)
    {
        brad->PickRandomFace();
        const int face = VisibleOf(ModelOf(brad), "face%i");
        ASSERT_GE(face, 0) << "exactly one face shows";
        EXPECT_NE(face, last);
        last = face;
    }
}

TEST_F(StoryCharacters, BradsNeckFollowsALookedAtEntityUpToItsLimit)
{
    CBrad* brad = Make<CBrad>("BRAD", 5, 5, "brad_final");
    // This model records the bone's rotation. Brad's own model is kept aside and put back at the
    // end, because the local one dies with the test and he would be left with a dangling pointer.
    CBoneRecordingModel neckModel;
    IModel* own = brad->model;
    brad->model = &neckModel;
    CZombie* right = MakeZombie("RIGHT", 9, 5);
    // The target is given by name alone, so he has to find the entity himself.
    brad->lookTargetName = "RIGHT";
    // Both drawn positions are set by hand, as no frame has placed them.
    brad->renderedPosition = brad->position;
    right->renderedPosition = right->position;

    // The neck moves by Brad's own frame time, whatever the frame clock's delta says.
    CTimer::GetInstance().m_fDelta = 1.0f;
    brad->frameTime = 1.0f / 30.0f;
    // The target's name is set but his look time is still zero. Even after ninety updates the neck
    // must not have moved.
    for (int i = 0; i < 90; ++i)
        brad->UpdateHeadLook();
    // Facing +z, the target lies to +x: the full allowed turn, and the bone shows it.
    EXPECT_EQ(brad->neckYaw, 0.0f) << "no look time: no target";
    brad->lookTime = 1.0f;
    brad->UpdateHeadLook();
    // Only the size of the turn is compared, so the test does not depend on which sign means left
    // or right.
    EXPECT_NEAR(std::fabs(brad->neckYaw), CBrad::NECK_LIMIT / 6.0f, 1e-3f) << "a sixth of the way";
    for (int i = 0; i < 90; ++i)
        brad->UpdateHeadLook();
    EXPECT_NEAR(std::fabs(brad->neckYaw), CBrad::NECK_LIMIT, 1e-3f);
    // The bone must receive the very angle held in neckYaw. A check of the field alone would miss
    // a turn that never reaches the model.
    EXPECT_FLOAT_EQ(neckModel.rotations["neck"].y, brad->neckYaw);
    // The name stays set and the target has not moved. Running out of look time is enough to bring
    // the neck back to the middle.
    brad->lookTime = 0.0f;
    for (int i = 0; i < 90; ++i)
        brad->UpdateHeadLook();
    EXPECT_NEAR(brad->neckYaw, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(neckModel.rotations["neck"].y, brad->neckYaw);
    brad->model = own;
}

// --- Zombie Brad -----------------------------------------------------------------------------

TEST_F(StoryCharacters, ZombieBradsBlowAtFrameTwelveHurtsOnlyHisTarget)
{
    CBradZombie* brad = Make<CBradZombie>("BRADZOMBIE", 5, 5, "brad_zombie");
    CPawn* victim = Make<CPawn>("VICTIM", 5, 6, "pawn_final");
    CPawn* bystander = Make<CPawn>("BYSTANDER", 6, 5, "pawn_final");
    ASSERT_NE(dynamic_cast<CAIBradZombie*>(brad->ai), nullptr);
    // The blow finds its victim through the AI's target name. The bystander also stands one cell
    // from Brad, so it is not distance that spares him.
    brad->ai->targetName = "VICTIM";
    // Frames 0 to 20 include the one that strikes. The victim must lose exactly one BLOW_DAMAGE,
    // so no second frame of the swing may hurt.
    RunFrames(brad, "attack2", 0, 20);
    EXPECT_FLOAT_EQ(victim->health, CPawn::START_HEALTH - CBradZombie::BLOW_DAMAGE);
    EXPECT_FLOAT_EQ(bystander->health, CPawn::START_HEALTH);
}

TEST_F(StoryCharacters, ZombieBradGrowlsAtFifteenAndEatsTheDynamiteFromEighteen)
{
    CBradZombie* brad = Make<CBradZombie>("BRADZOMBIE", 5, 5, "brad_zombie");
    EXPECT_FALSE(ModelOf(brad).meshVisible["dynamite"]);
    RunFrames(brad, "angry", 0, 14);
    EXPECT_EQ(ShakeTime(), 0.0f);
    brad->OnActionFrame("angry", 15);
    EXPECT_FLOAT_EQ(ShakeTime(), 0.75f);

    // Brad is given no pointer to the stick. It carries the name DYNAMITE so that he can find it.
    CTestCharacter* stick = MakeCharacter("DYNAMITE");
    RunFrames(brad, "eatdynamite", 0, 17);
    EXPECT_FALSE(stick->killed);
    EXPECT_FALSE(ModelOf(brad).meshVisible["dynamite"]);
    // At this frame the entity in the world is killed and the mesh on his own model appears, so
    // there is one stick to see before and after.
    brad->OnActionFrame("eatdynamite", 18);
    EXPECT_TRUE(stick->killed);
    EXPECT_TRUE(ModelOf(brad).meshVisible["dynamite"]);
    EXPECT_EQ(Effects(EFFECT_FUSE_SPARKS), 0);
    // One spark effect per frame from 19 to 59 makes 59 - 19 + 1 = 41. Frame 18 gives none, and
    // frame 60 hides the mesh and adds none.
    for (int f = 19; f <= 59; ++f)
        brad->OnActionFrame("eatdynamite", f);
    EXPECT_EQ(Effects(EFFECT_FUSE_SPARKS), 41);
    EXPECT_TRUE(ModelOf(brad).meshVisible["dynamite"]);
    brad->OnActionFrame("eatdynamite", 60);
    EXPECT_FALSE(ModelOf(brad).meshVisible["dynamite"]);
    EXPECT_EQ(Effects(EFFECT_FUSE_SPARKS), 41);
}

TEST_F(StoryCharacters, WhatHitsZombieBradBreaksAndABlowOfACharacterDoesNothing)
{
    CBradZombie* brad = Make<CBradZombie>("BRADZOMBIE", 5, 5, "brad_zombie");
    MakePlayer(5, 6);
    // The chair in the player's hands is what breaks. The player himself must keep his full
    // health.
    player.SetHeldItem(CKvoString("chair1"));
    brad->TakeHit(20.0f, &player, player.position);
    EXPECT_STREQ(player.GetHeldItemName(), "");
    EXPECT_FLOAT_EQ(player.health, player.maxHealth);

    const CVector3D zero(0.0f, 0.0f, 0.0f);
    // A thrown thing is its own attacker here, so it is the entity that gets killed, in contrast
    // to the chair that was held.
    CBaseEntity* thrown = world->CreateEntity("chair1", &zero, &zero, &floor);
    ASSERT_NE(thrown, nullptr);
    brad->TakeHit(20.0f, thrown, thrown->position);
    EXPECT_TRUE(thrown->killed);

    CPawn* worker = Make<CPawn>("WORKER", 6, 5, "pawn_final");
    // A character must not be treated like a thrown thing: the worker is neither killed nor hurt.
    // Brad's health is read once after this blow and so covers all three.
    brad->TakeHit(20.0f, worker, worker->position);
    EXPECT_FALSE(worker->killed);
    EXPECT_FLOAT_EQ(worker->health, CPawn::START_HEALTH);
    EXPECT_FLOAT_EQ(brad->health, CPawn::START_HEALTH);
}

TEST_F(StoryCharacters, ZombieBradKeepsHisBulkAfterWalkingThroughOthersWhenStuck)
{
    CBradZombie* brad = Make<CBradZombie>("BRADZOMBIE", 5, 5, "brad_zombie");
    EXPECT_FLOAT_EQ(brad->radius, CBradZombie::RADIUS);
    // A cell away: within his bulk and the worker's together.
    CPawn* worker = Make<CPawn>("WORKER", 6, 5, "pawn_final");
    // The state is switched on by hand, without walking him into anyone.
    brad->passThrough = true; // a stuck step lets him through
    // The worker still overlaps him, so this update must leave the state on; ending it here would
    // lock the two together.
    brad->UpdatePassThrough();
    EXPECT_TRUE(brad->passThrough) << "still inside the worker";
    // Moved far outside both radii, so the next update is free to end the state.
    worker->SetPositionNow(brad->position + CVector3D(0.0f, 0.0f, 100.0f));
    brad->UpdatePassThrough();
    EXPECT_FALSE(brad->passThrough);
    // The same constant is checked before and after, so a return to some common radius would be
    // caught here.
    EXPECT_FLOAT_EQ(brad->radius, CBradZombie::RADIUS);
}

// --- Dick --------------------------------------------------------------------------------------

TEST_F(StoryCharacters, AZombiesCatchOnDickAlwaysSucceedsAndDickAfterTheFinaleIsNeverCaught)
{
    // At the struggle's decision frame Dick loses whatever the dice say: the pair goes on into
    // the failed catch, never into the escape or back to the loop.
    CDick* dick = Make<CDick>("DICK", 5, 5, "dick_final");
    CZombie* zombie = MakeZombie("Z", 5, 6);
    // The scene objects are used through this pointer all through the loop, so a missing one stops
    // the test here.
    ASSERT_NE(dick->syncedAction, nullptr);
    for (int seed = 1; seed <= 8; ++seed)
    {
        // Each round restarts the random numbers from another seed, so eight different rolls are
        // tried and can be repeated exactly.
        KvoSrand(seed);
        // The casts give both pointers one common type, which the list in the loop needs.
        for (CCharacterEntity* who :
             {static_cast<CCharacterEntity*>(dick), static_cast<CCharacterEntity*>(zombie)})
        {
            CCharacterEntity* partner = who == dick ? zombie : static_cast<CCharacterEntity*>(dick);
            // The scene of the last round is closed before the new one is set, and it is opened
            // again only after its partner and action are in place.
            who->syncedAction->SetActive(false, false);
            who->syncedAction->Set(partner->name.GetText(), "zombiecatchfront", who->position,
                                   who->facing, 0.0f, 0.0f, false, false, 0);
            who->syncedAction->SetActive(true, false);
            Play(who, "zombiecatchfront", 44);
        }
        // Only Dick's frame event is sent. That the zombie changes too shows that one side's
        // decision moves the pair.
        dick->OnActionFrame("zombiecatchfront", 44);
        EXPECT_EQ(Current(dick), "zombiecatchfrontfail") << "seed " << seed;
        EXPECT_EQ(Current(zombie), "zombiecatchfrontfail") << "seed " << seed;
    }
    // The pair is released before the second half, so that neither is left in an open scene.
    zombie->syncedAction->SetActive(false, false);
    dick->syncedAction->SetActive(false, false);

    // Dick after the finale is one of the zombies: he has no catch scene to be caught in.
    CDickAfterFinal* after = Make<CDickAfterFinal>("DICKAF", 7, 7, "dick_final");
    CZombie* behind = MakeZombie("Z2", 7, 6);
    SetClock(500.0f);
    EXPECT_FALSE(behind->TryCatch(after));
    // A refused catch must not leave the zombie with a half-started scene.
    EXPECT_FALSE(behind->syncedAction->active);
}

TEST_F(StoryCharacters, SitOnChairSeatsDickOnHisChairOrOnANewOne)
{
    // The first round has his chair in the world; the second has to do without it.
    for (bool chairExists : {true, false})
    {
        SCOPED_TRACE(chairExists ? "his chair" : "no chair");
        CDick* dick = Make<CDick>(chairExists ? "DICK1" : "DICK2", 5, 5, "dick_final");
        const CVector3D zero(0.0f, 0.0f, 0.0f);
        CBaseEntity* own = nullptr;
        if (chairExists)
        {
            own = world->CreateEntity("chair1", &zero, &zero, &floor);
            ASSERT_NE(own, nullptr);
            // This name is all that makes the chair his: FindOwnChair searches for it.
            own->name = CDick::CHAIR_NAME;
        }
        dick->SitOnChair();
        CBaseEntity* chair = CDick::FindOwnChair();
        if (!chairExists)
        {
            ASSERT_EQ(chair, nullptr) << "the new chair keeps the factory's name";
            // The new chair still waits among the pending entities and can be told by its type,
            // chair3. His own in the first round was a chair1, so the two are not mixed up.
            for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
                if (p->value->typeName == "chair3")
                    chair = p->value;
        }
        ASSERT_NE(chair, nullptr);
        EXPECT_TRUE(!chairExists || chair == own);
        // His chair was made at the origin, so this place shows that it was moved and not just
        // used where it stood. The new one must end up at the same spot.
        EXPECT_EQ(chair->position, CVector3D(-248.0f, 0.0f, 24.0f));
        EXPECT_NEAR(chair->facing.z, -1.0f, 1e-5f);
        // The chair records who sits on it, and Dick must share its x and z below, or he would sit
        // beside it.
        EXPECT_EQ(chair->userName, dick->name);
        EXPECT_TRUE(dick->seated);
        EXPECT_EQ(Current(dick), "sitloop");
        EXPECT_FLOAT_EQ(dick->position.x, -248.0f);
        EXPECT_FLOAT_EQ(dick->position.z, 24.0f);
        // The old chair gives up its special name, or the second round would find it and never ask
        // for a new one.
        if (own)
            own->name = "OLDCHAIR";
        FreeMade();
    }
}

TEST_F(StoryCharacters, DicksSitInitGoesOnIntoHisSitLoop)
{
    CDick* dick = Make<CDick>("DICK", 5, 5, "dick_final");
    Play(dick, "sitinit");
    // Put 0.01 s before the end of the animation, so a single update of about 0.033 s carries it
    // past the end and must start the follow-up action.
    dick->actions->current->elapsed = ANIMATION_SECONDS - 0.01f;
    dick->actions->Update(1.0f / 30.0f);
    EXPECT_EQ(Current(dick), "sitloop");
}

TEST_F(StoryCharacters, DicksPhoneShowsFromFrameFifteenToFortyEightAndHisHandsOpenForIt)
{
    CDick* dick = Make<CDick>("DICK", 5, 5, "dick_final");
    CFakeModel& model = ModelOf(dick);
    EXPECT_FALSE(model.meshVisible["phone"]);
    // The change of action is reported directly, without playing it. One hand and the opposite
    // fist are enough to show that the meshes were swapped.
    dick->OnActionChanged("relax", "phoneinit");
    EXPECT_TRUE(model.meshVisible["handL"]);
    EXPECT_FALSE(model.meshVisible["fistR"]);
    RunFrames(dick, "phoneinit", 0, 14);
    EXPECT_FALSE(model.meshVisible["phone"]);
    dick->OnActionFrame("phoneinit", 15);
    EXPECT_TRUE(model.meshVisible["phone"]);
    // The call's end starts with the phone still showing from the frames before, and it must stay
    // so up to 47.
    RunFrames(dick, "phoneend", 0, 47);
    EXPECT_TRUE(model.meshVisible["phone"]);
    dick->OnActionFrame("phoneend", 48);
    EXPECT_FALSE(model.meshVisible["phone"]);
    dick->OnActionChanged("phoneend", "relax");
    EXPECT_TRUE(model.meshVisible["fistL"]);
    EXPECT_FALSE(model.meshVisible["handR"]);
}

TEST_F(StoryCharacters, DicksHandsOpenIntoAGestureAndClenchAfterIt)
{
    CDick* dick = Make<CDick>("DICK", 5, 5, "dick_final");
    CFakeModel& model = ModelOf(dick);
    const struct
    {
        const char *from, *to;
        // Entering wonder or phoneinit from relax opens the hands, and leaving wonder or phoneend
        // clenches them. The steps within the phone call leave them as they are, and so does relax
        // to walk.
        bool openBefore, openAfter;
    } changes[] = {
        {"relax", "wonder", false, true},
        {"relax", "phoneinit", false, true},
        {"phoneinit", "phone", true, true},
        {"phone", "phoneend", true, true},
        {"phoneend", "relax", true, false},
        {"wonder", "relax", true, false},
        {"relax", "walk", false, false},
        // Straight from one gesture into the next: they open, then clench for the old one.
        {"wonder", "phoneinit", true, false},
        {"phoneend", "wonder", true, false},
    };
    for (const auto& c : changes)
    {
        // Each case sets the meshes itself, so no row depends on how the one before it ended.
        // Fists are set opposite to hands, and the checks demand that they stay so.
        for (const char* mesh : {"handL", "handR"})
            model.meshVisible[mesh] = c.openBefore;
        for (const char* mesh : {"fistL", "fistR"})
            model.meshVisible[mesh] = !c.openBefore;
        dick->OnActionChanged(c.from, c.to);
        for (const char* mesh : {"handL", "handR"})
            EXPECT_EQ(model.meshVisible[mesh], c.openAfter) << c.from << " to " << c.to;
        for (const char* mesh : {"fistL", "fistR"})
            EXPECT_EQ(model.meshVisible[mesh], !c.openAfter) << c.from << " to " << c.to;
    }
}

TEST_F(StoryCharacters, DicksRandomEyebrowsShowOnePairAndAvoidTheRaisedOne)
{
    CDick* dick = Make<CDick>("DICK", 5, 5, "dick_final");
    for (int i = 0; i < 200; ++i)
    {
        dick->PickRandomEyebrows();
        const int brows = VisibleOf(ModelOf(dick), "eyebrows%i");
        // Catches both no pair and more than one pair, since VisibleOf returns a negative number
        // for each.
        ASSERT_GE(brows, 0);
        // Index 1 is the raised pair. A pair may come twice in a row; unlike Brad's faces, the
        // last one is not compared.
        EXPECT_NE(brows, 1);
    }
}

TEST_F(StoryCharacters, DickAfterTheFinaleTakesFiveTimesTheDamage)
{
    struct STCase
    {
        // Health is 400. Blows of 40 and 39 deal 5 × 79 = 395 and leave him 5, while 40 and 41
        // deal 5 × 81 = 405 and fell him. Two units of damage therefore separate the cases, and a
        // slightly different factor would fail one of them.
        float firstBlow, secondBlow;
        bool falls;
    } cases[] = {{40.0f, 39.0f, false}, {40.0f, 41.0f, true}};
    for (const STCase& c : cases)
    {
        // A new fake client for each case keeps the count of achievement calls from carrying over.
        CFakeSteamClient steam;
        CSteamManager* pSteam = CSteamManager::GetInstance();
        ASSERT_TRUE(pSteam->Init());
        ASSERT_TRUE(pSteam->RequestStats());
        // The reply with the statistics is queued and then delivered by the callbacks, so the
        // manager has them before the fight begins.
        steam.QueueStatsReceived(steam.appID, STEAM_RESULT_OK);
        SteamAPI_RunCallbacks();
        CDickAfterFinal* dick = Make<CDickAfterFinal>("DICKAF", 5, 5, "dick_final");
        CPawn* worker = Make<CPawn>("WORKER", 5, 6, "pawn_final");
        ASSERT_FLOAT_EQ(dick->health, 400.0f);
        SetClock(1.0f);
        dick->TakeHit(c.firstBlow, worker, worker->position);
        Play(dick, "relax"); // out of the first blow's reaction
        SetClock(2.0f);
        dick->TakeHit(c.secondBlow, worker, worker->position);
        const float dealt = 5.0f * (c.firstBlow + c.secondBlow);
        EXPECT_EQ(dick->health <= 0.0f, c.falls) << dealt;
        // The fall must set the achievement exactly once, and a survived fight must not set it at
        // all.
        EXPECT_EQ(steam.Count("SetAchievement FINAL_REVENGE"), c.falls ? 1 : 0);
        EXPECT_FALSE(dick->ai->provoked) << "only the player provokes him";
        // The manager goes first, while this round's fake client still exists.
        CSteamManager::DestroyInstance();
        // Both leave the floor and change names, so the next round's pair is not confused with
        // them.
        floor.RemoveEntity(dick);
        floor.RemoveEntity(worker);
        dick->name = "GONE1";
        worker->name = "GONE2";
    }
}

TEST_F(StoryCharacters, OnlyThePlayersFirstBlowSetsTheZombiesOnHimAndOpensFloorThree)
{
    // The floor gets its name before Dick is made, because his arrival is what shuts the passage,
    // as the mask checked right after shows.
    floor.name = FloorFileName(3);
    // GetTile takes the row first, the reverse of the column and row given to Make.
    CTile* blocker = floor.GetTile(17, 12); // row 17, column 12: one of the blocked cells
    ASSERT_NE(blocker, nullptr);
    MakePlayer(5, 6);
    CDickAfterFinal* dick = Make<CDickAfterFinal>("DICKAF", 5, 5, "dick_final");
    EXPECT_EQ(blocker->blockerMask, CTile::WORKERS_ZONE_BIT)
        << "unprovoked, he keeps the passage shut";
    // One zombie stands three columns away and the other fifteen, on the same row, so the
    // difference in distance decides who is alerted.
    CZombie* near = MakeZombie("NEAR", 8, 6);
    CZombie* far = MakeZombie("FAR", 20, 6);

    // The blow is tiny on purpose: it is who strikes that matters, not how much it hurts.
    dick->TakeHit(1.0f, &player, player.position);
    EXPECT_TRUE(dick->ai->provoked);
    EXPECT_EQ(blocker->blockerMask, 0);
    EXPECT_TRUE(near->ai->provoked);
    EXPECT_EQ(near->ai->targetName, player.name);
    EXPECT_FALSE(far->ai->provoked);

    // The flag is taken back by hand. If the second blow alerted the zombies again, it would be
    // set once more.
    near->ai->provoked = false;
    SetClock(102.0f);
    dick->TakeHit(1.0f, &player, player.position);
    EXPECT_FALSE(near->ai->provoked) << "later blows alert nobody";

    // Back on his floor after the provocation the passage stays open.
    dick->Deactivate();
    dick->Activate();
    EXPECT_EQ(blocker->blockerMask, 0);
    floor.name = "";
}

// --- Mike ---------------------------------------------------------------------------------------

TEST_F(StoryCharacters, MikeSmokesAtFrameThirteenOfRelaxOnceHisIntervalHasPassed)
{
    CMike* mike = Make<CMike>("MIKE", 5, 5, "mike");
    ASSERT_GE(mike->smokeInterval, 2.0f);
    ASSERT_LE(mike->smokeInterval, 4.0f);
    // Saved because the field gets a new random value as soon as he starts to smoke.
    const float first = mike->smokeInterval;
    // Sets the clock, puts him back into relax at frame 12 and sends frame 13, then tells whether
    // that made him smoke. Replaying relax also ends an earlier smoke, so each call starts afresh.
    auto relaxAt13 = [&](float clock)
    {
        SetClock(clock);
        Play(mike, "relax", 12);
        mike->OnActionFrame("relax", 13);
        return Current(mike) == "smoke";
    };
    // The first interval counts from clock zero: just before it has passed he keeps relaxing, and
    // just after it he smokes.
    EXPECT_FALSE(relaxAt13(first - 0.1f));
    EXPECT_TRUE(relaxAt13(first + 0.05f));
    const float started = first + 0.05f;
    EXPECT_FLOAT_EQ(mike->lastSmokeTime, started);
    ASSERT_GE(mike->smokeInterval, 10.0f);
    ASSERT_LE(mike->smokeInterval, 15.0f);
    // Not at another frame, not before the new interval, never while he talks.
    SetClock(started + 20.0f);
    Play(mike, "relax", 13);
    mike->OnActionFrame("relax", 14);
    EXPECT_EQ(Current(mike), "relax");
    // The interval is drawn between 10 and 15, so 9.9 s is too early for any draw. The 20 s used
    // elsewhere is late enough for any, which keeps the random value out of the result.
    EXPECT_FALSE(relaxAt13(started + 9.9f));
    mike->Say(CKvoString("Nice view."), CKvoString("ORRIN"), nullptr, false, 0.0f, 0.0f);
    ASSERT_TRUE(mike->IsTalking());
    EXPECT_FALSE(relaxAt13(started + 20.0f));
    mike->StopTalking();
    // The same moment that was refused during the talk now succeeds, so the talk was the one
    // obstacle.
    EXPECT_TRUE(relaxAt13(started + 20.0f));
}

TEST_F(StoryCharacters, MikesLineWaitsWhileHeSmokesOrLightsUp)
{
    CMike* mike = Make<CMike>("MIKE", 5, 5, "mike");
    struct STCase
    {
        const char* action;
        bool advances;
    } cases[] = {{"smoke", false}, {"light", false}, {"relax", true}};
    for (const STCase& c : cases)
    {
        mike->Say(CKvoString("Want one?"), CKvoString("ORRIN"), nullptr, false, 0.0f, 0.0f);
        // The action is set after the line has begun, so it is the one in force when the dialogue
        // is updated.
        Play(mike, c.action);
        // Compared with itself before the update, so the test does not need to know how long a
        // line lasts.
        const float before = mike->speech.timeLeft;
        mike->UpdateDialogue();
        EXPECT_EQ(mike->speech.timeLeft < before, c.advances) << c.action;
        // Each case ends its line, so the next one starts with a line of its own.
        mike->StopTalking();
    }
}

TEST_F(StoryCharacters, MikesHeadFollowsThePlayerOnlyWhileHeRelaxes)
{
    CMike* mike = Make<CMike>("MIKE", 5, 5, "mike");
    MakePlayer(9, 5); // to his side: beyond the neck's reach
    CBoneRecordingModel neckModel;
    // His own model is put back at the end, because the recording one is local and does not
    // outlive the test.
    IModel* own = mike->model;
    mike->model = &neckModel;
    mike->renderedPosition = mike->position;
    player.renderedPosition = player.position;
    // The neck moves by Mike's own frame time, whatever the frame clock's delta says.
    CTimer::GetInstance().m_fDelta = 1.0f;
    mike->frameTime = 1.0f / 30.0f;
    mike->UpdateHeadLook();
    // The full turn is 0.6, so the first update gives 0.6 / 6 = 0.1.
    EXPECT_NEAR(std::fabs(mike->neckYaw), 0.6f / 6.0f, 1e-3f) << "a sixth of the way";
    for (int i = 0; i < 90; ++i)
        mike->UpdateHeadLook();
    EXPECT_NEAR(std::fabs(mike->neckYaw), 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(neckModel.rotations["neck"].y, mike->neckYaw);
    // The player has not moved. The change of action alone must bring the head back to the middle.
    Play(mike, "smoke");
    for (int i = 0; i < 90; ++i)
        mike->UpdateHeadLook();
    EXPECT_NEAR(mike->neckYaw, 0.0f, 1e-3f);
    mike->model = own;
}

TEST_F(StoryCharacters, SetDeadLeavesMikeInTheFirstFrameOfDeadForGood)
{
    CMike* mike = Make<CMike>("MIKE", 5, 5, "mike");
    mike->SetDead();
    EXPECT_FLOAT_EQ(mike->health, 0.0f);
    EXPECT_EQ(mike->deathMode, 1);
    EXPECT_FLOAT_EQ(mike->riseCountdown, 0.0f);
    EXPECT_FALSE(ModelOf(mike).meshVisible["lighter"]);
    EXPECT_FALSE(ModelOf(mike).meshVisible["cigarrette"]);
    // 120 updates of 1/30 s make four seconds. In that time he must not rise, leave the first
    // frame of his pose or be removed from the world.
    for (int i = 0; i < 120; ++i)
        mike->Update(1.0f / 30.0f);
    EXPECT_EQ(Current(mike), "dead");
    EXPECT_EQ(mike->actions->GetFrame(), 0);
    EXPECT_FALSE(mike->killed);
    EXPECT_EQ(ModelOf(mike).emergencyFactor, 0.0f) << "he keeps his own light";
}

// --- The sounds of their frame events -----------------------------------------------------------

class StoryCharacterSounds : public StoryTest
{
  protected:
    // The order matters. The archive is written before it is opened, and the sounds are loaded
    // before the groups are created and filled from them. The sound world is handed over before
    // the sound manager starts.
    void SetUp() override
    {
        StoryTest::SetUp();
        std::vector<STEntry> entries;
        // Every variant of the two groups gets a tone, so whichever one is picked at random can be
        // played.
        for (int group : {SOUND_GROUP_CLOTHES, SOUND_GROUP_FOOTSTEPS})
            for (int v = 0; v < CResourceStartup::GetGroupInfo(group).variants; ++v)
                entries.push_back(
                    {"sounds/" + std::string(CResourceStartup::GetVariantFile(group, v).GetText()),
                     ToneWav(2.0f)});
        for (const char* named : {"bradgrowl", "headpop"})
            entries.push_back({"sounds/" + std::string(named) + ".wav", ToneWav(2.0f)});
        ASSERT_TRUE(WriteArchive("sounds.cvk", entries));
        soundWorld.hasPlayer = true;
        soundWorld.playerFloor = &floor;
        SetSoundWorld(&soundWorld);
        CArchiveSet::GetInstance()->OpenSounds();
        ASSERT_TRUE(CSoundManager::GetInstance()->Init()) << "needs ALSOFT_DRIVERS=null";
        // Skips the seven characters of "sounds/", so sounds/headpop.wav is loaded under the name
        // headpop.wav.
        for (const STEntry& e : entries)
            CSoundManager::GetInstance()->Load(e.name.c_str() + 7, e.name.c_str());
        CResourceStartup::LoadNamedSounds();
        CSoundGroupManager::GetInstance()->CreateGroups();
        CResourceStartup::FillSoundGroups();
    }
    // Undoes SetUp from the top down: groups, then the sounds they use, then the archive. The
    // sound world is withdrawn last, after the sound manager that could still ask for it.
    void TearDown() override
    {
        CSoundGroupManager::DestroyInstance();
        CSoundManager::DestroyInstance();
        CArchiveSet::DestroyInstance();
        SetSoundWorld(nullptr);
        StoryTest::TearDown();
    }
    // The tests read this count before and after a frame event, since a sound that starts adds a
    // source.
    static int Sources() { return CSoundManager::GetInstance()->GetActiveSourceCount(); }

    CTempRunDir runDir;
    // A member and not a local of SetUp, because the sound code keeps its address for the whole
    // test.
    CFakeSoundWorld soundWorld;
};

TEST_F(StoryCharacterSounds, BradsGrabRustlesAtFrameNineAndDickStepsAtSevenAndTwentyOne)
{
    CBrad* brad = Make<CBrad>("BRAD", 5, 5, "brad_final");
    CDick* dick = Make<CDick>("DICK", 6, 5, "dick_final");
    soundWorld.playerPosition = brad->position; // well within hearing
    struct STCase
    {
        CBaseEntity* who;
        const char* action;
        int frame;
        // Each frame that sounds is set against a neighbouring frame, or against the same frame of
        // another action.
        bool sounds;
    } cases[] = {{brad, "bradgrabzombieinit", 9, true},
                 {brad, "bradgrabzombieinit", 8, false},
                 {brad, "bradgrabzombieloop", 9, false},
                 {dick, "walk", 7, true},
                 {dick, "walk", 21, true},
                 {dick, "walk", 8, false},
                 {dick, "phone", 7, false}};
    for (const STCase& c : cases)
    {
        soundWorld.seconds += 5.0; // past every group's and character's pause
        const int before = Sources();
        c.who->OnActionFrame(c.action, c.frame);
        // Only a rise is checked, not a number, so how many sources one event starts does not
        // matter.
        EXPECT_EQ(Sources() > before, c.sounds) << c.action << " " << c.frame;
    }
}

TEST_F(StoryCharacterSounds, ZombieBradGrowlsAtFrameFifteenOfAngryAndTheDickZombiesHeadPopsAtThree)
{
    auto* brad = Make<CBradZombie>("BRADZOMBIE", 5, 5, "brad_zombie");
    auto* dick = Make<CDickZombie>("DICKZOMBIE", 6, 5, "dick_zombie");
    // Set by hand because he is made directly here, and nothing has drawn him before his head
    // pops.
    dick->renderedPosition = dick->position;
    soundWorld.playerPosition = brad->position;
    struct STCase
    {
        CBaseEntity* who;
        const char* action;
        int frame;
        // Frame 15 of another action and frame 3 of an earlier pull must stay silent, so both the
        // name and the number have to match.
        bool sounds;
    } cases[] = {{brad, "angry", 14, false},       {brad, "angry", 15, true},
                 {brad, "attack1", 15, false},     {dick, "pulldickhead3", 2, false},
                 {dick, "pulldickhead3", 3, true}, {dick, "pulldickhead2", 3, false}};
    for (const STCase& c : cases)
    {
        // Moved on by 5 s before each case, so that a silent row cannot be put down to a pause
        // after the sound before it.
        soundWorld.seconds += 5.0;
        const int before = Sources();
        c.who->OnActionFrame(c.action, c.frame);
        EXPECT_EQ(Sources() > before, c.sounds) << c.action << " " << c.frame;
    }
}
