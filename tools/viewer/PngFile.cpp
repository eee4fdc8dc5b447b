// PNG images with stored deflate blocks: writer and matching reader.
#include "PngFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{

const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// A stored block gives its length in 16 bits, so longer data has to be split.
constexpr size_t STORED_BLOCK_MAX = 65535;

// Works bit by bit without a table. The inversions on entry and exit cancel between calls, so an
// earlier result passed as crc continues that checksum over more data.
uint32_t Crc32(const unsigned char* data, size_t size, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        // The mask 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Both sums are reduced at each byte and so cannot overflow. The single byte 97 gives a = 98 and b
// = 98, hence 0x00620062.
uint32_t Adler32(const std::vector<unsigned char>& data)
{
    uint32_t a = 1, b = 0;
    for (unsigned char c : data)
    {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void PutBE32(std::vector<unsigned char>* out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<unsigned char>(v >> shift));
}

uint32_t GetBE32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The length counts the data alone, while the checksum covers type and data, which is why the two
// are joined first.
void PutChunk(std::vector<unsigned char>* out, const char type[4],
              const std::vector<unsigned char>& data)
{
    PutBE32(out, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out->insert(out->end(), typed.begin(), typed.end());
    PutBE32(out, Crc32(typed.data(), typed.size()));
}

} // namespace

bool WritePNG(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb)
{
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3)
        return false;
    // Each row starts with filter type 0.
    std::vector<unsigned char> raw;
    // One extra byte per row holds the filter type: a 2x2 image takes (6 + 1) * 2 = 14 bytes.
    raw.reserve((size_t(width) * 3 + 1) * size_t(height));
    for (int y = 0; y < height; ++y)
    {
        raw.push_back(0);
        const unsigned char* row = &rgb[size_t(y) * size_t(width) * 3];
        raw.insert(raw.end(), row, row + size_t(width) * 3);
    }
    // The zlib header: deflate with a 32K window, and a second byte that makes the pair, 0x7801, a
    // multiple of 31 as the format demands.
    std::vector<unsigned char> zlib = {0x78, 0x01};
    // Cuts the rows into blocks without regard to row ends: 70000 bytes become one block of 65535
    // and a last one of 4465.
    for (size_t at = 0; at < raw.size() || at == 0; at += STORED_BLOCK_MAX)
    {
        const size_t length = std::min(STORED_BLOCK_MAX, raw.size() - at);
        // Bit 0 marks the last block and the two type bits above it stay 0 for stored.
        zlib.push_back(at + length >= raw.size() ? 1 : 0);
        // The length goes low byte first, then its complement: 4465 is 0x1171, written 71 11 8E
        // EE.
        zlib.push_back(static_cast<unsigned char>(length));
        zlib.push_back(static_cast<unsigned char>(length >> 8));
        zlib.push_back(static_cast<unsigned char>(~length));
        zlib.push_back(static_cast<unsigned char>(~length >> 8));
        zlib.insert(zlib.end(), raw.begin() + long(at), raw.begin() + long(at + length));
        if (at + length >= raw.size())
            break;
    }
    // Taken over the uncompressed bytes, filter bytes included, and stored high byte first, unlike
    // the block lengths.
    PutBE32(&zlib, Adler32(raw));

    std::vector<unsigned char> file(SIGNATURE, SIGNATURE + 8);
    std::vector<unsigned char> header;
    PutBE32(&header, static_cast<uint32_t>(width));
    PutBE32(&header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, deflate, no interlace
    PutChunk(&file, "IHDR", header);
    PutChunk(&file, "IDAT", zlib);
    PutChunk(&file, "IEND", {});

    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool ok = fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose stands first so that it runs even after a short write; it can also report an error
    // from flushing buffered data.
    return fclose(out) == 0 && ok;
}

// Walks the chunks, joins the IDAT data, unpacks its stored blocks and strips the filter bytes.
// Use the outputs only on true: width and height are set as soon as a header is met, and rgb may
// hold some rows when a later one is refused.
bool ReadStoredPNG(const std::string& path, int* width, int* height,
                   std::vector<unsigned char>* rgb, std::string* why)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (file.size() < 8 || memcmp(file.data(), SIGNATURE, 8) != 0)
    {
        *why = path + " is not a PNG image";
        return false;
    }
    // One zlib stream may be spread over several IDAT chunks, so they are joined before any block
    // is parsed.
    std::vector<unsigned char> zlib;
    bool haveHeader = false;
    // Twelve bytes is the smallest chunk: length, type and checksum around empty data.
    for (size_t at = 8; at + 12 <= file.size();)
    {
        const uint32_t length = GetBE32(&file[at]);
        // The loop condition keeps this subtraction from wrapping, and passing the test keeps the
        // checksum and data reads inside the file.
        if (length > file.size() - at - 12)
        {
            *why = path + " has a chunk cut short";
            return false;
        }
        const unsigned char* type = &file[at + 4];
        const unsigned char* data = &file[at + 8];
        if (Crc32(type, length + 4) != GetBE32(data + length))
        {
            *why = path + " has a chunk with a wrong checksum";
            return false;
        }
        if (memcmp(type, "IHDR", 4) == 0 && length == 13)
        {
            *width = static_cast<int>(GetBE32(data));
            *height = static_cast<int>(GetBE32(data + 4));
            haveHeader = data[8] == 8 && data[9] == 2 && data[12] == 0;
        }
        else if (memcmp(type, "IDAT", 4) == 0)
            zlib.insert(zlib.end(), data, data + length);
        at += 12 + length;
    }
    // Six bytes are the zlib header and the Adler-32 trailer. The size cap bounds the expected
    // data to about 805 million bytes.
    if (!haveHeader || *width <= 0 || *height <= 0 || *width > 16384 || *height > 16384 ||
        zlib.size() < 6)
    {
        *why = path + " is not an 8-bit RGB image this reader knows";
        return false;
    }
    std::vector<unsigned char> raw;
    // Skips the two zlib header bytes.
    size_t at = 2;
    for (bool last = false; !last;)
    {
        // Five bytes are the block header; a nonzero type field means something other than a
        // stored block.
        if (at + 5 > zlib.size() || (zlib[at] & 0x06) != 0)
        {
            *why = path + " is compressed in a way this reader does not read";
            return false;
        }
        last = zlib[at] & 1;
        const size_t length = zlib[at + 1] | (size_t(zlib[at + 2]) << 8);
        if (at + 5 + length > zlib.size())
        {
            *why = path + " has a deflate block cut short";
            return false;
        }
        raw.insert(raw.end(), zlib.begin() + long(at + 5), zlib.begin() + long(at + 5 + length));
        at += 5 + length;
    }
    const size_t stride = size_t(*width) * 3 + 1;
    // An exact match is what makes the row indexing below stay in range.
    if (raw.size() != stride * size_t(*height))
    {
        *why = path + " holds the wrong number of pixels";
        return false;
    }
    rgb->clear();
    for (int y = 0; y < *height; ++y)
    {
        if (raw[size_t(y) * stride] != 0)
        {
            *why = path + " uses row filters this reader does not read";
            return false;
        }
        // Steps over the filter byte: at width 2 the stride is 7, so row 1 is copied from bytes 8
        // to 13.
        rgb->insert(rgb->end(), raw.begin() + long(size_t(y) * stride + 1),
                    raw.begin() + long(size_t(y + 1) * stride));
    }
    return true;
}
