// A plain S3TC block decoder for the tests: checks what the encoder wrote and what the
// loader's flip did, independently of the engine's code.
#pragma once

#include <cstdint>
#include <cstring>

namespace dxt_reference
{
inline void Colour565(uint16_t c, int* rgb)
{
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    rgb[0] = (r << 3) | (r >> 2);
    rgb[1] = (g << 2) | (g >> 4);
    rgb[2] = (b << 3) | (b >> 2);
}

// Colour part (8 bytes) into rgba (16 pixels, row 0 first); alpha 255, or 0 for the
// transparent index of the three-colour mode when dxt1 is set.
inline void DecodeColour(const unsigned char* block, bool dxt1, unsigned char* rgba)
{
    const uint16_t c0 = uint16_t(block[0] | (block[1] << 8));
    const uint16_t c1 = uint16_t(block[2] | (block[3] << 8));
    int p[4][4];
    Colour565(c0, p[0]);
    Colour565(c1, p[1]);
    const bool four = !dxt1 || c0 > c1;
    for (int k = 0; k < 3; ++k)
    {
        p[2][k] = four ? (2 * p[0][k] + p[1][k]) / 3 : (p[0][k] + p[1][k]) / 2;
        p[3][k] = four ? (p[0][k] + 2 * p[1][k]) / 3 : 0;
    }
    p[0][3] = p[1][3] = p[2][3] = 255;
    p[3][3] = four ? 255 : 0;
    for (int i = 0; i < 16; ++i)
    {
        const int index = (block[4 + i / 4] >> (2 * (i % 4))) & 3;
        for (int k = 0; k < 4; ++k)
            rgba[i * 4 + k] = (unsigned char)p[index][k];
    }
}

inline void DecodeDXT1(const unsigned char* block, unsigned char* rgba)
{
    DecodeColour(block, true, rgba);
}

inline void DecodeDXT3(const unsigned char* block, unsigned char* rgba)
{
    DecodeColour(block + 8, false, rgba);
    for (int i = 0; i < 16; ++i)
    {
        const int a = (block[i / 2] >> (4 * (i % 2))) & 15;
        rgba[i * 4 + 3] = (unsigned char)(a * 17);
    }
}

inline void DecodeDXT5(const unsigned char* block, unsigned char* rgba)
{
    DecodeColour(block + 8, false, rgba);
    const int a0 = block[0], a1 = block[1];
    int p[8] = {a0, a1};
    for (int i = 2; i < 8; ++i)
        p[i] = a0 > a1 ? ((8 - i) * a0 + (i - 1) * a1) / 7
                       : (i < 6 ? ((6 - i) * a0 + (i - 1) * a1) / 5 : (i == 6 ? 0 : 255));
    uint64_t bits = 0;
    for (int k = 0; k < 6; ++k)
        bits |= uint64_t(block[2 + k]) << (8 * k);
    for (int i = 0; i < 16; ++i)
        rgba[i * 4 + 3] = (unsigned char)p[(bits >> (3 * i)) & 7];
}

// Decodes a whole level of blocks into width x height R, G, B, A pixels, block row 0 first.
inline void DecodeImage(const unsigned char* blocks, int width, int height, int format,
                        unsigned char* rgba)
{
    const int blockBytes = format == 1 ? 8 : 16;
    const int bx = (width + 3) / 4, by = (height + 3) / 4;
    unsigned char pixels[64];
    for (int j = 0; j < by; ++j)
        for (int i = 0; i < bx; ++i)
        {
            const unsigned char* block = blocks + (j * bx + i) * blockBytes;
            if (format == 1)
                DecodeDXT1(block, pixels);
            else if (format == 3)
                DecodeDXT3(block, pixels);
            else
                DecodeDXT5(block, pixels);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    const int px = i * 4 + x, py = j * 4 + y;
                    if (px < width && py < height)
                        memcpy(rgba + (py * width + px) * 4, pixels + (y * 4 + x) * 4, 4);
                }
        }
}
} // namespace dxt_reference
