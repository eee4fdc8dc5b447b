/*
 * The drink machines: when the player may use one, who blocks its point, blows with their
 * cooldown and shake, breaking below half health, the cover rails, and the point a floor's own
 * machine keeps when it is killed.
 */
#include "PropTestKit.h"
#include "entities/Rail.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "props/Machines.h"

#include <algorithm>
#include <memory>

namespace
{
// Sets each machine up beside a real player and compares its state, its smart point and its rails
// after single calls. The player stands on the machine's use point, the test clock is moved by
// hand, and CanInteract, Update, TakeHit or Kill then shows the outcome. Clock, player fields and
// the floor's name table are shared state, so cases put back what they change before the next one
// runs. A machine needs OccupyCurrentTile before its use point is read, and Activate before its
// rails are.
class Machines : public PropTest
{
  protected:
    void SetUp() override
    {
        PropTest::SetUp();
        player = std::make_unique<CPlayer>();
        player->name = "orrin";
        player->model = &model;
        player->floor = &floor;
        player->CreateActions();
        world->player = player.get();
    }
    void TearDown() override
    {
        // The model is the fixture's, so the player lets go of it before he is destroyed. The
        // world's pointer goes as well, so that nothing in the base TearDown can reach a dead
        // player.
        player->model = nullptr;
        world->player = nullptr;
        player.reset();
        PropTest::TearDown();
    }

    // Every test that reads usePoint relies on the OccupyCurrentTile call here. A test that must
    // set a field before the tile is taken uses Make directly instead.
    template <class T> T* MakeMachine(const char* typeName, const CVector3D& at)
    {
        T* pMachine = Make<T>(typeName, at);
        pMachine->device = &game.device;
        pMachine->OccupyCurrentTile();
        return pMachine;
    }

    // The player on the machine's point.
    void StandAtPoint(CSmartPoint* pPoint) { player->SetPositionNow(pPoint->position); }

    int Vibrations() const
    {
        // This is a running total over the device's recorded calls, not the number since the last
        // look.
        return static_cast<int>(
            std::count(game.device.calls.begin(), game.device.calls.end(), "SetVibration"));
    }

    std::unique_ptr<CPlayer> player;
};
} // namespace

TEST_F(Machines, CoffeeWaitsForTheBoostAndSodaForThirtyClockUnits)
{
    auto* pCoffee = MakeMachine<CCoffeeMachine>("coffeemachine", Cell(10, 10));
    auto* pSoda = MakeMachine<CSodaMachine>("sodamachine1", Cell(20, 10));
    ASSERT_NE(pCoffee->usePoint, nullptr);
    ASSERT_NE(pSoda->usePoint, nullptr);
    // The points lie on the machine's +z side, one unit above the floor: 20 units out for coffee,
    // 24 for soda.
    EXPECT_EQ(pCoffee->usePoint->position, Cell(10, 10) + CVector3D(0.0f, 1.0f, 20.0f));
    EXPECT_EQ(pSoda->usePoint->position, Cell(20, 10) + CVector3D(0.0f, 1.0f, 24.0f));
    EXPECT_STREQ(pSoda->usePoint->itemClass.GetText(), "sodapoint");

    StandAtPoint(pCoffee->usePoint);
    EXPECT_TRUE(pCoffee->CanInteract());
    // Time left on the boost is enough to refuse another coffee, even with the player standing
    // right on the point.
    player->coffeeBoostTime = 5.0f;
    EXPECT_FALSE(pCoffee->CanInteract());
    player->coffeeBoostTime = 0.0f;

    StandAtPoint(pSoda->usePoint);
    // With the clock at 100 from SetUp, 129.5 is still refused and 130 is accepted, so the end of
    // the wait is inclusive.
    pSoda->lastUseTime = Clock();
    const float used = Clock();
    EXPECT_FALSE(pSoda->CanInteract());
    SetClock(used + 29.5f);
    EXPECT_FALSE(pSoda->CanInteract());
    SetClock(used + 30.0f);
    EXPECT_TRUE(pSoda->CanInteract());

    // Offered through the player's target, with the hint above the slot.
    pSoda->Update(0.0f);
    EXPECT_STREQ(player->targetName.GetText(), pSoda->name.GetText());
    EXPECT_EQ(player->promptAnchor, CVector3D(0.0f, 10.0f, 20.0f));
    // The player gets one action name for the machine, while a worker's name depends on which
    // machine it is.
    EXPECT_STREQ(pSoda->GetInteractAction(player.get()).GetText(), "usemachine");
    CTestCharacter* pWorker = MakeStandIn("worker", EEntityKind::OfficeWorker, Cell(5, 5));
    EXPECT_STREQ(pSoda->GetInteractAction(pWorker).GetText(), "usesodamachine");
    EXPECT_STREQ(pCoffee->GetInteractAction(pWorker).GetText(), "usecoffeemachine");

    // Interacting puts him just in front of the point, facing the machine.
    player->SetPositionNow(pSoda->usePoint->position + CVector3D(5.0f, 0.0f, 0.0f));
    pSoda->Interact();
    // He starts 5 units to the side, yet ends centred on the point and 1.5 units nearer the
    // machine, which lies towards -z from there.
    EXPECT_EQ(player->position, pSoda->usePoint->position + CVector3D(0.0f, 0.0f, -1.5f));
    EXPECT_NEAR(player->facing.z, -1.0f, 1e-5f);

    // Out of reach: 8 units off the point.
    player->SetPositionNow(pSoda->usePoint->position + CVector3D(8.0f, 0.0f, 0.0f));
    EXPECT_FALSE(pSoda->CanInteract());
}

TEST_F(Machines, ACharacterOnThePointBlocksThePlayer)
{
    auto* pSoda = MakeMachine<CSodaMachine>("sodamachine2", Cell(10, 10));
    CSmartPoint* pPoint = pSoda->usePoint;
    ASSERT_NE(pPoint, nullptr);
    StandAtPoint(pPoint);
    // Both distance and health count: 3 units off blocks, but the same spot with zero health does
    // not, nor does a living character 30 units off.
    const struct
    {
        const char* label;
        float offset; // from the point along x
        float health;
        bool blocks;
    } cases[] = {
        {"on the point", 3.0f, 100.0f, true},
        {"dead on the point", 3.0f, 0.0f, false},
        {"well away", 30.0f, 100.0f, false},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::string name = "other" + std::to_string(n++);
        CTestCharacter* pOther = MakeStandIn(name.c_str(), EEntityKind::OfficeWorker,
                                             pPoint->position + CVector3D(c.offset, 0.0f, 0.0f));
        pOther->health = c.health;
        floor.entitiesByName.Add(name.c_str(), pOther);
        EXPECT_EQ(pSoda->CanInteract(), !c.blocks);
        floor.entitiesByName.Remove(name.c_str());
    }
}

TEST_F(Machines, BreaksOnTheBlowBelowHalfHealthAndTakesNoMore)
{
    const CVector3D at = Cell(10, 10);
    auto* pSoda = MakeMachine<CSodaMachine>("sodamachine1", at);
    // Make appends the machine's model last, so back() is the right one here. The deque keeps this
    // pointer valid if more models are appended.
    CRecordingModel* pModel = &models.back();
    pSoda->TakeHit(30.0f, nullptr, at);
    EXPECT_FLOAT_EQ(pSoda->health, 70.0f);
    // Each blow comes a full unit after the one before, so the cooldown swallows none of them and
    // the health figures show damage alone.
    SetClock(Clock() + 1.0f);
    pSoda->TakeHit(20.0f, nullptr, at);
    // Exactly half is not yet broken: 100 - 30 - 20 leaves 50, and the further single point to 49
    // tips it over.
    EXPECT_FLOAT_EQ(pSoda->health, 50.0f);
    EXPECT_FALSE(pSoda->broken);
    SetClock(Clock() + 1.0f);
    pSoda->TakeHit(1.0f, nullptr, at);
    EXPECT_TRUE(pSoda->broken);
    EXPECT_FALSE(pModel->IsMeshVisible("sodamachine1"));
    EXPECT_TRUE(pModel->IsMeshVisible("sodamachine1_broken"));

    // Its own pieces burst from high on its front, not from its foot.
    const CVector3D burst = at + MACHINE_DEBRIS_POINT;
    // Single pieces may scatter, so their mean position is compared with the burst point. The
    // count is asserted first because it is the divisor below.
    int pieces = 0;
    CVector3D sum;
    for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
        if (p->value->typeName == "sodamachine1_piece1")
        {
            ++pieces;
            sum += p->value->position;
        }
    ASSERT_GT(pieces, 0);
    const CVector3D mean = sum * (1.0f / static_cast<float>(pieces));
    EXPECT_NEAR(mean.x, burst.x, 16.0f);
    EXPECT_NEAR(mean.z, burst.z, 16.0f);
    EXPECT_GT(mean.y, 16.0f);

    SetClock(Clock() + 1.0f);
    pSoda->TakeHit(40.0f, nullptr, at);
    // The clock has moved past the cooldown, so it is the broken state that keeps the health at 49
    // instead of 9.
    EXPECT_FLOAT_EQ(pSoda->health, 49.0f);
}

TEST_F(Machines, TwoBlowsApartByLessThanTheCooldownCostOnceButShakeTwice)
{
    const CVector3D at = Cell(10, 10);
    auto* pCoffee = MakeMachine<CCoffeeMachine>("coffeemachine", at);
    CGameCamera* pCamera = CGameCamera::GetInstance();
    pCoffee->TakeHit(10.0f, nullptr, at);
    EXPECT_FLOAT_EQ(pCamera->shakeTime, 0.1f);
    // Zeroed so that the second blow has to set the shake itself; otherwise the value left by the
    // first would satisfy the check.
    pCamera->shakeTime = 0.0f;
    SetClock(Clock() + 0.1f);
    pCoffee->TakeHit(10.0f, nullptr, at);
    // The blow at 100.1 falls inside the cooldown begun at 100: health stays at 90 while the shake
    // and the vibration still happen.
    EXPECT_FLOAT_EQ(pCoffee->health, 90.0f);
    EXPECT_FLOAT_EQ(pCamera->shakeTime, 0.1f);
    EXPECT_EQ(Vibrations(), 2);
    // Now 0.3 after the blow that counted and 0.2 after the one that did not, so damage is taken
    // again and 90 becomes 80.
    SetClock(Clock() + 0.2f);
    pCoffee->TakeHit(10.0f, nullptr, at);
    EXPECT_FLOAT_EQ(pCoffee->health, 80.0f);
}

TEST_F(Machines, TheFrontRailIsNoCoverEntry)
{
    const CVector3D at = Cell(10, 10);
    auto* pSoda = MakeMachine<CSodaMachine>("sodamachine1", at);
    pSoda->Activate();
    pSoda->Activate(); // the rails are made once
    ASSERT_EQ(pSoda->rails.GetCount(), 3);
    int entries = 0;
    for (auto* p = pSoda->rails.GetHead(); p; p = p->next)
    {
        entries += p->value->coverEntry ? 1 : 0;
        EXPECT_FALSE(p->value->lowCover);
    }
    EXPECT_EQ(entries, 2);

    // From the use point the front rail is nearest: no cover from outside it.
    CVector3D closest;
    const CVector3D point = pSoda->usePoint->position;
    // The front rail is 14 units out and the point 24, so it is 10 away and well within the reach
    // of 30. With false the search yields nothing rather than a rail that is no cover entry; with
    // true it returns that rail.
    EXPECT_EQ(pSoda->FindNearestRail(point, closest, false, 30.0f), nullptr);
    CRail* pFront = pSoda->FindNearestRail(point, closest, true, 30.0f);
    ASSERT_NE(pFront, nullptr);
    EXPECT_FALSE(pFront->coverEntry);
    EXPECT_NEAR(pFront->start.z, at.z + 14.0f, 1e-4f);
    // Beside the machine a side rail takes him.
    CRail* pSide = pSoda->FindNearestRail(at + CVector3D(20.0f, 0.0f, 0.0f), closest, false, 30.0f);
    ASSERT_NE(pSide, nullptr);
    EXPECT_TRUE(pSide->coverEntry);
}

TEST_F(Machines, AFloorsOwnMachineKilledInPlayKeepsItsPoint)
{
    const struct
    {
        const char* label;
        bool fromFloorFile;
        bool editor;
        bool keeps;
    } cases[] = {
        {"floor machine in play", true, false, true},
        {"floor machine in the editor", true, true, false},
        {"made in play", false, false, false},
    };
    int column = 5;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        auto* pCoffee = Make<CCoffeeMachine>("coffeemachine", Cell(column, 10));
        column += 5;
        // Set before OccupyCurrentTile, because the point is expected to carry the same flag
        // straight after that call.
        pCoffee->fromFloorFile = c.fromFloorFile;
        pCoffee->OccupyCurrentTile();
        ASSERT_NE(pCoffee->usePoint, nullptr);
        EXPECT_EQ(pCoffee->usePoint->fromFloorFile, c.fromFloorFile);
        // Kept aside because the machine may drop its pointer in Kill, and the checks below need
        // the old point in either case.
        CSmartPoint* pPoint = pCoffee->usePoint;
        world->editorEnabled = c.editor;
        pCoffee->Kill();
        // Put back at once, since the following case is meant to run in play.
        world->editorEnabled = false;
        EXPECT_EQ(pCoffee->usePoint == pPoint, c.keeps);
        EXPECT_EQ(pPoint->killed, !c.keeps);
    }
}
