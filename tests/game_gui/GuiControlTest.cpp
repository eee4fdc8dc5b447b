// GUI controls: text metrics, glide timing, hit tests, combos, the alpha fade and the outlined
// text.
#include "GuiTestSupport.h"
#include "gui/GUIButton.h"
#include "gui/GUICombo.h"
#include "gui/GUIControl.h"

#include <gtest/gtest.h>

namespace
{
// Drives single GUI controls by hand against a fake device and compares the numbers they produce.
// A test builds a control, calls its move, update, select, focus or render methods directly, then
// reads the control's own fields or what the device recorded: printed texts with position and
// colour, sprites with alpha and draw count. Callbacks are counted through this small class, whose
// address the functors keep. Positions and sizes are fractions of the screen, so expected values
// divide pixels by 1280 across and by 720 down.
class CCallbackCounter
{
  public:
    void OnControl(CGUIControl*) { ++controlCalls; }
    void OnCombo(CGUICombo*) { ++comboCalls; }
    int controlCalls = 0;
    int comboCalls = 0;
};
} // namespace

// Built anew for each test, so printed texts and sprites start empty and fixed indices such as
// sprites[0] are valid. The fixture base also makes the fake device the game world's device, on
// which MeasureGuiText measures, as it is passed none.
class GuiControlTest : public ::testing::Test, public CGuiFixture
{
};

TEST_F(GuiControlTest, TextMeasuresTenPixelsACharacterAndFifteenALine)
{
    CGUIButton button(&device, 0.1f, 0.1f, 0.5f, -1.0f);
    button.m_strText = "Yes";
    float w = 0, h = 0;
    button.MeasureText(&w, &h);
    // Three characters give 0.024, that is 0.008 of the screen width each or 10.24 pixels at 1280,
    // slightly more than 30 / 1280.
    EXPECT_NEAR(w, 0.024f, 1e-6f);
    EXPECT_NEAR(h, 15.0f / 720.0f, 1e-6f);

    // Auto height adds 12 pixels of the width; auto width 32 pixels.
    button.m_bAutoHeight = true;
    button.m_bAutoWidth = true;
    float x = 0, y = 0;
    button.LayoutText(&x, &y);
    // The height is kept in z: 15 / 720 + 12 / 1280 = 0.0208 + 0.0094 = 0.0302.
    EXPECT_NEAR(button.m_vSize.z, 0.03021f, 1e-5f);
    EXPECT_NEAR(button.m_vSize.x, 0.024f + 32.0f / 1280.0f, 1e-6f);
    EXPECT_NEAR(x, 0.1f + 16.0f / 1280.0f, 1e-6f); // centred
    button.m_fTextScale = 2.0f;                    // the free measure is always at scale 1
    MeasureGuiText("Yes", &w, &h);
    EXPECT_NEAR(w, 0.024f, 1e-6f);
}

TEST_F(GuiControlTest, GlideTakesATenthOfASecondForHalfTheScreenAtSpeedFive)
{
    CGUIControl control(&device, 0.0f, 0.0f, 0.1f, 0.1f);
    // Speed 5 over 1/30 s makes a step of 1/6, so two updates reach 1/3 and the third reaches 0.5.
    control.MoveTo(0.5f, 0.0f, 5.0f);
    control.Update(1.0f / 30.0f);
    control.Update(1.0f / 30.0f);
    EXPECT_TRUE(control.IsGliding());
    EXPECT_NEAR(control.m_vPosition.x, 1.0f / 3.0f, 1e-5f);
    control.Update(1.0f / 30.0f);
    EXPECT_NEAR(control.m_vPosition.x, 0.5f, 1e-5f);
    // One update more, so the check does not depend on whether the arriving step itself already
    // ends the glide.
    control.Update(1.0f / 30.0f);
    EXPECT_FALSE(control.IsGliding());

    // A stalled frame is cut to 1/30 s.
    CGUIControl slow(&device, 0.0f, 0.0f, 0.1f, 0.1f);
    slow.MoveTo(0.5f, 0.0f, 5.0f);
    // Uncut, half a second would give a step of 2.5, far past the target. Cut, the step is 5 / 30
    // = 1/6, and the running time grows by the cut value too.
    slow.Update(0.5f);
    EXPECT_NEAR(slow.m_vPosition.x, 1.0f / 6.0f, 1e-6f);
    EXPECT_NEAR(slow.m_fRunningTime, 0.033333335f, 1e-9f);
}

TEST_F(GuiControlTest, OvershootBeyondTwiceTheRestLandsOnTheTargetElseComesBack)
{
    // With 0.1 to go the limit is 0.2. Speed 4.5 steps 0.15, which is kept as an overshoot; speed
    // 7.5 steps 0.25 and is put on the target.
    struct
    {
        float speed; // the step of one 1/30 s frame is speed / 30, the rest 0.1
        bool landsOnTarget;
    } cases[] = {{4.5f, false}, {7.5f, true}};
    for (const auto& c : cases)
    {
        CGUIControl control(&device, 0.0f, 0.0f, 0.1f, 0.1f);
        control.MoveTo(0.1f, 0.0f, c.speed);
        control.Update(1.0f / 30.0f);
        if (c.landsOnTarget)
        {
            EXPECT_EQ(control.m_vPosition.x, 0.1f);
            continue;
        }
        EXPECT_NEAR(control.m_vPosition.x, 0.15f, 1e-6f); // past the target
        // From 0.15 the rest is 0.05 and the step of 0.15 is more than twice that, so the control
        // lands. The bound of ten frames ends the test even if a control kept swinging.
        for (int i = 0; i < 10 && control.IsGliding(); ++i)
            control.Update(1.0f / 30.0f);
        EXPECT_EQ(control.m_vPosition.x, 0.1f);
    }
}

TEST_F(GuiControlTest, ArrivedCallbackRunsOnEveryFrameAtHome)
{
    // Declared before the control, so it outlives the functors' last possible use. Both callbacks
    // share one count: two updates at home add 2 each, which makes 4.
    CCallbackCounter counter;
    CGUIControl control(&device, 0.2f, 0.2f, 0.1f, 0.1f);
    control.m_pOnArrived =
        new CParamFunctor<CCallbackCounter, CGUIControl*>(&CCallbackCounter::OnControl, &counter);
    control.m_pOnUpdate =
        new CParamFunctor<CCallbackCounter, CGUIControl*>(&CCallbackCounter::OnControl, &counter);
    control.Update(0.01f);
    control.Update(0.01f);
    EXPECT_EQ(counter.controlCalls, 4);
    control.MoveTo(0.9f, 0.2f, 1.0f);
    control.Update(0.01f);
    EXPECT_EQ(counter.controlCalls, 5); // away from home: only the update callback
}

TEST_F(GuiControlTest, HitTestIncludesBothEdges)
{
    // 1280 x 720: x from 320 to 960, y from 360 to 540 pixels.
    CGUIControl control(&device, 0.25f, 0.5f, 0.5f, 0.25f);
    // The corner points 320, 360 and 960, 540 count as inside; the four misses each lie one pixel
    // beyond a different side.
    struct
    {
        int x, y;
        bool inside;
    } cases[] = {{320, 360, true},  {960, 540, true},  {640, 450, true}, {319, 360, false},
                 {961, 450, false}, {640, 541, false}, {640, 359, false}};
    for (const auto& c : cases)
        EXPECT_EQ(control.HitTest(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST_F(GuiControlTest, ComboWrapsBothWaysAndReportsEachChange)
{
    CCallbackCounter counter;
    CGUICombo combo(&device, CKvoString("Difficulty"), 0.1f, 0.1f, 0.5f, -1.0f);
    for (const char* option : {" Easy ", "Normal", " Hard "})
        combo.m_Options.PushBack(CKvoString(option));
    combo.m_pOnChange =
        new CParamFunctor<CCallbackCounter, CGUICombo*>(&CCallbackCounter::OnCombo, &counter);
    // Writing the index directly reports nothing, so the count of 2 below comes from the two steps
    // alone: 2 wraps to 0, then 0 wraps back to 2.
    combo.m_nIndex = 2;
    combo.SelectNext();
    EXPECT_EQ(combo.m_nIndex, 0);
    combo.SelectPrevious();
    EXPECT_EQ(combo.m_nIndex, 2);
    EXPECT_EQ(counter.comboCalls, 2);
    combo.Render();
    // Rendering composes the text anew from label and option. One space on each side of the option
    // comes from the format, the second from the option " Hard " itself.
    EXPECT_STREQ(combo.m_strText.GetText(), "Difficulty  <  Hard  >");

    // Not cycling: only the next and previous callbacks.
    CCallbackCounter steps;
    combo.m_bCycles = false;
    combo.m_pOnNext =
        new CParamFunctor<CCallbackCounter, CGUICombo*>(&CCallbackCounter::OnCombo, &steps);
    combo.SelectNext();
    EXPECT_EQ(combo.m_nIndex, 2);
    EXPECT_EQ(steps.comboCalls, 1);
    EXPECT_EQ(counter.comboCalls, 2);
}

TEST_F(GuiControlTest, ComboWithoutOptionsShowsAnEmptyOption)
{
    CGUICombo combo(&device, CKvoString("Resolution"), 0.1f, 0.1f, 0.5f, -1.0f);
    combo.SelectNext();
    EXPECT_EQ(combo.m_nIndex, 0);
    // Stepping back from 0 wraps to the count minus one, which is -1 for an empty list. Rendering
    // has to cope with that index and show an empty option.
    combo.SelectPrevious();
    EXPECT_EQ(combo.m_nIndex, -1);
    combo.Render();
    EXPECT_STREQ(combo.m_strText.GetText(), "Resolution  <  >");
}

TEST_F(GuiControlTest, TextIsOutlinedInBlackAndPrintedVerbatim)
{
    CGUIButton button(&device, 0.1f, 0.1f, 0.5f, 0.1f);
    // The percent signs would be changed or read missing arguments if the text were ever used as a
    // format string.
    button.m_strText = "100% %s";
    button.OnFocus();
    button.Render();
    // Four black copies come first and the coloured text last, so that it lies on top. Copy 0 is
    // shifted one pixel in x, copy 2 one pixel in y.
    ASSERT_EQ(device.printed.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(device.printed[i].r + device.printed[i].g + device.printed[i].b, 0.0f);
    EXPECT_EQ(device.printed[4].r, 1.0f); // focused: white
    EXPECT_EQ(device.printed[4].text, "100% %s");
    EXPECT_NEAR(device.printed[0].x - device.printed[4].x, 1.0f / 1280.0f, 1e-7f);
    EXPECT_NEAR(device.printed[2].y - device.printed[4].y, 1.0f / 720.0f, 1e-7f);

    button.OnBlur();
    device.printed.clear();
    button.Render();
    EXPECT_FLOAT_EQ(device.printed[4].r, 0.7f);
}

TEST_F(GuiControlTest, FadedOutButtonDrawsNothing)
{
    CGUIButton button(&device, 0.1f, 0.1f, 0.5f, 0.1f);
    button.m_strText = "Gone";
    button.SetImage("textures/black.bmp");
    button.m_fAlphaTarget = 0.0f;
    button.m_fFadeSpeed = 4.0f;
    CFakeSprite* sprite = device.sprites[0].get();
    int frames = 0;
    // Nothing calls Update here, so the fade has to advance in Render, using the time that Tick
    // puts on the timer. The limit of 600 frames stops the loop if the alpha never reaches 0.
    while (button.m_fAlpha > 0.0f && frames < 600)
    {
        Tick();
        button.Render();
        ++frames;
    }
    EXPECT_GT(frames, 10); // over frames, not at once
    EXPECT_EQ(sprite->alpha, 0.0f);
    const size_t texts = device.printed.size();
    const int draws = sprite->drawCount;
    button.Render();
    EXPECT_EQ(device.printed.size(), texts);
    EXPECT_EQ(sprite->drawCount, draws);
}

TEST_F(GuiControlTest, MenuItemShowsItsRedBarOnlyWhileFocusedAndReturnsItsSprites)
{
    {
        CGUIButton item(&device, 0.1f, 0.1f, 0.5f, 0.1f);
        item.SetImages(nullptr, "textures/red.bmp", nullptr);
        ASSERT_EQ(device.sprites.size(), 1u);
        CFakeSprite* bar = device.sprites[0].get();
        EXPECT_TRUE(bar->removed); // the button draws it, not the device
        EXPECT_EQ(bar->texture, "textures/red.bmp");
        item.Render();
        EXPECT_EQ(bar->drawCount, 0);
        item.OnFocus();
        item.Render();
        EXPECT_EQ(bar->drawCount, 1);
        EXPECT_EQ(bar->GetTag(), 5);
        item.OnBlur();
        item.Render();
        EXPECT_EQ(bar->drawCount, 1);

        item.SetImage("textures/black.bmp"); // new pictures replace the old ones
        // Three and not four: the red bar is gone, so bar must not be used from here on.
        EXPECT_EQ(device.sprites.size(), 3u);
    }
    EXPECT_TRUE(device.sprites.empty());
}
