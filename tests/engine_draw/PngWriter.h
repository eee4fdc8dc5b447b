// Writes an RGB image as a PNG for a person to look at (the deflate stream is stored, not
// compressed: these are test pictures, not content).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace png_detail
{
// Returns the CRC-32 register without its final inversion, so a result can be passed back as crc
// to continue; Chunk applies the inversion.
inline uint32_t Crc(const unsigned char* data, size_t size, uint32_t crc = 0xffffffffu)
{
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        // The subtraction gives an all-ones mask when the low bit is set and zero otherwise, so
        // the polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc;
}

inline void Put32(std::vector<unsigned char>& out, uint32_t v)
{
    // PNG integers are big-endian: 0x01020304 goes out as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

inline void Chunk(std::vector<unsigned char>& out, const char* type,
                  const std::vector<unsigned char>& data)
{
    // The length counts the data alone, while the CRC below also covers the four type bytes.
    Put32(out, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc(body.data(), body.size()) ^ 0xffffffffu);
}
} // namespace png_detail

// rgb holds width x height pixels, top row first.
inline bool WritePNG(const std::string& path, int width, int height,
                     const std::vector<unsigned char>& rgb)
{
    using namespace png_detail;
    std::vector<unsigned char> raw;
    for (int y = 0; y < height; ++y)
    {
        // Each row starts with its filter type; 0 means the bytes are unfiltered.
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<ptrdiff_t>(y) * width * 3,
                   rgb.begin() + static_cast<ptrdiff_t>(y + 1) * width * 3);
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    // Adler-32 runs over the uncompressed bytes, filter bytes included.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw)
    {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    // A stored block holds at most 65535 bytes, so 70000 become 65535 and 4465. The at == 0 case
    // still gives an empty image its one final block.
    for (size_t at = 0; at < raw.size() || at == 0;)
    {
        const size_t n = raw.size() - at > 65535 ? 65535 : raw.size() - at;
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n & 0xff));
        z.push_back(static_cast<unsigned char>(n >> 8));
        // The length's complement follows it, low byte first: 4465 is written 71 11 8e ee.
        z.push_back(static_cast<unsigned char>(~n & 0xff));
        z.push_back(static_cast<unsigned char>((~n >> 8) & 0xff));
        z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at),
                 raw.begin() + static_cast<ptrdiff_t>(at + n));
        at += n;
        if (last)
            break;
    }
    Put32(z, (b << 16) | a);

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    // Eight bits per channel, RGB colour, then default compression and filtering, not interlaced.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closing flushes buffered bytes, so its failure also counts as a failed write.
    return std::fclose(file) == 0 && ok;
}
