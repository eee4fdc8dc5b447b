// The fields of the content's text sources: a line split at a separator, and a number that must
// be the whole field and finite.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

inline std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true)
    {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

inline bool Number(const std::string& text, float* value)
{
    char* end = nullptr;
    *value = std::strtof(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(*value);
}
