/*
 * CProjectionConverter: the geographic origin of a geo-referenced scene, given as compact
 * degree-minute-second texts ("402315N", "0034200W", with thousandths of a second in the
 * ten- and eleven-character forms) and kept in radians.
 */
#pragma once

#include "shared/Singleton.h"

class CProjectionConverter : public ISingletonStatic<CProjectionConverter>
{
  public:
    // Stores the factor, then parses both angles; a text that does not parse leaves its value.
    void SetOrigin(const char* latitude, const char* longitude, float factor);

    // Writes the angle in radians to *out; leaves *out unchanged when the text does not fit
    // one of the four layouts, is out of range or ends in another letter than E N O S W
    // (either case; O is west).
    static void ParseAngle(const char* text, double* out);

    double m_dLatitude = 0.0;
    double m_dLongitude = 0.0;
    float m_fFactor = 0.0f;
};
