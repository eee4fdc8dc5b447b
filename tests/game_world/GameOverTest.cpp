// The game-over screen, the restarts, the hint line and the effects refused during the lift
// ride, on the game started on the fake device.
#include "world/GameWorld.h"

#include "GameHarness.h"
#include "gui/GUIButton.h"
#include "entities/BaseEntity.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "floor/Scenario.h"
#include "world/GameOverKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Runs on a started game, moved past its opening fades. The tests drive single update methods with
// chosen time steps instead of whole frames, so the times they check are exact.
class GameOverTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world = CGameWorld::GetInstance();
        world->fadeTarget = 1.0f; // play has faded in
        // A title card that is still showing holds the hint line back, so its alpha and its target
        // are both put to zero.
        world->titleCard->m_fAlpha = world->titleCard->m_fAlphaTarget = 0.0f;
    }

    // The texts printed with exactly this string, in order.
    std::vector<CFakeRenderDevice::STPrinted> Printed(const std::string& text) const
    {
        // The device keeps adding to its list until a test clears it, so the result can span
        // several frames, the oldest first. Only whole strings match: a hint is found by its
        // pieces, such as "Press ".
        std::vector<CFakeRenderDevice::STPrinted> out;
        for (const auto& printed : game.device.printed)
            if (printed.text == text)
                out.push_back(printed);
        return out;
    }

    static CFakeSprite* SpriteOf(CGUIButton* pButton)
    {
        // The cast holds because the fake device makes the sprites. A button without a sprite
        // gives null, which the callers can test for.
        return static_cast<CFakeSprite*>(pButton->m_pCurrentSprite);
    }

    // Built before SetUp runs, so the world already has its device and title card there.
    CGameHarness game;
    CGameWorld* world = nullptr;
};
} // namespace

TEST_F(GameOverTest, FiredShowsItsPictureSlowsToAStopFadesAtFourSecondsAndRestartsOnceAtFive)
{
    // Five seconds in steps of 0.25 s. The step is exact in binary, so 16 steps make exactly 4 s
    // and rounding does not decide which frame crosses a limit.
    world->SetGameOver("x", 5.0f, GAME_OVER_FIRED);
    world->UpdateGameOver(0.25f);
    ASSERT_NE(SpriteOf(world->failPicture), nullptr);
    EXPECT_EQ(SpriteOf(world->failPicture)->texture, "textures/scorer/fired.tga");
    EXPECT_TRUE(world->failPicture->m_bVisible);

    // Fourteen steps after the first one: 15 x 0.25 = 3.75 s, the last frame before the stop. Time
    // is nearly still and the fade has not begun.
    for (int frame = 1; frame < 15; ++frame) // to 3.75 s
        world->UpdateGameOver(0.25f);
    EXPECT_GT(world->timeScale, 0.0f);
    EXPECT_NEAR(world->timeScale, 0.05f, 0.01f);
    EXPECT_EQ(world->fadeTarget, 1.0f);
    world->UpdateGameOver(0.25f); // 4 s
    EXPECT_EQ(world->timeScale, 0.0f);
    EXPECT_EQ(world->fadeTarget, 0.0f);
    // The fade begins at 4 s and takes one second, so the screen is dark just when the restart
    // comes at 5 s.
    EXPECT_EQ(world->fadeDuration, 1.0f);
    EXPECT_EQ(game.device.grayness, 1.0f);

    // Clearing the highlights serves as the sign of a restart. Starting the game may have cleared
    // them too, so the count is compared with its value here.
    const int highlightsCleared = game.device.Count("ClearHighlights");
    for (int frame = 0; frame < 3; ++frame) // to 4.75 s
        world->UpdateGameOver(0.25f);
    EXPECT_EQ(game.device.Count("ClearHighlights"), highlightsCleared);
    // The first of these eight steps reaches 5 s and restarts; the other seven must not do so
    // again, hence exactly one more call below.
    for (int frame = 0; frame < 8; ++frame) // 5 s, then nothing runs any more
        world->UpdateGameOver(0.25f);
    EXPECT_EQ(game.device.Count("ClearHighlights"), highlightsCleared + 1);
    // A duration of -1 means that no game over is running. Time scale, greyness and picture go
    // back with it, or the restarted game would stay frozen and grey.
    EXPECT_EQ(world->gameOverDuration, -1.0f);
    EXPECT_EQ(world->gameOverElapsed, 0.0f);
    EXPECT_EQ(world->timeScale, 1.0f);
    EXPECT_EQ(game.device.grayness, 0.0f);
    EXPECT_FALSE(world->failPicture->m_bVisible);
    EXPECT_TRUE(world->cleanupRequested);
}

TEST_F(GameOverTest, EachKindShowsItsPicture)
{
    // The unknown kind -1 falls back to the picture of a failed story.
    const std::vector<std::pair<int, const char*>> cases = {
        {GAME_OVER_FIRED, "textures/scorer/fired.tga"},
        {GAME_OVER_DEAD, "textures/scorer/dead.tga"},
        {GAME_OVER_THE_END, "textures/scorer/gameover.tga"},
        {GAME_OVER_STORY_FAILED, "textures/scorer/fail.tga"},
        {-1, "textures/scorer/fail.tga"}};
    for (const auto& [kind, picture] : cases)
    {
        // The timer goes back to zero for each kind, and one step of 0.1 s stays far from the
        // limit of 9 s, so no restart comes between the cases.
        world->gameOverElapsed = 0.0f;
        world->SetGameOver("", 9.0f, kind);
        world->UpdateGameOver(0.1f);
        EXPECT_EQ(SpriteOf(world->failPicture)->texture, picture) << kind;
    }
}

TEST_F(GameOverTest, TheMessageIsOutlinedAndCentredUnderThePicture)
{
    const std::string message = "twenty characters!!!";
    // The expected width below counts on twenty characters.
    ASSERT_EQ(message.size(), 20u);
    world->SetGameOver(message.c_str(), 5.0f, GAME_OVER_DEAD);
    world->UpdateGameOver(0.5f);
    world->UpdateGameOver(0.5f);
    const auto printed = Printed(message);
    // Five prints a frame, four for the outline and one for the text, over two frames. Entries 5
    // to 9 are therefore the second frame.
    ASSERT_EQ(printed.size(), 10u);
    // Width (256 / 1280) x 0.8 x 1.15 = 0.184; under a picture 512 pixels square at 0.45.
    const float x = 0.408f, y = 0.45f + 0.2f * 1280.0f / 720.0f;
    // One pixel of the 1280 x 720 screen, the offset of the outlines. The text starts at 0.5 -
    // 0.184 / 2 = 0.408, and half the picture's height, 256 / 720 = 0.356, puts it at about 0.806
    // down.
    const float px = 1.0f / 1280.0f, py = 1.0f / 720.0f;
    // Left, right, below, above, then the text itself; it has to come last to lie over its
    // outlines.
    const float expected[5][2] = {{x - px, y}, {x + px, y}, {x, y + py}, {x, y - py}, {x, y}};
    for (int i = 0; i < 5; ++i)
    {
        const auto& at = printed[5 + i];
        EXPECT_NEAR(at.x, expected[i][0], 1e-5f) << i;
        EXPECT_NEAR(at.y, expected[i][1], 1e-5f) << i;
        EXPECT_EQ(at.scale, 1.15f);
        EXPECT_EQ(at.a, 0.5f); // the second frame, half a second in
        EXPECT_EQ(at.r, i < 4 ? 0.0f : 0.8f) << i;
    }
}

TEST_F(GameOverTest, TheLastKindEndsTheProgramInTheFinalStateAndLeavesByTheDoorBefore)
{
    // The loop does not clear quitRequested by hand, so the state that must leave it false goes
    // first.
    for (const int state : {35, 36})
    {
        // The list is static and would carry entries from one round, or from another test, into
        // the next.
        CGameHarness::s_ExitStatuses.clear();
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        CGameStateManager::GetInstance()->m_state = state;
        world->SetGameOver("the end", 2.0f, GAME_OVER_THE_END);
        // Four steps of 0.5 s reach the limit of 2 s.
        for (int frame = 0; frame < 4; ++frame)
            world->UpdateGameOver(0.5f);
        const bool bFinal = state == 36;
        // The harness records the exit status, so the test can go on: one exit with status 0 in
        // state 36, none in state 35, where the sequence at the door plays instead.
        EXPECT_EQ(CGameHarness::s_ExitStatuses, bFinal ? std::vector<int>{0} : std::vector<int>{})
            << state;
        EXPECT_EQ(world->quitRequested, bFinal) << state;
        EXPECT_EQ(CTimeLineManager::GetInstance()->IsPlaying(ETimeLine::ExitEntranceDoor), !bFinal)
            << state;
    }
}

TEST_F(GameOverTest, ARestartPutsABrokenFloorFileChairBackInItsPlace)
{
    CBaseEntity* pChair = new CBaseEntity();
    pChair->name = "chair_7";
    pChair->typeName = "chair1";
    pChair->fromFloorFile = true;
    pChair->maxHealth = 10.0f;
    pChair->SetPositionNow(CVector3D(40.0f, 0.0f, -24.0f));
    // Saved after the chair is put in place, since this is the position the restart brings back.
    pChair->SaveSpawnState();
    world->entitiesByName.Add(pChair->name.GetText(), pChair); // the world deletes it

    pChair->SetPositionNow(CVector3D(90.0f, 12.0f, 30.0f)); // thrown
    pChair->Kill();                                         // and broken
    // A killed chair from a floor file is hidden and not deleted, which is why the pointer can
    // still be used after the restart.
    ASSERT_TRUE(pChair->hidden);

    world->RestartFromCheckpoint();
    EXPECT_FALSE(pChair->hidden);
    EXPECT_FALSE(pChair->killed);
    EXPECT_EQ(pChair->position, CVector3D(40.0f, 0.0f, -24.0f));
    EXPECT_GT(pChair->health, 0.0f); // whole again, with its weapon values
}

TEST_F(GameOverTest, AHintShowsItsButtonIconBetweenItsWordsAndFadesInAndOut)
{
    for (const bool bKeyboard : {false, true})
    {
        game.device.keyboardInUse = bKeyboard;
        game.device.printed.clear();
        // The empty hint clears the one before; the same text given again would otherwise count as
        // the running hint and keep its time.
        world->ShowHint("", 0.0f);
        world->ShowHint("Press |A| to use", 3.0f);
        // The same |A| in the text picks icon 0 for the pad and icon 4 for the keyboard.
        CGUIButton* pIcon = world->buttonIcons[bKeyboard ? 4 : 0]; // ctrl on the keyboard
        const int drawn = SpriteOf(pIcon)->drawCount;

        world->UpdateHint(0.4f);
        // The letter between the bars is replaced by the icon and must not be printed as text as
        // well.
        EXPECT_EQ(Printed("A").size(), 0u) << bKeyboard;
        const auto press = Printed("Press ");
        const auto use = Printed(" to use");
        ASSERT_EQ(press.size(), 5u) << bKeyboard; // four black outlines, then grey
        ASSERT_EQ(use.size(), 5u) << bKeyboard;
        EXPECT_EQ(press[4].r, 0.8f);
        EXPECT_EQ(press[0].r, 0.0f);
        // The alpha follows the elapsed seconds while the hint fades in: 0.4 s gives 0.4.
        EXPECT_NEAR(press[4].a, 0.4f, 1e-6f);
        EXPECT_NEAR(press[4].y, 0.85f, 1e-6f);
        // 14 characters 0.04 x 256 / 1280 wide at scale 1.1, centred.
        const float fChar = 0.2f * 0.04f * 1.1f;
        // The 14 characters are 6 for "Press ", 1 for the icon and 7 for " to use". One is 0.2 x
        // 0.04 x 1.1 = 0.0088 wide, so the line starts at 0.5 - 0.0616 = 0.4384 and the second
        // piece exactly at 0.5.
        EXPECT_NEAR(press[4].x, 0.5f - 7.0f * fChar, 1e-5f);
        EXPECT_NEAR(use[4].x, 0.5f - 7.0f * fChar + 7.0f * fChar, 1e-5f);
        EXPECT_EQ(SpriteOf(pIcon)->drawCount, drawn + 1) << bKeyboard;
        EXPECT_NEAR(SpriteOf(pIcon)->alpha, 0.4f, 1e-6f);
        // The icon's place begins one character left of the centre, at 0.4912, and the icon is
        // moved left by 0.4 of its 32 pixels, 0.01 of the width, to 0.4812.
        EXPECT_NEAR(pIcon->m_vPosition.x, 0.5f - 1.0f * fChar - 0.4f * 32.0f / 1280.0f, 1e-5f);

        world->UpdateHint(1.0f);
        // At 1.4 s the alpha stands at its ceiling of 0.8. The last match is the grey text of the
        // newest frame.
        EXPECT_NEAR(Printed("Press ").back().a, 0.8f, 1e-6f);
        world->UpdateHint(1.3f); // 2.7 s: into the last 0.8 s
        // The time left sets the alpha on the way out: 3.0 - 2.7 = 0.3.
        EXPECT_NEAR(Printed("Press ").back().a, 0.3f, 1e-5f);
        EXPECT_TRUE(world->IsHintVisible());
        world->UpdateHint(0.5f); // past its time: cleared
        EXPECT_FALSE(world->IsHintVisible());
        EXPECT_TRUE(world->hintText == "");
    }
}

TEST_F(GameOverTest, TheSameHintAgainDoesNotExtendIt)
{
    world->ShowHint("Use the |B| button", 2.0f);
    world->UpdateHint(1.5f);
    // Differs from the running hint only in case, so it counts as the same one and the elapsed 1.5
    // s stand. The next 0.6 s make 2.1 s, past the limit of 2 s, and the hint goes.
    world->ShowHint("use the |b| BUTTON", 2.0f);
    EXPECT_EQ(world->hintElapsed, 1.5f);
    world->UpdateHint(0.6f);
    EXPECT_FALSE(world->IsHintVisible());
    world->ShowHint("Another hint", 2.0f);
    EXPECT_EQ(world->hintElapsed, 0.0f);
    EXPECT_TRUE(world->IsHintVisible());
}

TEST_F(GameOverTest, NoHintRunsDuringTheTitleCardOrAGameOver)
{
    struct STCase
    {
        const char* name;
        float titleAlpha;
        float gameOverDuration;
    };
    // Each case holds the hint back by one cause alone: a half visible title card with no game
    // over, then a game over with the card gone.
    for (const STCase& c : {STCase{"title card", 0.5f, -1.0f}, STCase{"game over", 0.0f, 5.0f}})
    {
        world->ShowHint("", 0.0f);
        world->ShowHint("Press |Y|", 3.0f);
        world->titleCard->m_fAlpha = c.titleAlpha;
        world->gameOverDuration = c.gameOverDuration;
        game.device.printed.clear();
        world->UpdateHint(1.0f);
        // The hint waits and does not run out unseen: no time passes for it and nothing is
        // printed.
        EXPECT_EQ(world->hintElapsed, 0.0f) << c.name;
        EXPECT_TRUE(game.device.printed.empty()) << c.name;
    }
}

TEST_F(GameOverTest, EffectsAndBloodTrailsAreRefusedOffTheLiftDuringTheLiftRide)
{
    CScenario* pFloor = new CScenario();
    pFloor->BuildTiles();
    world->scenariosByName.Add("floor9.ssd", pFloor); // the world deletes it
    world->currentScenario = pFloor;
    const CVector3D inLift(272.0f, 0.0f, 100.0f), outside(0.0f, 0.0f, 0.0f);
    // A single lift tile is enough; the other two points lie away from it.
    pFloor->GetTileAt(inLift)->liftTile = true;
    CFakeFXManager& effects = game.device.fxManager;
    CTimeLineManager* pTimeLines = CTimeLineManager::GetInstance();

    struct STCase
    {
        bool liftRide;
        CVector3D at;
        bool refused;
    };
    // Without the ride the place does not matter. During it only the point on the lift tile gets
    // its effect, and the one at x = 900 is refused like the one at the origin.
    for (const STCase& c : {STCase{false, outside, false}, STCase{true, outside, true},
                            STCase{true, inLift, false}, STCase{true, CVector3D(900, 0, 0), true}})
    {
        pTimeLines->SetCurrent(c.liftRide ? pTimeLines->Get(ETimeLine::ChangeLevelInLift)
                                          : nullptr);
        // The counts are taken anew for each case, because the fake manager adds up over the whole
        // test.
        const size_t made = effects.created.size();
        const int trails = effects.bloodTrails;
        const int handle = world->SpawnEffect(c.at, 37, 1.0f, nullptr, nullptr, nullptr);
        world->SpawnBloodTrails(c.at, 3);
        // A refused effect gives the handle -1. The blood trails return nothing here, so they are
        // checked by the manager's count.
        EXPECT_EQ(handle == -1, c.refused) << c.at.x;
        EXPECT_EQ(effects.created.size(), made + (c.refused ? 0 : 1)) << c.at.x;
        EXPECT_EQ(effects.bloodTrails, trails + (c.refused ? 0 : 1)) << c.at.x;
    }
    pTimeLines->SetCurrent(nullptr);
    world->currentScenario = nullptr;
    // With no current floor an effect is refused even when no lift ride is on.
    EXPECT_EQ(world->SpawnEffect(outside, 37, 1.0f, nullptr, nullptr, nullptr), -1);
}

TEST_F(GameOverTest, TheHudHidesForASequenceThatSaysSoAndForTheSurveillanceView)
{
    CTimeLineManager* pTimeLines = CTimeLineManager::GetInstance();
    CTimeLine* pSequence = pTimeLines->Get(ETimeLine::Fred);
    EXPECT_TRUE(world->IsHudVisible());
    pTimeLines->SetCurrent(pSequence);
    // The flag is changed while the sequence is current, so the answer has to follow it at once
    // and not be fixed when the sequence starts.
    pSequence->m_hideHud = true;
    EXPECT_FALSE(world->IsHudVisible());
    pSequence->m_hideHud = false;
    EXPECT_TRUE(world->IsHudVisible());
    pTimeLines->SetCurrent(nullptr);

    world->VibratePad(2.0f);
    EXPECT_EQ(game.device.Count("SetVibration"), 1);
}

TEST_F(GameOverTest, ANewGameForgetsTheProgressAndGoesBackToTheStartFloor)
{
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    // Each field gets a value other than its reset one, so a field that is forgotten by the new
    // game would fail its check.
    pStory->m_state = 12;
    pStory->m_bradTalkCount = 3;
    pStory->m_dynamitePicked = true;
    pStory->m_cameraCommentHeard[2] = true;
    pStory->m_assetsCountdown = 1.0f;
    pStory->m_complaintCount = 4;
    pStory->m_killsInState = 9;
    world->StartNewGame();
    EXPECT_EQ(pStory->m_bradTalkCount, 0);
    EXPECT_FALSE(pStory->m_dynamitePicked);
    EXPECT_FALSE(pStory->m_cameraCommentHeard[2]);
    EXPECT_EQ(pStory->m_assetsCountdown, 0.0f);
    EXPECT_EQ(pStory->m_complaintCount, 0);
    EXPECT_EQ(pStory->m_killsInState, 0);
    EXPECT_EQ(pStory->m_state, 0);
    // The start floor is asked for as an ordinary change, not one by the lift, so the rules of the
    // lift ride do not apply to it.
    EXPECT_TRUE(world->nextFloorRequest == "floor2.ssd");
    EXPECT_FALSE(world->floorChangeByLift);
    EXPECT_TRUE(world->cleanupRequested);
}
