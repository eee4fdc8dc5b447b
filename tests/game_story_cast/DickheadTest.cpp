// Mr. Dickhead: the blows he takes and his death, the waste bin that removes him, his walk in
// bursts, the height he keeps, his blood drops and his leap at a victim's head.
#include "StoryTestKit.h"

#include "props/PooledEffects.h"
#include "story/TimeLine.h"
#include "supply/EntityPool.h"
#include "story/TimeLineManager.h"
#include "ai/zombies/AIZombie.h"
#include "story/cast/Dickhead.h"

#include <cmath>

namespace
{
// A small floor-splat pool lent to the world for one test.
struct CSplatPoolOnTheWorld
{
    // The pool is filled before the world gets it, so the world is not handed an empty one.
    explicit CSplatPoolOnTheWorld(IRenderDevice* pDevice) : pool(4)
    {
        pool.FillFloorSplats(pDevice);
        CGameWorld::GetInstance()->floorSplatPool = &pool;
    }
    ~CSplatPoolOnTheWorld()
    {
        // The world's own pool goes back, for the world to free.
        CGameWorld::GetInstance()->floorSplatPool = worldPool;
        // The entities are deleted after the world has its own pool back, so it does not point at
        // a pool that is being emptied.
        pool.DeleteEntities();
    }
    // This initializer runs before the constructor's body, so it saves the world's pool before the
    // body replaces it. Moving the assignment of the new pool ahead of it would lose the old one.
    CEntityPool* worldPool = CGameWorld::GetInstance()->floorSplatPool;
    CEntityPool pool;
};

// A Dickhead whose step lifts him by a set height.
class CLiftedDickhead : public CDickhead
{
  public:
    // Replaces the walking step with a pure change of height. UpdateMovement calls it as a virtual
    // method, so the real height check runs on a known lift.
    void MoveStep() override { SetPosition(position + CVector3D(0.0f, lift, 0.0f)); }
    float lift = 0.0f;
};
} // namespace

class Dickhead : public StoryTest
{
  protected:
    CDickhead* MakeDickhead(int column = 5, int row = 5)
    {
        CDickhead* d = Make<CDickhead>("DICKHEAD", column, row, "dickhead");
        d->renderedPosition = d->position;
        return d;
    }
};

TEST_F(Dickhead, IsMadeSmallQuickAndTough)
{
    CDickhead* d = MakeDickhead();
    EXPECT_FLOAT_EQ(d->health, 100.0f);
    EXPECT_FLOAT_EQ(d->moveSpeed, 50.0f);
    EXPECT_FLOAT_EQ(d->radius, 5.0f);
    EXPECT_EQ(Current(d), "walk");
    // The cast proves that his AI is of the common zombie's class. It also gives null for a
    // missing AI, which guards the next line.
    ASSERT_NE(dynamic_cast<CAIZombie*>(d->ai), nullptr);
    EXPECT_EQ(d->ai->hostileFilter, 5);
}

TEST_F(Dickhead, BlowsAQuarterSecondApartCountOnceAndTheBinThatCatchesHimTakesHimAway)
{
    CDickhead* d = MakeDickhead();
    MakePlayer(5, 6);
    struct STBlow
    {
        float clock;
        float healthAfter;
    } blows[] = {{10.0f, 90.0f}, {10.2f, 90.0f}, {10.3f, 80.0f}};
    // The first blow takes him from 100 to 90. The second comes 0.2 s later and is dropped. The
    // third counts and leaves 80: it is 0.3 s after the first, though only 0.1 s after the dropped
    // one, so the wait runs from the last blow that counted.
    for (const STBlow& b : blows)
    {
        SetClock(b.clock);
        d->TakeHit(10.0f, &player, player.position);
        EXPECT_FLOAT_EQ(d->health, b.healthAfter) << b.clock;
    }
    RunFrames(d, "catchdickheadwastebin", 0, 23);
    // Far beyond the quarter second between blows, so health staying at 80 is due to the catch.
    SetClock(20.0f);
    d->TakeHit(10.0f, &player, player.position);
    EXPECT_FLOAT_EQ(d->health, 80.0f);
    EXPECT_FALSE(d->killed);
    // Frame 24 is sent alone to show that he goes at that frame and not during the 24 frames
    // before it.
    d->OnActionFrame("catchdickheadwastebin", 24);
    EXPECT_TRUE(d->killed);
}

TEST_F(Dickhead, AThrownObjectPushesWithoutHurtingAndIsIgnoredWhileHeHoldsAVictim)
{
    CDickhead* d = MakeDickhead();
    CBaseEntity thrown;
    // The throw comes from the -z side, so the push must raise his z.
    const CVector3D from = d->position + CVector3D(0.0f, 0.0f, -10.0f);
    SetClock(10.0f);
    const CVector3D before = d->position;
    d->TakeHit(30.0f, &thrown, from);
    EXPECT_FLOAT_EQ(d->health, 100.0f);
    EXPECT_GT(d->position.z, before.z) << "pushed away from the throw";
    EXPECT_EQ(Current(d), "impacthard") << "nothing bounced yet: a heavy push";

    Play(d, "walk");
    // The active flag alone marks him as holding a victim here; no partner is set up.
    d->syncedAction->active = true;
    const CVector3D held = d->position;
    // A full second later, so the wait between blows cannot be what makes him ignore the throw.
    SetClock(11.0f);
    d->TakeHit(30.0f, &thrown, from);
    EXPECT_EQ(d->position, held);
    EXPECT_EQ(Current(d), "walk");
    EXPECT_TRUE(d->syncedAction->active);
}

TEST_F(Dickhead, AnyKillingBlowEndsTheGame)
{
    MakePlayer(5, 8);
    CPawn* worker = Make<CPawn>("WORKER", 7, 5, "pawn_final");
    // The player, another character and no attacker at all must lead to the same ending.
    CBaseEntity* attackers[] = {&player, worker, nullptr};
    for (CBaseEntity* attacker : attackers)
    {
        // The ending of the previous round is wiped, so each attacker has to bring it about anew.
        world->gameOverDuration = -1.0f;
        world->gameOverText = "";
        CDickhead* d = MakeDickhead();
        // With 5 health left, a blow of 10 is sure to kill.
        d->health = 5.0f;
        d->TakeHit(10.0f, attacker, d->position + CVector3D(0.0f, 0.0f, -10.0f));
        EXPECT_TRUE(d->killed);
        EXPECT_STREQ(world->gameOverText.GetText(), "Orrin smashed Mr. Dickhead into pieces");
        // The smashed one leaves the floor and gives up his name, so the next Dickhead has the
        // cell and the name to himself.
        floor.RemoveEntity(d);
        d->name = "SMASHED";
    }
}

TEST_F(Dickhead, HeStandsStillInTheFirstFiveFramesOfEachStride)
{
    CDickhead* d = MakeDickhead();
    // UpdateMovement is called directly, so the frame time and the wished direction are set by
    // hand.
    d->frameTime = 1.0f / 30.0f;
    d->moveInput = CVector3D(1.0f, 0.0f, 0.0f);
    // Frames 4 and 5 are the two sides of the limit; 0 and 20 lie well inside each part.
    for (int frame : {0, 4, 5, 20})
    {
        Play(d, "walk", frame);
        const CVector3D before = d->position;
        d->UpdateMovement();
        const bool moved = d->position.x > before.x;
        EXPECT_EQ(moved, frame >= 5) << frame;
        // Standing still also means a speed of exactly zero, not just an unchanged position.
        EXPECT_EQ(d->currentSpeed == 0.0f, frame < 5) << frame;
    }
}

TEST_F(Dickhead, AStepThatChangesHisHeightByMoreThanThirtyKeepsTheOldHeight)
{
    struct STCase
    {
        float lift;
        // Tells whether the new height is kept. Lifts of 31 and -31 are both undone and leave y,
        // while 29 gives y + 29, so the limit works upwards and downwards.
        bool kept;
    } cases[] = {{31.0f, false}, {-31.0f, false}, {29.0f, true}};
    for (const STCase& c : cases)
    {
        CLiftedDickhead* d = Make<CLiftedDickhead>("LIFTED", 5, 5, "dickhead");
        const float y = d->position.y;
        d->lift = c.lift;
        d->UpdateMovement();
        EXPECT_FLOAT_EQ(d->position.y, c.kept ? y + c.lift : y) << c.lift;
        // Taken off the floor and renamed, so that he is not in the way of the next case.
        floor.RemoveEntity(d);
        d->name = "DONE";
    }
}

TEST_F(Dickhead, BloodDropsAtMostEveryHalfSecondAtTheStartOfAStride)
{
    CDickhead* d = MakeDickhead();
    MakePlayer(8, 8); // floor splats need a player
    // Declared inside the test, so the world's own pool returns when the test ends, even if an
    // ASSERT leaves it early.
    CSplatPoolOnTheWorld splats(&device);
    struct STFrame
    {
        float clock;
        int frame;
        // The running total of drops. At 10.0 the first falls. At 10.3 only 0.3 s have passed. At
        // 10.6 frame 2 still counts as the start and the second falls. At 12.0 the time is up but
        // frame 3 is too late in the stride, and at 12.1 frame 0 brings the third.
        int drops;
    } frames[] = {{10.0f, 0, 1}, {10.3f, 1, 1}, {10.6f, 2, 2}, {12.0f, 3, 2}, {12.1f, 0, 3}};
    for (const STFrame& f : frames)
    {
        SetClock(f.clock);
        d->OnActionFrame("walk", f.frame);
        EXPECT_EQ(Effects(EFFECT_BLOOD), f.drops) << f.clock;
        // Each drop takes exactly one splat from the pool, so both counts rise together.
        EXPECT_EQ(splats.pool.inUse.GetCount(), f.drops) << f.clock;
    }
    // Each drop's splat grows and shrinks away within a few seconds.
    for (auto* p = splats.pool.inUse.GetHead(); p; p = p->next)
    {
        const float life = static_cast<CFloorSplat*>(p->value)->splatLifetime;
        EXPECT_GE(life, 3.0f);
        EXPECT_LE(life, 5.0f);
        EXPECT_LT(p->value->lifetime, 0.0f) << "no kill countdown of its own";
    }
}

TEST_F(Dickhead, HeLeapsAtTheVictimsHeadButNotDuringHisFindingOrLateInAnotherStruggle)
{
    CDickhead* d = MakeDickhead(5, 5);
    MakePlayer(5, 6);
    // The leap's target is worked out from drawn positions, as the checks at the end show, so the
    // player's must match the place where he stands.
    player.renderedPosition = player.position;

    CTimeLine found(ETimeLine::DickHeadFoundInFloor);
    CTimeLineManager::GetInstance()->SetCurrent(&found);
    EXPECT_FALSE(d->TryCatch(&player));
    // With the sequence gone, the next refusal can come only from the player's other struggle.
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);

    // The player is put into another struggle by hand, already at frame 40.
    player.syncedAction->active = true;
    Play(&player, "zombiecatchfront", 40);
    EXPECT_FALSE(d->TryCatch(&player));
    // The flag and the action are both taken back, so the player is free again for the leap that
    // must succeed.
    player.syncedAction->active = false;
    Play(&player, "relax");

    ASSERT_TRUE(d->TryCatch(&player));
    EXPECT_TRUE(d->syncedAction->active);
    EXPECT_EQ(Current(d), "zombiecatchdickhead");
    // 7.25 below the victim's origin and 5.5 short of it along the leap.
    const CVector3D spot = d->syncedAction->targetPosition;
    EXPECT_NEAR(spot.y, player.renderedPosition.y - 7.25f, 1e-4f);
    // He leaps from row 5 towards row 6, along +z, so stopping short of the victim means a smaller
    // z.
    EXPECT_NEAR(spot.z, player.renderedPosition.z - 5.5f, 1e-4f);
    EXPECT_NEAR(spot.x, player.renderedPosition.x, 1e-4f);
}
