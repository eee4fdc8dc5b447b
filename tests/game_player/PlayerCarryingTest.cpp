// The player's zombie catches and carrying: the health drain of the struggle (pad and
// keyboard), the presses that free him, the outcome asked at the end of the struggle, a staged
// catch that only loops, and picking up a zombie to carry.
#include "CharacterTestKit.h"
#include "WorldScene.h"

#include "V7R/STInputState.h"
#include "entities/SyncedAction.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "supply/WeaponDefinition.h"
#include "entities/CatchOutcomes.h"

#include <memory>
#include <string>

namespace
{
class PlayerCatchTest : public CharacterTest
{
  protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        model.SetAnimationLength("zombiecatchfront", 300.0f / 30.0f);
        model.SetAnimationLength("carryinit", 1.0f);
        player = std::make_unique<CPlayer>();
        player->name = "orrin";
        player->model = &model;
        player->device = &game.device;
        player->floor = &floor;
        player->frameTime = FRAME;
        player->CreateActions();
        for (const char* name : {"zombiecatchfront", "carryinit"})
            player->actions->AddAction(name, "", 0, 5, 1.0f, true, false, false);
        player->SetHeldItem("");
        player->syncedAction = new CSyncedAction("orrin");
        scene.WithPlayer(player.get());
        world->AddEntity(player.get());
        zombie = MakeCharacter("ZOMBIE");
        zombie->syncedAction = new CSyncedAction("ZOMBIE");
    }

    void TearDown() override
    {
        CGameStateManager::GetInstance()->m_powerOff = false;
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        player->model = nullptr;
        player->device = nullptr;
        player.reset();
        CharacterTest::TearDown();
    }

    // Caught now with this much health, the mash button by the input device.
    void Catch(float health, bool keyboard)
    {
        game.device.keyboardInUse = keyboard;
        player->actions->SetAction(player->actions->GetAction("zombiecatchfront"));
        player->health = player->catchHealth = health;
        player->catchActive = 1;
        player->catchResult = 0;
        player->catchTime = 0.0f;
        // Into the struggle stage.
        while (player->actions->GetFrame() <= 12)
            Frame(false);
        Frame(false);
        ASSERT_EQ(player->catchActive, 2);
    }
    void Frame(bool press)
    {
        STPlayerInput& pad = game.device.input.players[0];
        pad = STPlayerInput{};
        if (press)
            pad.released[game.device.keyboardInUse ? PAD_BUTTON_Y : PAD_BUTTON_X] = 1;
        player->UpdateCatchStruggle();
        player->actions->Update(FRAME);
    }

    std::unique_ptr<CPlayer> player;

    CWorldScene scene;
    CTestCharacter* zombie = nullptr;
};
} // namespace

TEST_F(PlayerCatchTest, WithoutPressesTheBarEmptiesFasterOnAPad)
{
    struct STCase
    {
        bool keyboard;
        int frames; // to empty a full bar at 30 frames a second
    };
    for (const STCase& c : {STCase{false, 40}, STCase{true, 80}})
    {
        SCOPED_TRACE(c.keyboard ? "keyboard" : "pad");
        Catch(200.0f, c.keyboard);
        int frames = 1; // the frame that entered the struggle drained once
        while (player->catchResult != 2 && frames < 200)
        {
            Frame(false);
            ++frames;
        }
        EXPECT_NEAR(frames, c.frames, 1);
        EXPECT_EQ(player->health, 0.0f);
        EXPECT_EQ(player->ResolveCatchStruggle(), CATCH_LOST);
    }
}

TEST_F(PlayerCatchTest, SixPressesFreeThePlayerAndThreeWhenHisHealthIsBack)
{
    struct STCase
    {
        float healthWhenCaught;
        float healthNow; // when the mashing starts
        int pressesNeeded;
    };
    for (const STCase& c : {STCase{200.0f, 60.0f, 6}, STCase{30.0f, 30.0f, 3}})
    {
        SCOPED_TRACE(c.healthWhenCaught);
        Catch(c.healthWhenCaught, false);
        player->health = c.healthNow;
        int presses = 0;
        while (player->catchResult != 1 && presses < 10)
        {
            Frame(true);
            ++presses;
        }
        EXPECT_EQ(presses, c.pressesNeeded);
        EXPECT_LE(player->health, c.healthWhenCaught);
        EXPECT_GT(player->health, 0.0f);
        // Jumped to the winning part of the catch.
        EXPECT_EQ(player->actions->GetFrame(), 49 + 1);
        EXPECT_EQ(player->ResolveCatchStruggle(), CATCH_ESCAPED);
    }
}

TEST_F(PlayerCatchTest, TheOutcomeOfTheStruggle)
{
    CTimeLine blocker(ETimeLine::ZombieBlockerInRoof), fire(ETimeLine::ZombieFire);
    struct STCase
    {
        float health;
        bool powerOff;
        CTimeLine* sequence;
        int result;
        float healthAfter;
    };
    const STCase cases[] = {
        {50.0f, false, nullptr, CATCH_ESCAPED, 50.0f},
        {0.0f, false, nullptr, CATCH_LOST, 0.0f},
        // The power cut and the zombie blocking the roof kill whatever is left.
        {150.0f, true, nullptr, CATCH_LOST, 0.0f},
        {150.0f, false, &blocker, CATCH_LOST, 0.0f},
        // During the fire the player always gets away.
        {0.0f, false, &fire, CATCH_ESCAPED, 0.0f},
    };
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.health) + (c.powerOff ? " power off" : ""));
        player->health = c.health;
        CGameStateManager::GetInstance()->m_powerOff = c.powerOff;
        CTimeLineManager::GetInstance()->SetCurrent(c.sequence);
        EXPECT_EQ(player->ResolveCatchStruggle(), c.result);
        EXPECT_EQ(player->health, c.healthAfter);
    }
}

TEST_F(PlayerCatchTest, AStagedCatchLoopsWithoutDraining)
{
    player->scriptedEngagement = 1;
    Catch(120.0f, false);
    int highest = 0;
    for (int i = 0; i < 150; ++i)
    {
        Frame(false);
        highest = std::max(highest, player->actions->GetFrame());
    }
    EXPECT_EQ(player->health, 120.0f);
    EXPECT_LE(highest, 41);
    EXPECT_GE(player->actions->GetFrame(), 10);
    EXPECT_EQ(player->catchResult, 0);
}

TEST_F(PlayerCatchTest, CarryingStartsBothSidesOfThePairUnlessTheHandsAreFull)
{
    zombie->heightOffset = 10.0f;
    zombie->SetPositionNow(CVector3D(10.0f, 0.0f, 0.0f));
    player->SetHeldItem("chair1");
    EXPECT_FALSE(player->TryCarry(zombie));
    player->SetHeldItem("");
    ASSERT_TRUE(player->TryCarry(zombie));
    EXPECT_TRUE(player->syncedAction->active);
    EXPECT_STREQ(player->syncedAction->actionName.GetText(), "carryinit");
    EXPECT_STREQ(player->syncedAction->partnerName.GetText(), "ZOMBIE");
    EXPECT_STREQ(zombie->syncedAction->actionName.GetText(), "carriedinit");
    EXPECT_STREQ(zombie->syncedAction->partnerName.GetText(), "orrin");
    // The player stays where he was.
    EXPECT_EQ(player->position, CVector3D(0.0f, 0.0f, 0.0f));
    // A second one while carrying is refused.
    EXPECT_FALSE(player->TryCarry(zombie));

    // The zombie is on his arm once the pick-up ends, and only while the pair still plays.
    player->syncedAction->active = false;
    player->OnActionChanged("carryinit", "relaxcarry");
    EXPECT_EQ(player->carriedCharacter, nullptr);
    player->syncedAction->active = true;
    player->OnActionChanged("carryinit", "relaxcarry");
    EXPECT_EQ(player->carriedCharacter, zombie);
    EXPECT_TRUE(zombie->isCarried);
    ASSERT_NE(player->heldWeapon, nullptr);
    EXPECT_STREQ(player->heldWeapon->itemName.GetText(), "carry");
}

TEST_F(PlayerCatchTest, PullingMrDickheadOutTakesAZombieOfTheFloorBeingPlayed)
{
    // While the player watches another floor his own is not the one played: the zombie pulled
    // out of the waste bin is one of the floor being played.
    CTimeLine pulling(ETimeLine::TakeDickHeadOut);
    CTimeLineManager::GetInstance()->SetCurrent(&pulling);
    zombie->actions->AddAction("pulldickhead", "", 0, 5, 1.0f, true, false, false);
    zombie->SetPositionNow(CVector3D(40.0f, 0.0f, 40.0f));
    zombie->health = 100.0f;
    player->heading = CVector3D(1.0f, 0.0f, 0.0f);
    CScenario playersOwn;
    for (CScenario* pZombiesFloor : {&playersOwn, &floor})
    {
        SCOPED_TRACE(pZombiesFloor == &floor ? "on the floor played" : "on the player's own");
        playersOwn.zombiesByName.Clear();
        floor.zombiesByName.Clear();
        pZombiesFloor->zombiesByName.Add("ZOMBIE", zombie);
        player->floor = &playersOwn;
        player->OnActionChanged("relax", "pulldickhead");
        const bool pulled = zombie->position == CVector3D(14.0f, 0.0f, 0.0f);
        EXPECT_EQ(pulled, pZombiesFloor == &floor);
    }
    playersOwn.zombiesByName.Clear();
    floor.zombiesByName.Clear();
    player->floor = &floor;
}
