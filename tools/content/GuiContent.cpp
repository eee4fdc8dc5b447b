// Content family "gui": the pictures of the menus and the pad set-up screen. The panels are a
// black and a red bitmap; the pad picture is drawn so that its buttons and its left stick sit
// where the set-up screen puts its icons (the icon centres are offsets from the screen centre
// in pixels, the picture's centre lies 20 pixels below the screen centre).
#include "ContentBuilder.h"
#include "ContentCanvas.h"

#include "textures/TextureWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr uint8_t GLYPH_A[7] = {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
constexpr uint8_t GLYPH_B[7] = {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E};
constexpr uint8_t GLYPH_X[7] = {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11};
constexpr uint8_t GLYPH_Y[7] = {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04};

const STColour WHITE = {1.0f, 1.0f, 1.0f, 1.0f};
const STColour SHADOW = {0.0f, 0.0f, 0.0f, 0.45f};

// A flat-coloured bitmap; the red one is a bar, brightest along its middle.
bool WriteBar(CContentBuilder& builder, const std::string& name, unsigned char r, unsigned char g,
              unsigned char b, bool shaded)
{
    const int width = 64, height = 16;
    std::vector<unsigned char> pixels(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
    {
        const float middle = 1.0f - std::fabs((y + 0.5f) / height - 0.5f) * 2.0f;
        const float shade = shaded ? 0.6f + 0.4f * middle : 1.0f;
        for (int x = 0; x < width; ++x)
        {
            unsigned char* p = &pixels[(size_t(y) * width + x) * 3];
            p[0] = static_cast<unsigned char>(r * shade);
            p[1] = static_cast<unsigned char>(g * shade);
            p[2] = static_cast<unsigned char>(b * shade);
        }
    }
    std::vector<unsigned char> file;
    if (!EncodeBMP(width, height, 24, pixels.data(), nullptr, &file))
        return builder.Fail("%s: the bitmap cannot be encoded", name.c_str());
    return builder.AddArchiveEntry("Resources.cvk", name, file.data(), file.size());
}

// A round face button: coloured disc, rim, and its letter.
CCanvas FaceButton(const STColour& colour, const uint8_t* glyph)
{
    CCanvas canvas(64, 64);
    canvas.Disc(33.0f, 34.0f, 28.0f, SHADOW);
    canvas.Disc(32.0f, 32.0f, 28.0f, colour);
    canvas.Disc(28.0f, 26.0f, 16.0f, {1.0f, 1.0f, 1.0f, 0.18f}); // highlight
    canvas.Ring(32.0f, 32.0f, 27.0f, 3.0f, {0.1f, 0.1f, 0.1f, 0.9f});
    if (glyph)
        canvas.Glyph(glyph, 32.0f - 2.5f * 5.0f, 32.0f - 3.5f * 5.0f, 5.0f, WHITE);
    return canvas;
}

CCanvas StartButton()
{
    CCanvas canvas(64, 64);
    canvas.RoundRect(33.0f, 33.0f, 26.0f, 14.0f, 12.0f, SHADOW);
    canvas.RoundRect(32.0f, 32.0f, 26.0f, 14.0f, 12.0f, {0.55f, 0.57f, 0.62f, 1.0f});
    canvas.Fill(WHITE,
                [](float x, float y)
                {
                    // A play triangle pointing right.
                    const float d1 = (x - 40.0f);
                    const float d2 = std::fabs(y - 32.0f) * 1.6f - (40.0f - x) * 0.9f;
                    return std::max(d1, std::max(d2, 24.0f - x));
                });
    return canvas;
}

CCanvas AnalogStick()
{
    CCanvas canvas(128, 128);
    canvas.Disc(66.0f, 67.0f, 58.0f, SHADOW);
    canvas.Disc(64.0f, 64.0f, 58.0f, {0.22f, 0.23f, 0.26f, 1.0f});
    canvas.Disc(64.0f, 64.0f, 46.0f, {0.34f, 0.35f, 0.39f, 1.0f});
    canvas.Ring(64.0f, 64.0f, 40.0f, 4.0f, {0.48f, 0.5f, 0.55f, 1.0f});
    canvas.Disc(56.0f, 54.0f, 18.0f, {1.0f, 1.0f, 1.0f, 0.15f});
    return canvas;
}

// The pad seen from above, 512 x 512, centred on the screen 20 pixels low.
CCanvas PadPicture()
{
    CCanvas canvas(512, 512);
    // Picture position of a screen offset (dx, dy) from the screen centre.
    auto at = [](float dx, float dy) { return std::pair<float, float>(256.0f + dx, 236.0f + dy); };
    const STColour body = {0.16f, 0.17f, 0.2f, 1.0f};
    const STColour edge = {0.42f, 0.44f, 0.5f, 1.0f};
    const STColour socket = {0.07f, 0.07f, 0.09f, 1.0f};

    DrawPadBody(canvas, {256.0f, 240.0f, 170.0f, 78.0f, 60.0f, 128.0f, 384.0f, 300.0f, 62.0f},
                SHADOW, edge, body);

    // Left stick where the stick icon rests: its top-left corner is (-115, -52), 75 wide.
    const auto stick = at(-115.0f + 37.5f, -52.0f + 37.5f);
    canvas.Disc(stick.first, stick.second, 44.0f, socket);
    canvas.Ring(stick.first, stick.second, 44.0f, 3.0f, edge);

    // D-pad below the stick, right stick beside it.
    const STColour pad = {0.3f, 0.31f, 0.35f, 1.0f};
    canvas.RoundRect(184.0f, 312.0f, 30.0f, 10.0f, 3.0f, pad);
    canvas.RoundRect(184.0f, 312.0f, 10.0f, 30.0f, 3.0f, pad);
    canvas.Disc(312.0f, 300.0f, 30.0f, socket);
    canvas.Disc(312.0f, 300.0f, 20.0f, pad);

    // Sockets of the face buttons and Start, where the icons go.
    const float faces[4][2] = {{74.0f, 24.0f}, {112.0f, -12.0f}, {37.0f, -13.0f}, {74.0f, -51.0f}};
    const STColour tints[4] = {{0.2f, 0.55f, 0.25f, 1.0f},
                               {0.6f, 0.2f, 0.2f, 1.0f},
                               {0.2f, 0.3f, 0.65f, 1.0f},
                               {0.65f, 0.58f, 0.18f, 1.0f}};
    const uint8_t* glyphs[4] = {GLYPH_A, GLYPH_B, GLYPH_X, GLYPH_Y};
    for (int i = 0; i < 4; ++i)
    {
        const auto p = at(faces[i][0], faces[i][1]);
        canvas.Disc(p.first, p.second, 17.0f, socket);
        canvas.Disc(p.first, p.second, 13.0f, tints[i]);
        canvas.Glyph(glyphs[i], p.first - 5.0f, p.second - 7.0f, 2.0f, {1.0f, 1.0f, 1.0f, 0.8f});
    }
    const auto start = at(0.0f, 34.0f);
    canvas.RoundRect(start.first, start.second, 16.0f, 8.0f, 7.0f, socket);
    canvas.RoundRect(start.first, start.second, 12.0f, 5.0f, 5.0f, pad);
    const auto back = at(-40.0f, 34.0f);
    canvas.RoundRect(back.first, back.second, 12.0f, 6.0f, 5.0f, pad);
    return canvas;
}

bool GenerateGuiPictures(CContentBuilder& builder)
{
    return WriteBar(builder, "textures/black.bmp", 0, 0, 0, false) &&
           WriteBar(builder, "textures/red.bmp", 200, 24, 24, true) &&
           WriteTga(builder, "textures/scorer/padconfig.tga", PadPicture()) &&
           WriteTga(builder, "textures/scorer/analogstick.tga", AnalogStick()) &&
           WriteTga(builder, "textures/scorer/buttonA.tga",
                    FaceButton({0.18f, 0.62f, 0.24f, 1.0f}, GLYPH_A)) &&
           WriteTga(builder, "textures/scorer/buttonB.tga",
                    FaceButton({0.75f, 0.18f, 0.16f, 1.0f}, GLYPH_B)) &&
           WriteTga(builder, "textures/scorer/buttonX.tga",
                    FaceButton({0.18f, 0.32f, 0.8f, 1.0f}, GLYPH_X)) &&
           WriteTga(builder, "textures/scorer/buttonY.tga",
                    FaceButton({0.85f, 0.72f, 0.12f, 1.0f}, GLYPH_Y)) &&
           WriteTga(builder, "textures/scorer/buttonStart.tga", StartButton());
}
} // namespace

MRVN_CONTENT_GENERATOR(gui, GenerateGuiPictures);
