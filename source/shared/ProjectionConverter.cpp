// Parsing of the compact degree-minute-second texts of the geographic origin.
#include "shared/ProjectionConverter.h"

#include <cstdio>
#include <cstring>

namespace
{

struct STAngleLayout
{
    size_t length;
    const char* format;
    int degreeLimit;
    int secondsDivisor;
};

// The total length selects the layout: two or three degree digits, whole seconds or
// thousandths of a second.
constexpr STAngleLayout LAYOUTS[] = {
    {7, "%02d%02d%02d%c", 90, 1},
    {8, "%03d%02d%02d%c", 180, 1},
    {10, "%02d%02d%05d%c", 90, 1000},
    {11, "%03d%02d%05d%c", 180, 1000},
};

int HemisphereSign(char letter)
{
    switch (letter)
    {
    case 'E':
    case 'N':
    case 'e':
    case 'n':
        return 1;
    case 'O':
    case 'S':
    case 'W':
    case 'o':
    case 's':
    case 'w':
        return -1;
    default:
        return 0;
    }
}

} // namespace

void CProjectionConverter::SetOrigin(const char* latitude, const char* longitude, float factor)
{
    m_fFactor = factor;
    ParseAngle(latitude, &m_dLatitude);
    ParseAngle(longitude, &m_dLongitude);
}

void CProjectionConverter::ParseAngle(const char* text, double* out)
{
    if (text == nullptr || out == nullptr)
    {
        return;
    }
    const size_t length = std::strlen(text);
    const STAngleLayout* layout = nullptr;
    for (const STAngleLayout& candidate : LAYOUTS)
    {
        if (candidate.length == length)
        {
            layout = &candidate;
        }
    }
    if (layout == nullptr)
    {
        return;
    }
    // sscanf's %d would also take a sign or blanks inside a field ("-12315N"); the fields are
    // digits only.
    for (size_t i = 0; i + 1 < length; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
        {
            return;
        }
    }
    int degrees = 0;
    int minutes = 0;
    int seconds = 0;
    char letter = 0;
    if (std::sscanf(text, layout->format, &degrees, &minutes, &seconds, &letter) != 4)
    {
        return;
    }
    const double s = static_cast<double>(seconds) / layout->secondsDivisor;
    const int wholeSeconds = seconds / layout->secondsDivisor;
    if (degrees > layout->degreeLimit || minutes > 60 || wholeSeconds > 60)
    {
        return;
    }
    if (degrees == layout->degreeLimit && (minutes != 0 || seconds != 0))
    {
        return;
    }
    const int sign = HemisphereSign(letter);
    if (sign == 0)
    {
        return;
    }
    *out = (minutes / 60.0 + degrees + s / 3600.0) * sign * 3.141592653589793 / 180.0;
}
