/*
 * The colour endpoints of a block lie on its principal colour axis (found by a few rounds of
 * power iteration on the colour covariance); every pixel then takes the nearest of the palette
 * that the quantised endpoints give. Alpha endpoints are the block's extremes.
 */
#include "textures/DXTEncoder.h"

#include "textures/DDSImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// Compresses R, G, B, A pixels into S3TC blocks. EncodeDXTImage cuts the image into 4 x 4 blocks
// and hands each to the encoder of its layout. The DXT3 and DXT5 encoders write eight bytes of
// alpha and then, like DXT1, leave the colours to EncodeColourBlock. That takes two endpoints from
// FindEndpoints, orders them to select the block mode, and matches the pixels against the palette
// rebuilt from the quantised endpoints. Nothing is kept from one block to the next.
uint16_t Pack565(float r, float g, float b)
{
    const int r5 = std::clamp(int(std::lround(r * 31.0f / 255.0f)), 0, 31);
    const int g6 = std::clamp(int(std::lround(g * 63.0f / 255.0f)), 0, 63);
    const int b5 = std::clamp(int(std::lround(b * 31.0f / 255.0f)), 0, 31);
    return uint16_t((r5 << 11) | (g6 << 5) | b5);
}

// Repeats the top bits in the freed low ones, so the ends of the range survive: 31 becomes 248 | 7
// = 255 and 0 stays 0.
void Unpack565(uint16_t c, int* rgb)
{
    const int r5 = (c >> 11) & 31, g6 = (c >> 5) & 63, b5 = c & 31;
    rgb[0] = (r5 << 3) | (r5 >> 2);
    rgb[1] = (g6 << 2) | (g6 >> 4);
    rgb[2] = (b5 << 3) | (b5 >> 2);
}

int Distance2(const int* a, const unsigned char* b)
{
    const int dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return dr * dr + dg * dg + db * db;
}

// Endpoints along the principal axis of the pixels that take part (mask bit set).
void FindEndpoints(const unsigned char* rgba, unsigned mask, uint16_t* c0, uint16_t* c1)
{
    float mean[3] = {0, 0, 0};
    int count = 0;
    for (int i = 0; i < 16; ++i)
        if (mask & (1u << i))
        {
            for (int k = 0; k < 3; ++k)
                mean[k] += rgba[i * 4 + k];
            ++count;
        }
    // A wholly transparent block has no colours to average; returning here avoids dividing by
    // zero.
    if (count == 0)
    {
        *c0 = *c1 = 0;
        return;
    }
    for (float& m : mean)
        m /= float(count);

    // The matrix is symmetric, so six sums hold it. They are not divided by the count, since only
    // the direction of the axis matters.
    float cov[6] = {0, 0, 0, 0, 0, 0}; // rr rg rb gg gb bb
    for (int i = 0; i < 16; ++i)
        if (mask & (1u << i))
        {
            const float r = rgba[i * 4] - mean[0], g = rgba[i * 4 + 1] - mean[1],
                        b = rgba[i * 4 + 2] - mean[2];
            cov[0] += r * r;
            cov[1] += r * g;
            cov[2] += r * b;
            cov[3] += g * g;
            cov[4] += g * b;
            cov[5] += b * b;
        }
    // Each multiplication by the covariance turns the vector towards the direction of greatest
    // spread; scaling it back to length 1 keeps it from growing or vanishing.
    float axis[3] = {1, 1, 1};
    for (int iteration = 0; iteration < 8; ++iteration)
    {
        const float x = cov[0] * axis[0] + cov[1] * axis[1] + cov[2] * axis[2];
        const float y = cov[1] * axis[0] + cov[3] * axis[1] + cov[4] * axis[2];
        const float z = cov[2] * axis[0] + cov[4] * axis[1] + cov[5] * axis[2];
        const float length = std::sqrt(x * x + y * y + z * z);
        // In a block of one colour all sums are zero. Stopping avoids a division by zero, and both
        // endpoints then fall on the mean.
        if (length < 1e-6f)
            break;
        axis[0] = x / length;
        axis[1] = y / length;
        axis[2] = z / length;
    }
    float lo = 1e30f, hi = -1e30f;
    for (int i = 0; i < 16; ++i)
        if (mask & (1u << i))
        {
            // The pixel's signed distance from the mean along the axis. The two extremes become
            // the endpoints, and Pack565 clamps what lies outside the colour range.
            const float t = (rgba[i * 4] - mean[0]) * axis[0] +
                            (rgba[i * 4 + 1] - mean[1]) * axis[1] +
                            (rgba[i * 4 + 2] - mean[2]) * axis[2];
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
    *c0 = Pack565(mean[0] + axis[0] * hi, mean[1] + axis[1] * hi, mean[2] + axis[2] * hi);
    *c1 = Pack565(mean[0] + axis[0] * lo, mean[1] + axis[1] * lo, mean[2] + axis[2] * lo);
}

// Writes a colour block (endpoints and 2-bit indices) to out8. With transparency the block
// uses the three-colour mode, index 3 marking the transparent pixels.
void EncodeColourBlock(const unsigned char* rgba, bool allowTransparency, unsigned char* out8)
{
    unsigned opaque = 0;
    for (int i = 0; i < 16; ++i)
        if (!allowTransparency || rgba[i * 4 + 3] >= 128)
            opaque |= 1u << i;
    // Without allowTransparency all 16 bits are set, so DXT3 and DXT5 stay in four-colour mode.
    const bool threeColour = opaque != 0xffff;

    uint16_t c0, c1;
    FindEndpoints(rgba, opaque, &c0, &c1);
    // In DXT1 the order of the endpoints is the mode: c0 > c1 means four colours, otherwise three
    // and a transparent one. The swap must come before the palette is built, or the indices would
    // name the wrong colours.
    if (threeColour ? c0 > c1 : c0 < c1)
        std::swap(c0, c1);

    int palette[4][3];
    Unpack565(c0, palette[0]);
    Unpack565(c1, palette[1]);
    for (int k = 0; k < 3; ++k)
    {
        if (threeColour)
        {
            palette[2][k] = (palette[0][k] + palette[1][k]) / 2;
            palette[3][k] = 0;
        }
        else
        {
            // Thirds between the endpoints: 255 and 0 give 170 and 85.
            palette[2][k] = (2 * palette[0][k] + palette[1][k]) / 3;
            palette[3][k] = (palette[0][k] + 2 * palette[1][k]) / 3;
        }
    }

    uint32_t indices = 0;
    for (int i = 0; i < 16; ++i)
    {
        // Index 0 also serves equal endpoints, where it means the same colour in both modes, while
        // index 3 would turn transparent in DXT1.
        int best = 0;
        if (!(opaque & (1u << i)))
            best = 3;
        else if (c0 != c1)
        {
            // Keeps opaque pixels of a three-colour block away from index 3, which would make them
            // transparent.
            const int choices = threeColour ? 3 : 4;
            int bestDistance = Distance2(palette[0], rgba + i * 4);
            for (int p = 1; p < choices; ++p)
            {
                const int d = Distance2(palette[p], rgba + i * 4);
                if (d < bestDistance)
                {
                    bestDistance = d;
                    best = p;
                }
            }
        }
        // Two bits per pixel with pixel 0 lowest, so each index byte holds one row of the block.
        indices |= uint32_t(best) << (2 * i);
    }
    out8[0] = uint8_t(c0);
    out8[1] = uint8_t(c0 >> 8);
    out8[2] = uint8_t(c1);
    out8[3] = uint8_t(c1 >> 8);
    for (int k = 0; k < 4; ++k)
        out8[4 + k] = uint8_t(indices >> (8 * k));
}
} // namespace

void EncodeDXT1Block(const unsigned char* rgba, unsigned char* out8)
{
    EncodeColourBlock(rgba, true, out8);
}

void EncodeDXT3Block(const unsigned char* rgba, unsigned char* out16)
{
    for (int i = 0; i < 16; i += 2)
    {
        // Rounds to the nearest of 16 steps: 128 gives (1920 + 127) / 255 = 8. The even pixel
        // takes the low four bits.
        const int a0 = (rgba[i * 4 + 3] * 15 + 127) / 255;
        const int a1 = (rgba[(i + 1) * 4 + 3] * 15 + 127) / 255;
        out16[i / 2] = uint8_t(a0 | (a1 << 4));
    }
    EncodeColourBlock(rgba, false, out16 + 8);
}

void EncodeDXT5Block(const unsigned char* rgba, unsigned char* out16)
{
    int lo = 255, hi = 0;
    for (int i = 0; i < 16; ++i)
    {
        lo = std::min(lo, int(rgba[i * 4 + 3]));
        hi = std::max(hi, int(rgba[i * 4 + 3]));
    }
    out16[0] = uint8_t(hi);
    out16[1] = uint8_t(lo);
    uint64_t bits = 0;
    // With equal extremes all indices stay 0, which selects the first endpoint, the block's one
    // alpha value.
    if (hi != lo)
    {
        // Eight-value mode (first endpoint larger): 0 = hi, 1 = lo, 2..7 between them.
        int palette[8] = {hi, lo};
        // The weights always add up to 7. For hi = 255 and lo = 0, entry 2 is 1530 / 7 = 218 and
        // entry 7 is 255 / 7 = 36.
        for (int p = 2; p < 8; ++p)
            palette[p] = ((8 - p) * hi + (p - 1) * lo) / 7;
        for (int i = 0; i < 16; ++i)
        {
            const int a = rgba[i * 4 + 3];
            int best = 0;
            for (int p = 1; p < 8; ++p)
                if (std::abs(palette[p] - a) < std::abs(palette[best] - a))
                    best = p;
            bits |= uint64_t(best) << (3 * i);
        }
    }
    for (int k = 0; k < 6; ++k)
        out16[2 + k] = uint8_t(bits >> (8 * k));
    EncodeColourBlock(rgba, false, out16 + 8);
}

std::vector<unsigned char> EncodeDXTImage(const unsigned char* rgba, int width, int height,
                                          const STDDSLoadInfo* layout)
{
    const int blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    std::vector<unsigned char> out(size_t(blocksX) * size_t(blocksY) * layout->blockBytes);
    unsigned char block[64];
    unsigned char* dst = out.data();
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx, dst += layout->blockBytes)
        {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    // Clamping repeats the last column and row: in an image 5 wide, the second
                    // block takes column 4 four times.
                    const int sx = std::min(bx * 4 + x, width - 1);
                    const int sy = std::min(by * 4 + y, height - 1);
                    memcpy(block + (y * 4 + x) * 4, rgba + (size_t(sy) * width + sx) * 4, 4);
                }
            // Layouts are compared by address, and whatever is neither DXT1 nor DXT3 is written as
            // DXT5, 16 bytes per block, so the layout must have room for that.
            if (layout == &loadInfoDXT1)
                EncodeDXT1Block(block, dst);
            else if (layout == &loadInfoDXT3)
                EncodeDXT3Block(block, dst);
            else
                EncodeDXT5Block(block, dst);
        }
    return out;
}
