// Layout of the .cvk resource archive, shared by its reader and its writer. An archive is a
// little-endian entry count N, then N index records of 1032 bytes (a zero-terminated name in
// a 1024-byte field, then the absolute start and end offsets of the entry's bytes), then the
// entries' bytes. Entry i is exactly the bytes [start, end) of the file.
#pragma once

#include <cstdint>

constexpr int CVK_NAME_FIELD = 1024;
constexpr int CVK_RECORD_SIZE = CVK_NAME_FIELD + 8;
// Names are index keys, which hold 127 characters.
constexpr int CVK_MAX_NAME_LENGTH = 127;

inline int32_t CvkReadInt32(const unsigned char* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

inline void CvkWriteInt32(unsigned char* p, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}
