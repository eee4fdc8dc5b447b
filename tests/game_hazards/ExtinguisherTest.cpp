/*
 * The player's fire extinguisher: holding Y with it sprays, slows the turn and lays a puff on
 * every fourth frame; letting go, an empty charge, a hit and a fresh start end the loop.
 */
#include "HazardTestKit.h"
#include "V7R/IRenderDevice.h"
#include "supply/EntityPool.h"
#include "supply/WeaponDefinition.h"
#include "supply/WeaponTable.h"

namespace
{
constexpr int SOME_SOURCE = 5; // a loop source as the sound manager would hand it out

class Extinguisher : public HazardTest
{
  protected:
    // The base has to run first, as the lines after it use its world and player. The weapon table
    // is built just when "fireext" is missing, so a world that already has its definitions does
    // not get them twice.
    void SetUp() override
    {
        HazardTest::SetUp();
        if (!world->FindWeaponDefinition("fireext"))
            BuildWeaponTable(world->weaponDefinitions);
        player->device = &game.device;
        player->SetHeldItem(CKvoString("fireext"));
        player->heldCharge = 3.0f;
        player->actions->PlayAction("relaxfireext", true);
    }
    // Undoes the set-up before the base takes its part down: the held Y is cleared, the player
    // lets go of the device, and the puffs are killed and then flushed. The loop reads p->next
    // after Kill, so a killed puff must stay in the list until the flush.
    void TearDown() override
    {
        game.device.input = STInputState{};
        player->device = nullptr;
        for (auto* p = world->foamPool->inUse.GetHead(); p; p = p->next)
            p->value->Kill();
        world->FlushDeletedEntities();
        HazardTest::TearDown();
    }
    // Leaves "pressed" off, so the tests show that spraying follows the button being down and
    // needs no fresh press.
    void HoldY(bool held)
    {
        game.device.input.players[0].held[PAD_BUTTON_Y] = held;
        game.device.input.players[0].pressed[PAD_BUTTON_Y] = false;
    }
};
} // namespace

// Think reads the button and sets the spraying flag, and UpdateMovement then takes the turn speed
// from it: 10 while spraying, 30 otherwise. The two have to be called in that order.
TEST_F(Extinguisher, HoldingYSpraysAndLettingGoEndsTheLoop)
{
    HoldY(true);
    player->Think();
    EXPECT_TRUE(player->spraying);
    player->UpdateMovement();
    EXPECT_FLOAT_EQ(player->turnSpeed, 10.0f) << "a slow turn while spraying";

    const int before = world->foamPool->inUse.GetCount();
    // Eight frames hold two puffs, one in four, and use 0.2 of the charge, from 3.0 to 2.8.
    for (int frame = 0; frame < 8; ++frame)
        player->OnActionFrame("relaxfireext", frame);
    EXPECT_EQ(world->foamPool->inUse.GetCount(), before + 2);
    EXPECT_FLOAT_EQ(player->heldCharge, 2.8f);

    // Stands in for a loop already playing; -1 means there is none. The first Think must keep the
    // source, the one after Y is let go must drop it.
    player->extinguisherSource = SOME_SOURCE;
    player->Think();
    EXPECT_EQ(player->extinguisherSource, SOME_SOURCE) << "still spraying";
    HoldY(false);
    player->Think();
    EXPECT_FALSE(player->spraying);
    EXPECT_EQ(player->extinguisherSource, -1);
    player->UpdateMovement();
    EXPECT_FLOAT_EQ(player->turnSpeed, 30.0f);
}

// Y stays down in both cases. With an empty charge the spraying flag remains set and just the loop
// ends; with another item in hand both end. The second case starts with the flag still set from
// the first, so Think has to clear it.
TEST_F(Extinguisher, AnEmptyChargeOrAnotherItemEndTheLoop)
{
    struct Case
    {
        const char* why;
        const char* item;
        float charge;
        const char* action;
        bool sprays;
    } cases[] = {
        {"empty", "fireext", 0.0f, "relaxfireext", true},
        {"other item", "chair1", 3.0f, "relaxchair", false},
    };
    HoldY(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        player->SetHeldItem(CKvoString(c.item));
        player->heldCharge = c.charge;
        player->actions->PlayAction(c.action, true);
        player->extinguisherSource = SOME_SOURCE;
        player->Think();
        EXPECT_EQ(player->spraying, c.sprays);
        EXPECT_EQ(player->extinguisherSource, -1);
    }
}

TEST_F(Extinguisher, AHitOrAFreshStartEndsTheLoop)
{
    HoldY(true);
    player->Think();
    ASSERT_TRUE(player->spraying);
    player->extinguisherSource = SOME_SOURCE;
    player->TakeHit(10.0f, nullptr, player->position);
    EXPECT_FALSE(player->spraying);
    EXPECT_EQ(player->extinguisherSource, -1);
    EXPECT_FLOAT_EQ(player->health, 190.0f);

    // The hit has cleared both values, so they are set again by hand to give ResetState something
    // to clear.
    player->spraying = true;
    player->extinguisherSource = SOME_SOURCE;
    player->ResetState();
    EXPECT_FALSE(player->spraying);
    EXPECT_EQ(player->extinguisherSource, -1);
}
