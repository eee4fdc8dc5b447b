/*
 * Small values packed into single floats for the mesh shaders: tangent directions with their
 * handedness ("tangentPkg"), three skin weights ("skinInfoBoneWPkg") and three bone palette
 * indices ("skinInfoBoneIPkg"). Every packed value is either a fraction in [0, 1) with 24
 * significant bits or a whole number below 2^24, so a 32-bit float holds it exactly. The unpack
 * functions decode the way the GLSL programs do.
 *
 * Quantisation truncates toward zero, so a value comes back at most 1/255 below what went in.
 */
#pragma once

#include <cstdint>

// a, b, c in 0..1, each kept to 8 bits: (X 65536 + Y 256 + Z) / 2^24.
float PackFloat3(float a, float b, float c);
// (frac(x), frac(256 x), frac(65536 x)): a, b and c again, each still carrying the lower ones
// as a small fraction.
void UnpackFloat3(float x, float* a, float* b, float* c);

// The low eight bits of each: a 65536 + b 256 + c, not divided.
float PackBytes3(int a, int b, int c);
void UnpackBytes3(float x, int* a, int* b, int* c);

// A direction (x, y, z in -1..1) and a sign s: each mapped to (v + 1) / 2 and kept to 8 bits;
// the lowest bit of Z holds whether s is negative.
float PackDirection(float x, float y, float z, float s);
// s comes back as -1 or +1.
void UnpackDirection(float v, float* x, float* y, float* z, float* s);

// One vertex's skin record packed for the shaders. Only the first three influences are used;
// the list of influences ends at the first zero bone index after the first one, and the unused
// places get bone 255 with weight 0. Weights are kept as whole percentages.
struct STPackedSkin
{
    float weights;      // PackFloat3 of the three percentages / 100
    float bones;        // PackBytes3 of the three bone indices
    int influences;     // 1 to 4
    int percentages[4]; // what was kept of each weight, 0 for unused places
    int bonesUsed[3];   // the packed bone indices
};
STPackedSkin PackSkinRecord(const uint32_t bones[4], const float weights[4]);
