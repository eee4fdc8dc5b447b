// Packing of tangents and skin data into single floats for the mesh shaders.
#include "models/MeshPacking.h"

#include <cmath>

namespace
{

constexpr float TWO_POW_24 = 16777216.0f;

// Truncates toward zero as a cast does, but gives 0 for NaN and for values no int holds, where
// the cast is undefined: the floats come from model files, which may be damaged.
int TruncateToInt(float v)
{
    return std::fabs(v) < 2147483648.0f ? static_cast<int>(v) : 0;
}

// v in 0..1 times 255, truncated, kept to 8 bits.
int Quantise(float v)
{
    return TruncateToInt(v * 255.0f) & 0xff;
}

float Frac(double v)
{
    return static_cast<float>(v - std::floor(v));
}

} // namespace

float PackFloat3(float a, float b, float c)
{
    const int packed = Quantise(a) * 65536 + Quantise(b) * 256 + Quantise(c);
    return static_cast<float>(packed) / TWO_POW_24;
}

void UnpackFloat3(float x, float* a, float* b, float* c)
{
    // Every product is exact in double: x has 24 significant bits.
    *a = Frac(x);
    *b = Frac(256.0 * x);
    *c = Frac(65536.0 * x);
}

float PackBytes3(int a, int b, int c)
{
    return static_cast<float>((a & 0xff) * 65536 + (b & 0xff) * 256 + (c & 0xff));
}

void UnpackBytes3(float x, int* a, int* b, int* c)
{
    const double v = x;
    *a = static_cast<int>(std::floor(v / 65536.0));
    *b = static_cast<int>(std::floor(std::fmod(v, 65536.0) / 256.0));
    *c = static_cast<int>(std::fmod(v, 256.0));
}

float PackDirection(float x, float y, float z, float s)
{
    const int X = Quantise((x + 1.0f) * 0.5f);
    const int Y = Quantise((y + 1.0f) * 0.5f);
    int Z = Quantise((z + 1.0f) * 0.5f) & ~1;
    if (static_cast<int>((s + 1.0f) * 0.5f * 255.0f) < 128)
    {
        Z |= 1;
    }
    return static_cast<float>(X * 65536 + Y * 256 + Z) / TWO_POW_24;
}

void UnpackDirection(float v, float* x, float* y, float* z, float* s)
{
    *x = 2.0f * Frac(v) - 1.0f;
    *y = 2.0f * Frac(256.0 * v) - 1.0f;
    *z = 2.0f * Frac(65536.0 * v) - 1.0f;
    *s = Frac(8388608.0 * v) > 0.0f ? -1.0f : 1.0f;
}

STPackedSkin PackSkinRecord(const uint32_t bones[4], const float weights[4])
{
    STPackedSkin packed = {};
    int percentages[4];
    for (int j = 0; j < 4; ++j)
    {
        percentages[j] = TruncateToInt(weights[j] * 100.0f);
    }
    // A zero bone index after the first place ends the list of influences.
    packed.influences = 1;
    while (packed.influences < 4 && bones[packed.influences] != 0)
    {
        ++packed.influences;
    }
    int bone[4];
    for (int j = 0; j < 4; ++j)
    {
        const bool used = j < packed.influences;
        bone[j] = used ? static_cast<int>(bones[j]) : 255;
        packed.percentages[j] = used ? percentages[j] : 0;
    }
    packed.weights = PackFloat3(packed.percentages[0] / 100.0f, packed.percentages[1] / 100.0f,
                                packed.percentages[2] / 100.0f);
    packed.bones = PackBytes3(bone[0], bone[1], bone[2]);
    for (int j = 0; j < 3; ++j)
    {
        packed.bonesUsed[j] = bone[j] & 0xff;
    }
    return packed;
}
