// The cupboard: when the player is offered it, the use that opens it with its sound, and a
// cupboard never offered again once open or once the dynamite is taken.
#include "FurnitureTestKit.h"

#include "props/Furniture.h"

namespace
{
class Cupboard : public FurnitureTest
{
  protected:
    // The base set-up runs first, since the device, story and player used here come from it. The
    // clip lengths are given before the cupboard is made, and state 5 with the player in front is
    // a situation in which it is offered.
    void SetUp() override
    {
        FurnitureTest::SetUp();
        device.modelAnimationEnds["opening"] = 0.5f;
        device.modelAnimationEnds["open"] = 1.0f;
        device.modelAnimationEnds["closed"] = 1.0f;
        story->m_state = 5;
        cupboard = Make<CCupboard>("cupboard", "cupboard1", CVector3D(0, 0, 0));
        cupboard->Activate();
        PlacePlayer(CVector3D(0, 0, -8), CVector3D(0, 0, 1));
    }

    CCupboard* cupboard = nullptr;
};
} // namespace

TEST_F(Cupboard, ItIsOfferedOnlyWithThePowerOnEarlyInTheStoryCloseByAndClosed)
{
    EXPECT_FLOAT_EQ(cupboard->GetRadius(), 20.0f);
    ExpectNear(cupboard->useFacing, CVector3D(0, 0, -1));
    ASSERT_NE(cupboard->actions, nullptr);
    EXPECT_TRUE(cupboard->actions->IsPlaying("closed"));
    struct Case
    {
        const char* label;
        int state;
        bool powerOff;
        CVector3D player;
        bool dynamite;
        bool offered;
    };
    // Offering needs a state below 10, the power on, the dynamite still there and the player less
    // than 12 away. Each refused row breaks just one of these.
    const Case cases[] = {
        {"in front", 9, false, {0, 0, -8}, false, true},
        {"from state 10 on", 10, false, {0, 0, -8}, false, false},
        {"power off", 5, true, {0, 0, -8}, false, false},
        {"just out of reach", 5, false, {0, 0, -12}, false, false},
        {"just inside it", 5, false, {0, 0, -11.9f}, false, true},
        {"dynamite taken", 5, false, {0, 0, -8}, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        story->m_state = c.state;
        story->m_powerOff = c.powerOff;
        story->m_dynamitePicked = c.dynamite;
        PlacePlayer(c.player, CVector3D(0, 0, 1));
        // Cleared for each row, or a name left by an earlier offer would pass for a new one.
        player->targetName = "";
        EXPECT_EQ(cupboard->CanInteract(), c.offered);
        cupboard->Update(FRAME);
        EXPECT_EQ(player->targetName == "cupboard1", c.offered);
    }
    // The anchor lies 40 out along useFacing and 25 up from the cupboard at the origin.
    ExpectNear(player->promptAnchor, CVector3D(0, 25, -40));
    EXPECT_STREQ(cupboard->GetInteractAction(player).GetText(), "pickdynamite");
}

TEST_F(Cupboard, UsingItOpensTheDoorWithItsSoundOnceAndItIsNeverOfferedAgain)
{
    StartSound({"cupboard"});
    player->SetPositionNow(CVector3D(10, 0, -8));
    cupboard->BeginInteract();
    ExpectNear(player->position, CVector3D(4, 0, 0));
    ExpectNear(player->moveInput, CVector3D(0, 0, -1));

    const int sources = Sources();
    cupboard->Interact();
    EXPECT_TRUE(cupboard->actions->IsPlaying("opening"));
    EXPECT_EQ(Sources(), sources + 1);
    // Refused at once, while the door is still opening, so a second use cannot start in between.
    EXPECT_FALSE(cupboard->CanInteract());
    // Enough frames to outlast the half-second opening clip, after which "open" takes over by
    // itself.
    for (int i = 0; i < 30; ++i)
        cupboard->Update(FRAME);
    EXPECT_TRUE(cupboard->actions->IsPlaying("open"));
    for (int i = 0; i < 60; ++i)
        cupboard->Update(FRAME);
    EXPECT_TRUE(cupboard->actions->IsPlaying("open")) << "it loops";
    // The count is still one above the start: neither the change to "open" nor its looping starts
    // another sound.
    EXPECT_EQ(Sources(), sources + 1);
    EXPECT_FALSE(cupboard->CanInteract());
}

TEST_F(Cupboard, ALoadedGameWhoseDynamiteWasTakenNeverOffersItEvenShownClosed)
{
    story->m_dynamitePicked = true; // as the saved progress brings it back
    cupboard->RestoreSpawnState();
    EXPECT_TRUE(cupboard->actions->IsPlaying("closed"));
    for (int i = 0; i < 3; ++i)
        cupboard->Update(FRAME);
    // The door is shown closed here, so the refusal has to come from the story's flag and not from
    // the animation.
    EXPECT_FALSE(cupboard->CanInteract());
    EXPECT_FALSE(player->targetName == "cupboard1");
}
