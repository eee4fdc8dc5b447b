/*
 * The fields of the model folder's and skeleton files' little-endian memory images: 32-bit
 * values read at a byte position, and values and fixed 64-byte name fields appended to an
 * image being written. The images are the machine's own layout, which their files check is
 * little-endian.
 */
#pragma once

#include "models/ModelFile.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline uint32_t ReadU32(const char* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

inline int32_t ReadI32(const char* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

inline void PutBytes(std::vector<char>* out, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

inline void PutU32(std::vector<char>* out, uint32_t v)
{
    PutBytes(out, &v, 4);
}

inline void PutI32(std::vector<char>* out, int32_t v)
{
    PutBytes(out, &v, 4);
}

inline void PutFloats(std::vector<char>* out, const float* v, size_t count)
{
    PutBytes(out, v, 4 * count);
}

// The name zero-padded to its field; false, with nothing appended, when it does not fit (what
// names the field in the message).
inline bool PutNameField(std::vector<char>* out, const std::string& name, const char* what,
                         std::string* why)
{
    if (name.size() >= MODEL_NAME_FIELD || name.find('\0') != std::string::npos)
    {
        *why = std::string(what) + " \"" + name + "\" does not fit a 64-byte name field";
        return false;
    }
    char field[MODEL_NAME_FIELD] = {};
    memcpy(field, name.data(), name.size());
    PutBytes(out, field, sizeof field);
    return true;
}
