/*
 * Two-component vector of the engine library (screen positions, texture coordinates).
 */
#pragma once

#include <cmath>

class CVector2D
{
  public:
    float x, y;

    CVector2D() : x(0.0f), y(0.0f) {}
    CVector2D(float fx, float fy) : x(fx), y(fy) {}

    float GetMagnitude() const
    {
        const float sum = x * x + y * y;
        return static_cast<float>(std::sqrt(static_cast<double>(sum)));
    }

    // A zero vector is left as it is.
    void Normalize()
    {
        const float len = GetMagnitude();
        if (len != 0.0f)
        {
            x /= len;
            y /= len;
        }
    }
};
