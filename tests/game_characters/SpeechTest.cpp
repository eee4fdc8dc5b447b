// A character's lines: how long they last, how their callbacks run (once when the line ends,
// never when it is stopped), the speed-up button in scripted sequences, and the bubble's place
// on the screen.
#include "CharacterTestKit.h"

#include "V7R/STInputState.h"
#include "gui/GUIButton.h"
#include "player/Player.h"
#include "shared/Functor.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// A line's end callback that counts its runs and its deletion, and may act when it runs.
class CLineEnd : public IFunctor
{
  public:
    CLineEnd(int* pRuns, int* pDeletes, std::function<void()> action = nullptr)
        : m_pRuns(pRuns), m_pDeletes(pDeletes), m_Action(std::move(action))
    {
    }
    // The deletion is counted whether or not the callback ran, so a test can tell a stopped line
    // (0 runs, 1 deletion) from one that ended (1 and 1).
    ~CLineEnd() override { ++*m_pDeletes; }
    void Invoke() override
    {
        ++*m_pRuns;
        if (m_Action)
            m_Action();
    }
    void Call() override { Invoke(); }

  private:
    int* m_pRuns;
    int* m_pDeletes;
    std::function<void()> m_Action;
};

// A 25-byte line lasts 3 s at the slow text speed.
constexpr const char* THREE_SECOND_LINE = "abcdefghijklmnopqrstuvwxy";
} // namespace

class SpeechTest : public CharacterTest
{
  protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        speaker = MakeCharacter("speaker");
        speaker->device = &game.device;
    }

    // The callback is handed over with the line: the tests create it with new and expect the
    // speech to delete it. Bubbles are hidden by default, so the timing tests don't depend on
    // drawing.
    void Say(const char* text, IFunctor* pOnEnd = nullptr, bool hidden = true, float x = 0.0f,
             float y = 0.0f)
    {
        speaker->Say(text, "", pOnEnd, hidden, x, y);
    }

    // Frames of dialogue until the line is over (at most `limit`).
    int FramesToSilence(int limit)
    {
        // Returns limit when the line is still running, so a line that fails to end shows up as a
        // wrong count instead of a hang.
        int frames = 0;
        while (speaker->IsTalking() && frames < limit)
        {
            speaker->UpdateDialogue();
            ++frames;
        }
        return frames;
    }

    CTestCharacter* speaker = nullptr;
    int runs = 0;
    int deletes = 0;
};

TEST_F(SpeechTest, ALineLastsItsBytesAtTheTextSpeedAndAtLeastOneSecond)
{
    // The rows give 0.12 s a byte at speed 0, 0.08 at 1 and 0.06 at 2. Ten bytes at speed 2 make
    // 0.6 s and are raised to the 1 s minimum; speed 7 is treated like 1. The bar is a byte like
    // the others: 11 x 0.12 = 1.32.
    struct STCase
    {
        const char* text;
        int textSpeed;
        float seconds;
    };
    const STCase cases[] = {
        {"0123456789", 0, 1.2f},
        {"0123456789", 2, 1.0f},
        {"01234567890123456789", 1, 1.6f},
        {"01234567890123456789", 2, 1.2f},
        {"01234567890123456789", 7, 1.6f},
        {"abcde|fghij", 0, 1.32f},
        {"", 0, 1.0f},
    };
    for (const STCase& c : cases)
    {
        world->options.textSpeed = c.textSpeed;
        Say(c.text);
        EXPECT_FLOAT_EQ(speaker->speech.timeLeft, c.seconds) << c.text << " " << c.textSpeed;
        speaker->StopTalking();
    }
}

TEST_F(SpeechTest, TheCallbackRunsOnceInTheFrameTheLineEndsAfterTheRecordWasReset)
{
    bool bSilentWhenRun = false;
    Say("0123456789", new CLineEnd(&runs, &deletes,
                                   [&]
                                   {
                                       // Seen from inside the callback, the old line must already
                                       // be gone. If the record were reset after the call instead,
                                       // the reset would wipe out the "next" line started here.
                                       bSilentWhenRun = speaker->speech.timeLeft == 0.0f &&
                                                        speaker->speech.text.GetLength() == 0;
                                       // The callback chains the next line.
                                       speaker->Say("next", "", nullptr, true, 0.0f, 0.0f);
                                   }));
    // Two frames are left, so the first update must not run the callback and the second must.
    speaker->speech.timeLeft = 2.0f * FRAME;
    speaker->UpdateDialogue();
    EXPECT_EQ(runs, 0);
    speaker->UpdateDialogue();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(deletes, 1);
    EXPECT_TRUE(bSilentWhenRun);
    EXPECT_TRUE(speaker->speech.text == "next");
    EXPECT_TRUE(speaker->IsTalking());
    FramesToSilence(100);
    EXPECT_EQ(runs, 1);
}

TEST_F(SpeechTest, ANewLineRunsTheUnfinishedOnesCallbackFirstAndStoppingRunsNone)
{
    Say("first line", new CLineEnd(&runs, &deletes));
    // Cutting the rest to 0.3 s makes a leftover time visible: the second line has to start from
    // its own 1 s, since its 6 bytes fall below the minimum.
    speaker->speech.timeLeft = 0.3f;
    int secondRuns = 0, secondDeletes = 0;
    Say("second", new CLineEnd(&secondRuns, &secondDeletes));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(deletes, 1);
    EXPECT_TRUE(speaker->speech.text == "second");
    EXPECT_FLOAT_EQ(speaker->speech.timeLeft, 1.0f);

    speaker->StopTalking();
    EXPECT_EQ(secondRuns, 0);
    EXPECT_EQ(secondDeletes, 1);
    EXPECT_FALSE(speaker->IsTalking());
    // The count is checked first because operator[] would insert a default rotation for a missing
    // bone. A stopped speaker's neck must be left with its yaw alone.
    ASSERT_TRUE(model.boneRotation.count("neck"));
    EXPECT_EQ(model.boneRotation["neck"], CVector3D(0.0f, speaker->neckYaw, 0.0f));
}

TEST_F(SpeechTest, AnEmptyLineStillRunsItsCallbackWhenItEnds)
{
    Say("", new CLineEnd(&runs, &deletes));
    // One update is enough although an empty line is given 1 s when it starts: an empty text ends
    // at the next update without waiting for that time.
    speaker->UpdateDialogue();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(deletes, 1);
    EXPECT_FALSE(speaker->IsTalking());
    // The pointer must be cleared along with the deletion, or a later line could find a freed
    // callback to run.
    EXPECT_EQ(speaker->speech.onEnd, nullptr);
    // The silencing line, without a callback, ends quietly.
    Say("");
    speaker->UpdateDialogue();
    EXPECT_EQ(runs, 1);
}

TEST_F(SpeechTest, ALineStartedByTheReplacedLinesCallbackIsOverwrittenAndItsCallbackFreed)
{
    int nestedRuns = 0, nestedDeletes = 0;
    Say("first", new CLineEnd(&runs, &deletes,
                              [&] {
                                  speaker->Say("nested", "",
                                               new CLineEnd(&nestedRuns, &nestedDeletes), true,
                                               0.0f, 0.0f);
                              }));
    int lastRuns = 0, lastDeletes = 0;
    // This call first runs the callback of "first", which starts "nested"; then "last" is written
    // over it. The nested callback has to be deleted there without running, or it would leak.
    Say("last", new CLineEnd(&lastRuns, &lastDeletes));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(nestedRuns, 0);
    EXPECT_EQ(nestedDeletes, 1);
    EXPECT_TRUE(speaker->speech.text == "last");
    FramesToSilence(100);
    EXPECT_EQ(lastRuns, 1);
}

TEST_F(SpeechTest, HoldingAInASequenceSpeedsTheLineUpAndShowsTheHintOnce)
{
    CPlayer player;
    world->player = &player;
    world->options.textSpeed = 0;
    CGameStateManager* pState = CGameStateManager::GetInstance();
    CTimeLineManager* pTimeLines = CTimeLineManager::GetInstance();
    pTimeLines->RegisterAll();
    STPlayerInput& pad = game.device.input.players[0];

    // Outside a sequence A does nothing: the 3 s line takes its 90 frames.
    pad.pressed[PAD_BUTTON_A] = 1;
    pad.held[PAD_BUTTON_A] = 1;
    Say(THREE_SECOND_LINE);
    EXPECT_NEAR(FramesToSilence(200), 90, 1);
    EXPECT_FALSE(pState->m_speedUpHintShown);

    // In one, holding A from the start ends it after about 1.12 s (t + 1.5 t^2 = 3).
    pTimeLines->SetCurrent(pTimeLines->Get(ETimeLine::TalkBrad));
    Say(THREE_SECOND_LINE);
    const int frames = FramesToSilence(200);
    // With A held the line's time runs off at 1 + 3t, so t = (-1 + sqrt(19)) / 3 = 1.12 s, or 33.6
    // frames at 30 a second; the range leaves room for rounding.
    EXPECT_GE(frames, 33);
    EXPECT_LE(frames, 35);
    EXPECT_TRUE(pState->m_speedUpHintShown);
    // The player is a local of this test while the world belongs to the fixture, so the pointer is
    // taken back before the player is destroyed.
    world->player = nullptr;
}

TEST_F(SpeechTest, TheHintWaitsWhileThePlayerRepairs)
{
    CPlayer player;
    CRecordingModel playerModel;
    playerModel.SetAnimationLength("repairloop", 1.0f);
    player.model = &playerModel;
    player.actions = new CActionController(&player);
    player.actions->AddAction("repairloop", "", 1, 1, 1.0f, false, false, false);
    // The repair action has to be the current one, since that is what holds the hint back. The
    // sequence and the pressed A are the same conditions under which the test above sees the hint.
    player.actions->SetAction(player.actions->GetAction("repairloop"));
    world->player = &player;
    CTimeLineManager* pTimeLines = CTimeLineManager::GetInstance();
    pTimeLines->RegisterAll();
    pTimeLines->SetCurrent(pTimeLines->Get(ETimeLine::FirstTalkDick));
    game.device.input.players[0].pressed[PAD_BUTTON_A] = 1;
    Say(THREE_SECOND_LINE);
    speaker->UpdateDialogue();
    EXPECT_FALSE(CGameStateManager::GetInstance()->m_speedUpHintShown);
    world->player = nullptr;
    // playerModel is declared after the player and so destroyed before it; clearing the pointer
    // keeps the player's destructor from meeting a dead model.
    player.model = nullptr;
}

// Checks the bubble in pixels, while buttons and printed text hold fractions of the screen. A
// button's x runs across and its z runs down, so z is multiplied by H.
class SpeechBubbleTest : public SpeechTest
{
  protected:
    void SetUp() override
    {
        SpeechTest::SetUp();
        // 1280 x 720, small text: 9.728 pixels per byte, 15-pixel lines.
        world->options.textSize = 1;
        speaker->bubbleBackground = new CGUIButton(&game.device, 0.0f, 0.2f, 1.0f, 0.0f);
        speaker->bubbleArrow = new CGUIButton(&game.device, 0.0f, 0.2f, 1.0f, 0.0f);
        // A negative x marks the arrow as not placed. Drawing gives it an on-screen position, so x
        // >= 0 afterwards means it was drawn.
        speaker->bubbleArrow->m_vPosition = CVector3D(-1.0f, 0.0f, -1.0f);
    }

    // The bubble of a line anchored at a pixel (the fake device projects to 0, 0, so the
    // anchor is the line's offset).
    void DrawAt(const char* text, float px, float py)
    {
        game.device.printed.clear();
        speaker->Say(text, "", nullptr, false, px / W, py / H);
        speaker->DrawSpeechBubble();
    }

    // The printed lines with text, in pixels.
    std::vector<CFakeRenderDevice::STPrinted> Lines() const
    {
        std::vector<CFakeRenderDevice::STPrinted> lines;
        for (auto p : game.device.printed)
            if (!p.text.empty())
            {
                p.x *= W;
                p.y *= H;
                lines.push_back(p);
            }
        return lines;
    }

    static constexpr float W = 1280.0f;
    static constexpr float H = 720.0f;
    static constexpr float PIXEL = 0.01f;
};

TEST_F(SpeechBubbleTest, TheBoxStaysSixteenPixelsInsideTheScreenAndTheArrowUnderTheAnchor)
{
    // Half of 97.28 is 48.64, so anchor 100 puts the text at 51.36, and its bottom sits on the
    // anchor: 360 - 15 = 345. The limits are 16 at the left and top, 1280 - 16 - 97.28 = 1166.72
    // at the right and 720 - 16 - 15 = 689 at the bottom. The arrow lies 32 pixels left of the
    // anchor, at the background's lower edge: 345 + 15 + 8 = 368.
    struct STCase
    {
        float ax, ay; // anchor, pixels
        float x, y;   // the line, pixels
        bool arrow;   // drawn
        float arrowX; // pixels, when drawn
        float arrowY;
    };
    // "abcdefghij" is 97.28 pixels wide and one 15-pixel line high.
    const STCase cases[] = {
        {53.64f, 360.0f, 16.0f, 345.0f, false, 0.0f, 0.0f},         // 5 px from the left edge
        {100.0f, 360.0f, 51.36f, 345.0f, true, 68.0f, 368.0f},      // clear of the edges
        {1270.0f, 360.0f, 1166.72f, 345.0f, true, 1238.0f, 368.0f}, // past the right margin
        {1281.0f, 360.0f, 1166.72f, 345.0f, false, 0.0f, 0.0f},     // anchor off the screen
        {640.0f, 10.0f, 591.36f, 16.0f, true, 608.0f, 39.0f},       // above the top margin
        {640.0f, 715.0f, 591.36f, 689.0f, true, 608.0f, 712.0f},    // below the bottom margin
    };
    for (const STCase& c : cases)
    {
        // Without this reset the arrow drawn for one row would still count as drawn in the next.
        speaker->bubbleArrow->m_vPosition = CVector3D(-1.0f, 0.0f, -1.0f);
        DrawAt("abcdefghij", c.ax, c.ay);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 1u) << c.ax << " " << c.ay;
        EXPECT_NEAR(lines[0].x, c.x, PIXEL) << c.ax << " " << c.ay;
        EXPECT_NEAR(lines[0].y, c.y, PIXEL) << c.ax << " " << c.ay;
        EXPECT_FLOAT_EQ(lines[0].scale, 0.95f);
        EXPECT_FLOAT_EQ(lines[0].a, 0.9f);
        EXPECT_FLOAT_EQ(lines[0].r, 0.1f);
        // The background is the text box grown by 8 pixels on every side.
        const CGUIButton* pBack = speaker->bubbleBackground;
        EXPECT_NEAR(pBack->m_vPosition.x * W, c.x - 8.0f, PIXEL);
        EXPECT_NEAR(pBack->m_vPosition.z * H, c.y - 8.0f, PIXEL);
        EXPECT_NEAR(pBack->m_vSize.x * W, 97.28f + 16.0f, PIXEL);
        EXPECT_NEAR(pBack->m_vSize.z * H, 15.0f + 16.0f, PIXEL);
        EXPECT_FLOAT_EQ(pBack->m_fAlpha, 0.6f);
        const CGUIButton* pArrow = speaker->bubbleArrow;
        EXPECT_EQ(pArrow->m_vPosition.x >= 0.0f, c.arrow) << c.ax << " " << c.ay;
        if (c.arrow)
        {
            EXPECT_NEAR(pArrow->m_vPosition.x * W, c.arrowX, PIXEL);
            EXPECT_NEAR(pArrow->m_vPosition.z * H, c.arrowY, PIXEL);
            EXPECT_NEAR(pArrow->m_vSize.x * W, 16.0f, PIXEL);
        }
    }
}

TEST_F(SpeechBubbleTest, BarsSplitTheLinesEachCentredOnTheAnchor)
{
    DrawAt("abc|defghij", 640.0f, 360.0f);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "abc");
    EXPECT_EQ(lines[1].text, "defghij");
    // Three bytes span 29.184 pixels, so "abc" starts half of that left of the anchor, at 625.408;
    // the seven-byte line starts at 605.952.
    EXPECT_NEAR(lines[0].x, 640.0f - 1.5f * 9.728f, PIXEL);
    EXPECT_NEAR(lines[1].x, 640.0f - 3.5f * 9.728f, PIXEL);
    // The lines are stacked upwards from the anchor: the last one ends at 360 and the first is 15
    // pixels higher.
    EXPECT_NEAR(lines[0].y, 330.0f, PIXEL);
    EXPECT_NEAR(lines[1].y, 345.0f, PIXEL);
    // The box is as wide as the longest line.
    EXPECT_NEAR(speaker->bubbleBackground->m_vSize.x * W, 7 * 9.728f + 16.0f, PIXEL);
}

TEST_F(SpeechBubbleTest, LargerTextSizesAreOutlinedAndTheAdaptableSizeFollowsTheWidth)
{
    struct STCase
    {
        int option;
        int screenWidth;
        float scale;
        size_t prints; // per line
    };
    // Options 1 to 3 fix the size, and 9 gets the small one. Option 0 goes by the screen width:
    // 999 gives small, 1280 medium and 1300 large. Five prints are four outline copies and the
    // text itself.
    const STCase cases[] = {{1, 1280, 0.95f, 1}, {2, 1280, 1.05f, 5}, {3, 1280, 1.15f, 5},
                            {9, 1280, 0.95f, 1}, {0, 999, 0.95f, 1},  {0, 1280, 1.05f, 5},
                            {0, 1300, 1.15f, 5}};
    for (const STCase& c : cases)
    {
        world->options.textSize = c.option;
        game.device.screenWidth = c.screenWidth;
        DrawAt("hello", 640.0f, 360.0f);
        std::vector<CFakeRenderDevice::STPrinted> lines;
        // Lines() would not do here: it multiplies by the fixed W, while the width changes from
        // row to row.
        for (const auto& p : game.device.printed)
            if (p.text == "hello")
                lines.push_back(p);
        ASSERT_EQ(lines.size(), c.prints) << c.option << " " << c.screenWidth;
        for (const auto& p : lines)
            EXPECT_FLOAT_EQ(p.scale, c.scale);
        if (c.prints == 5)
        {
            const float w = float(c.screenWidth);
            // The text proper is printed last, over its outline, so lines[4] is the reference. The
            // first three copies lie one pixel right, left and below it, and one pixel is 1 / w of
            // the row's own width.
            EXPECT_NEAR((lines[0].x - lines[4].x) * w, 1.0f, 0.001f);
            EXPECT_NEAR((lines[1].x - lines[4].x) * w, -1.0f, 0.001f);
            EXPECT_NEAR((lines[2].y - lines[4].y) * H, 1.0f, 0.001f);
            EXPECT_FLOAT_EQ(lines[0].a, 0.1f);
            EXPECT_FLOAT_EQ(lines[0].r, 0.0f);
        }
    }
}

TEST_F(SpeechBubbleTest, ThePlayerWatchingTheCamerasSpeaksNearTheTopWithoutArrow)
{
    CPlayer player;
    player.device = &game.device;
    player.model = &model;
    player.bubbleArrow = new CGUIButton(&game.device, 0.0f, 0.2f, 1.0f, 0.0f);
    player.bubbleArrow->m_vPosition = CVector3D(-1.0f, 0.0f, -1.0f);
    player.watchingCameras = true;
    // The offset of 0.3, 0.3 must have no effect: the text is centred at 640 and anchored a fifth
    // of the way down, at 0.2 x 720 = 144.
    player.Say("hello", "", nullptr, false, 0.3f, 0.3f);
    game.device.printed.clear();
    player.DrawSpeechBubble();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].x, 640.0f - 2.5f * 9.728f, PIXEL);
    EXPECT_NEAR(lines[0].y, 144.0f - 15.0f, PIXEL);
    EXPECT_LT(player.bubbleArrow->m_vPosition.x, 0.0f);
    player.model = nullptr;
    player.device = nullptr;
}

TEST_F(SpeechBubbleTest, AHiddenBubbleDrawsNothing)
{
    game.device.printed.clear();
    speaker->Say("quiet", "", nullptr, true, 0.5f, 0.5f);
    speaker->UpdateDialogue();
    EXPECT_TRUE(Lines().empty());
    // The flag is read while the line runs, so clearing it makes the same line appear at the next
    // update without a new Say.
    speaker->speech.hideBubble = false;
    speaker->UpdateDialogue();
    EXPECT_EQ(Lines().size(), 1u);
}
