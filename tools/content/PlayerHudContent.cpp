// Content family "playerhud": the pictures of the player's HUD: his portrait, the health bar's
// fill, the dynamite and lighter icons, the six pictures of the lift's floor panel (one floor
// lit in each), the newspaper, the arrow drawn over targets and the three blood splats drawn
// over the camera when the player's blows land near it.
#include "ContentBuilder.h"
#include "ContentCanvas.h"

#include "textures/TextureWriter.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int LIFT_FLOORS = 6;
constexpr int CAMERA_SPLATS = 3;
const STColour SKIN = {0.93f, 0.76f, 0.62f, 1.0f};
const STColour HAIR = {0.30f, 0.19f, 0.10f, 1.0f};
// The player's shirt colour, used by no other content.
const STColour SHIRT = {212.0f / 255.0f, 36.0f / 255.0f, 150.0f / 255.0f, 1.0f};
const STColour DARK = {0.08f, 0.08f, 0.09f, 1.0f};

// A 24-bit bitmap of the canvas over black, first row on top (as a sprite shows it).
bool WriteBitmap(CContentBuilder& builder, const std::string& name, const CCanvas& canvas)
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

CCanvas Solid(const STColour& c)
{
    CCanvas canvas(16, 16);
    canvas.Fill(c, [](float, float) { return -1.0f; });
    return canvas;
}

CCanvas Portrait()
{
    CCanvas canvas(128, 128);
    canvas.RoundRect(64.0f, 64.0f, 60.0f, 60.0f, 14.0f, {0.15f, 0.16f, 0.2f, 0.85f});
    canvas.RoundRect(64.0f, 112.0f, 44.0f, 20.0f, 12.0f, SHIRT); // shoulders
    canvas.RoundRect(64.0f, 88.0f, 9.0f, 10.0f, 3.0f, SKIN);     // neck
    canvas.Disc(64.0f, 56.0f, 30.0f, SKIN);                      // face
    canvas.RoundRect(64.0f, 30.0f, 30.0f, 10.0f, 8.0f, HAIR);    // hair
    canvas.Disc(53.0f, 54.0f, 4.0f, DARK);                       // eyes
    canvas.Disc(75.0f, 54.0f, 4.0f, DARK);
    canvas.RoundRect(64.0f, 72.0f, 9.0f, 2.0f, 1.0f, {0.55f, 0.25f, 0.22f, 1.0f}); // mouth
    return canvas;
}

CCanvas Dynamite()
{
    CCanvas canvas(128, 128);
    for (int i = 0; i < 3; ++i)
        canvas.RoundRect(40.0f + 24.0f * i, 74.0f, 10.0f, 36.0f, 4.0f, {0.78f, 0.1f, 0.08f, 1.0f});
    canvas.RoundRect(64.0f, 74.0f, 40.0f, 5.0f, 2.0f, DARK);                      // the tape
    canvas.RoundRect(64.0f, 30.0f, 2.0f, 12.0f, 1.0f, {0.9f, 0.85f, 0.7f, 1.0f}); // fuse
    canvas.Disc(64.0f, 16.0f, 6.0f, {1.0f, 0.75f, 0.1f, 1.0f});
    return canvas;
}

CCanvas Lighter()
{
    CCanvas canvas(128, 128);
    canvas.RoundRect(64.0f, 84.0f, 20.0f, 34.0f, 6.0f, {0.2f, 0.45f, 0.85f, 1.0f});
    canvas.RoundRect(64.0f, 46.0f, 16.0f, 6.0f, 2.0f, {0.7f, 0.72f, 0.75f, 1.0f});
    canvas.Disc(64.0f, 28.0f, 10.0f, {1.0f, 0.6f, 0.1f, 1.0f});
    canvas.Disc(64.0f, 30.0f, 5.0f, {1.0f, 0.95f, 0.5f, 1.0f});
    return canvas;
}

// Three rows of two buttons, odd floors on the right, floors rising upward; one lit.
CCanvas LiftPanel(int lit)
{
    CCanvas canvas(128, 128);
    canvas.RoundRect(64.0f, 64.0f, 58.0f, 60.0f, 10.0f, {0.55f, 0.57f, 0.6f, 0.95f});
    for (int floor = 1; floor <= LIFT_FLOORS; ++floor)
    {
        const float x = floor % 2 == 1 ? 88.0f : 40.0f;
        const float y = 104.0f - 38.0f * float((floor - 1) / 2);
        canvas.Disc(x, y, 15.0f, DARK);
        canvas.Disc(x, y, 12.0f,
                    floor == lit ? STColour{1.0f, 0.8f, 0.2f, 1.0f}
                                 : STColour{0.85f, 0.85f, 0.8f, 1.0f});
        // Floor number as dots.
        for (int d = 0; d < floor; ++d)
            canvas.Disc(x - 7.5f + 3.0f * float(d), y, 1.2f, DARK);
    }
    return canvas;
}

CCanvas Newspaper()
{
    CCanvas canvas(256, 320);
    canvas.RoundRect(128.0f, 160.0f, 124.0f, 156.0f, 4.0f, {0.93f, 0.92f, 0.86f, 1.0f});
    canvas.RoundRect(128.0f, 26.0f, 110.0f, 12.0f, 2.0f, DARK);                       // masthead
    canvas.RoundRect(128.0f, 62.0f, 100.0f, 7.0f, 2.0f, {0.3f, 0.3f, 0.3f, 1.0f});    // headline
    canvas.RoundRect(72.0f, 130.0f, 52.0f, 40.0f, 2.0f, {0.55f, 0.55f, 0.52f, 1.0f}); // photo
    for (int line = 0; line < 14; ++line)
    {
        const float y = 90.0f + 14.0f * float(line);
        const float right = line < 6 ? 236.0f : 236.0f;
        const float left = line < 6 ? 134.0f : 20.0f;
        canvas.RoundRect((left + right) / 2.0f, y, (right - left) / 2.0f, 2.0f, 1.0f,
                         {0.45f, 0.45f, 0.45f, 1.0f});
    }
    return canvas;
}

CCanvas Arrow()
{
    CCanvas canvas(32, 32);
    canvas.Fill({1.0f, 0.85f, 0.1f, 1.0f},
                [](float x, float y)
                {
                    // A triangle pointing down: inside while below the two slanted edges.
                    const float dx = std::fabs(x - 16.0f);
                    return std::max(dx - (28.0f - y) * 0.55f, std::max(4.0f - y, y - 28.0f));
                });
    return canvas;
}

// A splash of blood: a core blob, a ring of lobes and drops flung outward, laid out by a fixed
// little generator per variant so each splat looks different and the build stays repeatable.
CCanvas CameraSplat(int variant)
{
    CCanvas canvas(128, 128);
    const STColour blood = {0.55f, 0.02f, 0.03f, 0.95f};
    const STColour dark = {0.35f, 0.0f, 0.02f, 0.9f};
    unsigned int state = 2654435761u * unsigned(variant + 1);
    auto next = [&state]()
    {
        state = state * 1103515245u + 12345u;
        return float((state >> 16) & 0x7fff) / 32767.0f;
    };
    canvas.Disc(64.0f, 64.0f, 26.0f + 4.0f * next(), dark);
    const int lobes = 7 + variant * 2;
    for (int i = 0; i < lobes; ++i)
    {
        const float a = 6.2831853f * (float(i) + next() * 0.5f) / float(lobes);
        const float d = 20.0f + 10.0f * next();
        canvas.Disc(64.0f + std::cos(a) * d, 64.0f + std::sin(a) * d, 9.0f + 6.0f * next(), blood);
        const float far = d + 14.0f + 18.0f * next();
        canvas.Disc(64.0f + std::cos(a) * far, 64.0f + std::sin(a) * far, 2.0f + 3.0f * next(),
                    blood);
    }
    canvas.Disc(64.0f, 64.0f, 22.0f, blood);
    return canvas;
}

bool GeneratePlayerHud(CContentBuilder& builder)
{
    bool ok =
        WriteBitmap(builder, "Textures/scorer/green.bmp", Solid({0.2f, 0.85f, 0.25f, 1.0f})) &&
        WriteTga(builder, "Textures/scorer/orrinface.tga", Portrait()) &&
        WriteTga(builder, "Textures/scorer/dyn.tga", Dynamite()) &&
        WriteTga(builder, "Textures/scorer/lighter.tga", Lighter()) &&
        WriteBitmap(builder, "Textures/common/newspaper.bmp", Newspaper()) &&
        WriteTga(builder, "textures/scorer/arrow.tga", Arrow());
    for (int floor = 1; ok && floor <= LIFT_FLOORS; ++floor)
    {
        char name[48];
        std::snprintf(name, sizeof name, "Textures/scorer/liftpanel%i.tga", floor);
        ok = WriteTga(builder, name, LiftPanel(floor));
    }
    for (int variant = 1; ok && variant <= CAMERA_SPLATS; ++variant)
    {
        char name[48];
        std::snprintf(name, sizeof name, "Textures/scorer/camerasplat0%i.tga", variant);
        ok = WriteTga(builder, name, CameraSplat(variant));
    }
    return ok;
}
} // namespace

MRVN_CONTENT_GENERATOR(playerhud, GeneratePlayerHud);
