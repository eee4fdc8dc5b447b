/*
 * The player's frame and action-change events and his reach, headless with a recording model:
 * the dynamite and lighter meshes of "lightdynamite", the typing sound that ends with "repair"
 * only, death on the fatal impact's frame, the soda and an empty vending machine, the endless
 * extinguisher, and no usable object while the hands are full.
 */
#include "CharacterTestKit.h"
#include "player/Player.h"
#include "supply/WeaponDefinition.h"
#include "supply/WeaponTable.h"

#include <memory>

namespace
{
// Fixture that builds a CPlayer by hand on the model and floor of CharacterTest and makes it the
// world's player. The tests then call its event handlers directly with an action name and a frame,
// so no animation has to play.
class PlayerEventsTest : public CharacterTest
{
  protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        // The world keeps its table between tests, so finding "chair1" means that it is already
        // built.
        if (!world->FindWeaponDefinition("chair1"))
            BuildWeaponTable(world->weaponDefinitions);
        player = std::make_unique<CPlayer>();
        player->name = "orrin";
        player->model = &model;
        player->floor = &floor;
        player->CreateActions();
        world->player = player.get();
    }
    void TearDown() override
    {
        // The model is a fixture member lent by address, so it is detached before the player is
        // destroyed. The world's pointer is cleared too, so that it does not outlive the player.
        player->model = nullptr;
        world->player = nullptr;
        player.reset();
        FreePendingMadeByTheGame();
        CharacterTest::TearDown();
    }

    bool Visible(const char* mesh) const { return model.meshVisible.at(mesh); }

    std::unique_ptr<CPlayer> player;
};
} // namespace

TEST_F(PlayerEventsTest, LightingTheDynamiteShowsAndHidesItsMeshesOnTheirFrames)
{
    struct Case
    {
        int frame;
        bool dynamite;
        bool lighter;
    } cases[] = {
        {14, true, true},  {46, true, true},   {87, true, true},    {88, false, true},
        {89, false, true}, {100, false, true}, {101, false, false},
    };
    // The rows share one player and run in frame order, so frames 89 and 100 also show that the
    // state reached at 88 holds until 101.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frame);
        player->OnActionFrame("lightdynamite", c.frame);
        EXPECT_EQ(Visible("dynamite"), c.dynamite);
        EXPECT_EQ(Visible("lighter"), c.lighter);
    }
}

TEST_F(PlayerEventsTest, TheTypingSoundEndsWithRepairButNotWithWork)
{
    player->typingSource = 5;
    player->OnActionChanged("work", "relax");
    EXPECT_EQ(player->typingSource, 5);
    player->OnActionChanged("repair", "relax");
    EXPECT_EQ(player->typingSource, -1);
}

TEST_F(PlayerEventsTest, TheFatalImpactKillsOnlyAtExactlyNoHealth)
{
    struct Case
    {
        float health;
        const char* action;
        int frame;
        bool dies;
    } cases[] = {
        {0.0f, "impact1front", 18, true},  {0.5f, "impact1front", 18, false},
        {0.0f, "impact1front", 17, false}, {0.0f, "impact2front", 18, false},
        {0.0f, "impact2front", 19, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.frame));
        // Death from an earlier row would carry over, so the mode is cleared each time.
        player->deathMode = 0;
        player->health = c.health;
        player->OnActionFrame(c.action, c.frame);
        EXPECT_EQ(player->deathMode != 0, c.dies);
    }
}

TEST_F(PlayerEventsTest, SodaRefillsHealthAndAnEmptyMachineGivesNothing)
{
    player->health = 20.0f;
    // With no target name there is no machine to take from, so frame 47 must leave the hands
    // empty. The can for frame 75 is put there directly.
    player->targetName = "";
    player->OnActionFrame("usemachine", 47);
    EXPECT_STREQ(player->GetHeldItemName(), "");
    player->SetHeldItem(CKvoString("can1"));
    player->OnActionFrame("usemachine", 75);
    EXPECT_EQ(player->health, player->maxHealth);
    EXPECT_EQ(player->shockWaveTime, 0.0f);
}

TEST_F(PlayerEventsTest, TheExtinguisherSpraysOnBelowAnEmptyCharge)
{
    player->spraying = true;
    // Frame 4 takes 0.1 even below zero, from -1.0 to -1.1; frame 5 takes nothing.
    player->heldCharge = -1.0f;
    player->OnActionFrame("walkfireext", 4);
    EXPECT_FLOAT_EQ(player->heldCharge, -1.1f);
    player->OnActionFrame("walkfireext", 5);
    EXPECT_FLOAT_EQ(player->heldCharge, -1.1f);
}

TEST_F(PlayerEventsTest, WithAnItemInTheHandsNothingIsInReach)
{
    CBaseEntity* chair = world->CreateEntity("chair1", nullptr, nullptr, &floor);
    ASSERT_NE(chair, nullptr);
    chair->SetPositionNow(CVector3D(0.0f, 0.0f, 10.0f));
    chair->SetUsable(true);
    player->SetHeldItem(CKvoString("chair1"));
    // The leftover name shows that the call clears the target rather than leaving it as it was.
    player->useTargetName = "somewhere";
    player->ChooseUsableObject();
    EXPECT_EQ(player->useTargetName.GetLength(), 0);
}
