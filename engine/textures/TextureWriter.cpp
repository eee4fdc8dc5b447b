/*
 * Texture file writers. Their output follows the rules the loader relies on: bitmaps with the
 * 54-byte header and positive height, Targa images of type 2 without identifier or colour map,
 * DDS files with caps, pixel format, linear size and mip count set.
 */
#include "textures/TextureWriter.h"

#include "textures/DDSImage.h"
#include "textures/DXTEncoder.h"
#include "textures/TextureImage.h"

#include <cstdint>
#include <cstring>
#include <algorithm>

namespace
{
// Writes the low byte first by shifting, so the result does not depend on the host's byte order:
// 0x0102 becomes 02 01.
void PutU16(std::vector<unsigned char>* out, unsigned value)
{
    out->push_back(uint8_t(value));
    out->push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<unsigned char>* out, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        out->push_back(uint8_t(value >> (8 * k)));
}

// Overwrites four bytes in place, low byte first. The vector must already reach at + 4, as the
// index is not checked.
void SetU32(std::vector<unsigned char>* out, size_t at, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        (*out)[at + k] = uint8_t(value >> (8 * k));
}

// Halves an R, G, B, A image with a 2 x 2 box filter (an odd or 1-pixel edge repeats).
std::vector<unsigned char> Downsample(const std::vector<unsigned char>& in, int width, int height)
{
    // The new size comes from DDSHalve, as do the w and h that EncodeDDS carries to the next
    // level; the two must agree or the rows would be misread.
    const int w = DDSHalve(width), h = DDSHalve(height);
    std::vector<unsigned char> out(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k)
            {
                // The clamp keeps the second sample inside a 1-pixel edge: with width 1, x0 and x1
                // are both 0 and that column counts twice.
                const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
                const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
                const int sum =
                    in[(size_t(y0) * width + x0) * 4 + k] + in[(size_t(y0) * width + x1) * 4 + k] +
                    in[(size_t(y1) * width + x0) * 4 + k] + in[(size_t(y1) * width + x1) * 4 + k];
                // Adding 2 rounds to nearest: samples 10, 11, 11, 11 sum to 43 and give 45 / 4 =
                // 11, where plain division would give 10. The sum is at most 1020, so the result
                // fits a byte.
                out[(size_t(y) * w + x) * 4 + k] = uint8_t((sum + 2) / 4);
            }
    return out;
}
} // namespace

// Takes pixels bottom-up: one palette index per byte for 1, 4 and 8 bits, otherwise R, G, B and,
// at 32 bits, A. The palette is copied as it stands, so it must hold 4 bytes per entry in file
// order: blue, green, red, unused. A refused call leaves *out unchanged.
bool EncodeBMP(int width, int height, int bitsPerPixel, const unsigned char* pixels,
               const unsigned char* palette, std::vector<unsigned char>* out)
{
    const int paletteEntries = BMPPaletteEntries(bitsPerPixel);
    if (paletteEntries < 0)
        return false;
    if (width <= 0 || height <= 0 || (paletteEntries && !palette))
        return false;

    const size_t rowBytes = ((size_t(width) * bitsPerPixel + 31) / 32) * 4;
    // An 8-bit file has 256 entries, so its pixels start at 54 + 1024 = 1078.
    const uint32_t pixelOffset = 54 + paletteEntries * 4;
    const uint32_t fileSize = uint32_t(pixelOffset + rowBytes * height);

    out->clear();
    out->push_back('B');
    out->push_back('M');
    PutU32(out, fileSize);
    PutU32(out, 0);
    PutU32(out, pixelOffset);
    PutU32(out, 40); // BITMAPINFOHEADER
    PutU32(out, uint32_t(width));
    // The positive height marks the rows as bottom-up, the only order DecodeBMPBytes accepts.
    PutU32(out, uint32_t(height));
    PutU16(out, 1);
    PutU16(out, unsigned(bitsPerPixel));
    PutU32(out, 0); // no compression
    PutU32(out, uint32_t(rowBytes * height));
    PutU32(out, 2835); // 72 dpi
    PutU32(out, 2835);
    PutU32(out, uint32_t(paletteEntries));
    PutU32(out, 0);
    out->insert(out->end(), palette, palette + paletteEntries * 4);

    const int pixelBytes = bitsPerPixel == 32 ? 4 : bitsPerPixel == 24 ? 3 : 1;
    for (int y = 0; y < height; ++y)
    {
        // Starts zeroed because the 1- and 4-bit cases OR their pixels in, and the padding at the
        // end of the row stays zero.
        std::vector<unsigned char> row(rowBytes, 0);
        const unsigned char* in = pixels + size_t(y) * width * pixelBytes;
        for (int x = 0; x < width; ++x)
            switch (bitsPerPixel)
            {
            case 1:
                // Mirrors the decoder: x = 10 lands in byte 1, shifted left by 5. The mask keeps a
                // larger index from spilling into neighbouring pixels.
                row[x >> 3] |= uint8_t((in[x] & 1) << (7 - (x & 7)));
                break;
            case 4:
                row[x >> 1] |= uint8_t((in[x] & 15) << ((x & 1) ? 0 : 4));
                break;
            case 8:
                row[x] = in[x];
                break;
            // Only 24 and 32 bits get here. The alpha written for 32 bits does not survive
            // DecodeBMPBytes, which sets 255.
            default:
                row[x * pixelBytes + 0] = in[x * pixelBytes + 2];
                row[x * pixelBytes + 1] = in[x * pixelBytes + 1];
                row[x * pixelBytes + 2] = in[x * pixelBytes + 0];
                if (pixelBytes == 4)
                    row[x * 4 + 3] = in[x * 4 + 3];
            }
        out->insert(out->end(), row.begin(), row.end());
    }
    return true;
}

// The input is bottom-up whichever way topDown is set; the flag changes only the row order in the
// file and the matching descriptor bit, so DecodeTGABytes returns the same image for both.
bool EncodeTGA(int width, int height, int bitsPerPixel, const unsigned char* pixels, bool topDown,
               std::vector<unsigned char>* out)
{
    // The header stores each edge in 16 bits, hence the limit of 65535.
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || width <= 0 || height <= 0 || width > 0xffff ||
        height > 0xffff)
        return false;
    out->assign({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    PutU16(out, unsigned(width));
    PutU16(out, unsigned(height));
    out->push_back(uint8_t(bitsPerPixel));
    // The low bits give the number of alpha bits and 0x20 the top-down origin, so a 32-bit
    // top-down image gets 0x28.
    out->push_back(uint8_t((bitsPerPixel == 32 ? 8 : 0) | (topDown ? 0x20 : 0)));
    const int pixelBytes = bitsPerPixel / 8;
    for (int y = 0; y < height; ++y)
    {
        const int row = topDown ? height - 1 - y : y;
        const unsigned char* in = pixels + size_t(row) * width * pixelBytes;
        for (int x = 0; x < width; ++x, in += pixelBytes)
        {
            out->push_back(in[2]);
            out->push_back(in[1]);
            out->push_back(in[0]);
            if (pixelBytes == 4)
                out->push_back(in[3]);
        }
    }
    return true;
}

// Appends the header to whatever *out holds, then fills it in by offsets from the magic number.
// The layout is recognised by address, so pass one of the shared loadInfo objects: a copy of
// loadInfoDXT1 would be labelled DXT5.
void WriteDDSHeader(int width, int height, int levels, const STDDSLoadInfo* layout,
                    std::vector<unsigned char>* out)
{
    const size_t start = out->size();
    // Zero-filled, so every field not set below reads as 0.
    out->resize(start + DDS_HEADER_BYTES, 0);
    uint32_t flags = DDSD_CAPS | DDSD_PIXELFORMAT | 0x2 | 0x4; // height and width valid
    flags |= layout->compressed ? DDSD_LINEARSIZE : DDSD_PITCH;
    if (levels > 1)
        flags |= DDSD_MIPMAPCOUNT;
    // For compressed data this is the size of the largest level alone, not of the whole chain;
    // otherwise it is the length of one row in bytes.
    const uint32_t pitchOrSize = layout->compressed ? uint32_t(DDSLevelSize(layout, width, height))
                                                    : uint32_t(width * layout->blockBytes);
    SetU32(out, start + 0, DDS_MAGIC);
    SetU32(out, start + 4, 124);
    SetU32(out, start + 8, flags);
    SetU32(out, start + 12, uint32_t(height));
    SetU32(out, start + 16, uint32_t(width));
    SetU32(out, start + 20, pitchOrSize);
    SetU32(out, start + 28, uint32_t(levels));
    SetU32(out, start + 76, 32); // pixel format size

    uint32_t pfFlags = 0, fourCC = 0, bits = 0, r = 0, g = 0, b = 0, a = 0;
    if (layout->compressed)
    {
        pfFlags = DDPF_FOURCC;
        const char digit = layout == &loadInfoDXT1 ? '1' : layout == &loadInfoDXT3 ? '3' : '5';
        // The first letter goes in the low byte, so that SetU32 puts the characters into the file
        // in reading order: DXT1 is 0x31545844.
        fourCC = uint32_t('D') | (uint32_t('X') << 8) | (uint32_t('T') << 16) |
                 (uint32_t(uint8_t(digit)) << 24);
    }
    else if (layout == &loadInfoBGRA8)
        pfFlags = DDPF_RGB | DDPF_ALPHAPIXELS, bits = 32, r = 0xff0000, g = 0xff00, b = 0xff,
        a = 0xff000000;
    else if (layout == &loadInfoBGR5A1)
        pfFlags = DDPF_RGB | DDPF_ALPHAPIXELS, bits = 16, r = 0x7c00, g = 0x3e0, b = 0x1f,
        a = 0x8000;
    else if (layout == &loadInfoBGR565)
        pfFlags = DDPF_RGB, bits = 16, r = 0xf800, g = 0x7e0, b = 0x1f;
    else if (layout == &loadInfoIndex8)
        pfFlags = DDPF_INDEXED, bits = 8;
    SetU32(out, start + 80, pfFlags);
    SetU32(out, start + 84, fourCC);
    SetU32(out, start + 88, bits);
    SetU32(out, start + 92, r);
    SetU32(out, start + 96, g);
    SetU32(out, start + 100, b);
    SetU32(out, start + 104, a);
    uint32_t caps = 0x1000; // texture
    if (levels > 1)
        caps |= 0x8 | 0x400000; // complex, mip map
    SetU32(out, start + 108, caps);
}

// Accepts compressed layouts only and expects rgba bottom-up, 4 bytes a pixel. Each level is
// encoded, then halved to make the next one, so the header's level count has to be known before
// the loop.
bool EncodeDDS(int width, int height, const unsigned char* rgba, const STDDSLoadInfo* layout,
               bool mipmaps, std::vector<unsigned char>* out)
{
    if (width <= 0 || height <= 0 || !layout || !layout->compressed)
        return false;
    int levels = 1;
    if (mipmaps)
        for (int edge = std::max(width, height); edge > 1; edge /= 2)
            ++levels;

    out->clear();
    WriteDDSHeader(width, height, levels, layout, out);

    // The level in DDS row order: the top row first.
    std::vector<unsigned char> level(rgba, rgba + size_t(width) * height * 4);
    int w = width, h = height;
    for (int i = 0; i < levels; ++i)
    {
        // The flip goes into a separate buffer, since level must stay bottom-up for the next
        // round.
        std::vector<unsigned char> topDown(level.size());
        for (int y = 0; y < h; ++y)
            memcpy(&topDown[size_t(y) * w * 4], &level[size_t(h - 1 - y) * w * 4], size_t(w) * 4);
        const std::vector<unsigned char> blocks = EncodeDXTImage(topDown.data(), w, h, layout);
        out->insert(out->end(), blocks.begin(), blocks.end());
        if (i + 1 < levels)
        {
            level = Downsample(level, w, h);
            w = DDSHalve(w);
            h = DDSHalve(h);
        }
    }
    return true;
}
