/*
 * DDS decoding and the vertical flip of S3TC blocks. DDS files store their rows top-down and
 * OpenGL wants them bottom-up; for compressed data that means reversing the order of the block
 * rows and the four pixel rows inside every block.
 */
#include "textures/DDSImage.h"

#include "shared/ByteCursor.h"
#include "shared/Diagnostics.h"
#include "textures/DecodeRefusal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

// Decodes a DDS file held in memory into an STDDSImage. DecodeDDSBytes reads the header through a
// cursor, lets ChooseLayout match its pixel format to one of the constant layouts below, then
// appends level after level to a single data vector. On the way palette indices are expanded to
// colours, and compressed levels go through FlipDDSImage, which picks a row swap for the block
// format and then exchanges whole block rows. No state is kept between calls, and a refusal comes
// back as a result code with a text for the caller.
const STDDSLoadInfo loadInfoDXT1 = {true, false, false, 4, 8, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT,
                                    0,    0};
const STDDSLoadInfo loadInfoDXT3 = {true, false, false, 4, 16, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,
                                    0,    0};
const STDDSLoadInfo loadInfoDXT5 = {true, false, false, 4, 16, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,
                                    0,    0};
const STDDSLoadInfo loadInfoBGRA8 = {false, false,    false,   1,
                                     4,     GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
// The _REV type puts alpha in the top bit and blue in the lowest five, which agrees with the masks
// ChooseLayout demands for this layout.
const STDDSLoadInfo loadInfoBGR5A1 = {false, true,       false,   1,
                                      2,     GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
const STDDSLoadInfo loadInfoBGR565 = {false, true,    false,  1,
                                      2,     GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
// blockBytes counts the index byte stored in the file. The decoded level takes four bytes per
// pixel, so DDSLevelSize does not give its decoded size.
const STDDSLoadInfo loadInfoIndex8 = {false, false, true, 1, 1, GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE};

namespace
{
const char* const kSource = "Include\\TextureFileLoader";

// Gives the caller no verdict: where a failed check must refuse the file, the caller returns by
// itself, as it does for the magic and the header size.
void Report(bool holds, const char* text, int line)
{
    KVO_CHECK_AT(holds, text, kSource, line);
    (void)holds;
    (void)text;
    (void)line;
}

// The first character lands in the lowest byte, as in a little-endian word read from the file:
// 'D', 'X', 'T', '1' gives 0x31545844. The uint8_t casts keep a negative char from spreading its
// sign over the higher bytes.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

// The header fields the loader reads.
struct STDDSHeader
{
    uint32_t dwMagic, dwSize, dwFlags, dwHeight, dwWidth, dwPitchOrLinearSize, dwDepth,
        dwMipMapCount;
    struct
    {
        uint32_t dwFlags, dwFourCC, dwRGBBitCount, dwRBitMask, dwGBitMask, dwBBitMask,
            dwAlphaBitMask;
    } sPixelFormat;
};

// The magic and the 124-byte header; false (the cursor saying where) when it is cut short.
bool ReadHeader(CByteCursor& cursor, STDDSHeader* hdr)
{
    // The reads must keep the file's field order. None is checked by itself; the cursor is asked
    // once at the end whether any of them failed.
    cursor.ReadU32(&hdr->dwMagic);
    cursor.ReadU32(&hdr->dwSize);
    cursor.ReadU32(&hdr->dwFlags);
    cursor.ReadU32(&hdr->dwHeight);
    cursor.ReadU32(&hdr->dwWidth);
    cursor.ReadU32(&hdr->dwPitchOrLinearSize);
    cursor.ReadU32(&hdr->dwDepth);
    cursor.ReadU32(&hdr->dwMipMapCount);
    // Eight fields end at byte 32, and these 48 bytes lead to byte 80, the position named when the
    // layout is refused.
    cursor.Skip(11 * 4 + 4); // reserved words and the pixel format's own size
    cursor.ReadU32(&hdr->sPixelFormat.dwFlags);
    cursor.ReadU32(&hdr->sPixelFormat.dwFourCC);
    cursor.ReadU32(&hdr->sPixelFormat.dwRGBBitCount);
    cursor.ReadU32(&hdr->sPixelFormat.dwRBitMask);
    cursor.ReadU32(&hdr->sPixelFormat.dwGBitMask);
    cursor.ReadU32(&hdr->sPixelFormat.dwBBitMask);
    cursor.ReadU32(&hdr->sPixelFormat.dwAlphaBitMask);
    // Moves from byte 108 to byte 128, where the palette or the first level begins.
    cursor.Skip(5 * 4); // caps and reserved
    return !cursor.Failed();
}

std::string Hex(uint32_t value)
{
    char text[16];
    snprintf(text, sizeof(text), "0x%x", unsigned(value));
    return text;
}

// Returns null for a layout that is not accepted. An unknown four-character code is not refused at
// once but still goes through the tests below. The masks must match exactly, so 32-bit pixels with
// red and blue exchanged, or without the alpha flag, find no layout.
const STDDSLoadInfo* ChooseLayout(const STDDSHeader& hdr)
{
    const auto& pf = hdr.sPixelFormat;
    if (pf.dwFlags & DDPF_FOURCC)
    {
        if (pf.dwFourCC == FourCC('D', 'X', 'T', '1'))
            return &loadInfoDXT1;
        if (pf.dwFourCC == FourCC('D', 'X', 'T', '3'))
            return &loadInfoDXT3;
        if (pf.dwFourCC == FourCC('D', 'X', 'T', '5'))
            return &loadInfoDXT5;
    }
    const bool rgb = (pf.dwFlags & DDPF_RGB) != 0;
    const bool alpha = (pf.dwFlags & DDPF_ALPHAPIXELS) != 0;
    if (rgb && alpha && pf.dwRGBBitCount == 32 && pf.dwRBitMask == 0xff0000 &&
        pf.dwGBitMask == 0xff00 && pf.dwBBitMask == 0xff && pf.dwAlphaBitMask == 0xff000000)
        return &loadInfoBGRA8;
    if (rgb && alpha && pf.dwRGBBitCount == 16 && pf.dwRBitMask == 0x7c00 &&
        pf.dwGBitMask == 0x3e0 && pf.dwBBitMask == 0x1f && pf.dwAlphaBitMask == 0x8000)
        return &loadInfoBGR5A1;
    if (rgb && !alpha && pf.dwRGBBitCount == 16 && pf.dwRBitMask == 0xf800 &&
        pf.dwGBitMask == 0x7e0 && pf.dwBBitMask == 0x1f)
        return &loadInfoBGR565;
    if ((pf.dwFlags & DDPF_INDEXED) && pf.dwRGBBitCount == 8)
        return &loadInfoIndex8;
    return nullptr;
}

// Reverses the first n pixel rows of one colour block (bytes 4-7 hold one index byte per row).
void FlipColourRows(unsigned char* block, int n)
{
    // Moving whole index bytes is enough, since the endpoints in bytes 0-3 hold for all rows. With
    // n = 2 only bytes 4 and 5 trade places and the unused rows stay.
    std::reverse(block + 4, block + 4 + n);
}

// Explicit alpha: four 16-bit rows in bytes 0-7, then a colour block.
void FlipExplicitAlphaRows(unsigned char* block, int n)
{
    // Both bytes of a row move together. With n = 4, rows 0 and 3 and rows 1 and 2 change places;
    // with n = 3 the middle row stays.
    for (int r = 0; r < n / 2; ++r)
    {
        std::swap(block[2 * r], block[2 * (n - 1 - r)]);
        std::swap(block[2 * r + 1], block[2 * (n - 1 - r) + 1]);
    }
    FlipColourRows(block + 8, n);
}

// Interpolated alpha: bytes 2-7 are 48 bits of 3-bit indices, 12 bits per row, row 0 lowest.
void FlipInterpolatedAlphaRows(unsigned char* block, int n)
{
    // Rows of 12 bits do not end on byte borders (row 1 starts in the upper half of block[3]), so
    // the six bytes are joined into one integer before the rows are cut out.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(block[2 + i]) << (8 * i);
    uint64_t rows[4];
    for (int r = 0; r < 4; ++r)
        rows[r] = (bits >> (12 * r)) & 0xfff;
    // Rows from n on are written back in their old place. The alpha endpoints in bytes 0 and 1 are
    // not touched.
    std::reverse(rows, rows + n);
    bits = 0;
    for (int r = 0; r < 4; ++r)
        bits |= rows[r] << (12 * r);
    for (int i = 0; i < 6; ++i)
        block[2 + i] = uint8_t(bits >> (8 * i));
    FlipColourRows(block + 8, n);
}
} // namespace

size_t DDSLevelSize(const STDDSLoadInfo* info, int width, int height)
{
    if (info->compressed)
    {
        // Rounds up to whole blocks: a 6 x 2 DXT1 level takes 2 x 1 blocks of 8 bytes, 16 in all.
        const size_t blocksX = (size_t(width) + info->divSize - 1) / info->divSize;
        const size_t blocksY = (size_t(height) + info->divSize - 1) / info->divSize;
        return blocksX * blocksY * info->blockBytes;
    }
    return size_t(width) * size_t(height) * info->blockBytes;
}

void FlipDDSImage(unsigned char* data, int width, int height, int depth, size_t size,
                  const STDDSLoadInfo* info)
{
    (void)depth; // only two-dimensional images are loaded
    // The edges are tested while still signed; widened to size_t, a negative one would become a
    // huge count.
    if (!info || !info->compressed || width <= 0 || height <= 0)
        return;
    const size_t blocksX = (size_t(width) + 3) / 4;
    const size_t blocksY = (size_t(height) + 3) / 4;
    const size_t rowBytes = blocksX * info->blockBytes;
    // Tested before the first write, so a buffer that is too short is left whole, not half
    // flipped.
    if (rowBytes * blocksY > size)
        return;

    // A level less than 4 pixels high fills only the top rows of its single block row.
    const int rowsInBlock = height < 4 ? height : 4;
    // The layout is recognised by its address. A copy of one of the constants passes the
    // compressed test above but ends in the last branch with nothing flipped.
    void (*flipBlock)(unsigned char*, int) = nullptr;
    if (info == &loadInfoDXT1)
        flipBlock = FlipColourRows;
    else if (info == &loadInfoDXT3)
        flipBlock = FlipExplicitAlphaRows;
    else if (info == &loadInfoDXT5)
        flipBlock = FlipInterpolatedAlphaRows;
    else
        return;

    // Rows are turned inside the blocks first, then the block rows change places. In a level 8
    // pixels high, pixel row 0 moves to row 3 of its block and then, with the block row, to row 7.
    for (size_t b = 0; b < blocksX * blocksY; ++b)
        flipBlock(data + b * info->blockBytes, rowsInBlock);
    // With an odd count the middle block row stays: of three, only 0 and 2 are exchanged.
    for (size_t j = 0; j < blocksY / 2; ++j)
        std::swap_ranges(data + j * rowBytes, data + (j + 1) * rowBytes,
                         data + (blocksY - 1 - j) * rowBytes);
}

// Callers must go by the result, not by the image: when the first level is cut short, info, width
// and height are already set while levelCount is still 0.
int DecodeDDSBytes(const unsigned char* bytes, size_t size, STDDSImage* image, std::string* why)
{
    *image = STDDSImage();
    CByteCursor cursor(bytes, size);
    // The magic is read alone first, so a short file of another kind is refused for its magic and
    // not as a truncated header.
    uint32_t magic = 0;
    if (!cursor.ReadU32(&magic))
        return Refuse(why, 0, "no room for the magic", DDS_TRUNCATED);
    if (magic != DDS_MAGIC)
    {
        Report(false, "hdr.dwMagic == DDS_MAGIC", __LINE__);
        return Refuse(why, 0, "magic " + Hex(magic), DDS_BAD_MAGIC);
    }
    // ReadHeader reads the magic again, so it has to start from byte 0.
    cursor.Seek(0);
    STDDSHeader hdr = {};
    if (!ReadHeader(cursor, &hdr))
        return RefuseCut(why, cursor, DDS_TRUNCATED, "header cut short");
    if (hdr.dwSize != 124)
    {
        Report(false, "hdr.dwSize == 124", __LINE__);
        return Refuse(why, 4, "header size " + std::to_string(hdr.dwSize), DDS_BAD_HEADER_SIZE);
    }
    // Comparing with the full mask demands both flags; a plain non-zero test would accept either
    // one.
    if ((hdr.dwFlags & (DDSD_PIXELFORMAT | DDSD_CAPS)) != (DDSD_PIXELFORMAT | DDSD_CAPS))
        return Refuse(why, 8, "flags " + Hex(hdr.dwFlags), DDS_BAD_FLAGS);

    const uint32_t xSize = hdr.dwWidth;
    const uint32_t ySize = hdr.dwHeight;
    // Clearing the lowest set bit leaves zero only for a power of two or zero itself: 256 & 255 is
    // 0, 300 & 299 is 296. No return follows, so other sizes are not refused here.
    Report(!(xSize & (xSize - 1)), "!(xSize & (xSize-1))", __LINE__);
    Report(!(ySize & (ySize - 1)), "!(ySize & (ySize-1))", __LINE__);

    const STDDSLoadInfo* li = ChooseLayout(hdr);
    if (!li)
        return Refuse(why, 80,
                      "pixel format flags " + Hex(hdr.sPixelFormat.dwFlags) + ", code " +
                          Hex(hdr.sPixelFormat.dwFourCC) + ", " +
                          std::to_string(hdr.sPixelFormat.dwRGBBitCount) + " bits",
                      DDS_BAD_LAYOUT);
    // Zero passes the power-of-two checks and is caught here. The upper limit keeps the
    // conversions to int below in range.
    if (ySize == 0 || ySize > 0x7fffffff)
        return Refuse(why, 12, "height " + std::to_string(ySize), DDS_BAD_SIZE);
    if (xSize == 0 || xSize > 0x7fffffff)
        return Refuse(why, 16, "width " + std::to_string(xSize), DDS_BAD_SIZE);

    // The declared count, but never past the 1 x 1 level.
    int levels = (hdr.dwFlags & DDSD_MIPMAPCOUNT)
                     ? int(std::min<uint32_t>(hdr.dwMipMapCount, DDS_MAX_LEVELS))
                     : 1;
    // Counts the halvings of the longer edge down to 1: 256 x 64 gives 9 levels.
    int fullChain = 1;
    for (uint32_t edge = std::max(xSize, ySize); edge > 1; edge /= 2)
        ++fullChain;
    // A declared count of 0 becomes 1, and 12 levels for a 256 x 64 image become 9. The limit also
    // keeps the loop inside the levels array.
    levels = std::clamp(levels, 1, std::min(fullChain, DDS_MAX_LEVELS));

    int x = int(xSize);
    int y = int(ySize);
    const unsigned char* palette = nullptr;
    size_t firstRowStride = size_t(x) * li->blockBytes;

    if (li->compressed)
    {
        const size_t firstSize = DDSLevelSize(li, x, y);
        // The header's size is only compared. The bytes to read are worked out from the layout and
        // the edges.
        Report(firstSize == hdr.dwPitchOrLinearSize, "size == hdr.dwPitchOrLinearSize", __LINE__);
        Report(hdr.dwFlags & DDSD_LINEARSIZE, "hdr.dwFlags & DDSD_LINEARSIZE", __LINE__);
    }
    else if (li->palette)
    {
        Report(hdr.dwFlags & DDSD_PITCH, "hdr.dwFlags & DDSD_PITCH", __LINE__);
        Report(hdr.sPixelFormat.dwRGBBitCount == 8, "hdr.sPixelFormat.dwRGBBitCount == 8",
               __LINE__);
        Report(size_t(hdr.dwPitchOrLinearSize) * size_t(y) ==
                   size_t(x) * size_t(y) * li->blockBytes,
               "size == x * y * li->blockBytes", __LINE__);
        // Rows of the first level may be padded to the pitch; never read them narrower than
        // the image.
        if ((hdr.dwFlags & DDSD_PITCH) && hdr.dwPitchOrLinearSize > uint32_t(x))
            firstRowStride = hdr.dwPitchOrLinearSize;
        // The 256 entries of four bytes stand before the first level, so they must be taken before
        // the loop. Every value of an index byte has an entry.
        if (!cursor.View(256 * 4, &palette))
            return RefuseCut(why, cursor, DDS_TRUNCATED, "palette cut short");
    }

    image->info = li;
    image->width = x;
    image->height = y;
    for (int level = 0; level < levels; ++level)
    {
        // Only the first level can carry padding. An INDEX8 image 100 wide with a pitch of 104
        // reads 104 bytes per row and keeps 100.
        const size_t stride = level == 0 ? firstRowStride : size_t(x) * li->blockBytes;
        const size_t readSize = li->compressed ? DDSLevelSize(li, x, y) : stride * size_t(y);
        // A missing first level refuses the file; a later one just ends the chain, and levelCount
        // covers the levels that were complete.
        if (cursor.Remaining() < readSize)
        {
            if (level == 0)
                return Refuse(why, cursor.Position(),
                              "the first level needs " + std::to_string(readSize) + " bytes, " +
                                  std::to_string(cursor.Remaining()) + " left",
                              DDS_TRUNCATED);
            break;
        }
        const unsigned char* source = nullptr;
        cursor.View(readSize, &source);

        STDDSLevel& out = image->levels[level];
        out.width = x;
        out.height = y;
        // An offset, not a pointer, because the resize for each further level may move the
        // vector's memory.
        out.offset = image->data.size();
        if (li->palette)
        {
            // Every index becomes its four-byte palette entry.
            out.size = size_t(x) * size_t(y) * 4;
            image->data.resize(out.offset + out.size);
            unsigned char* dst = image->data.data() + out.offset;
            for (int row = 0; row < y; ++row)
                for (int col = 0; col < x; ++col, dst += 4)
                    memcpy(dst, palette + size_t(source[size_t(row) * stride + col]) * 4, 4);
        }
        else
        {
            out.size = li->compressed ? readSize : size_t(x) * size_t(y) * li->blockBytes;
            image->data.resize(out.offset + out.size);
            unsigned char* dst = image->data.data() + out.offset;
            // A compressed level has no pixel rows to walk, so it is copied as a single row of
            // readSize bytes.
            for (int row = 0; row < (li->compressed ? 1 : y); ++row)
            {
                const size_t bytesPerRow = li->compressed ? readSize : size_t(x) * li->blockBytes;
                memcpy(dst + row * bytesPerRow, source + row * stride, bytesPerRow);
            }
            // Runs on the copy, never on the const input. Uncompressed levels keep the row order
            // of the file.
            if (li->compressed)
                FlipDDSImage(dst, x, y, 1, out.size, li);
        }
        image->levelCount = level + 1;
        // An edge that has reached 1 stays there while the other shrinks: 8 x 2, 4 x 1, 2 x 1, 1 x
        // 1.
        x = DDSHalve(x);
        y = DDSHalve(y);
    }
    return DDS_OK;
}

const char* DescribeDDSResult(int result)
{
    switch (result)
    {
    case DDS_OK:
        return "decoded";
    case DDS_BAD_MAGIC:
        return "not a DDS file";
    case DDS_BAD_HEADER_SIZE:
        return "header size is not 124";
    case DDS_BAD_FLAGS:
        return "header flags lack the caps or pixel format";
    case DDS_BAD_LAYOUT:
        return "unsupported pixel layout";
    case DDS_BAD_SIZE:
        return "zero or too large width or height";
    case DDS_TRUNCATED:
        return "truncated";
    case DDS_NO_MEMORY:
        return "out of memory";
    default:
        return "unknown error";
    }
}
