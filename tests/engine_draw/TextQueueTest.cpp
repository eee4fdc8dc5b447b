// The text overlay's queues: the last entry taking every text beyond the room, and texts cut
// to what an entry holds.
#include "text/TextOverlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

TEST(TextQueue, TheTextBeyondTheRoomReplacesTheLastEntry)
{
    auto overlay = std::make_unique<CTextOverlay>(nullptr);
    for (int i = 0; i < TEXT_OVERLAY_SCREEN_TEXTS; ++i)
    {
        const std::string text = "text " + std::to_string(i);
        EXPECT_EQ(overlay->AddScreenText(0, 0.1f, 0.2f, 1, 1, 1, text.c_str()), i + 1);
    }
    EXPECT_STREQ(overlay->GetScreenText(99).text, "text 99");
    // The 101st replaces the 100th; the 100 are all still there to draw.
    EXPECT_EQ(overlay->AddScreenText(3, 0.5f, 0.6f, 0, 1, 0, "text 100"), 100);
    EXPECT_EQ(overlay->GetScreenTextCount(), 100);
    EXPECT_STREQ(overlay->GetScreenText(99).text, "text 100");
    EXPECT_EQ(overlay->GetScreenText(99).font, 3);
    EXPECT_EQ(overlay->GetScreenText(99).y, 0.6f);
    EXPECT_STREQ(overlay->GetScreenText(98).text, "text 98");

    for (int i = 0; i < TEXT_OVERLAY_SCALED_TEXTS + 5; ++i)
        overlay->AddScaledText(1, 0, 0, 1, 1, 1, 0.5f, std::to_string(i).c_str(), 2.0f);
    EXPECT_EQ(overlay->GetScaledTextCount(), TEXT_OVERLAY_SCALED_TEXTS);
    EXPECT_STREQ(overlay->GetScaledText(TEXT_OVERLAY_SCALED_TEXTS - 1).text, "3004");
    EXPECT_EQ(overlay->GetScaledText(0).a, 0.5f);
    EXPECT_EQ(overlay->GetScaledText(0).scale, 2.0f);
}

TEST(TextQueue, LongTextsAreCutToTheEntry)
{
    auto overlay = std::make_unique<CTextOverlay>(nullptr);
    const std::string longText(2000, 'x');
    overlay->AddScaledText(0, 0, 0, 1, 1, 1, 1, longText.c_str(), 1.0f);
    overlay->AddScreenText(0, 0, 0, 1, 1, 1, longText.c_str());
    EXPECT_EQ(std::string(overlay->GetScaledText(0).text), longText.substr(0, 511));
    EXPECT_EQ(std::string(overlay->GetScreenText(0).text), longText.substr(0, 511));
    // A stored text is kept literally: no second formatting.
    overlay->AddScaledText(0, 0, 0, 1, 1, 1, 1, "100% %s", 1.0f);
    EXPECT_STREQ(overlay->GetScaledText(1).text, "100% %s");
    overlay->AddScaledText(0, 0, 0, 1, 1, 1, 1, nullptr, 1.0f);
    EXPECT_STREQ(overlay->GetScaledText(2).text, "");
}

} // namespace
