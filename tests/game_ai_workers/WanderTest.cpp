// Wandering and talking: who starts a conversation with whom, what ends it, the waits in
// panic, the fighter who stays by the player and the bins a wanderer notices.
#include "OfficeTestKit.h"
#include "TestClock.h"

#include "ai/workers/TalkToBehaviour.h"
#include "ai/workers/WanderBehaviour.h"
#include "entities/Gaits.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using B = EBehaviourType;
} // namespace

// Puts workers on a small floor, steps it frame by frame and checks which behaviour each ends up
// in. MakePair builds two wanderers for whom every rule of talking holds; the talking tests start
// from them, break or change one thing, and call Step. The other tests make a single worker and
// set his mode, surroundings or path before he wanders. Behaviour is read through Current and
// through fields of the wander behaviour itself.
class Wander : public OfficeTest
{
  protected:
    // Two wandering workers 79 units apart on one row, with nothing between them.
    void MakePair()
    {
        alan = MakeWorker("ALAN", 12, 20);
        bob = MakeWorker("BOB", 12, 20);
        // The distance is set by hand because both were made on the same cell. 79 lies just inside
        // the talking range; a later case uses 81 to fall just outside it.
        bob->SetPositionNow(alan->position + CVector3D(79.0f, 0.0f, 0.0f));
        // Wandering begins only after the move, so both start from their final places.
        for (CPawn* p : {alan, bob})
            Ai(p)->Wander(GAIT_WALK);
    }
    static CAIWanderBehaviour* WanderOf(CPawn* p)
    {
        // The cast is unchecked, so it relies on the Wander slot holding a CAIWanderBehaviour.
        return static_cast<CAIWanderBehaviour*>(p->ai->GetBehaviour(B::Wander));
    }
    // Null until MakePair runs, and replaced whenever it runs again.
    CPawn* alan = nullptr;
    CPawn* bob = nullptr;
};

TEST_F(Wander, TwoWanderersInRangeStartTalkingInTheSameFrame)
{
    MakePair();
    // In range of Alan too, but after Bob in the floor's list.
    CPawn* carl = MakeWorker("CARL", 12, 22);
    Ai(carl)->Wander(GAIT_WALK);
    Step();
    EXPECT_EQ(Current(alan), B::TalkTo);
    EXPECT_EQ(Current(bob), B::TalkTo);
    EXPECT_EQ(Ai(alan)->GetTalkPartner(), bob);
    EXPECT_EQ(Ai(bob)->GetTalkPartner(), alan);
    // Alan and Bob have taken each other by the end of the frame, so Carl keeps walking although
    // he was near enough.
    EXPECT_EQ(Current(carl), B::Wander);
    EXPECT_EQ(ActionOf(alan), "talk");
}

TEST_F(Wander, NoConversationWhenOneOfTheRulesSaysNo)
{
    const struct
    {
        const char* label;
        // The functions capture this and read alan and bob when called. Captured pointers would
        // still mean the workers from before the rebuild in the loop.
        std::function<void()> arrange;
    } cases[] = {
        {"the last partner again",
         [this]
         {
             // Set on both sides, so that neither of them can open the conversation from his own
             // end.
             Ai(alan)->talkPartnerName = "BOB";
             Ai(bob)->talkPartnerName = "ALAN";
         }},
        {"within 8 units", [this] { bob->SetPositionNow(alan->position + CVector3D(8.0f, 0, 0)); }},
        {"out of range", [this] { bob->SetPositionNow(alan->position + CVector3D(81.0f, 0, 0)); }},
        {"a wall between",
         [this]
         {
             // The wall crosses the line between them about half way, at 40 of the 79 units, and
             // reaches 30 to either side.
             const CVector3D mid = alan->position + CVector3D(40.0f, 0, 0);
             grid->AddWall(mid + CVector3D(0, 0, -30.0f), mid + CVector3D(0, 0, 30.0f));
             grid->Cut();
         }},
        {"he carries a chair", [this] { bob->SetHeldItem(CKvoString("chair1")); }},
        {"he carries the extinguisher", [this] { bob->SetHeldItem(CKvoString("fireext")); }},
        {"he runs", [this] { bob->gait = GAIT_RUN; }},
        {"he talked less than 4 s ago",
         [this] { Ai(bob)->lastConversationEnd = TestClock() - 3.9f; }},
    };
    for (const auto& c : cases)
    {
        // A fresh world for each row, so one row's wall or held item can't affect the next. The
        // framework's own SetUp and TearDown stand around the test, so the calls stay paired.
        TearDown();
        SetUp();
        MakePair();
        // Must follow MakePair, which places the workers anew, and come before Step, since one
        // frame is enough to start a talk.
        c.arrange();
        Step();
        EXPECT_EQ(Current(alan), B::Wander) << c.label;
        EXPECT_EQ(Current(bob), B::Wander) << c.label;
    }
}

TEST_F(Wander, ACupHolderTalksWithTalkdrinkStartedHalfWay)
{
    MakePair();
    alan->SetHeldItem(CKvoString("cup"));
    Step();
    ASSERT_EQ(Current(alan), B::TalkTo);
    // Bob was told first and talks already: Alan starts in the middle of his animation.
    EXPECT_EQ(ActionOf(alan), "talkdrink");
    // Frame 15 at 30 frames a second is 0.5 s. The tolerance is one frame plus rounding.
    EXPECT_NEAR(alan->actions->current->elapsed, 15.0f / 30.0f, 1.0f / 30.0f + 1e-4f);
    EXPECT_LT(bob->actions->current->elapsed, 2.0f / 30.0f);
}

TEST_F(Wander, PushingOneTalkerEndsTheConversationForBoth)
{
    MakePair();
    Step();
    ASSERT_EQ(Current(bob), B::TalkTo);
    // A second frame with nobody moved shows that the talk lasts by itself, so the push below is
    // what ends it.
    Step();
    EXPECT_EQ(Current(alan), B::TalkTo) << "still talking";
    // A sideways push of 2.5 widens a gap of 79 to only about 79.04, still in talking range. It is
    // the shift from his place that counts, not the distance.
    bob->SetPositionNow(bob->position + CVector3D(0.0f, 0.0f, 2.5f));
    Step();
    EXPECT_NE(Current(alan), B::TalkTo);
    EXPECT_NE(Current(bob), B::TalkTo);
    // Exactly equal, so the pause before the next talk runs out for both at the same moment.
    EXPECT_EQ(Ai(alan)->lastConversationEnd, Ai(bob)->lastConversationEnd);
}

TEST_F(Wander, PanicShortensTheWaits)
{
    CTestCharacter* zombie = MakeCharacter("ZOMBIE");
    zombie->kind = EEntityKind::Zombie;
    zombie->health = 100.0f;
    zombie->SetPositionNow(grid->Centre(30, 30));
    Register(zombie);
    CPawn* worker = MakeWorker("WORKER", 20, 20);
    for (int mode : {0, 1, 2})
        for (int seed = 1; seed <= 20; ++seed)
        {
            // Fixed seeds make the draws repeatable; twenty for each mode test the bounds on more
            // than one lucky value.
            KvoSrand(seed);
            Ai(worker)->attackMode = mode;
            // Dropped to None first, so that each Wander starts afresh and draws a new wait.
            Ai(worker)->SetBehaviour(B::None);
            Ai(worker)->Wander(GAIT_WALK);
            const float wait = WanderOf(worker)->chosenWait;
            const float low = mode == 2 ? 1.5f : 0.25f, high = mode == 2 ? 3.5f : 0.75f;
            EXPECT_GE(wait, low) << "mode " << mode;
            EXPECT_LE(wait, high) << "mode " << mode;
        }
}

TEST_F(Wander, AFighterStaysByAPlayerWithFewFollowers)
{
    world->player = &player;
    CPawn* worker = MakeWorker("WORKER", 20, 20);
    Ai(worker)->attackMode = CAIPawn::ATTACK_MODE_FIGHT;
    Ai(worker)->Wander(GAIT_WALK);
    CAIWanderBehaviour* wander = WanderOf(worker);
    // Without a path and told that he has arrived, he stands waiting. The wait is set last, so 0.1
    // s holds whatever OnArrived chose.
    worker->ai->ClearPath();
    wander->OnArrived();
    wander->remainingWait = 0.1f;
    player.SetPositionNow(worker->position + CVector3D(49.0f, 0.0f, 0.0f));
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_EQ(Current(worker), B::Wander) << "stays within 50";
    // Thirty frames would use up 0.1 s many times over; the unchanged value shows that the
    // countdown stands still beside the player.
    EXPECT_FLOAT_EQ(wander->remainingWait, 0.1f);
    player.SetPositionNow(worker->position + CVector3D(51.0f, 0.0f, 0.0f));
    // Four frames at 30 a second are about 0.13 s, just enough for the wait of 0.1 s to run out.
    for (int i = 0; i < 4; ++i)
        Step();
    // Either outcome counts as a decision: another behaviour, or the same one on its way to a new
    // place.
    EXPECT_TRUE(Current(worker) != B::Wander || !wander->arrived)
        << "decides once the player is farther";
}

TEST_F(Wander, AKnockedOverBinNearbySendsAnEmptyHandedWorkerToFixIt)
{
    const struct
    {
        const char* label;
        float distance;
        std::function<void(CWasteBin*, CPawn*)> arrange;
        bool fixes;
    } cases[] = {
        {"knocked over within 128", 120.0f, [](CWasteBin* b, CPawn*) { b->upright = false; }, true},
        {"upright", 60.0f, [](CWasteBin*, CPawn*) {}, false},
        {"beyond 128", 130.0f, [](CWasteBin* b, CPawn*) { b->upright = false; }, false},
        {"flying", 60.0f,
         [](CWasteBin* b, CPawn*)
         {
             // Knocked over as well, so that only the flying can explain why he leaves it alone.
             b->upright = false;
             b->flying = true;
         },
         false},
        {"claimed", 60.0f,
         [](CWasteBin* b, CPawn*)
         {
             b->upright = false;
             b->userName = "WORKER2";
         },
         false},
        {"he holds a cup", 60.0f,
         [](CWasteBin* b, CPawn* w)
         {
             b->upright = false;
             w->SetHeldItem(CKvoString("cup"));
         },
         false},
    };
    for (const auto& c : cases)
    {
        TearDown();
        SetUp();
        CPawn* worker = MakeWorker("WORKER", 12, 20);
        // Stands far off so that the name in the "claimed" row belongs to a real worker.
        MakeWorker("WORKER2", 30, 30);
        auto* bin = static_cast<CWasteBin*>(MakeProp("wastebin", 12, 20));
        bin->SetPositionNow(worker->position + CVector3D(c.distance, 0.0f, 0.0f));
        c.arrange(bin, worker);
        Ai(worker)->Wander(GAIT_WALK);
        Step();
        EXPECT_EQ(Current(worker) == B::GoToFixWasteBin, c.fixes) << c.label;
    }
}

TEST_F(Wander, AStuckWandererWalksOnAlongHisNewWay)
{
    CPawn* worker = MakeWorker("WORKER", 20, 20);
    Ai(worker)->Wander(GAIT_WALK);
    // Called directly instead of blocking him, so the test needs no obstacle.
    worker->ai->currentBehaviour->OnStuck();
    ASSERT_GT(worker->ai->waypoints.GetCount(), 0u);
    const CVector3D stuckAt = worker->position;
    for (int i = 0; i < 30; ++i)
        Step();
    // Compared as squares: more than 100 means more than 10 units.
    EXPECT_GT(FlatSquaredDistance(worker->position, stuckAt), 10.0f * 10.0f);
}
