// Content family "bubble": the two pictures of a character's speech bubble. The background is a
// pale panel with a dark rim (the game draws it translucent and stretches it to the text); the
// arrow is a downward wedge of the same colour that points from the bubble to the speaker.
#include "ContentBuilder.h"
#include "ContentCanvas.h"

#include "textures/TextureWriter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
const STColour PANEL = {0.97f, 0.96f, 0.9f, 1.0f};
const STColour RIM = {0.12f, 0.12f, 0.14f, 1.0f};

constexpr int PANEL_WIDTH = 128;
constexpr int PANEL_HEIGHT = 64;
constexpr int RIM_PIXELS = 3;
constexpr int ARROW_SIZE = 32;

// A bitmap has no alpha: the panel fills it, the rim runs round its edge.
bool WritePanel(CContentBuilder& builder, const std::string& name)
{
    std::vector<unsigned char> pixels(size_t(PANEL_WIDTH) * PANEL_HEIGHT * 3);
    for (int y = 0; y < PANEL_HEIGHT; ++y)
        for (int x = 0; x < PANEL_WIDTH; ++x)
        {
            const bool rim = x < RIM_PIXELS || y < RIM_PIXELS || x >= PANEL_WIDTH - RIM_PIXELS ||
                             y >= PANEL_HEIGHT - RIM_PIXELS;
            const STColour& c = rim ? RIM : PANEL;
            unsigned char* p = &pixels[(size_t(y) * PANEL_WIDTH + x) * 3];
            p[0] = static_cast<unsigned char>(std::lround(c.r * 255.0f));
            p[1] = static_cast<unsigned char>(std::lround(c.g * 255.0f));
            p[2] = static_cast<unsigned char>(std::lround(c.b * 255.0f));
        }
    std::vector<unsigned char> file;
    if (!EncodeBMP(PANEL_WIDTH, PANEL_HEIGHT, 24, pixels.data(), nullptr, &file))
        return builder.Fail("%s: the bitmap cannot be encoded", name.c_str());
    return builder.AddArchiveEntry("Resources.cvk", name, file.data(), file.size());
}

// Signed distance (pixels) to the wedge with its base along the top and its tip at the bottom
// centre: the largest of the distances to its three edges.
float WedgeDistance(float x, float y, float inset)
{
    const float size = static_cast<float>(ARROW_SIZE);
    const float top = inset;
    const float tipY = size - inset;
    const float half = size / 2.0f - inset;
    const float cx = size / 2.0f;
    // Each side runs from a top corner to the tip; its outward normal is (±h, w) normalised.
    const float h = tipY - top;
    const float length = std::hypot(h, half);
    const float right = ((x - cx) * h + (y - tipY) * half) / length;
    const float left = ((cx - x) * h + (y - tipY) * half) / length;
    return std::max({top - y, right, left});
}

CCanvas Arrow()
{
    CCanvas canvas(ARROW_SIZE, ARROW_SIZE);
    canvas.Fill(RIM, [](float x, float y) { return WedgeDistance(x, y, 1.0f); });
    canvas.Fill(PANEL, [](float x, float y) { return WedgeDistance(x, y, 1.0f + RIM_PIXELS); });
    return canvas;
}

bool GenerateBubblePictures(CContentBuilder& builder)
{
    return WritePanel(builder, "Textures/dialogbackground.bmp") &&
           WriteTga(builder, "Textures/dialogarrow.tga", Arrow());
}
} // namespace

MRVN_CONTENT_GENERATOR(bubble, GenerateBubblePictures);
