// The repair mini-game on the fake device: the countdown, five correct presses per prompt
// with the pad and with the keyboard, the next prompt in the frame after one is done, one
// Perfect per completed game, and a game abandoned by clearing its prompts.
#include "FakeRenderDevice.h"
#include "GameHarness.h"

#include "V7R/STInputState.h"
#include "player/RepairGame.h"
#include "shared/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr float FRAME = 1.0f / 30.0f;

class RepairGameTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        KvoSrand(3);
        game.device = &harness.device;
        game.SetCallback(new CParamFunctor<RepairGameTest, ERepairMiniGameResult>(
            &RepairGameTest::OnResult, this));
    }
    void OnResult(ERepairMiniGameResult result) { results.push_back(result); }

    STPlayerInput& Pad() { return harness.device.input.players[0]; }
    CMiniGameBase* Prompt(int index)
    {
        auto* node = game.prompts.GetHead();
        for (int i = 0; node && i < index; ++i)
            node = node->next;
        return node ? node->value : nullptr;
    }
    // Runs frames until the countdown has shown the first prompt.
    void PassCountdown()
    {
        for (int i = 0; i < 60 && game.state == CRepairMiniGame::COUNTDOWN; ++i)
            game.Update(FRAME);
    }
    // One frame with the pad button of a direction released, or nothing pressed (-1).
    void PadFrame(int button)
    {
        Pad() = STPlayerInput{};
        if (button >= 0)
            Pad().released[button] = 1;
        game.Update(FRAME);
    }
    static int PadButtonFor(int direction)
    {
        const int buttons[] = {PAD_BUTTON_X, PAD_BUTTON_Y, PAD_BUTTON_A, PAD_BUTTON_B};
        return buttons[direction];
    }

    CGameHarness harness;
    CRepairMiniGame game;
    std::vector<ERepairMiniGameResult> results;
};
} // namespace

TEST_F(RepairGameTest, TheFirstPromptShowsAfterTheCountdown)
{
    game.Start();
    ASSERT_EQ(game.prompts.GetCount(), 4);
    EXPECT_EQ(game.state, CRepairMiniGame::COUNTDOWN);
    int frames = 0;
    while (game.state == CRepairMiniGame::COUNTDOWN && frames < 100)
    {
        EXPECT_EQ(Prompt(0)->state, CMiniGameBase::WAITING);
        game.Update(FRAME);
        ++frames;
    }
    EXPECT_NEAR(frames, 45, 1); // 1.5 s
    EXPECT_EQ(Prompt(0)->state, CMiniGameBase::ACTIVE);
    EXPECT_EQ(Prompt(1)->state, CMiniGameBase::WAITING);
}

TEST_F(RepairGameTest, WithAPadFiveCorrectPressesDoEachPromptAndTheGameReportsPerfectOnce)
{
    harness.device.keyboardInUse = false;
    game.Start();
    PassCountdown();
    for (int index = 0; index < 4; ++index)
    {
        CMiniGameBase* prompt = Prompt(index);
        ASSERT_EQ(prompt->state, CMiniGameBase::ACTIVE) << index;
        const int right = PadButtonFor(prompt->direction);
        const int wrong = PadButtonFor((prompt->direction + 1) % 4);
        for (int press = 0; press < 4; ++press)
        {
            PadFrame(right);
            PadFrame(wrong); // costs nothing, counts nothing
        }
        EXPECT_EQ(prompt->presses, 4);
        EXPECT_EQ(prompt->state, CMiniGameBase::ACTIVE);
        PadFrame(right);
        EXPECT_EQ(prompt->state, CMiniGameBase::DONE);
        EXPECT_TRUE(prompt->correct);
        // The next one is active while this one still grows and fades out.
        if (index < 3)
        {
            EXPECT_EQ(Prompt(index + 1)->state, CMiniGameBase::ACTIVE);
        }
    }
    EXPECT_TRUE(results.empty());
    for (int i = 0; i < 200 && game.state != CRepairMiniGame::FINISHED; ++i)
        PadFrame(-1);
    EXPECT_EQ(game.state, CRepairMiniGame::FINISHED);
    for (int i = 0; i < 30; ++i)
        PadFrame(-1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], ERepairMiniGameResult::Perfect);
}

TEST_F(RepairGameTest, AHeldArrowCountsOncePerPress)
{
    harness.device.keyboardInUse = true;
    game.Start();
    PassCountdown();
    CMiniGameBase* prompt = Prompt(0);
    const float sticks[4][2] = {{-1, 0}, {0, 1}, {0, -1}, {1, 0}};
    const float* stick = sticks[prompt->direction];
    // Held for ten frames: the arrow is cleared after the first counted frame.
    Pad() = STPlayerInput{};
    Pad().leftStickX = stick[0];
    Pad().leftStickY = stick[1];
    for (int i = 0; i < 10; ++i)
        game.Update(FRAME);
    EXPECT_EQ(prompt->presses, 1);
    // A diagonal is no press.
    Pad().leftStickX = stick[0] + 0.3f * stick[1];
    Pad().leftStickY = stick[1] + 0.3f * stick[0];
    game.Update(FRAME);
    EXPECT_EQ(prompt->presses, 1);
}

TEST_F(RepairGameTest, AnAbandonedGameEndsWithoutAResult)
{
    harness.device.keyboardInUse = false;
    // Abandoned while running, half way through the first prompt.
    game.Start();
    PassCountdown();
    PadFrame(PadButtonFor(Prompt(0)->direction));
    game.ClearPrompts();
    game.Update(FRAME);
    EXPECT_EQ(game.state, CRepairMiniGame::FINISHED);
    // Abandoned during the countdown: no missing prompt is made active.
    game.Start();
    game.ClearPrompts();
    for (int i = 0; i < 60; ++i)
        game.Update(FRAME);
    EXPECT_EQ(game.state, CRepairMiniGame::FINISHED);
    EXPECT_TRUE(results.empty());
}
