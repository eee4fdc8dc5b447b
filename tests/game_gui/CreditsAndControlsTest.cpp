// The credits and the controls screen on the fake device: the credits' timing, music, texts and
// their end in gameplay from the checkpoint; the controls screen's picture and labels for the
// keyboard and for a pad, and its ways out.
#include "MenuTestSupport.h"
#include "app/CreditsMode.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundManager.h"

#include <gtest/gtest.h>

namespace
{
ALCdevice* NoDevice(const ALCchar*)
{
    return nullptr;
}

// Without a sound device the player keeps the track it was asked for, with nothing to stream.
class CNoSoundDevice
{
  public:
    CNoSoundDevice() { CSoundManager::SetDeviceOpener(&NoDevice); }
    ~CNoSoundDevice() { CSoundManager::SetDeviceOpener(nullptr); }
};

class CreditsTest : public ::testing::Test, public CNoSoundDevice, public CMenuHarness
{
};

class ViewControlsTest : public ::testing::Test, public CMenuHarness
{
  protected:
    // The labels (texts of the picture-less, unfocusable buttons) with their pixel offsets from
    // the picture's top-left corner, and the picture's texture.
    struct STLabel
    {
        std::string text;
        int x, y;
        bool operator==(const STLabel& o) const { return text == o.text && x == o.x && y == o.y; }
    };
    std::vector<STLabel> Labels(std::string* picture)
    {
        std::vector<STLabel> labels;
        CGUIWindow* window = Menu()->GetWindow();
        auto* node = window->m_Controls.GetHead()->next; // after the backing: the picture
        auto* pictureButton = static_cast<CGUIButton*>(node->value);
        *picture = static_cast<CFakeSprite*>(pictureButton->m_pNormalSprite)->texture;
        const float w = float(game.device.screenWidth), h = float(game.device.screenHeight);
        for (node = node->next; node; node = node->next)
        {
            auto* button = static_cast<CGUIButton*>(node->value);
            if (button->m_bFocusable || button->m_pNormalSprite ||
                button->m_strText.GetLength() == 0)
                continue;
            labels.push_back(
                {button->m_strText.GetText(),
                 int(std::lround((button->m_vPosition.x - pictureButton->m_vPosition.x) * w)),
                 int(std::lround((button->m_vPosition.z - pictureButton->m_vPosition.z) * h))});
        }
        return labels;
    }
};
} // namespace

TEST_F(CreditsTest, CardsRunTheirTimeWithTheMusicFromTheFirstCaptionThenPlayResumesOnce)
{
    Go("CREDITS");
    auto* credits = dynamic_cast<CCreditsMode*>(world->currentMode);
    ASSERT_NE(credits, nullptr);
    CMusicPlayer* music = CMusicPlayer::GetInstance();
    const int restartsBefore = game.device.Count("ClearHighlights");

    float t = 0.0f, musicAt = -1.0f, cardsEnd = -1.0f, darkest = 1.0f;
    for (int frame = 0; frame < 60 * 70 && Mode() != "INGAME"; ++frame)
    {
        // No button skips a card.
        if (t < 45.0f)
            for (EPadButton b : {PAD_BUTTON_A, PAD_BUTTON_B, PAD_BUTTON_START})
                game.device.input.players[0].released[b] = 1;
        game.device.printed.clear();
        game.Frame();
        t += 1.0f / 60.0f;
        if (musicAt < 0.0f && music->m_CurrentTrack == CCreditsMode::CREDITS_MUSIC)
            musicAt = t;
        if (cardsEnd < 0.0f && !credits->GetCurrentCard())
            cardsEnd = t;
        darkest = std::min(darkest, game.device.fadePower);
        const STCreditNameTime* card = credits->GetCurrentCard();
        std::vector<CFakeRenderDevice::STPrinted> lines; // the pictures print empty texts too
        for (const auto& printed : game.device.printed)
            if (!printed.text.empty())
                lines.push_back(printed);
        // A captioned card: the caption and the name, each over four black copies.
        if (card && Mode() == "CREDITS")
        {
            EXPECT_EQ(lines.size(), card->caption.GetLength() ? 10u : 0u) << t;
        }
        if (card && card->caption == "A game by" && lines.size() == 10)
        {
            EXPECT_EQ(lines[4].text, "A game by");
            EXPECT_FLOAT_EQ(lines[4].x, 0.5f - 9 * 0.04f * (256.0f / 1280.0f) / 2.0f);
            EXPECT_FLOAT_EQ(lines[4].y, 0.5f - 10.0f / 720.0f);
            EXPECT_FLOAT_EQ(lines[0].a, 0.6f);
            EXPECT_FLOAT_EQ(lines[0].r, 0.0f);
            EXPECT_FLOAT_EQ(lines[9].scale, 1.25f);
            EXPECT_EQ(lines[9].text, "Zentrafo Ulmquist");
        }
    }
    EXPECT_GT(musicAt, 4.0f);
    EXPECT_LT(musicAt, 4.1f);
    // 48.6 s, plus at most a frame for each of the twenty cards.
    EXPECT_GE(cardsEnd, 48.6f);
    EXPECT_LE(cardsEnd, 48.6f + 20.0f / 60.0f);
    ASSERT_EQ(Mode(), "INGAME");
    EXPECT_LT(darkest, 0.001f); // the screen was black before play resumed
    Frames(120);
    EXPECT_EQ(game.device.Count("ClearHighlights") - restartsBefore, 1);
    EXPECT_EQ(Mode(), "INGAME");
}

TEST_F(ViewControlsTest, ThePictureAndItsLabelsFollowTheKeyboardOrThePad)
{
    const std::vector<STLabel> keyboard = {{"Move", 90, 25},        {"Wide attack", 90, 75},
                                           {"Pick/leave", 90, 115}, {"weapon", 90, 130},
                                           {"Interact", 90, 170},   {"Direct attack/", 340, 40},
                                           {"finisher", 340, 55},   {"Throw weapon", 340, 142}};
    const std::vector<STLabel> pad = {
        {"Move", 36, 160},         {"Direct attack/finisher", 10, 50}, {"Wide attack", 370, 16},
        {"Throw weapon", 70, 364}, {"Pick/leave weapon", 104, 394},    {"Interact", 230, 430}};
    struct
    {
        bool keyboard;
        const char* picture;
        const char* heading;
        const std::vector<STLabel>* labels;
        float heightOfWidth; // picture height over width, in pixels
    } cases[] = {
        {true, "textures/scorer/keyboardcontrols.tga", "Keyboard controls", &keyboard, 0.5f},
        {false, "textures/scorer/padcontrols.tga", "Pad controls", &pad, 1.0f}};
    for (const auto& c : cases)
    {
        game.device.keyboardInUse = c.keyboard;
        Go("INGAMEMENU");
        Go("VIEWCONTROLS");
        std::string picture;
        const std::vector<STLabel> labels = Labels(&picture);
        EXPECT_EQ(picture, c.picture);
        EXPECT_EQ(labels.size(), c.labels->size());
        for (size_t i = 0; i < labels.size() && i < c.labels->size(); ++i)
            EXPECT_TRUE(labels[i] == (*c.labels)[i])
                << labels[i].text << " at " << labels[i].x << "," << labels[i].y;
        auto* pictureButton =
            static_cast<CGUIButton*>(Menu()->GetWindow()->m_Controls.GetHead()->next->value);
        EXPECT_FLOAT_EQ(pictureButton->m_vSize.x * 1280.0f, 512.0f);
        EXPECT_NEAR(pictureButton->m_vSize.z * 720.0f, 512.0f * c.heightOfWidth, 0.01f);
        int headings = 0;
        for (auto* node = Menu()->GetWindow()->m_Controls.GetHead(); node; node = node->next)
            headings += static_cast<CGUIButton*>(node->value)->m_strText == c.heading;
        EXPECT_EQ(headings, 1) << c.heading;
        EXPECT_EQ(Focused(), "Back");
        EXPECT_EQ(game.device.grayness, 0.5f);
    }
}

TEST_F(ViewControlsTest, BackAndBReturnToThePauseMenuAndStartToPlay)
{
    struct
    {
        EPadButton button;
        bool press; // pressed (the window clicks "Back") rather than released
        const char* mode;
        std::vector<std::string> sounds;
    } cases[] = {{PAD_BUTTON_B, false, "INGAMEMENU", {"gui_back01", "menu_off"}},
                 {PAD_BUTTON_A, true, "INGAMEMENU", {"menu_off"}},
                 {PAD_BUTTON_START, false, "INGAME", {}}};
    for (const auto& c : cases)
    {
        Go("INGAMEMENU");
        Go("VIEWCONTROLS");
        game.Frame(); // arms the accept button
        CGuiSounds::Heard().clear();
        if (c.press)
            Press(c.button);
        else
            Release(c.button);
        // A click is reported on the frame after the press.
        Frames(2);
        EXPECT_EQ(Mode(), c.mode) << c.button;
        std::vector<std::string> heard = CGuiSounds::Heard();
        heard.erase(std::remove(heard.begin(), heard.end(), "gui_accept01"), heard.end());
        EXPECT_EQ(heard, c.sounds) << c.button;
        EXPECT_EQ(game.device.grayness, c.mode == std::string("INGAME") ? 0.0f : 0.5f);
    }
}
