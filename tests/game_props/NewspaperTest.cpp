/*
 * The newspaper: offered early in the story and close by, the player put beside it facing +x,
 * the view opened once, and removed by anything that would send it flying.
 */
#include "PropTestKit.h"
#include "player/Player.h"
#include "props/Decor.h"

#include <memory>

namespace
{
// Places a newspaper 21 units above the floor and drives it through Update, CanInteract,
// BeginInteract and Interact with a real player. Update makes the offer by writing to the player's
// target fields, BeginInteract moves and turns him, and Interact starts the reading. Story state
// and player position are set directly, so each check depends on those inputs alone.
class Newspaper : public PropTest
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
        paper = Make<CNewsPaper>("newspaper", Cell(10, 10) + CVector3D(0.0f, 21.0f, 0.0f));
    }
    void TearDown() override
    {
        // The fixture owns the model, so it is detached before the player is destroyed.
        player->model = nullptr;
        world->player = nullptr;
        player.reset();
        PropTest::TearDown();
    }

    std::unique_ptr<CPlayer> player;
    CNewsPaper* paper = nullptr;
};
} // namespace

TEST_F(Newspaper, OfferedBelowStateTenWithinTwelveUnits)
{
    // Nothing is offered until the first Update: the paper starts neither usable nor registered by
    // name.
    EXPECT_FALSE(paper->usable);
    EXPECT_EQ(floor.usableByName.Find(paper->name.GetText()), nullptr);
    const struct
    {
        int state;
        float distance;
        bool offered;
    } cases[] = {
        {9, 11.9f, true},
        {0, 12.0f, false},
        {10, 2.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.state) + " at " + std::to_string(c.distance));
        CGameStateManager::GetInstance()->m_state = c.state;
        // The player stands on the floor, 21 units below the paper. At 11.9 along z the straight
        // distance would be about 24, so the limit of 12 evidently ignores height; 12.0 itself is
        // already too far.
        player->SetPositionNow(paper->position + CVector3D(0.0f, -21.0f, c.distance));
        // Cleared so that a target left by an earlier case cannot pass for a fresh offer.
        player->targetName = "";
        paper->Update(0.0f);
        EXPECT_EQ(paper->CanInteract(), c.offered);
        EXPECT_EQ(player->targetName == paper->name, c.offered);
    }
    EXPECT_EQ(player->promptAnchor, CVector3D(0.0f, 5.0f, -15.0f));
}

TEST_F(Newspaper, ReadingPutsThePlayerBesideItAndOpensTheViewOnce)
{
    player->SetPositionNow(paper->position + CVector3D(-6.0f, -11.0f, 5.0f));
    const float height = player->position.y;
    player->FaceDirection(CVector3D(0.0f, 0.0f, -1.0f));
    paper->BeginInteract();
    // Only x and z come from the paper; he keeps his own height, 11 units below it.
    EXPECT_EQ(player->position, CVector3D(paper->position.x + 4.0f, height, paper->position.z));
    for (const CVector3D* pDirection :
         {&player->facing, &player->renderedFacing, &player->moveInput})
        EXPECT_EQ(*pDirection, CVector3D(1.0f, 0.0f, 0.0f));

    paper->Interact();
    EXPECT_TRUE(player->readingNewspaper);
    EXPECT_FLOAT_EQ(player->timer, 0.25f);
    // Run down by hand: a second Interact that reopened the view would set 0.25 again.
    player->timer = 0.0f;
    paper->Interact();
    EXPECT_TRUE(player->readingNewspaper);
    EXPECT_FLOAT_EQ(player->timer, 0.0f);
}

TEST_F(Newspaper, ABlowThatWouldKnockItAwayRemovesIt)
{
    paper->SetPhysicsEnabled(true);
    // Enabling physics kills the paper at once, so it never enters the flying state.
    EXPECT_TRUE(paper->killed);
    EXPECT_FALSE(paper->flying);
}
