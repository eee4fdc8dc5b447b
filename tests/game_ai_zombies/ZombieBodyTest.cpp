// The zombie's body: its look, its gaits, the generator's entry walk, the corpse that vanishes,
// the fall with the building, the worker rising as a zombie, doors and fire on the floor.
#include "ZombieTestKit.h"

#include "ai/core/AIBase.h"
#include "props/Building.h"
#include "story/TimeLineManager.h"
#include "story/sequences/TimeLineBuildingExplodes.h"
#include "entities/Gaits.h"

#include <gtest/gtest.h>

#include <string>

// Puts zombies from the shared fixture into a chosen clip, frame or state, calls the method under
// test directly, and reads back the clip, mesh flags, position or flags it left. Time comes from
// frameTime or from the argument of the update, so frame counts and waits can be worked out by
// hand. State set on singletons and on the grid is shared with the zombie's own code: the collapse
// test clears its local time line from the manager before that object dies. The door tests use a
// second fixture, whose door is a member and has to be unregistered before the base teardown.
class ZombieBody : public ZombieTest
{
};

TEST_F(ZombieBody, WomenTakeTheFemaleGroupsAndEverySkinShowsOneHeadAndItsFists)
{
    EXPECT_TRUE(MakeZombie("W", 5, 5, "zombie2_final")->female);
    CZombie* z = MakeZombie("M", 8, 8);
    EXPECT_FALSE(z->female);
    CFakeModel& model = ModelOf(z);
    // The model keeps its mesh flags from one skin to the next, so going 0, 3, 1, 2 also proves
    // that a change of skin hides the parts the previous one had shown.
    for (int skin : {0, 3, 1, 2})
    {
        z->SetSkin(skin);
        for (const char* part : {"face", "neck", "eyeL", "eyeR", "fistL", "fistR"})
        {
            int shown = 0;
            for (int i = 0; i < 4; ++i)
            {
                const std::string mesh = part + std::to_string(i);
                // Looks with count first, because operator[] would add an entry for a mesh the
                // zombie has not touched. A mesh without an entry counts as hidden.
                const bool visible = model.meshVisible.count(mesh) && model.meshVisible[mesh];
                shown += visible;
                if (visible)
                    EXPECT_EQ(i, skin) << mesh;
            }
            // Exactly one: 0 would be a missing part, 2 a part left over from the previous skin.
            EXPECT_EQ(shown, 1) << part << " with skin " << skin;
        }
        for (const char* hand : {"handL", "handR"})
            for (int i = 0; i < 4; ++i)
                EXPECT_FALSE(model.meshVisible[hand + std::to_string(i)]) << hand << i;
    }
}

TEST_F(ZombieBody, EnteringRelaxDrawsANewWalkVariant)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    // Indexed by the variant itself, 1 or 2, so slot 0 stays unused.
    bool seen[3] = {};
    for (int i = 0; i < 40; ++i)
    {
        // Leaves relax before entering it again, since the variant is drawn on the entry.
        Play(z, "walk1");
        Play(z, "relax");
        // Has to stop the test on a bad value, because the next line uses the variant as an index.
        ASSERT_TRUE(z->walkVariant == 1 || z->walkVariant == 2);
        seen[z->walkVariant] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2]);
}

TEST_F(ZombieBody, StopsRunningAtOnceAndWalkingOnlyOutsideTheStride)
{
    // Running ends from whatever frame is given. Walking ends at 6 and at 22 but plays on at 7, 14
    // and 21, so the stride that must not be cut covers frames 7 to 21, both included.
    struct STCase
    {
        int variant;
        const char* playing;
        int frame;
        const char* then;
    } cases[] = {
        {1, "run1", 3, "run1end"},    {2, "run2", 14, "run2end"}, {1, "walk1", 6, "walk1end"},
        {2, "walk2", 22, "walk2end"}, {1, "walk1", 7, "walk1"},   {2, "walk2", 21, "walk2"},
        {1, "walk1", 14, "walk1"},
    };
    CZombie* z = MakeZombie("Z", 5, 5);
    // No movement wanted: this is what asks the gait to end.
    z->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
    for (const STCase& c : cases)
    {
        z->walkVariant = c.variant;
        Play(z, c.playing, c.frame);
        z->UpdateLocomotion();
        EXPECT_EQ(Current(z), c.then) << c.playing << " at " << c.frame;
    }
}

TEST_F(ZombieBody, TrappedGaitsAndRunningStartUseTheirOwnNames)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    z->walkVariant = 2;
    z->moveInput = CVector3D(0.0f, 0.0f, 1.0f);
    // The gait stays at run for the rest of the test, so the bin clips below show that a trapped
    // zombie walks although it is told to run.
    z->gait = GAIT_RUN;
    Play(z, "relax");
    z->UpdateLocomotion();
    EXPECT_EQ(Current(z), "run2init");
    z->SetTrappedInWasteBin(true);
    Play(z, "relaxbin");
    z->UpdateLocomotion();
    EXPECT_EQ(Current(z), "walkbininit");
    // Running under the bin is walking under it: the gait is not started again every frame.
    Play(z, "walkbin", 3);
    z->UpdateLocomotion();
    EXPECT_EQ(Current(z), "walkbin");
    z->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
    Play(z, "walkbin", 3);
    z->UpdateLocomotion();
    EXPECT_EQ(Current(z), "walkbinend");
}

TEST_F(ZombieBody, EntryWalkFollowsTheCurveOffTheGridThenFleesFromItsBend)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    const CVector3D start = grid->Centre(5, 5), control = grid->Centre(5, 15),
                    end = grid->Centre(15, 15);
    // The bend is the middle point: the walk leaves (5, 5) towards (5, 15) and finishes at (15,
    // 15).
    z->StartEntryPath(start, control, end, 0.75f);
    EXPECT_FALSE(z->UsesTileNavigation());
    z->frameTime = 1.0f / 30.0f;
    int frames = 0;
    // The limit of 100 frames keeps a walk that does not end from hanging the test.
    while (z->entryActive && frames < 100)
    {
        z->UpdateMovement();
        ++frames;
        // The last step clears entryActive, so the gait and the progress are checked just for the
        // steps before it.
        if (z->entryActive)
        {
            EXPECT_EQ(z->gait, GAIT_RUN);
            EXPECT_LT(z->entryProgress, 1.0f);
        }
    }
    // One frame adds 0.75 / 30 = 0.025 to the progress, and 1 / 0.025 gives 40. The tolerance of
    // one frame absorbs the rounding of the sum.
    EXPECT_NEAR(frames, 40, 1); // 0.75 a second at 30 frames a second
    EXPECT_FLOAT_EQ(z->entryProgress, 1.0f);
    EXPECT_TRUE(z->UsesTileNavigation());
    EXPECT_FLOAT_EQ(z->ai->dangerPosition.x, control.x);
    EXPECT_FLOAT_EQ(z->ai->dangerPosition.z, control.z);
}

TEST_F(ZombieBody, ACorpseGoesFiveSecondsAfterItWasSeenAndLeftTheView)
{
    CZombie* unseen = MakeZombie("UNSEEN", 5, 5);
    CZombie* seen = MakeZombie("SEEN", 8, 8);
    CZombie* mike = MakeZombie("DEADMIKEZOMBIE", 11, 11);
    for (CZombie* z : {unseen, seen, mike})
        z->health = 0.0f;
    // Out of view before its first update, so this corpse is never seen.
    ModelOf(unseen).inFrustum = false;
    for (CZombie* z : {seen, mike})
    {
        // One update in view marks these two as seen; they leave the view right after it.
        z->UpdateCorpse(0.1f);
        ModelOf(z).inFrustum = false;
    }
    // 9 x 0.5 = 4.5 s, still short of five. The 0.6 s below brings it to 5.1 s.
    for (int i = 0; i < 9; ++i)
        for (CZombie* z : {unseen, seen, mike})
            z->UpdateCorpse(0.5f);
    EXPECT_FALSE(seen->killed); // 4.5 s out of view
    for (CZombie* z : {unseen, seen, mike})
        z->UpdateCorpse(0.6f);
    EXPECT_TRUE(seen->killed);
    // It was out of view for the same 5.1 s, so the time alone does not remove a corpse.
    EXPECT_FALSE(unseen->killed);
    // Seen and lost from view exactly like SEEN; its name is what keeps it.
    EXPECT_FALSE(mike->killed);
}

TEST_F(ZombieBody, FallsWithTheCollapsedBuildingAndIsGoneBelowTheStreet)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    CGameStateManager::GetInstance()->m_state = STORY_STATE_ROOF_BATTLE;
    CTimeLineBuildingExplodes explosion;
    explosion.exteriorDestroyed = true;
    CTimeLineManager::GetInstance()->SetCurrent(&explosion);
    float lastHeight = z->position.y;
    int frames = 0;
    while (!z->killed && frames < 2000)
    {
        z->Update(1.0f / 30.0f);
        ++frames;
        // The height of the frame that kills it is not recorded, so lastHeight is the last one at
        // which it still existed. That is why it may not be under -500.
        if (!z->killed)
        {
            EXPECT_LE(z->position.y, lastHeight);
            lastHeight = z->position.y;
        }
    }
    EXPECT_TRUE(z->killed);
    EXPECT_GE(lastHeight, -500.0f);
    EXPECT_TRUE(z->noCollision);
    // The manager holds the address of a local object, which dies at the end of this scope.
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
}

TEST_F(ZombieBody, AWorkerKilledByAZombieRisesWithHisLook)
{
    CPawn* worker = Make<CPawn>("WORKER", 5, 5, "pawn_final");
    // Four different values, so a look copied into the wrong field would show.
    worker->SetSkin(2);
    worker->SetBody(3);
    worker->SetLegs(1);
    worker->SetShoes(0);
    // The cast gives null for anything but a CZombie, and the assertion below stops the test
    // before it is used.
    auto* z = dynamic_cast<CZombie*>(world->CreateZombieFromCharacter(worker));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->typeName, "zombie_final");
    EXPECT_EQ(z->skin, 2);
    EXPECT_EQ(z->body, 3);
    EXPECT_EQ(z->legs, 1);
    EXPECT_EQ(z->shoes, 0);
}

class ZombieDoor : public ZombieTest
{
  protected:
    // Registers the fixture's single door in the cell beside the zombie's (5, 5). Meant for one
    // call per test, since the same object would otherwise be added twice.
    CDoor* MakeDoor(const char* name)
    {
        door.name = name;
        door.device = &device;
        door.floor = &floor;
        door.Init("door");
        door.SetPositionNow(grid->Centre(6, 5));
        world->AddEntity(&door);
        floor.AddEntity(&door);
        return &door;
    }
    void TearDown() override
    {
        // The floor and the world hold plain pointers to a member of this fixture, so they must
        // let go of it before the base teardown and before the door is destroyed.
        floor.RemoveEntity(&door);
        world->pendingEntities.RemoveFirst(&door);
        door.model = nullptr;
        ZombieTest::TearDown();
    }
    CDoor door;
};

TEST_F(ZombieDoor, BreaksALatchedDoorFromTheHitFrameOfItsBlow)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    CDoor* d = MakeDoor("DOOR1");
    Play(z, "run1");
    z->OnBlockedByDoor(d);
    EXPECT_EQ(Current(z), "breakdoor");
    EXPECT_EQ(z->targetName, "DOOR1");
    // It keeps pushing towards the door while it strikes.
    EXPECT_GT(z->moveInput.GetSqrMagnitude(), 0.0f);
    // Frame 20 is the last before the hit and 21 the hit itself, so the pair fixes the exact
    // frame.
    PlayTo(z, 20);
    EXPECT_FALSE(d->killed);
    PlayTo(z, 21);
    EXPECT_TRUE(d->killed);
    EXPECT_EQ(z->targetName.GetLength(), 0);
}

TEST_F(ZombieDoor, LeavesOpenOrTrappedDoorsAndLateInTheStoryOpensThemUnlessProvoked)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    CDoor* d = MakeDoor("DOOR1");
    d->latched = false;
    Play(z, "walk1");
    z->OnBlockedByDoor(d);
    EXPECT_EQ(Current(z), "walk1"); // an open door only swings
    d->latched = true;
    z->SetTrappedInWasteBin(true);
    Play(z, "walkbin");
    z->OnBlockedByDoor(d);
    EXPECT_EQ(Current(z), "walkbin");
    // Frees it again so that the bin cannot be the reason for what follows.
    z->SetTrappedInWasteBin(false);

    CGameStateManager::GetInstance()->m_state = STORY_STATE_BUILDING_EXPLODES;
    Play(z, "walk1");
    z->OnBlockedByDoor(d);
    EXPECT_FALSE(d->latched);
    EXPECT_EQ(Current(z), "walk1");
    d->latched = true;
    // The same door, clip and story state as just before; being provoked is the one difference,
    // and it turns opening into breaking.
    z->ai->provoked = true;
    z->OnBlockedByDoor(d);
    EXPECT_EQ(Current(z), "breakdoor");
}

TEST_F(ZombieBody, CatchesFireWalkingOntoABurningCell)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    z->frameTime = 1.0f / 30.0f;
    // A first update on the cold cell shows that the fire, not the update, sets it alight.
    z->UpdateMovement();
    EXPECT_FALSE(z->burning);
    grid->At(5, 5)->onFire = true;
    z->UpdateMovement();
    EXPECT_TRUE(z->burning);
    grid->At(5, 5)->onFire = false;
}
