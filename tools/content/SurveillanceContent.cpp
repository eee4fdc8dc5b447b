// Content family "surveillance": the marker the surveillance view blinks over Mr. Dick
// ("Textures/scorer/marker.tga"): a red sight ring with four ticks and a downward arrow above
// its middle, on a clear ground, so that what it marks shows through.
#include "ContentCanvas.h"

#include <cmath>

namespace
{

constexpr int SIZE = 64;

CCanvas Marker()
{
    CCanvas canvas(SIZE, SIZE);
    const STColour shadow = {0.0f, 0.0f, 0.0f, 0.6f};
    const STColour red = {0.95f, 0.12f, 0.1f, 1.0f};
    const float c = SIZE / 2.0f;
    canvas.Ring(c, c, 22.0f, 6.0f, shadow);
    canvas.Ring(c, c, 22.0f, 3.5f, red);
    for (int tick = 0; tick < 4; ++tick)
    {
        const float dx = tick == 0 ? 1.0f : (tick == 1 ? -1.0f : 0.0f);
        const float dy = tick == 2 ? 1.0f : (tick == 3 ? -1.0f : 0.0f);
        canvas.RoundRect(c + dx * 26.0f, c + dy * 26.0f, dx != 0 ? 5.0f : 1.6f,
                         dy != 0 ? 5.0f : 1.6f, 1.0f, red);
    }
    // The arrow: a triangle pointing down at the middle (rows grow downwards).
    canvas.Fill(red,
                [=](float x, float y)
                {
                    const float top = c - 14.0f, tip = c - 3.0f, half = 7.0f;
                    const float across = std::fabs(x - c) - half * (tip - y) / (tip - top);
                    return std::max({top - y, y - tip, across});
                });
    canvas.Disc(c, c, 1.8f, red);
    return canvas;
}

bool GenerateSurveillancePictures(CContentBuilder& builder)
{
    return WriteTga(builder, "Textures/scorer/marker.tga", Marker());
}

} // namespace

MRVN_CONTENT_GENERATOR(surveillance, GenerateSurveillancePictures);
