// The office worker's body on the move: a worker who walks without getting anywhere passes
// through others, a step that jumps in height is undone, a worker killed by a zombie rises
// after two to five seconds facing the way his corpse's head lies, and a frightened worker runs
// his whole flight on the small floor.
#include "PawnAiFixture.h"
#include "TestClock.h"

#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/Gaits.h"
#include "shared/maths/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using B = EBehaviourType;

// A worker whose locomotion is scripted: he always tries to walk, and each step moves him by
// a given offset (none: he is stuck).
class CScriptedStepPawn : public CPawn
{
  public:
    void UpdateLocomotion() override { currentSpeed = moveSpeed; }
    void MoveStep() override { position = position + step; }

    CVector3D step = CVector3D(0, 0, 0);
};
} // namespace

class PawnMovement : public PawnAiTest
{
  protected:
    void SetUp() override
    {
        PawnAiTest::SetUp();
        device.modelAnimationSeconds = 1.0f;
        if (!world->FindWeaponDefinition("chair1"))
            world->CreateWeaponDefinitions();
    }
    void TearDown() override
    {
        std::vector<const CBaseEntity*> owned = {&player};
        for (auto& p : pawns)
            owned.push_back(p.get());
        FreePendingMadeByTheGame(owned);
        PawnAiTest::TearDown();
    }
    CScriptedStepPawn* MakeWalkingPawn(const char* name)
    {
        auto* p = MakePawn<CScriptedStepPawn>(name, 10, 10);
        p->actions->SetAction(p->actions->GetAction("walk"));
        p->moveInput = CVector3D(1.0f, 0.0f, 0.0f);
        p->frameTime = 1.0f / 30.0f;
        return p;
    }
};

TEST_F(PawnMovement, AWorkerStuckForAQuarterSecondPassesThroughOthers)
{
    CScriptedStepPawn* w = MakeWalkingPawn("WORKER");
    for (int frame = 1; frame <= 9; ++frame)
    {
        w->UpdateMovement();
        EXPECT_EQ(w->passThrough, frame / 30.0f > 0.25f) << frame;
    }
    // Moving again starts the count afresh.
    w->passThrough = false;
    w->step = CVector3D(1.0f, 0.0f, 0.0f);
    w->UpdateMovement();
    w->step = CVector3D(0.0f, 0.0f, 0.0f);
    for (int frame = 1; frame <= 7; ++frame)
        w->UpdateMovement();
    EXPECT_FALSE(w->passThrough);
}

TEST_F(PawnMovement, AStepThatJumpsMoreThanThirtyInHeightIsUndone)
{
    CScriptedStepPawn* w = MakeWalkingPawn("WORKER");
    struct STCase
    {
        float rise;
        float heightAfter;
    } cases[] = {{29.0f, 29.0f}, {31.0f, 0.0f}, {-31.0f, 0.0f}};
    for (const STCase& c : cases)
    {
        w->SetPositionNow(grid->Centre(10, 10));
        w->step = CVector3D(1.0f, c.rise, 0.0f);
        w->UpdateMovement();
        EXPECT_FLOAT_EQ(w->position.y, c.heightAfter) << c.rise;
        EXPECT_GT(w->position.x, grid->Centre(10, 10).x) << "the move itself stays";
    }
}

TEST_F(PawnMovement, AWorkerKilledByAZombieRisesAfterTwoToFiveSeconds)
{
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 30, 30);
    for (int seed = 1; seed <= 4; ++seed)
    {
        KvoSrand(unsigned(seed));
        CPawn* w = MakePawn(("WORKER" + std::to_string(seed)).c_str(), 10, 4 * seed);
        AdvanceTestClock(1.0f);
        w->TakeHit(100.0f, zombie, w->position + CVector3D(10.0f, 0.0f, 0.0f));
        ASSERT_EQ(w->health, 0.0f);
        w->Die(1);
        const float dt = 1.0f / 30.0f;
        float dead = 0.0f;
        while (!w->killed && dead < 6.0f)
        {
            w->UpdateCorpse(dt);
            dead += dt;
        }
        EXPECT_TRUE(w->killed) << seed;
        EXPECT_GE(dead, 2.0f - dt) << seed;
        EXPECT_LE(dead, 5.0f + dt) << seed;
    }
}

TEST_F(PawnMovement, TheRisenZombieFacesTheWayTheCorpsesHeadLiesInTheWorld)
{
    CPawn* w = MakePawn("WORKER", 10, 10);
    w->Die(1);
    w->riseCountdown = 0.01f;
    // In the model the neck lies ahead of the spine (+z); the corpse's model is turned a
    // quarter round, so in the world the head points along +x.
    CFakeModel& corpse = ModelOf(w);
    CMatrix4x4 neck;
    neck.Identity();
    neck.Translate(0.0f, 2.0f, 10.0f);
    corpse.bones["spine"].Identity();
    corpse.bones["neck"] = neck;
    corpse.rotation = CVector3D(0.0f, 1.5707964f, 0.0f);
    w->UpdateCorpse(1.0f / 30.0f);
    ASSERT_TRUE(w->killed);
    CBaseEntity* pRisen = nullptr;
    for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
        if (p->value->kind == EEntityKind::Zombie)
            pRisen = p->value;
    ASSERT_NE(pRisen, nullptr);
    EXPECT_NEAR(pRisen->facing.x, 1.0f, 1e-4f);
    EXPECT_NEAR(pRisen->facing.z, 0.0f, 1e-4f);
    EXPECT_NEAR(pRisen->moveInput.x, 1.0f, 1e-4f);
}

TEST_F(PawnMovement, AFrightenedWorkerDropsHisChairAndRunsTheWholeFlight)
{
    CPawn* w = MakePawn("WORKER", 10, 20);
    w->SetHeldItem(CKvoString("chair1"));
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 6, 20);
    const CVector3D start = w->position;
    w->ai->Flee(zombie->position, GAIT_SPRINT);
    ASSERT_TRUE(w->ai->IsBehaviour(B::Flee));
    EXPECT_EQ(w->actions->current->name, CKvoString("leavechair")) << "he lets go of it first";
    ASSERT_GT(w->ai->waypoints.GetCount(), 0);
    stepper.speed = 80.0f; // a run
    stepper.blockClosed = true;
    EXPECT_TRUE(stepper.StepUntil([&] { return !w->ai->IsBehaviour(B::Flee); }, 20 * 64));
    // The flight's end is drawn 200 to 300 units straight away from the danger.
    const float dx = w->position.x - start.x;
    const float dz = w->position.z - start.z;
    const float away = std::sqrt(dx * dx + dz * dz);
    EXPECT_GE(away, 200.0f - CTile::SIZE);
    EXPECT_LE(away, 300.0f + CTile::SIZE);
    EXPECT_GT(w->position.x, start.x) << "away from the zombie to his west";
}
