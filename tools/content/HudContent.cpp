// Content family "hud": the pictures of the hint strip and the game-over screen: the strip
// behind hint texts, the game-over pictures (fired, dead, game over, fail), and the keyboard key
// icons (ctrl, shift, alt and shift + ctrl) drawn inside hint texts beside the pad's face-button
// icons.
#include "ContentBuilder.h"
#include "ContentCanvas.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
// 5 x 7 glyphs, rows top first, bit 4 the left column.
constexpr uint8_t GLYPH_A[7] = {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
constexpr uint8_t GLYPH_C[7] = {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E};
constexpr uint8_t GLYPH_D[7] = {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E};
constexpr uint8_t GLYPH_E[7] = {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F};
constexpr uint8_t GLYPH_F[7] = {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10};
constexpr uint8_t GLYPH_G[7] = {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F};
constexpr uint8_t GLYPH_H[7] = {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
constexpr uint8_t GLYPH_I[7] = {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E};
constexpr uint8_t GLYPH_L[7] = {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F};
constexpr uint8_t GLYPH_M[7] = {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11};
constexpr uint8_t GLYPH_O[7] = {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E};
constexpr uint8_t GLYPH_R[7] = {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11};
constexpr uint8_t GLYPH_S[7] = {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E};
constexpr uint8_t GLYPH_T[7] = {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04};
constexpr uint8_t GLYPH_V[7] = {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04};
constexpr uint8_t GLYPH_PLUS[7] = {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00};

const STColour WHITE = {1.0f, 1.0f, 1.0f, 1.0f};
const STColour SHADOW = {0.0f, 0.0f, 0.0f, 0.45f};

const uint8_t* GlyphOf(char c)
{
    switch (c)
    {
    case 'A':
        return GLYPH_A;
    case 'C':
        return GLYPH_C;
    case 'D':
        return GLYPH_D;
    case 'E':
        return GLYPH_E;
    case 'F':
        return GLYPH_F;
    case 'G':
        return GLYPH_G;
    case 'H':
        return GLYPH_H;
    case 'I':
        return GLYPH_I;
    case 'L':
        return GLYPH_L;
    case 'M':
        return GLYPH_M;
    case 'O':
        return GLYPH_O;
    case 'R':
        return GLYPH_R;
    case 'S':
        return GLYPH_S;
    case 'T':
        return GLYPH_T;
    case 'V':
        return GLYPH_V;
    case '+':
        return GLYPH_PLUS;
    default:
        return nullptr;
    }
}

// A word of glyphs centred on (cx, cy), one cell of spacing between letters.
void Word(CCanvas& canvas, const char* text, float cx, float cy, float cell, const STColour& c)
{
    const int count = static_cast<int>(std::string(text).size());
    const float width = (count * 6 - 1) * cell;
    float left = cx - width / 2.0f;
    for (int i = 0; i < count; ++i, left += 6.0f * cell)
        if (const uint8_t* glyph = GlyphOf(text[i]))
            canvas.Glyph(glyph, left, cy - 3.5f * cell, cell, c);
}

// The strip behind hint texts: black, most opaque along its middle, fading to its edges.
CCanvas HintStrip()
{
    CCanvas canvas(256, 64);
    canvas.Fill({0.0f, 0.0f, 0.0f, 0.75f},
                [](float, float y)
                {
                    // Full cover in the middle half, then a soft edge of 16 pixels.
                    const float fromMiddle = std::fabs(y - 32.0f);
                    return (fromMiddle - 16.0f) / 16.0f * 2.0f - 0.5f;
                });
    return canvas;
}

// A game-over picture: a plate of two tones with the word in white, as large as it fits.
CCanvas GameOverPlate(const char* word, const STColour& rim, const STColour& face)
{
    CCanvas canvas(256, 256);
    canvas.RoundRect(130.0f, 132.0f, 118.0f, 70.0f, 20.0f, SHADOW);
    canvas.RoundRect(128.0f, 128.0f, 118.0f, 70.0f, 20.0f, rim);
    canvas.RoundRect(128.0f, 128.0f, 110.0f, 62.0f, 16.0f, face);
    const int letters = static_cast<int>(std::string(word).size());
    const float cell = std::fmin(7.0f, 200.0f / (letters * 6 - 1));
    Word(canvas, word, 128.0f, 128.0f, cell, WHITE);
    return canvas;
}

const STColour RED_RIM = {0.45f, 0.04f, 0.04f, 0.92f};
const STColour RED_FACE = {0.62f, 0.08f, 0.06f, 0.92f};
const STColour GREY_RIM = {0.16f, 0.16f, 0.18f, 0.92f};
const STColour GREY_FACE = {0.3f, 0.3f, 0.33f, 0.92f};
const STColour BROWN_RIM = {0.35f, 0.2f, 0.05f, 0.92f};
const STColour BROWN_FACE = {0.55f, 0.34f, 0.08f, 0.92f};

// A keyboard key cap with its name, as wide as the name needs.
CCanvas KeyCap(const char* label)
{
    const int letters = static_cast<int>(std::string(label).size());
    const int width = letters > 4 ? 128 : 64;
    CCanvas canvas(width, 64);
    const float cx = width / 2.0f;
    const float hw = width / 2.0f - 4.0f;
    canvas.RoundRect(cx + 1.0f, 34.0f, hw, 26.0f, 8.0f, SHADOW);
    canvas.RoundRect(cx, 32.0f, hw, 26.0f, 8.0f, {0.2f, 0.21f, 0.24f, 1.0f});
    canvas.RoundRect(cx, 30.0f, hw - 4.0f, 21.0f, 6.0f, {0.86f, 0.87f, 0.9f, 1.0f});
    const float cell = letters > 6 ? 1.8f : 2.4f;
    Word(canvas, label, cx, 30.0f, cell, {0.12f, 0.12f, 0.14f, 1.0f});
    return canvas;
}

bool GenerateHudPictures(CContentBuilder& builder)
{
    return WriteTga(builder, "Textures/text_bkg.tga", HintStrip()) &&
           WriteTga(builder, "textures/scorer/fail.tga",
                    GameOverPlate("FAIL", RED_RIM, RED_FACE)) &&
           WriteTga(builder, "textures/scorer/fired.tga",
                    GameOverPlate("FIRED", BROWN_RIM, BROWN_FACE)) &&
           WriteTga(builder, "textures/scorer/dead.tga",
                    GameOverPlate("DEAD", RED_RIM, RED_FACE)) &&
           WriteTga(builder, "textures/scorer/gameover.tga",
                    GameOverPlate("GAME OVER", GREY_RIM, GREY_FACE)) &&
           WriteTga(builder, "Textures/scorer/ctrl.tga", KeyCap("CTRL")) &&
           WriteTga(builder, "Textures/scorer/shift.tga", KeyCap("SHIFT")) &&
           WriteTga(builder, "Textures/scorer/alt.tga", KeyCap("ALT")) &&
           WriteTga(builder, "Textures/scorer/shiftctrl.tga", KeyCap("SHIFT+CTRL"));
}
} // namespace

MRVN_CONTENT_GENERATOR(hud, GenerateHudPictures);
