/*
 * What a GL test drew, read back from the back buffer before it is presented: RGB bytes, top
 * row first (the order of window coordinates with y down). Needs a current GL context.
 */
#pragma once

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <vector>

inline std::vector<unsigned char> ReadBackBuffer(int width, int height)
{
    std::vector<unsigned char> bottomUp(static_cast<size_t>(width) * height * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[(height - 1 - y) * row], row, &topDown[y * row]);
    return topDown;
}
