/*
 * CTextOverlay: the texts printed during a frame, queued and drawn together at its end over
 * everything else. Screen texts use the device's bitmap fonts, scaled texts its texture fonts
 * (16 x 16 glyph grids drawn through the Text program). Each queue holds a fixed number of
 * entries; once full, every further text of the frame replaces the last one.
 */
#pragma once

class CV7REngineOGL;

constexpr int TEXT_OVERLAY_SCREEN_TEXTS = 100;
constexpr int TEXT_OVERLAY_SCALED_TEXTS = 3000;
// Room for a stored text and its terminator; longer texts are cut.
constexpr int TEXT_ENTRY_SIZE = 512;

struct STTextEntry
{
    int font;
    float x, y; // fractions of the screen, from the top-left corner
    float r, g, b, a;
    char text[TEXT_ENTRY_SIZE];
    float scale;
};

class CTextOverlay
{
  public:
    explicit CTextOverlay(CV7REngineOGL* device);
    ~CTextOverlay();
    CTextOverlay(const CTextOverlay&) = delete;
    CTextOverlay& operator=(const CTextOverlay&) = delete;

    // Queue a text (copied, cut to 511 characters); the number of texts of the kind queued.
    int AddScreenText(int font, float x, float y, float r, float g, float b, const char* text);
    int AddScaledText(int font, float x, float y, float r, float g, float b, float a,
                      const char* text, float scale);

    // Draws and empties both queues, in filled polygon mode.
    void Draw();
    void DrawScreenTexts();
    void DrawScaledTexts();

    int GetScreenTextCount() const { return m_nScreenTexts; }
    int GetScaledTextCount() const { return m_nScaledTexts; }
    const STTextEntry& GetScreenText(int index) const { return m_ScreenTexts[index]; }
    const STTextEntry& GetScaledText(int index) const { return m_ScaledTexts[index]; }

  private:
    CV7REngineOGL* m_pDevice;
    int m_nScreenTexts = 0;
    int m_nScaledTexts = 0;
    STTextEntry m_ScreenTexts[TEXT_OVERLAY_SCREEN_TEXTS];
    STTextEntry m_ScaledTexts[TEXT_OVERLAY_SCALED_TEXTS];
};
