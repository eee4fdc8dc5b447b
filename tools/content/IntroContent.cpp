// Content family "intro": the pictures of the intro, the title, the credits and the controls
// screen (the floors are the family "floors").
//
// The intro draws the studio logo square on the screen (0.4 of the width, 0.4 x aspect of the
// height), the pad advice four times as wide as high, and the title square; the controls
// screen draws its pictures 512 pixels wide (the keyboard's half as high) with text labels at
// fixed pixel offsets from the top-left corner, so the pictures keep those places free and put
// their keys and buttons beside them. Text is rasterised from the DejaVu Sans faces through
// FreeType.
#include "ContentBuilder.h"
#include "ContentCanvas.h"

#include "textures/TextureWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr const char* SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const STColour WHITE = {1.0f, 1.0f, 1.0f, 1.0f};
const STColour SHADOW = {0.0f, 0.0f, 0.0f, 0.5f};

// Lays out and blends one line of text onto a canvas.
class CTextPen
{
  public:
    explicit CTextPen(CContentBuilder& builder) : m_Builder(builder)
    {
        m_bReady = FT_Init_FreeType(&m_Library) == 0;
    }
    ~CTextPen()
    {
        for (FT_Face face : {m_Bold, m_Regular})
            if (face)
                FT_Done_Face(face);
        if (m_bReady)
            FT_Done_FreeType(m_Library);
    }
    CTextPen(const CTextPen&) = delete;
    CTextPen& operator=(const CTextPen&) = delete;

    bool Open()
    {
        if (!m_bReady)
            return m_Builder.Fail("FreeType cannot be started");
        if (FT_New_Face(m_Library, SANS_BOLD, 0, &m_Bold) != 0)
            return m_Builder.Fail("%s: the font cannot be read", SANS_BOLD);
        if (FT_New_Face(m_Library, SANS, 0, &m_Regular) != 0)
            return m_Builder.Fail("%s: the font cannot be read", SANS);
        return true;
    }

    // The width in pixels of the text at that size.
    int Measure(const char* text, int pixels, bool bold)
    {
        FT_Face face = bold ? m_Bold : m_Regular;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
        long advance = 0;
        for (const char* c = text; *c; ++c)
            if (FT_Load_Char(face, static_cast<unsigned char>(*c), FT_LOAD_DEFAULT) == 0)
                advance += face->glyph->advance.x;
        return static_cast<int>(advance >> 6);
    }

    // Draws the text with its baseline at y, starting at x (or centred on x).
    void Draw(CCanvas& canvas, const char* text, float x, float y, int pixels, bool bold,
              const STColour& colour, bool centred = false)
    {
        FT_Face face = bold ? m_Bold : m_Regular;
        if (centred)
            x -= Measure(text, pixels, bold) / 2.0f;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
        float pen = x;
        for (const char* c = text; *c; ++c)
        {
            if (FT_Load_Char(face, static_cast<unsigned char>(*c), FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            for (unsigned int row = 0; row < bitmap.rows; ++row)
                for (unsigned int column = 0; column < bitmap.width; ++column)
                {
                    const unsigned char value =
                        bitmap.buffer[size_t(row) * size_t(bitmap.pitch) + column];
                    canvas.Blend(static_cast<int>(pen) + slot->bitmap_left + int(column),
                                 static_cast<int>(y) - slot->bitmap_top + int(row), colour,
                                 value / 255.0f);
                }
            pen += slot->advance.x / 64.0f;
        }
    }

    // The text with a soft dark copy below and right of it, readable over any background.
    void DrawShadowed(CCanvas& canvas, const char* text, float x, float y, int pixels, bool bold,
                      const STColour& colour, bool centred = false)
    {
        const float offset = pixels / 16.0f + 1.0f;
        Draw(canvas, text, x + offset, y + offset, pixels, bold, SHADOW, centred);
        Draw(canvas, text, x, y, pixels, bold, colour, centred);
    }

  private:
    CContentBuilder& m_Builder;
    FT_Library m_Library = nullptr;
    FT_Face m_Bold = nullptr;
    FT_Face m_Regular = nullptr;
    bool m_bReady = false;
};

// A segment of the given thickness with round ends.
void Segment(CCanvas& canvas, float x0, float y0, float x1, float y1, float thickness,
             const STColour& c)
{
    canvas.Fill(c,
                [=](float x, float y)
                {
                    const float dx = x1 - x0, dy = y1 - y0;
                    const float length2 = dx * dx + dy * dy;
                    float t = length2 > 0.0f ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0.0f;
                    t = std::clamp(t, 0.0f, 1.0f);
                    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - thickness / 2.0f;
                });
}

// A 24-bit bitmap of the canvas laid over black (bitmaps carry no alpha). Like the Targa
// pictures, it is written for a sprite: its first row is the picture's top.
bool WriteBmp(CContentBuilder& builder, const std::string& name, const CCanvas& canvas)
{
    const std::vector<unsigned char> rgba = canvas.TopDown();
    std::vector<unsigned char> rgb(size_t(canvas.Width()) * canvas.Height() * 3);
    for (size_t i = 0; i < rgb.size() / 3; ++i)
        for (int k = 0; k < 3; ++k)
            rgb[i * 3 + k] = static_cast<unsigned char>(rgba[i * 4 + k] * rgba[i * 4 + 3] / 255);
    std::vector<unsigned char> file;
    if (!EncodeBMP(canvas.Width(), canvas.Height(), 24, rgb.data(), nullptr, &file))
        return builder.Fail("%s: the bitmap cannot be encoded", name.c_str());
    return builder.AddArchiveEntry("Resources.cvk", name, file.data(), file.size());
}

// The studio logo: a ring around a bold Z, the studio's name beneath.
CCanvas Logo(CTextPen& pen)
{
    CCanvas canvas(512, 512);
    const STColour amber = {0.95f, 0.62f, 0.16f, 1.0f};
    canvas.Ring(256.0f, 210.0f, 150.0f, 18.0f, amber);
    canvas.Disc(256.0f, 210.0f, 128.0f, {0.12f, 0.1f, 0.09f, 1.0f});
    Segment(canvas, 186.0f, 145.0f, 326.0f, 145.0f, 30.0f, WHITE);
    Segment(canvas, 326.0f, 145.0f, 186.0f, 275.0f, 30.0f, WHITE);
    Segment(canvas, 186.0f, 275.0f, 326.0f, 275.0f, 30.0f, WHITE);
    pen.DrawShadowed(canvas, "ZENTRAFO", 256.0f, 440.0f, 64, true, amber, true);
    pen.Draw(canvas, "games", 256.0f, 486.0f, 30, false, {0.85f, 0.85f, 0.85f, 1.0f}, true);
    return canvas;
}

// The advice to keyboard players: a small pad and one line of text, on black.
CCanvas Recommendation(CTextPen& pen)
{
    CCanvas canvas(1024, 256);
    const STColour body = {0.3f, 0.31f, 0.36f, 1.0f};
    canvas.RoundRect(150.0f, 120.0f, 80.0f, 38.0f, 30.0f, body);
    canvas.Disc(90.0f, 150.0f, 32.0f, body);
    canvas.Disc(210.0f, 150.0f, 32.0f, body);
    canvas.Disc(115.0f, 115.0f, 16.0f, {0.1f, 0.1f, 0.12f, 1.0f});
    const float buttons[4][3] = {{190, 100, 0}, {205, 115, 1}, {175, 115, 2}, {190, 130, 3}};
    const STColour tints[4] = {{0.85f, 0.72f, 0.12f, 1.0f},
                               {0.75f, 0.18f, 0.16f, 1.0f},
                               {0.18f, 0.32f, 0.8f, 1.0f},
                               {0.18f, 0.62f, 0.24f, 1.0f}};
    for (const auto& b : buttons)
        canvas.Disc(b[0], b[1], 6.5f, tints[int(b[2])]);
    pen.Draw(canvas, "This game is best played", 290.0f, 112.0f, 44, true, WHITE);
    pen.Draw(canvas, "with a game pad", 290.0f, 170.0f, 44, true, WHITE);
    return canvas;
}

// The loading splat: an uneven blot with a few drops, turned by the intro while it loads.
CCanvas LoadingSplat()
{
    CCanvas canvas(128, 128);
    const STColour red = {0.78f, 0.08f, 0.06f, 1.0f};
    canvas.Fill(red,
                [](float x, float y)
                {
                    const float dx = x - 64.0f, dy = y - 64.0f;
                    const float angle = std::atan2(dy, dx);
                    const float radius = 34.0f + 6.0f * std::sin(5.0f * angle) +
                                         3.0f * std::sin(11.0f * angle + 1.0f);
                    return std::hypot(dx, dy) - radius;
                });
    const float drops[4][3] = {{112, 60, 7}, {30, 112, 6}, {22, 30, 5}, {96, 110, 4}};
    for (const auto& d : drops)
        canvas.Disc(d[0], d[1], d[2], red);
    canvas.Disc(54.0f, 52.0f, 10.0f, {1.0f, 1.0f, 1.0f, 0.2f});
    return canvas;
}

// The game's title: its name over a cracked red band.
CCanvas Title(CTextPen& pen)
{
    CCanvas canvas(512, 512);
    const STColour band = {0.55f, 0.05f, 0.04f, 0.9f};
    canvas.RoundRect(256.0f, 250.0f, 240.0f, 92.0f, 18.0f, band);
    Segment(canvas, 60.0f, 190.0f, 150.0f, 300.0f, 3.0f, {0.0f, 0.0f, 0.0f, 0.6f});
    Segment(canvas, 150.0f, 300.0f, 210.0f, 270.0f, 3.0f, {0.0f, 0.0f, 0.0f, 0.6f});
    Segment(canvas, 380.0f, 180.0f, 420.0f, 330.0f, 3.0f, {0.0f, 0.0f, 0.0f, 0.6f});
    pen.DrawShadowed(canvas, "MRVN", 256.0f, 300.0f, 150, true, {0.96f, 0.94f, 0.9f, 1.0f}, true);
    return canvas;
}

// A key cap with its legend centred on it.
void KeyCap(CCanvas& canvas, CTextPen& pen, float left, float top, float width, float height,
            const char* legend)
{
    canvas.RoundRect(left + width / 2.0f + 2.0f, top + height / 2.0f + 3.0f, width / 2.0f,
                     height / 2.0f, 6.0f, SHADOW);
    canvas.RoundRect(left + width / 2.0f, top + height / 2.0f, width / 2.0f, height / 2.0f, 6.0f,
                     {0.62f, 0.64f, 0.7f, 1.0f});
    canvas.RoundRect(left + width / 2.0f, top + height / 2.0f - 2.0f, width / 2.0f - 4.0f,
                     height / 2.0f - 5.0f, 4.0f, {0.86f, 0.87f, 0.9f, 1.0f});
    pen.Draw(canvas, legend, left + width / 2.0f, top + height / 2.0f + 4.0f, 12, true,
             {0.1f, 0.1f, 0.12f, 1.0f}, true);
}

// The keyboard's controls, 512 x 256: the keys sit left of the label columns, which start at
// x = 90 and x = 340.
CCanvas KeyboardControls(CTextPen& pen)
{
    CCanvas canvas(512, 256);
    // Arrow keys for "Move" (label at y 25).
    KeyCap(canvas, pen, 30.0f, 4.0f, 26.0f, 22.0f, "^");
    KeyCap(canvas, pen, 4.0f, 28.0f, 26.0f, 22.0f, "<");
    KeyCap(canvas, pen, 30.0f, 28.0f, 26.0f, 22.0f, "v");
    KeyCap(canvas, pen, 56.0f, 28.0f, 26.0f, 22.0f, ">");
    KeyCap(canvas, pen, 14.0f, 70.0f, 60.0f, 26.0f, "Shift");       // "Wide attack"
    KeyCap(canvas, pen, 14.0f, 112.0f, 60.0f, 26.0f, "Alt");        // "Pick/leave weapon"
    KeyCap(canvas, pen, 14.0f, 165.0f, 60.0f, 26.0f, "Ctrl");       // "Interact"
    KeyCap(canvas, pen, 240.0f, 38.0f, 90.0f, 26.0f, "Shift+Ctrl"); // "Direct attack/finisher"
    KeyCap(canvas, pen, 264.0f, 138.0f, 66.0f, 26.0f, "Enter");     // "Throw weapon"
    KeyCap(canvas, pen, 264.0f, 200.0f, 66.0f, 26.0f, "Esc");
    pen.Draw(canvas, "Pause", 340.0f, 218.0f, 14, true, {0.85f, 0.85f, 0.85f, 1.0f});
    return canvas;
}

// The pad's controls, 512 x 512: the pad in the middle, a leader line from each label's place
// to the part it names.
CCanvas PadControls()
{
    CCanvas canvas(512, 512);
    const STColour body = {0.16f, 0.17f, 0.2f, 1.0f};
    const STColour edge = {0.42f, 0.44f, 0.5f, 1.0f};
    const STColour socket = {0.07f, 0.07f, 0.09f, 1.0f};
    DrawPadBody(canvas, {256.0f, 230.0f, 150.0f, 70.0f, 55.0f, 140.0f, 372.0f, 285.0f, 55.0f},
                SHADOW, edge, body);
    // Shoulder buttons.
    canvas.RoundRect(150.0f, 150.0f, 50.0f, 10.0f, 8.0f, edge);
    canvas.RoundRect(362.0f, 150.0f, 50.0f, 10.0f, 8.0f, edge);
    // Left stick, D-pad, right stick.
    canvas.Disc(170.0f, 220.0f, 32.0f, socket);
    canvas.Disc(170.0f, 220.0f, 22.0f, edge);
    canvas.RoundRect(210.0f, 290.0f, 24.0f, 8.0f, 3.0f, edge);
    canvas.RoundRect(210.0f, 290.0f, 8.0f, 24.0f, 3.0f, edge);
    canvas.Disc(300.0f, 290.0f, 24.0f, socket);
    canvas.Disc(300.0f, 290.0f, 16.0f, edge);
    // Face buttons: Y top, B right, A bottom, X left.
    const float faces[4][2] = {{345, 190}, {375, 220}, {345, 250}, {315, 220}};
    const STColour tints[4] = {{0.85f, 0.72f, 0.12f, 1.0f},
                               {0.75f, 0.18f, 0.16f, 1.0f},
                               {0.18f, 0.62f, 0.24f, 1.0f},
                               {0.18f, 0.32f, 0.8f, 1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        canvas.Disc(faces[i][0], faces[i][1], 14.0f, socket);
        canvas.Disc(faces[i][0], faces[i][1], 11.0f, tints[i]);
    }
    // Leaders from the labels (their top-left corners plus a little) to the parts.
    const STColour leader = {0.8f, 0.8f, 0.8f, 0.8f};
    const float leaders[6][4] = {
        {60, 170, 140, 215},  // "Move": left stick
        {40, 65, 110, 145},   // "Direct attack/finisher": left shoulder
        {400, 30, 380, 142},  // "Wide attack": right shoulder
        {110, 360, 315, 230}, // "Throw weapon": X
        {150, 390, 345, 262}, // "Pick/leave weapon": A
        {260, 425, 375, 232}, // "Interact": B
    };
    for (const auto& l : leaders)
    {
        Segment(canvas, l[0], l[1], l[2], l[3], 2.0f, leader);
        canvas.Disc(l[2], l[3], 4.0f, leader);
    }
    return canvas;
}

CCanvas Black()
{
    CCanvas canvas(16, 16);
    canvas.Fill({0.0f, 0.0f, 0.0f, 1.0f}, [](float, float) { return -1.0f; });
    return canvas;
}

bool GenerateIntro(CContentBuilder& builder)
{
    CTextPen pen(builder);
    if (!pen.Open())
        return false;
    return WriteBmp(builder, "textures/scorer/black.bmp", Black()) &&
           WriteTga(builder, "Textures/scorer/zentrafo.tga", Logo(pen)) &&
           WriteBmp(builder, "Textures/recommend.bmp", Recommendation(pen)) &&
           WriteTga(builder, "Textures/scorer/loadingsplat.tga", LoadingSplat()) &&
           WriteTga(builder, "textures/scorer/title.tga", Title(pen)) &&
           WriteTga(builder, "textures/scorer/keyboardcontrols.tga", KeyboardControls(pen)) &&
           WriteTga(builder, "textures/scorer/padcontrols.tga", PadControls());
}
} // namespace

MRVN_CONTENT_GENERATOR(intro, GenerateIntro);
