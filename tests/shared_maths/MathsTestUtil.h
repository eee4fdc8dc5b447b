// Comparisons shared by the maths tests.
#pragma once

#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Vector3D.h"

#include <gtest/gtest.h>

#include <cmath>

// Compares vectors and matrices element by element for the maths tests; a tolerance of 0 demands
// equal values, and a vector's w is left out, so tests check it separately.
inline void ExpectNear(const CVector3D& v, float x, float y, float z, float eps = 1e-6f)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

inline float MaxDiff(const CMatrix4x4& a, const CMatrix4x4& b)
{
    float worst = 0.0f;
    for (int i = 0; i < 16; ++i)
    {
        worst = std::fmax(worst, std::fabs(a.m[i] - b.m[i]));
    }
    return worst;
}

inline CMatrix4x4 MakeIdentity()
{
    CMatrix4x4 m;
    m.Identity();
    return m;
}
