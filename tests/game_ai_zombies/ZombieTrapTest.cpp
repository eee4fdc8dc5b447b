// The waste bin over a zombie's head: the finisher's frame that traps it, the blind zombie, the
// blows that knock the bin off, where it flies, and the player picking the zombie up and
// putting it down.
#include "ZombieTestKit.h"

#include "story/TimeLine.h"
#include "story/TimeLineManager.h"

#include <gtest/gtest.h>

// Puts a zombie at chosen animation frames or hits it, then reads three signs of the bin: the
// trapped flag, the mesh on the model and the loose bins among the world's pending entities.
// Trapping and losing the bin both hang on exact frames, so tests stop one frame before and one
// after. Loose bins stay pending until they are freed, so counts and searches also see earlier
// ones. Scenes set as current are local objects and must be cleared before they go out of scope.
class ZombieTrap : public ZombieTest
{
  protected:
    void SetUp() override
    {
        ZombieTest::SetUp();
        SetClock(100.5f);
    }
    // The last waste bin the game made, null when none.
    CBaseEntity* LastBin()
    {
        // Each match overwrites the one before, so the last in list order is left.
        CBaseEntity* pFound = nullptr;
        world->ForEachPendingEntity(
            [&pFound](CBaseEntity* p)
            {
                if (p->typeName == "wastebin")
                    pFound = p;
            });
        return pFound;
    }
    int BinsMade()
    {
        int n = 0;
        // The comparison adds 1 for a bin and 0 for anything else.
        world->ForEachPendingEntity([&n](CBaseEntity* p) { n += p->typeName == "wastebin"; });
        return n;
    }
};

TEST_F(ZombieTrap, TheFinishersFrameTrapsItAndTheTrappedZombieIsBlind)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    MakePlayer(5, 6);
    Play(z, "catchwastebin", 20);
    // Frame 21 is the last one without the bin; the trap closes on reaching frame 22.
    PlayTo(z, 21);
    EXPECT_FALSE(z->trappedInWasteBin);
    PlayTo(z, 22);
    EXPECT_TRUE(z->trappedInWasteBin);
    EXPECT_TRUE(ModelOf(z).meshVisible["wastebin"]);
    z->ai->OnEnemySeen(&player);
    // Being shown the player must leave the target name empty, which is how blindness shows in the
    // AI.
    EXPECT_EQ(z->ai->targetName.GetLength(), 0);
    // Its last frame chains to the blind stand.
    z->actions->current->elapsed = ANIMATION_SECONDS - 0.01f;
    // Only 0.01 s of the animation is left, so a step of a thirtieth of a second passes its end.
    z->actions->Update(1.0f / 30.0f);
    EXPECT_EQ(Current(z), "relaxbin");
}

TEST_F(ZombieTrap, AThrownObjectLeavesTheBinAFistKnocksItOffBeforeTheImpact)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    MakePlayer(5, 6);
    z->SetTrappedInWasteBin(true);
    // A plain entity plays the thrown object: it is the source of the blow in place of the player,
    // and even 20 points of damage leave the bin on.
    CBaseEntity item;
    z->TakeHit(20.0f, &item, player.position);
    EXPECT_TRUE(z->trappedInWasteBin);
    EXPECT_EQ(BinsMade(), 0);

    // Early in a heavy impact the blow starts no reaction, but the bin comes off all the same.
    SetClock(101.0f);
    Play(z, "impact3front", 5);
    // The damage is zero, so what frees the zombie is who strikes, not how hard.
    z->TakeHit(0.0f, &player, player.position);
    EXPECT_FALSE(z->trappedInWasteBin);
    EXPECT_FALSE(ModelOf(z).meshVisible["wastebin"]);
    EXPECT_EQ(BinsMade(), 1);
    EXPECT_EQ(Current(z), "impact3front");
}

TEST_F(ZombieTrap, TheBinFliesUpAndTowardPositiveXAndZEvenWithoutAFrameTime)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    // The second pass has a frame time of zero, where dividing by it would give an infinite or
    // undefined force; the finiteness check would catch that.
    for (float dt : {1.0f / 30.0f, 0.0f})
        for (int i = 0; i < 20; ++i)
        {
            z->frameTime = dt;
            z->SetTrappedInWasteBin(true);
            z->KnockOffWasteBin();
            CBaseEntity* bin = LastBin();
            ASSERT_NE(bin, nullptr);
            const CVector3D f = bin->force;
            ASSERT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z));
            // The lift is judged as a share of the whole force. At worst the length before
            // normalising is the square root of 7.25, about 2.69, so at least 0.557 of the force
            // points up.
            const float length = f.GetMagnitude();
            ASSERT_GT(length, 0.0f);
            EXPECT_GE(f.x, 0.0f);
            EXPECT_GE(f.z, 0.0f);
            // Lift 1.5 against at most 2 sideways and 1 forward before normalising.
            EXPECT_GE(f.y / length, 1.5f / std::sqrt(4.0f + 2.25f + 1.0f) - 1e-4f);
            EXPECT_EQ(bin->throwerName, "Z");
        }
}

TEST_F(ZombieTrap, ThePlayerPicksItUpOnlyInTheBradStateWithEmptyHandsAndNearIt)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    MakePlayer(5, 6);
    z->SetTrappedInWasteBin(true);
    // Each refused row changes one condition of the allowed row, so a failure names the rule that
    // broke. The distance limit is inclusive: 30 passes and 30.5 does not.
    struct STCase
    {
        const char* why;
        int state;
        const char* held;
        float distance;
        bool trapped;
        bool can;
    } cases[] = {
        {"allowed", STORY_STATE_BRAD_MET, "", 16.0f, true, true},
        {"at the limit", STORY_STATE_BRAD_MET, "", 30.0f, true, true},
        {"too far", STORY_STATE_BRAD_MET, "", 30.5f, true, false},
        {"another state", STORY_STATE_BRAD_ZOMBIE, "", 16.0f, true, false},
        {"hands full", STORY_STATE_BRAD_MET, "can1", 16.0f, true, false},
        {"no bin", STORY_STATE_BRAD_MET, "", 16.0f, false, false},
    };
    for (const STCase& c : cases)
    {
        CGameStateManager::GetInstance()->m_state = c.state;
        player.SetHeldItem(CKvoString(c.held));
        player.SetPositionNow(z->position + CVector3D(c.distance, 0.0f, 0.0f));
        z->trappedInWasteBin = c.trapped;
        EXPECT_EQ(z->CanInteract(), c.can) << c.why;
        // Offered on the use button, the one the player's B reads.
        player.targetName = "";
        // The target name was emptied just before, or a name left by an earlier row would pass for
        // a new offer.
        z->OfferToCarry();
        EXPECT_EQ(player.targetName == "Z", c.can) << c.why;
    }
    // The last row left the zombie without a bin, yet the action is still named: here it depends
    // on who asks, not on whether carrying is allowed.
    EXPECT_EQ(z->GetInteractAction(&player), "carryinit");
    EXPECT_EQ(z->GetInteractAction(z), "");
    // A scene that is not the lift ride keeps it out of reach.
    CGameStateManager::GetInstance()->m_state = STORY_STATE_BRAD_MET;
    player.SetHeldItem(CKvoString(""));
    player.SetPositionNow(z->position + CVector3D(16.0f, 0.0f, 0.0f));
    z->trappedInWasteBin = true;
    CTimeLine ride(ETimeLine::ChangeLevelInLift), other(ETimeLine::ConvinceBrad);
    ride.m_blockInteract = false;
    CTimeLineManager::GetInstance()->SetCurrent(&ride);
    EXPECT_TRUE(z->CanInteract());
    CTimeLineManager::GetInstance()->SetCurrent(&other);
    EXPECT_FALSE(z->CanInteract());
    // Both scenes live on this test's stack, so the manager must let go of them before the test
    // returns.
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
}

TEST_F(ZombieTrap, PuttingItDownLosesTheBinAboutHalfTheTimeAlwaysForBradNeverForDickhead)
{
    CZombie* z = MakeZombie("Z", 5, 5);
    // Traps the zombie afresh, steps from frame 8 to frame 9 of the put-down, where the bin may
    // come off, and returns true if it did.
    auto putDown = [&]()
    {
        z->SetTrappedInWasteBin(true);
        Play(z, "carriedend", 8);
        PlayTo(z, 9);
        return !z->trappedInWasteBin;
    };
    // The fixed seed makes the thousand draws repeat from run to run; the bounds of 400 and 600
    // leave wide room around one half.
    KvoSrand(1);
    int lost = 0;
    for (int i = 0; i < 1000; ++i)
        lost += putDown();
    EXPECT_GE(lost, 400);
    EXPECT_LE(lost, 600);
    FreeMade();

    struct STCase
    {
        ETimeLine scene;
        bool lost;
    } cases[] = {{ETimeLine::ConvinceBrad, true}, {ETimeLine::TakeDickHeadOut, false}};
    for (const STCase& c : cases)
    {
        CTimeLine scene(c.scene);
        CTimeLineManager::GetInstance()->SetCurrent(&scene);
        // Twenty equal results from an even chance would come about once in a million, so this
        // tells a fixed outcome from the random one.
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(putDown(), c.lost) << int(c.scene);
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    }
}
