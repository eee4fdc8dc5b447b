// Content family "repair": the four arrow-key pictures of the repair mini-game's prompts
// (left, up, down, right), each a key cap with an arrow pointing its way.
#include "ContentBuilder.h"
#include "ContentCanvas.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int SIZE = 64;
const STColour SHADOW = {0.0f, 0.0f, 0.0f, 0.45f};
const STColour EDGE = {0.2f, 0.21f, 0.24f, 1.0f};
const STColour CAP = {0.86f, 0.87f, 0.9f, 1.0f};
const STColour ARROW = {0.12f, 0.12f, 0.14f, 1.0f};

// Approximate signed distance to an arrow pointing toward -v: a head from its tip at
// v = -16 to its base at v = -2 (half as wide as it is deep), and a shaft down to v = 16.
float ArrowDistance(float u, float v)
{
    const float head =
        std::max(std::max(-(v + 16.0f), v + 2.0f), (std::fabs(u) - (v + 16.0f)) * 0.7071f);
    const float shaft = std::max(std::fabs(u) - 5.0f, std::max(-(v + 3.0f), v - 16.0f));
    return std::min(head, shaft);
}

// A key cap with an arrow; (dx, dy) is the way it points on screen (y down).
CCanvas ArrowKey(float dx, float dy)
{
    CCanvas canvas(SIZE, SIZE);
    const float c = SIZE / 2.0f;
    canvas.RoundRect(c + 1.0f, c + 2.0f, 28.0f, 28.0f, 8.0f, SHADOW);
    canvas.RoundRect(c, c, 28.0f, 28.0f, 8.0f, EDGE);
    canvas.RoundRect(c, c - 2.0f, 24.0f, 23.0f, 6.0f, CAP);
    canvas.Fill(ARROW,
                [=](float x, float y)
                {
                    // Into the arrow's frame: v runs against the pointing way.
                    const float px = x - c, py = y - (c - 2.0f);
                    const float v = -(px * dx + py * dy);
                    const float u = px * -dy + py * dx;
                    return ArrowDistance(u, v);
                });
    return canvas;
}

bool GenerateRepairPictures(CContentBuilder& builder)
{
    return WriteTga(builder, "Textures/scorer/left.tga", ArrowKey(-1.0f, 0.0f)) &&
           WriteTga(builder, "Textures/scorer/up.tga", ArrowKey(0.0f, -1.0f)) &&
           WriteTga(builder, "Textures/scorer/down.tga", ArrowKey(0.0f, 1.0f)) &&
           WriteTga(builder, "Textures/scorer/right.tga", ArrowKey(1.0f, 0.0f));
}
} // namespace

MRVN_CONTENT_GENERATOR(repair, GenerateRepairPictures);
