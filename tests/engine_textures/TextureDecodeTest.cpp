// Texture decoding without a GL context: bitmaps, Targa images, DDS headers, levels and flips,
// the S3TC encoder through a round trip, and the choice of the file kind by name.
#include "textures/DDSImage.h"
#include "textures/DXTEncoder.h"
#include "textures/TextureFileLoader.h"
#include "textures/TextureImage.h"
#include "textures/TextureWriter.h"

#include "DXTReference.h"
#include "shared/Diagnostics.h"
#include "shared/MemoryFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

// Overwrites four bytes already in the vector, lowest byte first, as bitmap and DDS headers store
// their numbers. Nothing checks the range, so the vector must reach at least at + 4 bytes. Poking
// 54 at byte 10 gives 0x36, 0, 0, 0 in bytes 10 to 13.
void PokeU32(Bytes* bytes, size_t at, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        (*bytes)[at + k] = uint8_t(value >> (8 * k));
}

// The condition has to match the whole text, and the source has to be the texture loader, so a
// report with the same wording from elsewhere does not count.
bool Reported(const CDiagnosticCapture& capture, const std::string& text)
{
    for (const auto& report : capture.GetReports())
        if (report.condition == text && report.source == "Include\\TextureFileLoader")
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Bitmaps

struct STBitmapCase
{
    // The widths are picked so that rows do not end on a 4-byte boundary: 13 one-bit pixels fill 2
    // bytes, 5 four-bit pixels fill 3, 7 eight-bit pixels fill 7 and 5 pixels of 24 bits fill 15.
    // The 32-bit case needs no padding at any width.
    int bits;
    int width;
    int height;
};

class BitmapDepth : public ::testing::TestWithParam<STBitmapCase>
{
};

TEST_P(BitmapDepth, DecodesEveryPixelOfAPaddedFile)
{
    const STBitmapCase c = GetParam();
    // Depths of 1, 4 and 8 bits give 2, 16 and 256 palette entries. Zero marks the direct-colour
    // depths, and the later branches test for that.
    const int entries = c.bits <= 8 ? 1 << c.bits : 0;
    Bytes palette(size_t(entries) * 4);
    for (int e = 0; e < entries; ++e)
    {
        // The three channels follow different formulas, so a swapped pair shows up in the
        // comparison. With 256 entries the products pass 255 and wrap, which does no harm since
        // the expected colours are read back from this same table.
        palette[e * 4 + 0] = uint8_t(e * 7);     // blue
        palette[e * 4 + 1] = uint8_t(e * 3 + 1); // green
        palette[e * 4 + 2] = uint8_t(255 - e);   // red
        palette[e * 4 + 3] = 0xcc;               // unused
    }
    // The encoder takes one whole byte per palette index even for 1 and 4 bits, so packing indices
    // into bits is its job and is tested along with the decoder's unpacking.
    const int sourceBytes = c.bits == 32 ? 4 : c.bits == 24 ? 3 : 1;
    Bytes pixels(size_t(c.width) * c.height * sourceBytes);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
        {
            unsigned char* p = &pixels[(size_t(y) * c.width + x) * sourceBytes];
            // The remainder keeps each index inside the palette: at 1 bit, x = 1 and y = 0 give 3
            // % 2 = 1. The different steps for x and y make shifted rows or columns visible.
            if (entries)
                p[0] = uint8_t((x * 3 + y * 5) % entries);
            else
            {
                p[0] = uint8_t(x * 40);
                p[1] = uint8_t(y * 60 + 1);
                p[2] = uint8_t(x + y + 2);
                if (sourceBytes == 4)
                    p[3] = 7; // the decoder ignores it
            }
        }

    Bytes file;
    ASSERT_TRUE(EncodeBMP(c.width, c.height, c.bits, pixels.data(), palette.data(), &file));
    // Rows are rounded up to whole 32-bit words. Five 24-bit pixels take 120 bits, so (120 + 31) /
    // 32 = 4 words, or 16 bytes, of which the last is padding.
    const size_t rowBytes = ((size_t(c.width) * c.bits + 31) / 32) * 4;
    // The 54 bytes are the 14-byte file header and the 40-byte info header. The 1-bit case comes
    // to 54 + 8 + 3 * 4 = 74 bytes.
    EXPECT_EQ(file.size(), 54 + palette.size() + rowBytes * c.height);

    STImage image;
    ASSERT_EQ(DecodeBMPBytes(file.data(), file.size(), &image), BMP_OK);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    // The image keeps the depth of the file even where the pixels were expanded, so this value
    // cannot be used to work out the size of the decoded data for palette images.
    EXPECT_EQ(image.bitsPerPixel, c.bits);
    // Palette images come out as three bytes per pixel, the same as 24-bit ones; a 32-bit source
    // gives four.
    const int outBytes = c.bits == 32 ? 4 : 3;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
        {
            // Input and output are indexed with the same x and y, so the encoder and decoder must
            // agree on the row order as well as on the values.
            const unsigned char* in = &pixels[(size_t(y) * c.width + x) * sourceBytes];
            const unsigned char* out = image.data + (size_t(y) * c.width + x) * outBytes;
            const unsigned char* expected = in;
            unsigned char fromPalette[3];
            if (entries)
            {
                // Palette entries are stored blue first while decoded pixels are red first, hence
                // the reversal. Index 1 is stored as 7, 4, 254 and must decode to 254, 4, 7.
                const unsigned char* e = &palette[in[0] * 4];
                fromPalette[0] = e[2];
                fromPalette[1] = e[1];
                fromPalette[2] = e[0];
                expected = fromPalette;
            }
            // A fatal assertion ends the test at the first wrong pixel, instead of repeating the
            // failure for the rest of the image.
            ASSERT_EQ(out[0], expected[0]) << "pixel " << x << "," << y;
            ASSERT_EQ(out[1], expected[1]) << "pixel " << x << "," << y;
            ASSERT_EQ(out[2], expected[2]) << "pixel " << x << "," << y;
            if (outBytes == 4)
            {
                // The source byte was 7, so 255 here proves that the decoder fills in full opacity
                // and does not copy the fourth byte.
                ASSERT_EQ(out[3], 255);
            }
        }
}

// The name generator labels the cases by depth, as in 1bit or 24bit. Test names must be unique
// within the suite, so a second case of the same depth would need a longer name.
INSTANTIATE_TEST_SUITE_P(Depths, BitmapDepth,
                         ::testing::Values(STBitmapCase{1, 13, 3}, STBitmapCase{4, 5, 3},
                                           STBitmapCase{8, 7, 2}, STBitmapCase{24, 5, 3},
                                           STBitmapCase{32, 3, 2}),
                         [](const auto& info) { return std::to_string(info.param.bits) + "bit"; });

TEST(Bitmap, SkipsRowPaddingOfAHandMadeFile)
{
    // 1 x 2 pixels, 24 bits: each 3-byte row is padded with one byte (0xee here).
    Bytes file(54, 0);
    file[0] = 'B';
    file[1] = 'M';
    // Header fields by offset: pixel data start at 10, info header size at 14, width at 18, height
    // at 22, planes at 26 and bits per pixel at 28. Compression at 30 stays zero, meaning plain
    // rows, from the initial fill.
    PokeU32(&file, 10, 54);
    PokeU32(&file, 14, 40);
    PokeU32(&file, 18, 1);
    PokeU32(&file, 22, 2);
    file[26] = 1;
    file[28] = 24;
    // If the padding byte were taken for a pixel, the second row would start at 0xee and decode to
    // 5, 6, 238 instead of 4, 5, 6. Building the bytes by hand keeps an error shared by encoder
    // and decoder from hiding here.
    const unsigned char rows[] = {0x03, 0x02, 0x01, 0xee, 0x06, 0x05, 0x04, 0xee};
    file.insert(file.end(), rows, rows + sizeof(rows));

    STImage image;
    ASSERT_EQ(DecodeBMPBytes(file.data(), file.size(), &image), BMP_OK);
    const unsigned char expected[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(Bytes(image.data, image.data + 6), Bytes(expected, expected + 6));
}

// A 32-bit file whose header spells the plain byte order out as colour masks, with the longer
// header image tools write: it reads as the plain layout. Other masks stay refused.
TEST(Bitmap, ThirtyTwoBitsWithTheStandardColourMasksDecode)
{
    // The pixel rows start at 14 + 124 = 138. The masks at bytes 54 to 69 therefore lie inside
    // this longer header, and a reader that assumed rows at byte 54 would take them for pixels.
    constexpr size_t HEADER = 124, OFFSET = 14 + HEADER;
    Bytes file(OFFSET, 0);
    file[0] = 'B';
    file[1] = 'M';
    PokeU32(&file, 10, OFFSET);
    PokeU32(&file, 14, HEADER);
    PokeU32(&file, 18, 2);
    PokeU32(&file, 22, 1);
    file[26] = 1;
    file[28] = 32;
    // Compression 3 means that colour masks describe the pixel layout. The next four values are
    // the red, green, blue and alpha masks, and read little-endian they match blue, green, red,
    // alpha in memory.
    PokeU32(&file, 30, 3);
    PokeU32(&file, 54, 0x00ff0000u);
    PokeU32(&file, 58, 0x0000ff00u);
    PokeU32(&file, 62, 0x000000ffu);
    PokeU32(&file, 66, 0xff000000u);
    const unsigned char rows[] = {0x03, 0x02, 0x01, 0x80, 0x06, 0x05, 0x04, 0x80};
    file.insert(file.end(), rows, rows + sizeof(rows));

    STImage image;
    ASSERT_EQ(DecodeBMPBytes(file.data(), file.size(), &image), BMP_OK);
    // The stored fourth byte is 0x80 in both pixels, yet 255 is expected: an alpha mask does not
    // make the decoder use the stored alpha.
    const unsigned char expected[] = {1, 2, 3, 255, 4, 5, 6, 255};
    EXPECT_EQ(Bytes(image.data, image.data + 8), Bytes(expected, expected + 8));

    // Exchanging the red and blue masks describes a red-first layout. It has to be refused, since
    // decoding it as the plain layout would swap the two channels without notice.
    PokeU32(&file, 54, 0x000000ffu);
    PokeU32(&file, 62, 0x00ff0000u);
    std::string why;
    EXPECT_EQ(DecodeBMPBytes(file.data(), file.size(), &image, &why), BMP_COMPRESSED);
    EXPECT_EQ(why, "at byte 54: colour masks other than 8-bit red, green, blue");
}

// The starting file is one 24-bit pixel: 54 header bytes and a 4-byte padded row, 58 in all. That
// explains the numbers left in the messages, such as 3 after one byte is dropped, or 4 where an
// 8-bit palette would need 256 * 4 = 1024.
TEST(Bitmap, ReportsDamagedFilesAndWhereTheyWentWrong)
{
    const unsigned char pixel[3] = {1, 2, 3};
    Bytes good;
    ASSERT_TRUE(EncodeBMP(1, 1, 24, pixel, nullptr, &good));

    struct
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. A damage step
        // that needs outside values would not convert to this type.
        void (*damage)(Bytes*);
        int result;
        const char* where;
    } cases[] = {
        {"no signature", [](Bytes* b) { (*b)[0] = 'X'; }, BMP_NOT_BITMAP,
         "at byte 0: no \"BM\" signature"},
        {"16 bits", [](Bytes* b) { (*b)[28] = 16; }, BMP_BAD_DEPTH,
         "at byte 28: 16 bits per pixel"},
        // Encoded data long enough to pass for rows is refused before it is read as pixels.
        {"RLE8", [](Bytes* b) { (*b)[28] = 8, PokeU32(b, 30, 1), b->resize(2000); }, BMP_COMPRESSED,
         "at byte 30: compression 1"},
        {"RLE4", [](Bytes* b) { (*b)[28] = 4, PokeU32(b, 30, 2), b->resize(2000); }, BMP_COMPRESSED,
         "at byte 30: compression 2"},
        {"bit fields", [](Bytes* b) { PokeU32(b, 30, 3); }, BMP_COMPRESSED,
         "at byte 30: compression 3"},
        {"truncated pixels", [](Bytes* b) { b->pop_back(); }, BMP_READ_ERROR,
         "at byte 54: the pixel rows need 4 bytes, 3 left"},
        {"truncated header", [](Bytes* b) { b->resize(30); }, BMP_READ_ERROR,
         "at byte 30: a uint32 needs 4 bytes, 0 left"},
        {"truncated palette", [](Bytes* b) { (*b)[28] = 8; }, BMP_READ_ERROR,
         "at byte 54: a block needs 1024 bytes, 4 left"},
        {"pixel offset past the end", [](Bytes* b) { PokeU32(b, 10, 5000); }, BMP_READ_ERROR,
         "at byte 10: pixel offset 5000 past the end"},
        {"zero width", [](Bytes* b) { PokeU32(b, 18, 0); }, BMP_BAD_SIZE, "at byte 18: width 0"},
        {"top-down", [](Bytes* b) { PokeU32(b, 22, uint32_t(-1)); }, BMP_BAD_SIZE,
         "at byte 22: height -1"},
        {"huge",
         [](Bytes* b)
         {
             // A row takes 6442450944 bytes, and 2147483647 such rows give the total in the
             // message. It fits an unsigned 64-bit number but not a signed one, and 32-bit
             // arithmetic would wrap to a size that might pass the length check.
             PokeU32(b, 18, 0x7fffffff);
             PokeU32(b, 22, 0x7fffffff);
         },
         BMP_READ_ERROR, "at byte 54: the pixel rows need 13835058048839712768 bytes, 4 left"},
    };
    for (const auto& c : cases)
    {
        // Each case damages its own copy, so the faults do not add up and the order of the table
        // does not matter.
        Bytes file = good;
        c.damage(&file);
        STImage image;
        std::string why;
        EXPECT_EQ(DecodeBMPBytes(file.data(), file.size(), &image, &why), c.result) << c.what;
        // Comparing the text as well as the code pins down which check refused the file, since
        // several cases share one result code.
        EXPECT_EQ(why, c.where) << c.what;
    }
    STImage image;
    EXPECT_EQ(DecodeBMPFile("no/such/folder/missing.bmp", &image), BMP_CANNOT_OPEN);
}

// DecodeBMPMemory takes over the buffer of the entry whether or not decoding works, so a caller
// must not use file.data after the call.
TEST(Bitmap, MemoryFormDecodesAndReleasesTheEntry)
{
    const unsigned char pixel[3] = {9, 8, 7};
    Bytes good;
    ASSERT_TRUE(EncodeBMP(1, 1, 24, pixel, nullptr, &good));
    for (const bool damaged : {false, true})
    {
        STMemoryFile file;
        file.size = int(good.size());
        // The buffer is a separate malloc copy because the decoder releases it; handing over the
        // storage of the vector would have it freed twice.
        file.data = static_cast<char*>(malloc(good.size()));
        memcpy(file.data, good.data(), good.size());
        if (damaged)
            file.data[0] = 'X';
        STImage image;
        EXPECT_EQ(DecodeBMPMemory(&file, &image), damaged ? BMP_NOT_BITMAP : BMP_OK);
        EXPECT_EQ(file.data, nullptr); // released on both paths; a second release is harmless
        file.Release();
    }
}

TEST(Bitmap, TheBuiltErrorTextureDecodes)
{
    STImage image;
    // The path is joined at compile time, so MRVN_RUN_DIR must be a string literal naming the run
    // folder, and the texture has to be there before this test runs.
    ASSERT_EQ(DecodeBMPFile(MRVN_RUN_DIR "/Textures/Error.bmp", &image), BMP_OK);
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 64);
}

TEST(MemoryFile, ReadAndSeekStayInsideTheData)
{
    STMemoryFile file;
    char out[8] = {};
    EXPECT_EQ(file.Read(out, 1, 4), 0); // no data
    EXPECT_FALSE(file.Seek(0));

    file.data = static_cast<char*>(malloc(6));
    memcpy(file.data, "abcdef", 6);
    file.size = 6;
    // The result is a number of bytes, unlike fread, which counts items: two items of two bytes
    // return 4.
    EXPECT_EQ(file.Read(out, 2, 2), 4);
    EXPECT_EQ(std::string(out, 4), "abcd");
    // One item of four bytes is asked for with two left, and the two are still copied. A caller
    // must compare the result with the full byte count to notice a short read.
    EXPECT_EQ(file.Read(out, 4, 1), 2); // clipped to what remains
    EXPECT_EQ(std::string(out, 2), "ef");
    EXPECT_EQ(file.Read(out, 1, 1), 0); // at the end
    EXPECT_FALSE(file.Seek(1));         // no seek once at the end
    EXPECT_EQ(file.position, 6);

    // The position is set directly because Seek refuses to move once the data is used up, even
    // back to an offset inside it.
    file.position = 0;
    EXPECT_TRUE(file.Seek(100)); // beyond the data: to its end
    EXPECT_EQ(file.position, 6);
    file.position = 2;
    EXPECT_FALSE(file.Seek(-1));
    EXPECT_EQ(file.position, 2);
    // Offsets count from the start of the data. Were they relative, moving 5 on from position 2
    // would pass the end and stop at 6, not 5.
    EXPECT_TRUE(file.Seek(5));
    EXPECT_EQ(file.position, 5);

    file.Release();
    EXPECT_EQ(file.data, nullptr);
    file.Release();
}

// ---------------------------------------------------------------------------------------------
// Targa images

struct STTargaCase
{
    int bits;
    bool topDown;
};

class TargaKind : public ::testing::TestWithParam<STTargaCase>
{
};

TEST_P(TargaKind, DecodesBottomUpWhateverTheOrigin)
{
    const STTargaCase c = GetParam();
    const int width = 5, height = 3, pixelBytes = c.bits / 8;
    Bytes pixels(size_t(width) * height * pixelBytes);
    // The step of 11 is odd, so the at most 60 bytes all differ modulo 256, and any swapped
    // channel, pixel or row changes the comparison.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 11 + 3);

    Bytes file;
    ASSERT_TRUE(EncodeTGA(width, height, c.bits, pixels.data(), c.topDown, &file));
    // Targa rows have no padding, unlike bitmap rows: the 24-bit case is 18 + 5 * 3 * 3 = 63
    // bytes.
    ASSERT_EQ(file.size(), 18 + pixels.size());
    // The first stored pixel is the top-left one for top-down files, in blue-green-red order.
    const unsigned char* first = &pixels[c.topDown ? size_t(height - 1) * width * pixelBytes : 0];
    // In memory the bottom row comes first, so the top-left pixel of the 24-bit image starts at 2
    // * 5 * 3 = 30. Its blue byte, pixels[32], must be the first byte after the 18-byte header.
    EXPECT_EQ(file[18], first[2]);
    EXPECT_EQ(file[20], first[0]);

    STImage image;
    ASSERT_EQ(DecodeTGABytes(file.data(), file.size(), &image), TGA_OK);
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    // Both origins must give back the same bottom-first, red-first bytes. The 32-bit cases compare
    // the fourth byte too, so here alpha is kept, not replaced as for bitmaps.
    EXPECT_EQ(Bytes(image.data, image.data + pixels.size()), pixels);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TargaKind,
                         ::testing::Values(STTargaCase{24, false}, STTargaCase{24, true},
                                           STTargaCase{32, false}, STTargaCase{32, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.bits) +
                                    (info.param.topDown ? "TopDown" : "BottomUp");
                         });

// The good file has 18 header bytes and 12 pixel bytes. A cut inside the first 12 bytes counts as
// a bad header, while a cut in the size fields or pixels counts as truncated. Width and height are
// 2, so clearing their low byte alone makes them zero.
TEST(Targa, RejectsWhatItCannotRead)
{
    const unsigned char pixels[12] = {};
    Bytes good;
    ASSERT_TRUE(EncodeTGA(2, 2, 24, pixels, false, &good));
    struct
    {
        const char* what;
        void (*damage)(Bytes*);
        int result;
        const char* where;
    } cases[] = {
        {"image identifier", [](Bytes* b) { (*b)[0] = 1; }, TGA_BAD_HEADER,
         "at byte 0: identifier length 1, expected 0"},
        {"colour map", [](Bytes* b) { (*b)[1] = 1; }, TGA_BAD_HEADER,
         "at byte 1: colour map type 1, expected 0"},
        {"run-length type 10", [](Bytes* b) { (*b)[2] = 10; }, TGA_BAD_HEADER,
         "at byte 2: image type 10, expected 2"},
        {"origin fields", [](Bytes* b) { (*b)[8] = 1; }, TGA_BAD_HEADER,
         "at byte 8: origin 1, expected 0"},
        {"short header", [](Bytes* b) { b->resize(5); }, TGA_BAD_HEADER,
         "at byte 0: a block needs 12 bytes, 5 left"},
        {"16 bits", [](Bytes* b) { (*b)[16] = 16; }, TGA_BAD_SIZE, "at byte 16: 16 bits per pixel"},
        {"zero width", [](Bytes* b) { (*b)[12] = 0; }, TGA_BAD_SIZE, "at byte 12: width 0"},
        {"zero height", [](Bytes* b) { (*b)[14] = 0; }, TGA_BAD_SIZE, "at byte 14: height 0"},
        {"short size block", [](Bytes* b) { b->resize(15); }, TGA_TRUNCATED,
         "at byte 14: a uint16 needs 2 bytes, 1 left"},
        {"short pixels", [](Bytes* b) { b->pop_back(); }, TGA_TRUNCATED,
         "at byte 18: a block needs 12 bytes, 11 left"},
    };
    for (const auto& c : cases)
    {
        Bytes file = good;
        c.damage(&file);
        STImage image;
        std::string why;
        EXPECT_EQ(DecodeTGABytes(file.data(), file.size(), &image, &why), c.result) << c.what;
        EXPECT_EQ(why, c.where) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// DDS headers and levels

Bytes MakeDDS(int width, int height, int levels, const STDDSLoadInfo* layout, size_t dataBytes)
{
    Bytes file;
    // The header fills the first 128 bytes: the 4-byte magic and 124 bytes of fields. The data
    // size is given separately from the level count so that tests can build files too short or too
    // long for what they declare.
    WriteDDSHeader(width, height, levels, layout, &file);
    for (size_t i = 0; i < dataBytes; ++i)
        file.push_back(uint8_t(i));
    return file;
}

TEST(DDS, DXT1MipChainHasTheBlockSizes)
{
    // DXT1 stores 8 bytes per 4 x 4 block: the first level has 64 * 32 blocks, or 16384 bytes.
    // From the 4 x 2 level on, one block is the least that can be stored, so the size stays at 8.
    const size_t sizes[9] = {16384, 4096, 1024, 256, 64, 16, 8, 8, 8};
    size_t total = 0;
    for (size_t s : sizes)
        total += s;
    const Bytes file = MakeDDS(256, 128, 9, &loadInfoDXT1, total);

    // The capture has to exist before the decode it watches. An empty list shows that a
    // well-formed chain passes without warnings.
    CDiagnosticCapture capture;
    STDDSImage image;
    ASSERT_EQ(DecodeDDSBytes(file.data(), file.size(), &image), DDS_OK);
    EXPECT_TRUE(capture.GetReports().empty());
    EXPECT_EQ(image.info, &loadInfoDXT1);
    ASSERT_EQ(image.levelCount, 9);
    int w = 256, h = 128;
    for (int level = 0; level < 9; ++level)
    {
        EXPECT_EQ(image.levels[level].width, w) << level;
        EXPECT_EQ(image.levels[level].height, h) << level;
        EXPECT_EQ(image.levels[level].size, sizes[level]) << level;
        // Each side halves until it reaches 1 and then stays there: after 4 x 2 come 2 x 1 and 1 x
        // 1.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
}

TEST(DDS, KeepsTheLevelsThatAreThere)
{
    // 8 x 8 DXT5: 64 + 16 + 16 + 16 bytes for the full chain of 4 levels.
    struct
    {
        const char* what;
        int declaredLevels;
        size_t dataBytes;
        int result;
        int levels;
    } cases[] = {
        {"single level", 1, 64, DDS_OK, 1},
        {"full chain", 4, 112, DDS_OK, 4},
        {"more levels than the chain", 9, 400, DDS_OK, 4},
        {"last level missing", 4, 100, DDS_OK, 3},
        {"first level incomplete", 4, 63, DDS_TRUNCATED, 0},
    };
    // The 100-byte case holds 64 + 16 + 16 = 96 bytes of complete levels; the 4 bytes over are too
    // few for the last block, so that level is dropped and the decode still succeeds. A first
    // level short by one byte leaves nothing to show and fails.
    for (const auto& c : cases)
    {
        const Bytes file = MakeDDS(8, 8, c.declaredLevels, &loadInfoDXT5, c.dataBytes);
        STDDSImage image;
        EXPECT_EQ(DecodeDDSBytes(file.data(), file.size(), &image), c.result) << c.what;
        EXPECT_EQ(image.levelCount, c.levels) << c.what;
    }
}

TEST(DDS, RejectsBadHeadersWithTheirReports)
{
    struct
    {
        const char* what;
        void (*damage)(Bytes*);
        int result;
        // A null report means that the case does not look at the reports, not that there must be
        // none.
        const char* report;
        const char* where;
    } cases[] = {
        {"magic", [](Bytes* b) { (*b)[0] = 'X'; }, DDS_BAD_MAGIC, "hdr.dwMagic == DDS_MAGIC",
         "at byte 0: magic 0x20534458"},
        {"no magic", [](Bytes* b) { b->resize(3); }, DDS_TRUNCATED, nullptr,
         "at byte 0: no room for the magic"},
        {"header size", [](Bytes* b) { PokeU32(b, 4, 100); }, DDS_BAD_HEADER_SIZE,
         "hdr.dwSize == 124", "at byte 4: header size 100"},
        {"short header", [](Bytes* b) { b->resize(90); }, DDS_TRUNCATED, nullptr,
         "header cut short at byte 88: a uint32 needs 4 bytes, 2 left"},
        {"no pixel format flag", [](Bytes* b) { PokeU32(b, 8, 0x1 | 0x80000); }, DDS_BAD_FLAGS,
         nullptr, "at byte 8: flags 0x80001"},
        {"unknown code", [](Bytes* b) { (*b)[87] = '2'; }, DDS_BAD_LAYOUT, nullptr,
         "at byte 80: pixel format flags 0x4, code 0x32545844, 0 bits"},
        {"zero height", [](Bytes* b) { PokeU32(b, 12, 0); }, DDS_BAD_SIZE, nullptr,
         "at byte 12: height 0"},
        {"cut first level", [](Bytes* b) { b->pop_back(); }, DDS_TRUNCATED, nullptr,
         "at byte 128: the first level needs 128 bytes, 127 left"},
        {"width not a power of two", [](Bytes* b) { PokeU32(b, 16, 12); }, DDS_OK,
         "!(xSize & (xSize-1))", ""},
        {"wrong linear size", [](Bytes* b) { PokeU32(b, 20, 7); }, DDS_OK,
         "size == hdr.dwPitchOrLinearSize", ""},
    };
    for (const auto& c : cases)
    {
        // A 16 x 16 DXT1 level is 16 blocks of 8 bytes, exactly 128, so dropping one byte cuts the
        // first level. With the width poked to 12 it needs just 96, which is why that case decodes
        // and merely reports.
        Bytes file = MakeDDS(16, 16, 1, &loadInfoDXT1, 128);
        c.damage(&file);
        // A new capture for each case keeps a report from an earlier one from satisfying the check
        // below.
        CDiagnosticCapture capture;
        STDDSImage image;
        std::string why;
        EXPECT_EQ(DecodeDDSBytes(file.data(), file.size(), &image, &why), c.result) << c.what;
        EXPECT_EQ(why, c.where) << c.what;
        if (c.report)
        {
            EXPECT_TRUE(Reported(capture, c.report)) << c.what;
        }
    }
}

TEST(DDS, UncompressedLayoutsAreChosenByMasks)
{
    struct
    {
        const STDDSLoadInfo* layout;
        size_t dataBytes;
    } cases[] = {{&loadInfoBGRA8, 16}, {&loadInfoBGR5A1, 8}, {&loadInfoBGR565, 8}};
    for (const auto& c : cases)
    {
        const Bytes file = MakeDDS(2, 2, 1, c.layout, c.dataBytes);
        STDDSImage image;
        ASSERT_EQ(DecodeDDSBytes(file.data(), file.size(), &image), DDS_OK);
        // The two 16-bit layouts have the same size and bit count, so the colour masks alone tell
        // them apart.
        EXPECT_EQ(image.info, c.layout);
        // Uncompressed data goes up as stored: no flip.
        EXPECT_EQ(image.data, Bytes(file.begin() + 128, file.end()));
    }
}

TEST(DDS, IndexedImagesExpandThroughThePalette)
{
    Bytes file;
    WriteDDSHeader(4, 1, 1, &loadInfoIndex8, &file);
    for (int e = 0; e < 256; ++e)
        for (int k = 0; k < 4; ++k)
            file.push_back(uint8_t(e + k));
    // The indices follow the 1024-byte palette. Index 255 covers the end of the table: its entry
    // wraps to 255, 0, 1, 2.
    const unsigned char indices[] = {2, 0, 255, 1};
    file.insert(file.end(), indices, indices + 4);

    CDiagnosticCapture capture;
    STDDSImage image;
    ASSERT_EQ(DecodeDDSBytes(file.data(), file.size(), &image), DDS_OK);
    EXPECT_TRUE(capture.GetReports().empty());
    // The layout still names the indexed format although the data now has four bytes per pixel, so
    // 4 indices become 16 bytes.
    EXPECT_EQ(image.info, &loadInfoIndex8);
    const unsigned char expected[] = {2, 3, 4, 5, 0, 1, 2, 3, 255, 0, 1, 2, 1, 2, 3, 4};
    EXPECT_EQ(image.data, Bytes(expected, expected + 16));
}

// ---------------------------------------------------------------------------------------------
// Flipping compressed levels, against blocks made by hand

TEST(DDSFlip, DXT1SwapsBlockRowsAndReversesIndexRows)
{
    // 8 x 8: blocks A B (top) and C D (bottom); colours 0xAn, index rows 0xn0..0xn3.
    Bytes data = {
        0xA1, 0xA1, 0xA1, 0xA1, 0x10, 0x11, 0x12, 0x13, // A
        0xA2, 0xA2, 0xA2, 0xA2, 0x20, 0x21, 0x22, 0x23, // B
        0xA3, 0xA3, 0xA3, 0xA3, 0x30, 0x31, 0x32, 0x33, // C
        0xA4, 0xA4, 0xA4, 0xA4, 0x40, 0x41, 0x42, 0x43, // D
    };
    // The colour endpoints travel with their block unchanged, since they hold no row order. Left
    // and right keep their places: C moves above A, not above B.
    const Bytes expected = {
        0xA3, 0xA3, 0xA3, 0xA3, 0x33, 0x32, 0x31, 0x30, // C flipped
        0xA4, 0xA4, 0xA4, 0xA4, 0x43, 0x42, 0x41, 0x40, // D flipped
        0xA1, 0xA1, 0xA1, 0xA1, 0x13, 0x12, 0x11, 0x10, // A flipped
        0xA2, 0xA2, 0xA2, 0xA2, 0x23, 0x22, 0x21, 0x20, // B flipped
    };
    FlipDDSImage(data.data(), 8, 8, 1, data.size(), &loadInfoDXT1);
    EXPECT_EQ(data, expected);
}

TEST(DDSFlip, SmallLevelsFlipInsideTheirBlock)
{
    struct
    {
        int width;
        int height;
        Bytes indexRowsAfter; // bytes 4-7 of the (first) block
    } cases[] = {
        {4, 4, {0x13, 0x12, 0x11, 0x10}}, // one block row: still flipped inside
        {4, 2, {0x11, 0x10, 0x12, 0x13}}, // two pixel rows used
        {2, 2, {0x11, 0x10, 0x12, 0x13}}, // narrower than a block
        {1, 1, {0x10, 0x11, 0x12, 0x13}}, // nothing to flip
    };
    for (const auto& c : cases)
    {
        // Each of the four index bytes covers one pixel row. At height 2 the first two are swapped
        // and the others stay put; reversing all four would bring unused rows into the visible
        // part.
        Bytes block = {0xA1, 0xA1, 0xA1, 0xA1, 0x10, 0x11, 0x12, 0x13};
        FlipDDSImage(block.data(), c.width, c.height, 1, block.size(), &loadInfoDXT1);
        EXPECT_EQ(Bytes(block.begin() + 4, block.end()), c.indexRowsAfter)
            << c.width << "x" << c.height;
    }

    // 2 x 8: two block rows of one block each; swapped and each flipped.
    Bytes column = {0xA1, 0xA1, 0xA1, 0xA1, 0x10, 0x11, 0x12, 0x13,
                    0xA2, 0xA2, 0xA2, 0xA2, 0x20, 0x21, 0x22, 0x23};
    // A width of 2 still occupies one full block per row, so 16 bytes make two block rows.
    FlipDDSImage(column.data(), 2, 8, 1, column.size(), &loadInfoDXT1);
    EXPECT_EQ(column, (Bytes{0xA2, 0xA2, 0xA2, 0xA2, 0x23, 0x22, 0x21, 0x20, 0xA1, 0xA1, 0xA1, 0xA1,
                             0x13, 0x12, 0x11, 0x10}));
}

TEST(DDSFlip, DXT3ReversesAlphaWordsAndColourRows)
{
    // Each alpha row is a 16-bit word of four 4-bit values. The words change places whole, so 07
    // 08 comes first; reversing single bytes would give 08 07 and mix up the pixels within the
    // row.
    Bytes block = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                   0xC0, 0xC1, 0xC2, 0xC3, 0x10, 0x11, 0x12, 0x13};
    FlipDDSImage(block.data(), 4, 4, 1, block.size(), &loadInfoDXT3);
    EXPECT_EQ(block, (Bytes{0x07, 0x08, 0x05, 0x06, 0x03, 0x04, 0x01, 0x02, 0xC0, 0xC1, 0xC2, 0xC3,
                            0x13, 0x12, 0x11, 0x10}));
}

TEST(DDSFlip, DXT5RepacksTheThreeBitAlphaRows)
{
    // Alpha rows (12 bits each) 0xABC, 0x123, 0x456, 0x789: bytes 2-4 hold rows 0 and 1
    // (0x123ABC little-endian), bytes 5-7 rows 2 and 3 (0x789456).
    Bytes block = {0xF0, 0x0F, 0xBC, 0x3A, 0x12, 0x56, 0x94, 0x78,
                   0xC0, 0xC1, 0xC2, 0xC3, 0x10, 0x11, 0x12, 0x13};
    // Flipped: rows 3, 2 in bytes 2-4 (0x456789), rows 1, 0 in bytes 5-7 (0xABC123).
    const Bytes expected = {0xF0, 0x0F, 0x89, 0x67, 0x45, 0x23, 0xC1, 0xAB,
                            0xC0, 0xC1, 0xC2, 0xC3, 0x13, 0x12, 0x11, 0x10};
    // Row boundaries fall in the middle of bytes: 0x3A holds the top digit of 0xABC and the bottom
    // digit of 0x123. The rows must therefore be unpacked and repacked, while the two alpha
    // endpoints in front stay as they are.
    FlipDDSImage(block.data(), 4, 4, 1, block.size(), &loadInfoDXT5);
    EXPECT_EQ(block, expected);
}

// ---------------------------------------------------------------------------------------------
// The encoder and the loader's flip together: what the writer stores comes back upright.

class DXTRoundTrip : public ::testing::TestWithParam<int>
{
};

TEST_P(DXTRoundTrip, WrittenFileDecodesToTheImage)
{
    const int format = GetParam();
    const STDDSLoadInfo* layout = format == 1   ? &loadInfoDXT1
                                  : format == 3 ? &loadInfoDXT3
                                                : &loadInfoDXT5;
    // Two block rows are the least that test both parts of the flip, the swap of block rows and
    // the reversal inside each block.
    const int width = 16, height = 8;
    Bytes rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Colours on one line through colour space (what S3TC represents well).
            const float t = float(x + 2 * y) / 80.0f;
            unsigned char* p = &rgba[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(20 + 200 * t);
            p[1] = uint8_t(200 - 150 * t);
            p[2] = uint8_t(60 + 100 * t);
            // DXT1 can only store a pixel as opaque or transparent, so its pattern uses 0 and 255
            // and mixes both in each block. The other formats get a ramp that peaks at 7 * 32 + 15
            // = 239 and changes by 32 per row, which exposes rows in the wrong order.
            p[3] = format == 1 ? uint8_t(((x / 2 + y) % 2) ? 255 : 0) : uint8_t(y * 32 + x);
        }

    Bytes file;
    ASSERT_TRUE(EncodeDDS(width, height, rgba.data(), layout, true, &file));
    STDDSImage image;
    ASSERT_EQ(DecodeDDSBytes(file.data(), file.size(), &image), DDS_OK);
    // The chain runs 16 x 8, 8 x 4, 4 x 2, 2 x 1, 1 x 1.
    ASSERT_EQ(image.levelCount, 5);

    Bytes decoded(rgba.size());
    // Just the first level, at the start of the data, is decoded. It is compared with the source
    // row for row, so the row order of the writer and the flip of the loader must cancel out;
    // changing one alone breaks this.
    dxt_reference::DecodeImage(image.data.data(), width, height, format, decoded.data());
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        // DXT3 alpha moves in steps of 17, so rounding to the nearest is off by at most 8. A DXT5
        // block here spans 3 * 32 + 3 = 99, or steps of about 14 between its eight values.
        const int alphaTolerance = format == 1 ? 0 : 9;
        EXPECT_NEAR(decoded[i + 3], rgba[i + 3], alphaTolerance) << "pixel " << i / 4;
        // The reference decoder gives black for the transparent index, whatever the source colour
        // was.
        if (format == 1 && rgba[i + 3] == 0)
            continue; // transparent pixels carry no colour
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(decoded[i + k], rgba[i + k], 12) << "pixel " << i / 4 << " channel " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DXTRoundTrip, ::testing::Values(1, 3, 5),
                         [](const auto& info) { return "DXT" + std::to_string(info.param); });

// A single colour tends towards two equal endpoints, and then c0 > c1 fails in the reference
// decoder, which selects the three-colour mode. Index 3 would be transparent there, so the alpha
// check guards the choice of endpoints and indices.
TEST(DXTEncoder, FlatOpaqueBlockStaysInFourColourMode)
{
    unsigned char rgba[64];
    for (int i = 0; i < 16; ++i)
    {
        rgba[i * 4 + 0] = 128;
        rgba[i * 4 + 1] = 64;
        rgba[i * 4 + 2] = 32;
        rgba[i * 4 + 3] = 255;
    }
    unsigned char block[8];
    EncodeDXT1Block(rgba, block);
    unsigned char decoded[64];
    dxt_reference::DecodeDXT1(block, decoded);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(decoded[i * 4 + 3], 255) << "an opaque pixel became transparent";
        // The tolerances follow the 5-6-5 rounding: 128 becomes 16 in five bits and expands to
        // 132, off by 4, while 64 expands from six bits to 65.
        EXPECT_NEAR(decoded[i * 4 + 0], 128, 4);
        EXPECT_NEAR(decoded[i * 4 + 1], 64, 2);
        EXPECT_NEAR(decoded[i * 4 + 2], 32, 4);
    }
}

// ---------------------------------------------------------------------------------------------
// File kind by name

TEST(TextureKind, ExtensionsAreSearchedInOrderAndCaseMatters)
{
    // The extension is looked for anywhere in the name, with .bmp before .tga before .dds, so
    // a.dds.tga and a.tga.dds are both Targa. Just the all-lower and all-upper spellings match;
    // mixed case falls through to the other kind, as does a name without an extension.
    struct
    {
        const char* name;
        ETextureKind kind;
    } cases[] = {
        {"Textures/a.bmp", TEXTURE_KIND_BMP},
        {"Textures/a.BMP", TEXTURE_KIND_BMP},
        {"Textures/a.tga", TEXTURE_KIND_TGA},
        {"Textures/a.TGA", TEXTURE_KIND_TGA},
        {"Textures/a.dds", TEXTURE_KIND_DDS},
        {"Textures/a.DDS", TEXTURE_KIND_DDS},
        {"Textures/a.Dds", TEXTURE_KIND_OTHER},
        {"Textures/a.Bmp", TEXTURE_KIND_OTHER},
        {"a.bmp.dds", TEXTURE_KIND_BMP},
        {"a.tga.dds", TEXTURE_KIND_TGA},
        {"a.dds.tga", TEXTURE_KIND_TGA},
        {"SceneMap", TEXTURE_KIND_OTHER},
        {"", TEXTURE_KIND_OTHER},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseTextureKind(c.name), c.kind) << c.name;
}
} // namespace
