/*
 * Bitmap and Targa decoding. Every size read from a file is checked against the bytes that are
 * really there before a pixel is copied, so a damaged file gives an error, never an over-read.
 */
#include "textures/TextureImage.h"

#include "platform/Platform.h"
#include "shared/ByteCursor.h"
#include "shared/MemoryFile.h"
#include "textures/DecodeRefusal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// The palette follows the 14-byte file header and the 40-byte information header: 14 + 40 = 54.
constexpr size_t BMP_PALETTE_OFFSET = 54;
constexpr uint32_t BMP_UNCOMPRESSED = 0; // the header's compression field for plain rows
// Plain 32-bit rows described by colour masks; image tools write them this way. The masks
// follow the 40-byte information header (also where the longer headers keep them).
constexpr uint32_t BMP_BIT_FIELDS = 3;
// The same offset as the palette, without a clash: the masks are read only for 32-bit pixels, and
// that depth has no palette entries.
constexpr size_t BMP_MASKS_OFFSET = 54;
// Seen as a little-endian number, this layout has blue in byte 0, green in byte 1 and red in byte
// 2, the positions that the 32-bit case of DecodeBMPBytes copies from.
constexpr uint32_t BMP_RED_MASK = 0x00ff0000u;
constexpr uint32_t BMP_GREEN_MASK = 0x0000ff00u;
constexpr uint32_t BMP_BLUE_MASK = 0x000000ffu;
} // namespace

// The image owns its pixels. Copying is deleted in the class, so no copy can delete the same
// buffer again.
STImage::~STImage()
{
    Free();
}

// Can be called repeatedly: the pointer is cleared and delete[] accepts null. Width, height and
// depth keep their values, so only data tells whether pixels are present.
void STImage::Free()
{
    delete[] data;
    data = nullptr;
}

// Works from the width and height fields, so a decoder must set both before the call. After a
// failure the fields stay as set and data is null.
bool STImage::Allocate(int bits)
{
    Free();
    // Must be stored before the size is worked out, because GetPixelBytes reads it.
    bitsPerPixel = bits;
    if (width <= 0 || height <= 0)
        return false;
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * uint64_t(GetPixelBytes());
    // The limit is 2^31 bytes: 32768 x 16384 at 4 bytes a pixel is exactly 2^31 and passes, 32768
    // x 32768 is refused. The 64-bit product cannot wrap, as both edges are below 2^31 and a pixel
    // has at most 4 bytes.
    if (bytes > (uint64_t(1) << 31))
        return false;
    data = new (std::nothrow) unsigned char[size_t(bytes)];
    return data != nullptr;
}

// Zero and -1 must stay distinct: zero is a valid depth without a palette, while callers test for
// a negative result to reject the depth altogether.
int BMPPaletteEntries(int bitsPerPixel)
{
    switch (bitsPerPixel)
    {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    case 24:
    case 32:
        return 0;
    default:
        return -1;
    }
}

// Checks the header fields, then locates palette and rows inside the caller's bytes, and only then
// touches the image. A file refused before that point leaves *image as it was; a failed Allocate
// leaves the new width and height without data. The pixels are copied, so the caller may free
// bytes afterwards.
int DecodeBMPBytes(const unsigned char* bytes, size_t size, STImage* image, std::string* why)
{
    CByteCursor cursor(bytes, size);
    char signature[2] = {};
    if (!cursor.ReadBytes(signature, 2) || signature[0] != 'B' || signature[1] != 'M')
        return Refuse(why, 0, "no \"BM\" signature", BMP_NOT_BITMAP);

    // The file header and the 40-byte information header; only these fields matter here.
    uint32_t pixelOffset = 0, compression = 0;
    // Signed, so that the negative height of a top-down bitmap is seen as negative and refused
    // below instead of passing for a huge row count.
    int32_t width = 0, height = 0;
    uint16_t bits = 0;
    cursor.Skip(8); // file size and the reserved words
    cursor.ReadU32(&pixelOffset);
    cursor.Skip(4); // information header size
    cursor.ReadI32(&width);
    cursor.ReadI32(&height);
    cursor.Skip(2); // planes
    cursor.ReadU16(&bits);
    cursor.ReadU32(&compression);
    cursor.Skip(20); // image size, resolution, colour counts
    // One test answers for the whole run of reads. Together with the signature they cover 2 + 8 +
    // 4 + 4 + 4 + 4 + 2 + 2 + 4 + 20 = 54 bytes, so a shorter file ends here.
    if (cursor.Failed())
        return RefuseCut(why, cursor, BMP_READ_ERROR);

    // Only plain rows are read: an encoded stream that happened to be long enough would
    // otherwise be taken for pixels.
    if (compression == BMP_BIT_FIELDS && bits == 32)
    {
        // The usual byte order spelled out as masks is the plain layout; any other is not.
        uint32_t red = 0, green = 0, blue = 0;
        cursor.Seek(BMP_MASKS_OFFSET);
        cursor.ReadU32(&red);
        cursor.ReadU32(&green);
        cursor.ReadU32(&blue);
        if (cursor.Failed())
            return RefuseCut(why, cursor, BMP_READ_ERROR);
        // The copy loop takes each colour from a fixed byte, so only this exact layout can pass;
        // with red and blue exchanged, the colours would come out swapped.
        if (red != BMP_RED_MASK || green != BMP_GREEN_MASK || blue != BMP_BLUE_MASK)
            return Refuse(why, BMP_MASKS_OFFSET, "colour masks other than 8-bit red, green, blue",
                          BMP_COMPRESSED);
    }
    else if (compression != BMP_UNCOMPRESSED)
        return Refuse(why, 30, "compression " + std::to_string(compression), BMP_COMPRESSED);
    const int paletteEntries = BMPPaletteEntries(bits);
    // Has to come before the palette is viewed: -1 converted to size_t would ask for an enormous
    // palette.
    if (paletteEntries < 0)
        return Refuse(why, 28, std::to_string(bits) + " bits per pixel", BMP_BAD_DEPTH);
    if (width <= 0)
        return Refuse(why, 18, "width " + std::to_string(width), BMP_BAD_SIZE);
    if (height <= 0)
        return Refuse(why, 22, "height " + std::to_string(height), BMP_BAD_SIZE);

    const unsigned char* palette = nullptr;
    // An 8-bit file needs 256 * 4 = 1024 bytes here; 24- and 32-bit files ask for zero bytes and
    // never use the pointer.
    if (!cursor.Seek(BMP_PALETTE_OFFSET) || !cursor.View(size_t(paletteEntries) * 4, &palette))
        return RefuseCut(why, cursor, BMP_READ_ERROR);

    // Rows are stored bottom-up, each padded to a multiple of 4 bytes. Neither product can
    // overflow 64 bits: width and height are below 2^31.
    const uint64_t rowBytes = ((uint64_t(width) * uint64_t(bits) + 31) / 32) * 4;
    const uint64_t pixelBytesInFile = rowBytes * uint64_t(height);
    if (pixelOffset > size)
        return Refuse(why, 10, "pixel offset " + std::to_string(pixelOffset) + " past the end",
                      BMP_READ_ERROR);
    const unsigned char* pixels = nullptr;
    cursor.Seek(pixelOffset);
    // Compared in 64 bits before the cast to size_t below, so a large product cannot shrink into a
    // size that seems to fit.
    if (pixelBytesInFile > cursor.Remaining())
        return Refuse(why, pixelOffset,
                      "the pixel rows need " + std::to_string(pixelBytesInFile) + " bytes, " +
                          std::to_string(cursor.Remaining()) + " left",
                      BMP_READ_ERROR);
    cursor.View(size_t(pixelBytesInFile), &pixels);

    image->width = width;
    image->height = height;
    if (!image->Allocate(bits))
        return Refuse(why, 18,
                      "no memory for " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels",
                      BMP_BAD_SIZE);

    // The decoded size, not the file's: an 8-bit pixel takes 1 byte in the file and 3 in the
    // image.
    const int pixelBytes = image->GetPixelBytes();
    for (int y = 0; y < height; ++y)
    {
        // File and image both run bottom-up, so row y goes to row y without a flip.
        const unsigned char* row = pixels + rowBytes * uint64_t(y);
        unsigned char* out = image->data + size_t(y) * size_t(width) * size_t(pixelBytes);
        for (int x = 0; x < width; ++x, out += pixelBytes)
        {
            int index = 0;
            // A break leads on to the palette lookup, a continue goes straight to the next pixel.
            // No default is needed, as BMPPaletteEntries has already turned away other depths.
            switch (bits)
            {
            case 1:
                // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 and shifts it
                // right by 5.
                index = (row[x >> 3] >> (7 - (x & 7))) & 1;
                break;
            case 4:
                // The left pixel of a pair is the high half: x = 4 takes the high and x = 5 the
                // low half of byte 2.
                index = (x & 1) ? (row[x >> 1] & 0x0f) : (row[x >> 1] >> 4);
                break;
            case 8:
                index = row[x];
                break;
            case 24:
                out[0] = row[x * 3 + 2];
                out[1] = row[x * 3 + 1];
                out[2] = row[x * 3 + 0];
                continue;
            case 32:
                out[0] = row[x * 4 + 2];
                out[1] = row[x * 4 + 1];
                out[2] = row[x * 4 + 0];
                out[3] = 255; // the fourth byte of a bitmap pixel is not trusted as alpha
                continue;
            }
            // The index cannot leave the palette: 1, 4 and 8 bits give at most 1, 15 and 255, and
            // the view above covered 2, 16 or 256 entries.
            const unsigned char* entry = palette + index * 4; // blue, green, red, unused
            out[0] = entry[2];
            out[1] = entry[1];
            out[2] = entry[0];
        }
    }
    return BMP_OK;
}

// Any failure of ReadTextureFile, a short read included, comes back as BMP_CANNOT_OPEN, and *why
// is then left alone.
int DecodeBMPFile(const char* path, STImage* image, std::string* why)
{
    unsigned char* data = nullptr;
    size_t size = 0;
    if (!ReadTextureFile(path, &data, &size))
        return BMP_CANNOT_OPEN;
    const int result = DecodeBMPBytes(data, size, image, why);
    free(data);
    return result;
}

int DecodeBMPMemory(STMemoryFile* file, STImage* image, std::string* why)
{
    int result = BMP_READ_ERROR;
    // Both bounds are needed: a negative position would point before the data, and one past the
    // size would turn the remaining length into a huge size_t.
    if (file->data && file->position >= 0 && file->position <= file->size)
        result = DecodeBMPBytes(reinterpret_cast<const unsigned char*>(file->data) + file->position,
                                size_t(file->size - file->position), image, why);
    // Must follow the decoding, which reads the entry's data in place.
    file->Release();
    return result;
}

// Compares the first 12 bytes with a fixed pattern, then reads size, depth and descriptor. The
// image is touched only once all pixel bytes are known to be present.
int DecodeTGABytes(const unsigned char* bytes, size_t size, STImage* image, std::string* why)
{
    // Identifier length, colour map type, image type 2 (uncompressed true colour), the colour
    // map's fields and the origin: all must be as here.
    static const unsigned char kHeader[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Runs parallel to kHeader by byte offset, so a mismatch at byte 2 is reported as the image
    // type.
    static const char* const kField[12] = {"identifier length",
                                           "colour map type",
                                           "image type",
                                           "colour map",
                                           "colour map",
                                           "colour map",
                                           "colour map",
                                           "colour map",
                                           "origin",
                                           "origin",
                                           "origin",
                                           "origin"};
    CByteCursor cursor(bytes, size);
    unsigned char header[12] = {};
    if (!cursor.ReadBytes(header, sizeof(header)))
        return RefuseCut(why, cursor, TGA_BAD_HEADER);
    for (size_t at = 0; at < sizeof(header); ++at)
        if (header[at] != kHeader[at])
            return Refuse(why, at,
                          std::string(kField[at]) + " " + std::to_string(header[at]) +
                              ", expected " + std::to_string(kHeader[at]),
                          TGA_BAD_HEADER);

    uint16_t width = 0, height = 0;
    uint8_t bits = 0, descriptor = 0;
    if (!cursor.ReadU16(&width) || !cursor.ReadU16(&height) || !cursor.ReadU8(&bits) ||
        !cursor.ReadU8(&descriptor))
        return RefuseCut(why, cursor, TGA_TRUNCATED);
    // This bit says that the file's first row is the top one; the copy loop then reads the rows in
    // reverse.
    const bool topDown = (descriptor & 0x20) != 0;
    if (width == 0)
        return Refuse(why, 12, "width 0", TGA_BAD_SIZE);
    if (height == 0)
        return Refuse(why, 14, "height 0", TGA_BAD_SIZE);
    if (bits != 24 && bits != 32)
        return Refuse(why, 16, std::to_string(bits) + " bits per pixel", TGA_BAD_SIZE);

    // Only 3 or 4 after the depth check, the same as GetPixelBytes gives. Targa rows have no
    // padding, so one rowBytes serves both file and image.
    const size_t pixelBytes = size_t(bits / 8);
    const size_t rowBytes = size_t(width) * pixelBytes;
    const unsigned char* pixels = nullptr;
    if (!cursor.View(rowBytes * size_t(height), &pixels))
        return RefuseCut(why, cursor, TGA_TRUNCATED);

    image->width = width;
    image->height = height;
    if (!image->Allocate(bits))
        return Refuse(why, 12, "no memory for the pixels", TGA_BAD_SIZE);

    for (int y = 0; y < height; ++y)
    {
        // With 4 rows stored top-down, y = 0 takes file row 3 and y = 3 takes file row 0.
        const int sourceRow = topDown ? height - 1 - y : y;
        const unsigned char* in = pixels + size_t(sourceRow) * rowBytes;
        unsigned char* out = image->data + size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x, in += pixelBytes, out += pixelBytes)
        {
            // The file holds blue, green, red; unlike the bitmap decoder, this one keeps the
            // fourth byte as alpha.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            if (pixelBytes == 4)
                out[3] = in[3];
        }
    }
    return TGA_OK;
}

// Returns string literals, which the caller must not free; a value outside the enum gives a text
// too, never null.
const char* DescribeBMPResult(int result)
{
    switch (result)
    {
    case BMP_OK:
        return "decoded";
    case BMP_NOT_BITMAP:
        return "not a bitmap (no \"BM\" signature)";
    case BMP_READ_ERROR:
        return "truncated or unreadable";
    case BMP_CANNOT_OPEN:
        return "cannot be opened";
    case BMP_BAD_SIZE:
        return "width or height not positive";
    case BMP_BAD_DEPTH:
        return "unsupported bit depth";
    case BMP_COMPRESSED:
        return "compressed (only uncompressed bitmaps are read)";
    default:
        return "unknown error";
    }
}

const char* DescribeTGAResult(int result)
{
    switch (result)
    {
    case TGA_OK:
        return "decoded";
    case TGA_BAD_HEADER:
        return "not an uncompressed true-colour Targa image";
    case TGA_BAD_SIZE:
        return "zero size or a depth other than 24 or 32 bits";
    case TGA_TRUNCATED:
        return "truncated";
    default:
        return "unknown error";
    }
}

// Seeks to the end to learn the length, then reads everything in one call. *data and *size are set
// only on success.
bool ReadTextureFile(const char* path, unsigned char** data, size_t* size)
{
    FILE* file = Sys_OpenFile(path, "rb");
    if (!file)
        return false;
    bool ok = fseek(file, 0, SEEK_END) == 0;
    const long length = ok ? ftell(file) : -1;
    ok = length >= 0 && fseek(file, 0, SEEK_SET) == 0;
    // The extra byte keeps the request above zero, since malloc(0) may return null. An empty file
    // thus succeeds with size 0, and the decoders refuse it.
    unsigned char* buffer = ok ? static_cast<unsigned char*>(malloc(size_t(length) + 1)) : nullptr;
    if (buffer && fread(buffer, 1, size_t(length), file) == size_t(length))
    {
        *data = buffer;
        *size = size_t(length);
        fclose(file);
        return true;
    }
    // Reached with a null buffer as well when seeking or malloc failed; free accepts that.
    free(buffer);
    fclose(file);
    return false;
}
