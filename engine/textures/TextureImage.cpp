/*
 * Bitmap and Targa decoding. Every size read from a file is checked against the bytes that are
 * really there before a pixel is copied, so a damaged file gives an error, never an over-read.
 */
#include "textures/TextureImage.h"

#include "platform/Platform.h"
#include "shared/MemoryFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
uint16_t ReadU16(const unsigned char* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t ReadU32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

constexpr size_t BMP_HEADER_BYTES = 54;
constexpr size_t BMP_PALETTE_OFFSET = 54;
constexpr uint32_t BMP_UNCOMPRESSED = 0; // the header's compression field for plain rows
constexpr size_t TGA_HEADER_BYTES = 18;
} // namespace

STImage::~STImage()
{
    Free();
}

void STImage::Free()
{
    delete[] data;
    data = nullptr;
}

bool STImage::Allocate(int bits)
{
    Free();
    bitsPerPixel = bits;
    if (width <= 0 || height <= 0)
        return false;
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * uint64_t(GetPixelBytes());
    if (bytes > (uint64_t(1) << 31))
        return false;
    data = new (std::nothrow) unsigned char[size_t(bytes)];
    return data != nullptr;
}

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

int DecodeBMPBytes(const unsigned char* bytes, size_t size, STImage* image)
{
    if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        return BMP_NOT_BITMAP;
    if (size < BMP_HEADER_BYTES)
        return BMP_READ_ERROR;

    const uint32_t pixelOffset = ReadU32(bytes + 10);
    const int32_t width = int32_t(ReadU32(bytes + 18));
    const int32_t height = int32_t(ReadU32(bytes + 22));
    const int bits = ReadU16(bytes + 28);
    // Only plain rows are read: an encoded stream that happened to be long enough would
    // otherwise be taken for pixels.
    if (ReadU32(bytes + 30) != BMP_UNCOMPRESSED)
        return BMP_COMPRESSED;

    const int paletteEntries = BMPPaletteEntries(bits);
    if (paletteEntries < 0)
        return BMP_BAD_DEPTH;
    if (width <= 0 || height <= 0)
        return BMP_BAD_SIZE;

    // Rows are stored bottom-up, each padded to a multiple of 4 bytes.
    const uint64_t rowBytes = ((uint64_t(width) * uint64_t(bits) + 31) / 32) * 4;
    const uint64_t paletteEnd = BMP_PALETTE_OFFSET + uint64_t(paletteEntries) * 4;
    if (paletteEnd > size || uint64_t(pixelOffset) + rowBytes * uint64_t(height) > size)
        return BMP_READ_ERROR;

    image->width = width;
    image->height = height;
    if (!image->Allocate(bits))
        return BMP_BAD_SIZE;

    const unsigned char* palette = bytes + BMP_PALETTE_OFFSET;
    const int pixelBytes = image->GetPixelBytes();
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* row = bytes + pixelOffset + rowBytes * uint64_t(y);
        unsigned char* out = image->data + size_t(y) * size_t(width) * size_t(pixelBytes);
        for (int x = 0; x < width; ++x, out += pixelBytes)
        {
            int index = 0;
            switch (bits)
            {
            case 1:
                index = (row[x >> 3] >> (7 - (x & 7))) & 1;
                break;
            case 4:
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
            const unsigned char* entry = palette + index * 4; // blue, green, red, unused
            out[0] = entry[2];
            out[1] = entry[1];
            out[2] = entry[0];
        }
    }
    return BMP_OK;
}

int DecodeBMPFile(const char* path, STImage* image)
{
    unsigned char* data = nullptr;
    size_t size = 0;
    if (!ReadTextureFile(path, &data, &size))
        return BMP_CANNOT_OPEN;
    const int result = DecodeBMPBytes(data, size, image);
    free(data);
    return result;
}

int DecodeBMPMemory(STMemoryFile* file, STImage* image)
{
    int result = BMP_READ_ERROR;
    if (file->data && file->position >= 0 && file->position <= file->size)
        result = DecodeBMPBytes(reinterpret_cast<const unsigned char*>(file->data) + file->position,
                                size_t(file->size - file->position), image);
    file->Release();
    return result;
}

int DecodeTGABytes(const unsigned char* bytes, size_t size, STImage* image)
{
    static const unsigned char kHeader[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (size < sizeof(kHeader) || memcmp(bytes, kHeader, sizeof(kHeader)) != 0)
        return TGA_BAD_HEADER;
    if (size < TGA_HEADER_BYTES)
        return TGA_TRUNCATED;

    const int width = ReadU16(bytes + 12);
    const int height = ReadU16(bytes + 14);
    const int bits = bytes[16];
    const bool topDown = (bytes[17] & 0x20) != 0;
    if (width == 0 || height == 0 || (bits != 24 && bits != 32))
        return TGA_BAD_SIZE;

    const size_t pixelBytes = size_t(bits / 8);
    const size_t rowBytes = size_t(width) * pixelBytes;
    if (size - TGA_HEADER_BYTES < rowBytes * size_t(height))
        return TGA_TRUNCATED;

    image->width = width;
    image->height = height;
    if (!image->Allocate(bits))
        return TGA_BAD_SIZE;

    for (int y = 0; y < height; ++y)
    {
        const int sourceRow = topDown ? height - 1 - y : y;
        const unsigned char* in = bytes + TGA_HEADER_BYTES + size_t(sourceRow) * rowBytes;
        unsigned char* out = image->data + size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x, in += pixelBytes, out += pixelBytes)
        {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            if (pixelBytes == 4)
                out[3] = in[3];
        }
    }
    return TGA_OK;
}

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

bool ReadTextureFile(const char* path, unsigned char** data, size_t* size)
{
    FILE* file = Sys_OpenFile(path, "rb");
    if (!file)
        return false;
    bool ok = fseek(file, 0, SEEK_END) == 0;
    const long length = ok ? ftell(file) : -1;
    ok = length >= 0 && fseek(file, 0, SEEK_SET) == 0;
    unsigned char* buffer = ok ? static_cast<unsigned char*>(malloc(size_t(length) + 1)) : nullptr;
    if (buffer && fread(buffer, 1, size_t(length), file) == size_t(length))
    {
        *data = buffer;
        *size = size_t(length);
        fclose(file);
        return true;
    }
    free(buffer);
    fclose(file);
    return false;
}
