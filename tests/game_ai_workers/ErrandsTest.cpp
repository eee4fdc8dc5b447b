// Errands at use points: claims that keep a colleague off a point, the drink errand of a
// worker who has one, the search bounds of the plans, the player in the toilets, and the
// throw errand's bins and its giving up.
#include "OfficeTestKit.h"

#include "ai/workers/ErrandBehaviours.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "entities/Gaits.h"

#include <gtest/gtest.h>

namespace
{
using B = EBehaviourType;
} // namespace

class Errands : public OfficeTest
{
  protected:
    template <class T> static T* BehaviourOf(CPawn* p, B type)
    {
        return static_cast<T*>(p->ai->GetBehaviour(type));
    }
};

TEST_F(Errands, AClaimKeepsASecondWorkerOffThePoint)
{
    for (const char* itemClass : {"coffeepoint", "toiletpoint"})
    {
        TearDown();
        SetUp();
        CSmartPoint* point = MakePoint(itemClass, 20, 26);
        CPawn* first = MakeWorker("FIRST", 14, 20);
        CPawn* second = MakeWorker("SECOND", 24, 20);
        const bool toilet = std::string(itemClass) == "toiletpoint";
        const B errand = toilet ? B::GoToPee : B::GoToDrink;
        for (CPawn* p : {first, second})
        {
            toilet ? Ai(p)->GoToPee() : Ai(p)->GoToDrink();
            // The toilet errand plans when its timer first runs out.
            for (int i = 0; toilet && i < 16; ++i)
                p->ai->currentBehaviour->Update(STEP);
        }
        EXPECT_EQ(point->userName, "FIRST") << itemClass;
        EXPECT_EQ(Current(first), errand) << itemClass;
        EXPECT_NE(Current(second), errand) << itemClass;
        // Given back when the first is called away.
        Ai(first)->Wander(GAIT_WALK);
        EXPECT_EQ(point->userName, "") << itemClass;
    }
}

TEST_F(Errands, ACanHolderSentForADrinkWandersAndClaimsNothing)
{
    CSmartPoint* coffee = MakePoint("coffeepoint", 20, 26);
    CSmartPoint* soda = MakePoint("sodapoint", 22, 26);
    CPawn* worker = MakeWorker("WORKER", 14, 20);
    worker->SetHeldItem(CKvoString("can1"));
    Ai(worker)->GoToDrink();
    EXPECT_EQ(Current(worker), B::Wander);
    for (int i = 0; i < 60; ++i)
        Step();
    EXPECT_EQ(coffee->userName, "");
    EXPECT_EQ(soda->userName, "");
}

TEST_F(Errands, TheToiletPlanSearchesFartherThanTheOthers)
{
    // A corridor winding through closed cells: about a hundred cells from end to end, more
    // than the 64 nodes of a short search and fewer than the toilet's 128.
    for (int c = 0; c < CTile::GRID_SIZE; ++c)
        for (int r = 0; r < CTile::GRID_SIZE; ++r)
            grid->Close(c, r);
    auto open = [this](int c, int r) { grid->At(c, r)->closed = false; };
    for (int c = 5; c <= 36; ++c)
        for (int r : {5, 9, 13})
            open(c, r);
    for (int r = 5; r <= 9; ++r)
        open(36, r);
    for (int r = 9; r <= 13; ++r)
        open(5, r);
    grid->Link();
    for (const char* itemClass : {"toiletpoint", "coffeepoint"})
    {
        CSmartPoint* point = MakePoint(itemClass, 36, 13);
        CPawn* worker = MakeWorker(itemClass, 5, 5);
        const bool toilet = std::string(itemClass) == "toiletpoint";
        if (toilet)
        {
            Ai(worker)->GoToPee();
            BehaviourOf<CAIGoToPeeBehaviour>(worker, B::GoToPee)->PlanRoute();
        }
        else
            Ai(worker)->GoToDrink();
        EXPECT_EQ(worker->ai->waypoints.GetCount() > 0, toilet) << itemClass;
        EXPECT_EQ(point->userName == worker->name, toilet) << itemClass;
        worker->ai->SetBehaviour(B::None);
        point->Kill();
    }
}

TEST_F(Errands, ThePlayerInAToiletAreaNearbyMakesTheWorkerGiveUp)
{
    world->player = &player;
    MakeToiletRoom(20, 20, 3, 3);
    CPawn* worker = MakeWorker("WORKER", 21, 26);
    for (const float distance : {45.0f, 55.0f})
    {
        Ai(worker)->SetBehaviour(B::None);
        player.SetPositionNow(grid->Centre(21, 22));
        worker->SetPositionNow(player.position + CVector3D(0.0f, 0.0f, distance));
        Ai(worker)->GoToPee();
        BehaviourOf<CAIGoToPeeBehaviour>(worker, B::GoToPee)->PlanRoute();
        EXPECT_EQ(Current(worker) == B::GoToPee, distance > 50.0f) << distance;
    }
}

TEST_F(Errands, TheThrowErrandGivesUpAfterFortyOneStepsWithoutABin)
{
    CPawn* worker = MakeWorker("WORKER", 14, 20);
    worker->SetHeldItem(CKvoString("cup"));
    Ai(worker)->GoToThrowDrink();
    auto* errand = BehaviourOf<CAIGoToThrowDrinkBehaviour>(worker, B::GoToThrowDrink);
    for (int step = 1; step <= 40; ++step)
        ASSERT_TRUE(errand->Step()) << step;
    EXPECT_FALSE(errand->Step());
    EXPECT_NE(Current(worker), B::GoToThrowDrink);
    EXPECT_EQ(ActionOf(worker), "leavedrink");
}

TEST_F(Errands, ABinMovedAwayIsGivenUpAndAnotherChosen)
{
    CBaseEntity* nearBin = MakeProp("wastebin", 18, 20);
    CBaseEntity* farBin = MakeProp("wastebin", 26, 20);
    CPawn* worker = MakeWorker("WORKER", 14, 20);
    worker->SetHeldItem(CKvoString("can1"));
    Ai(worker)->GoToThrowDrink();
    auto* errand = BehaviourOf<CAIGoToThrowDrinkBehaviour>(worker, B::GoToThrowDrink);
    ASSERT_TRUE(errand->Step());
    EXPECT_EQ(errand->binName, nearBin->name);
    EXPECT_EQ(nearBin->userName, "WORKER");
    // Nine units is still the same bin; eleven is not, and the other is nearer now.
    nearBin->SetPositionNow(nearBin->position + CVector3D(0.0f, 0.0f, 9.0f));
    ASSERT_TRUE(errand->Step());
    EXPECT_EQ(errand->binName, nearBin->name);
    nearBin->SetPositionNow(errand->binPosition + CVector3D(0.0f, 0.0f, 200.0f));
    ASSERT_TRUE(errand->Step());
    EXPECT_EQ(errand->binName, farBin->name);
    EXPECT_EQ(nearBin->userName, "");
    EXPECT_EQ(farBin->userName, "WORKER");
}

TEST_F(Errands, AToiletErrandWithoutAPointGivesUpAndLooksNoFurther)
{
    CPawn* worker = MakeWorker("WORKER", 14, 20);
    Ai(worker)->GoToPee();
    auto* errand = BehaviourOf<CAIGoToPeeBehaviour>(worker, B::GoToPee);
    CSearchCounter searches;
    errand->PlanRoute();
    EXPECT_EQ(Current(worker), B::TakeDecision);
    // The stuck handling of the errand it left plans nothing for the next behaviour.
    EXPECT_EQ(searches.Take(), 0u);
    EXPECT_EQ(worker->ai->blockerMask & CTile::ERRAND_ZONE_BIT, CTile::ERRAND_ZONE_BIT);
}

// The errands' stepping timer: counted down to 0, it is due and starts again at the interval; a
// timer below 0 never comes due.
TEST(ErrandSteps, AStepComesDueAtZeroAndTheTimerStartsAgain)
{
    float timer = 0.5f;
    EXPECT_FALSE(OfficeLife::StepDue(timer, 0.5f, 0.3f));
    EXPECT_FLOAT_EQ(timer, 0.2f);
    EXPECT_TRUE(OfficeLife::StepDue(timer, 0.5f, 0.3f));
    EXPECT_FLOAT_EQ(timer, 0.5f);
    float stopped = -1.0f;
    EXPECT_FALSE(OfficeLife::StepDue(stopped, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(stopped, -1.0f);
}
