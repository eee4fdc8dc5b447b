/*
 * Finding Orrin in a picture of the game: his shirt's signal magenta (212, 36, 150), which no
 * other content wears, lit or in shade. His HUD portrait wears it too.
 */
#pragma once

#include <cstddef>
#include <vector>

// Pixels of an RGB picture with the shirt's colour inside the box given in fractions of the
// picture (left, top, right, bottom): red well above green, blue between them.
inline int ShirtPixels(const std::vector<unsigned char>& rgb, int width, int height, float left,
                       float top, float right, float bottom)
{
    int count = 0;
    for (int y = static_cast<int>(top * height); y < static_cast<int>(bottom * height); ++y)
        for (int x = static_cast<int>(left * width); x < static_cast<int>(right * width); ++x)
        {
            const size_t at = (static_cast<size_t>(y) * width + x) * 3;
            if (at + 2 >= rgb.size())
                return count;
            const unsigned char* p = &rgb[at];
            if (p[0] > 110 && p[0] > p[1] + 70 && p[2] > p[1] + 30 && p[2] + 20 < p[0])
                ++count;
        }
    return count;
}

// Enough of those pixels to say he (or his portrait) is there.
constexpr int SHIRT_PIXELS_SEEN = 40;
// Where the HUD's portrait stands: the picture's top-left corner.
constexpr float PORTRAIT_RIGHT = 0.25f;
constexpr float PORTRAIT_BOTTOM = 0.3f;
