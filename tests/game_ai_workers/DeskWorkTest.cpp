// Going to work and working: the chair carried, used in place or fetched, the story's own
// desks left free, what ends the work, the computer switched on and off, and the worker with
// a chair and nowhere to take it.
#include "OfficeTestKit.h"

#include "ai/workers/WorkBehaviours.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using B = EBehaviourType;
} // namespace

// The tests share one pattern: the kit places desks, chairs and a worker, GoToWork starts him off,
// and the checks read either what that call chose at once or the state at the first frame whose
// behaviour is Work.
class DeskWork : public OfficeTest
{
  protected:
    CSmartPoint* WorkplaceOf(CComputer* c) { return c->workplace; }
    // Steps until the worker works (at most the frames given).
    bool UntilWorking(CPawn* p, int maxFrames = 30 * 30)
    {
        // The default limit of 900 frames is thirty seconds at 30 frames a second. StepUntil's
        // result is handed on, so a worker who never sits down fails the caller's ASSERT_TRUE
        // instead of stepping for ever.
        return StepUntil([p] { return Current(p) == B::Work; }, maxFrames);
    }
};

TEST_F(DeskWork, AWorkerCarryingAChairPutsItDownAtAnEmptyWorkplaceAndSits)
{
    CComputer* computer = MakeDeskWithComputer(16, 12);
    CPawn* worker = MakeWorker("WORKER", 20, 24);
    // The chair is in his hands before GoToWork runs and none stands on the floor, so the chair
    // found at the workplace later can only be the one he carried.
    worker->SetHeldItem(CKvoString("chair2"));
    Ai(worker)->GoToWork();
    ASSERT_TRUE(UntilWorking(worker));
    const CSmartPoint* workplace = WorkplaceOf(computer);
    EXPECT_EQ(worker->GetHeldItemName(), std::string(""));
    EXPECT_TRUE(worker->seated);
    EXPECT_EQ(ActionOf(worker), "sitinit");
    // The test never had a pointer to the carried chair, so the one he put down is looked up by
    // the name his controller keeps.
    CBaseEntity* chair = world->FindEntity(Ai(worker)->chairName.GetText(), false);
    ASSERT_NE(chair, nullptr);
    EXPECT_EQ(chair->typeName, "chair2");
    EXPECT_FLOAT_EQ(chair->position.x, workplace->position.x);
    EXPECT_FLOAT_EQ(chair->position.z, workplace->position.z);
    EXPECT_FLOAT_EQ(worker->position.x, workplace->position.x);
    EXPECT_EQ(workplace->userName, "WORKER");
}

TEST_F(DeskWork, AChairNearTheWorkplaceIsUsedWhereItStands)
{
    MakeDeskWithComputer(16, 12);
    CBaseEntity* chair = MakeProp("chair1", 16, 13);
    // The chair is moved 5 and 3 units off, about 5.8 in a straight line, so it is used although
    // it is not exactly in place.
    chair->SetPositionNow(chair->position + CVector3D(5.0f, 0.0f, 3.0f));
    CPawn* worker = MakeWorker("WORKER", 22, 24);
    Ai(worker)->GoToWork();
    bool picked = false;
    ASSERT_TRUE(StepUntil(
        [&]
        {
            // The flag latches: a pick-up on the way is long over when the worker finally works,
            // and only a value kept over the frames still shows it.
            picked = picked || ActionOf(worker).find("pick") != std::string::npos;
            return Current(worker) == B::Work;
        },
        30 * 30));
    EXPECT_FALSE(picked);
    EXPECT_EQ(Ai(worker)->chairName, chair->name);
}

TEST_F(DeskWork, AFarChairIsPickedUpOnceAsSoonAsTheWorkerIsNearIt)
{
    MakeDeskWithComputer(16, 12);
    CBaseEntity* chair = MakeProp("chair3", 16, 22);
    // This is a copy, because the chair leaves its place when it is picked up and the distance has
    // to be measured to where it stood.
    const CVector3D chairAt = chair->position;
    CPawn* worker = MakeWorker("WORKER", 16, 30);
    Ai(worker)->GoToWork();
    int picks = 0;
    float distanceAtPick = 0.0f;
    std::string last;
    ASSERT_TRUE(StepUntil(
        [&]
        {
            const std::string action = ActionOf(worker);
            // Only the change into the action counts. The frames "relax", "pickchair",
            // "pickchair", "relax" give one pick, not two.
            if (action == "pickchair" && last != action)
            {
                ++picks;
                distanceAtPick = std::sqrt(FlatSquaredDistance(worker->position, chairAt));
            }
            last = action;
            return Current(worker) == B::Work;
        },
        40 * 30));
    EXPECT_EQ(picks, 1);
    EXPECT_LT(distanceAtPick, 10.0f);
}

TEST_F(DeskWork, TheStorysOwnWorkplacesAreNeverTaken)
{
    // The worker starts at column 16, between the two story desks at 14 and 18, with the free one
    // away at 28. A choice by nearness alone would take one of the wrong desks.
    CComputer* nearOrrin = MakeDeskWithComputer(14, 12);
    CComputer* nearDick = MakeDeskWithComputer(18, 12);
    CComputer* free = MakeDeskWithComputer(28, 12);
    for (auto [pComputer, name] :
         {std::pair{nearOrrin, "COMPUTERORRIN"}, {nearDick, "DICKCOMPUTER"}})
    {
        auto* mark = new CBaseEntity;
        mark->name = name;
        mark->floor = &floor;
        mark->position = pComputer->workplace->position + CVector3D(0.0f, 0.0f, -19.0f);
        world->AddEntity(mark);
        desks.push_back(mark); // the kit deletes it
    }
    CPawn* worker = MakeWorker("WORKER", 16, 14);
    worker->SetHeldItem(CKvoString("chair1"));
    Ai(worker)->GoToWork();
    // No frame is stepped first, so the workplace must already be chosen inside the GoToWork call.
    auto* goToWork = static_cast<CAIGoToWorkBehaviour*>(worker->ai->GetBehaviour(B::GoToWork));
    EXPECT_EQ(goToWork->workplaceName, free->workplace->name);
    EXPECT_EQ(nearOrrin->workplace->userName, "");
    EXPECT_EQ(nearDick->workplace->userName, "");
}

TEST_F(DeskWork, DisturbancesEndTheWorkWithSitend)
{
    const struct
    {
        const char* label;
        std::function<void(CPawn*, CBaseEntity*, CSmartPoint*)> disturb;
    } cases[] = {
        {"chair kicked 6 units", [](CPawn*, CBaseEntity* chair, CSmartPoint*)
         { chair->SetPositionNow(chair->position + CVector3D(6.0f, 0, 0)); }},
        {"workplace moved 3 units", [](CPawn*, CBaseEntity*, CSmartPoint* workplace)
         { workplace->SetPositionNow(workplace->position + CVector3D(3.0f, 0, 0)); }},
        {"worker pushed 3 units", [](CPawn* worker, CBaseEntity*, CSmartPoint*)
         { worker->SetPositionNow(worker->position + CVector3D(0, 0, 3.0f)); }},
        {"a zombie arrives",
         [this](CPawn*, CBaseEntity*, CSmartPoint*)
         {
             CTestCharacter* zombie = MakeCharacter("ZOMBIE");
             zombie->kind = EEntityKind::Zombie;
             zombie->health = 100.0f;
             zombie->SetPositionNow(grid->Centre(30, 30));
             Register(zombie);
         }},
    };
    for (const auto& c : cases)
    {
        // Each case gets a new office. The pair is called in this order because gtest has already
        // run SetUp once and will run TearDown after the last case, which keeps the two balanced.
        TearDown();
        SetUp();
        CComputer* computer = MakeDeskWithComputer(16, 12);
        CBaseEntity* chair = MakeProp("chair1", 16, 13);
        CPawn* worker = MakeWorker("WORKER", 18, 20);
        Ai(worker)->GoToWork();
        ASSERT_TRUE(UntilWorking(worker)) << c.label;
        // Forty frames are well past the 30 after which the computer goes on, so its going off can
        // be seen later.
        for (int i = 0; i < 40; ++i)
            Step();
        ASSERT_EQ(Current(worker), B::Work) << c.label;
        EXPECT_TRUE(computer->on) << c.label << ": on after a second";
        c.disturb(worker, chair, computer->workplace);
        // A single step is allowed: the worker has to notice, stand up and switch the computer off
        // in the same frame.
        Step();
        EXPECT_NE(Current(worker), B::Work) << c.label;
        EXPECT_EQ(ActionOf(worker), "sitend") << c.label;
        EXPECT_FALSE(worker->seated) << c.label;
        EXPECT_FALSE(computer->on) << c.label << ": off when he leaves";
    }
}

TEST_F(DeskWork, TheComputerGoesOnAfterOneSecond)
{
    CComputer* computer = MakeDeskWithComputer(16, 12);
    MakeProp("chair1", 16, 13);
    CPawn* worker = MakeWorker("WORKER", 18, 20);
    Ai(worker)->GoToWork();
    ASSERT_TRUE(UntilWorking(worker));
    // After 29 frames a second is not yet full. Two more steps follow instead of one, so the check
    // does not depend on rounding in the frame that completes the second.
    for (int i = 0; i < 29; ++i)
        Step();
    EXPECT_FALSE(computer->on);
    Step();
    Step();
    EXPECT_TRUE(computer->on);
}

TEST_F(DeskWork, AChairAndNoReachableWorkplaceDecidesAtOnceAndPlansNothingAfter)
{
    MakeDeskWithComputer(16, 12);
    // The workplace's cell walled in on its three open sides.
    for (auto [c, r] : {std::pair{15, 13}, {17, 13}, {16, 14}, {15, 12}, {17, 12}})
        grid->Close(c, r);
    // Link runs once, after the last Close, so that the path search meets the finished wall.
    grid->Link();
    CPawn* worker = MakeWorker("WORKER", 16, 24);
    worker->SetHeldItem(CKvoString("chair1"));
    Ai(worker)->GoToWork();
    EXPECT_NE(Current(worker), B::GoToWork);
    // The counter starts after GoToWork, so the searches of the failed attempt itself are left out
    // and only those of the following frames would show.
    CSearchCounter searches;
    for (int i = 0; i < 5; ++i)
    {
        Step();
        EXPECT_EQ(searches.Take(), 0u) << "frame " << i;
    }
}
