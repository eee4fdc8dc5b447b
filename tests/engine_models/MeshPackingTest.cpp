// Packing of tangents and skin records into single floats, read back the way the shaders do.
#include "models/MeshPacking.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(MeshPacking, DirectionsComeBackQuantisedWithTheirSign)
{
    float x, y, z, s;
    UnpackDirection(PackDirection(1.0f, 0.0f, -1.0f, -1.0f), &x, &y, &z, &s);
    EXPECT_NEAR(x, 0.9961f, 1e-4f);
    EXPECT_NEAR(y, -0.0078f, 1e-4f);
    EXPECT_NEAR(z, -0.9922f, 1e-4f);
    EXPECT_EQ(s, -1.0f);

    // Every component within two steps of 1/127.5, the sign exact.
    const float cases[][4] = {{0.0f, 0.0f, 1.0f, 1.0f},   {0.577f, -0.577f, 0.577f, -1.0f},
                              {-1.0f, 0.0f, 0.0f, 1.0f},  {0.3f, 0.9f, -0.31f, -1.0f},
                              {-0.7f, -0.7f, 0.1f, 1.0f}, {0.0f, -1.0f, 0.0f, -0.5f}};
    for (const auto& c : cases)
    {
        UnpackDirection(PackDirection(c[0], c[1], c[2], c[3]), &x, &y, &z, &s);
        EXPECT_NEAR(x, c[0], 2.0f / 127.5f);
        EXPECT_NEAR(y, c[1], 2.0f / 127.5f);
        EXPECT_NEAR(z, c[2], 2.0f / 127.5f);
        EXPECT_EQ(s, c[3] < 0.0f ? -1.0f : 1.0f);
    }

    // Components of a damaged file that no code holds (NaN, infinities) pack as the lowest.
    UnpackDirection(PackDirection(NAN, INFINITY, -INFINITY, 1.0f), &x, &y, &z, &s);
    EXPECT_EQ(x, -1.0f);
    EXPECT_EQ(y, -1.0f);
    EXPECT_EQ(z, -1.0f);
}

TEST(MeshPacking, BytesAndFractionsRoundTrip)
{
    const int bytes[][3] = {{0, 0, 0}, {4, 7, 255}, {255, 255, 255}, {1, 128, 64}};
    for (const auto& b : bytes)
    {
        int a0, a1, a2;
        UnpackBytes3(PackBytes3(b[0], b[1], b[2]), &a0, &a1, &a2);
        EXPECT_EQ(a0, b[0]);
        EXPECT_EQ(a1, b[1]);
        EXPECT_EQ(a2, b[2]);
    }
    // Only the low eight bits are kept.
    int a0, a1, a2;
    UnpackBytes3(PackBytes3(256 + 3, 511, 1024), &a0, &a1, &a2);
    EXPECT_EQ(a0, 3);
    EXPECT_EQ(a1, 255);
    EXPECT_EQ(a2, 0);

    float f0, f1, f2;
    UnpackFloat3(PackFloat3(0.5f, 0.3f, 0.0f), &f0, &f1, &f2);
    EXPECT_NEAR(f0, 0.5f, 0.01f);
    EXPECT_NEAR(f1, 0.3f, 0.01f);
    EXPECT_NEAR(f2, 0.0f, 0.01f);
    UnpackFloat3(PackFloat3(1.0f, 0.0f, 0.999f), &f0, &f1, &f2);
    EXPECT_NEAR(f0, 1.0f, 0.01f);
    EXPECT_NEAR(f2, 1.0f, 0.01f);
}

TEST(MeshPacking, SkinRecordsKeepUpToThreeInfluences)
{
    struct Case
    {
        uint32_t bones[4];
        float weights[4];
        int influences;
        int bonesUsed[3];
        int percentages[4];
    };
    const Case cases[] = {
        // The first zero bone index after the first place ends the list.
        {{4, 7, 0, 0}, {0.5f, 0.3f, 0.2f, 0.0f}, 2, {4, 7, 255}, {50, 30, 0, 0}},
        {{9, 0, 3, 2}, {0.4f, 0.3f, 0.2f, 0.1f}, 1, {9, 255, 255}, {40, 0, 0, 0}},
        // Bone 0 in the first place is an influence like any other.
        {{0, 5, 0, 0}, {0.6f, 0.4f, 0.0f, 0.0f}, 2, {0, 5, 255}, {60, 40, 0, 0}},
        // A fourth influence is counted but never packed.
        {{1, 2, 3, 4}, {0.4f, 0.3f, 0.2f, 0.1f}, 4, {1, 2, 3}, {40, 30, 20, 10}},
        // Percentages are truncated, not rounded.
        {{1, 2, 0, 0}, {0.715f, 0.285f, 0.0f, 0.0f}, 2, {1, 2, 255}, {71, 28, 0, 0}},
        // Weights of a damaged file that no percentage can hold count as none.
        {{1, 2, 3, 0}, {NAN, INFINITY, -3e37f, 0.5f}, 3, {1, 2, 3}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const STPackedSkin packed = PackSkinRecord(c.bones, c.weights);
        EXPECT_EQ(packed.influences, c.influences);
        int b0, b1, b2;
        UnpackBytes3(packed.bones, &b0, &b1, &b2);
        EXPECT_EQ(b0, c.bonesUsed[0]);
        EXPECT_EQ(b1, c.bonesUsed[1]);
        EXPECT_EQ(b2, c.bonesUsed[2]);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(packed.percentages[j], c.percentages[j]) << "place " << j;
        float w0, w1, w2;
        UnpackFloat3(packed.weights, &w0, &w1, &w2);
        EXPECT_NEAR(w0, c.percentages[0] / 100.0f, 0.01f);
        EXPECT_NEAR(w1, c.percentages[1] / 100.0f, 0.01f);
        EXPECT_NEAR(w2, c.percentages[2] / 100.0f, 0.01f);
    }
}

} // namespace
