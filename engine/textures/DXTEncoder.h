/*
 * S3TC (DXT1, DXT3, DXT5) block encoder, used by the content builder to write compressed DDS
 * textures. Quality aims at game textures made by a program (gradients, flat areas, soft
 * shapes), not at photographs.
 */
#pragma once

#include <vector>

struct STDDSLoadInfo;

// One 4 x 4 block: 16 pixels of R, G, B, A, row 0 first, 4 bytes each.
// DXT1 uses the transparent colour for pixels whose alpha is below 128.
void EncodeDXT1Block(const unsigned char* rgba, unsigned char* out8);
void EncodeDXT3Block(const unsigned char* rgba, unsigned char* out16);
void EncodeDXT5Block(const unsigned char* rgba, unsigned char* out16);

// Encodes a whole image of R, G, B, A pixels into the blocks of the layout (loadInfoDXT1, 3 or
// 5), row 0 of the image in the first block row. Partial blocks repeat their edge pixels.
std::vector<unsigned char> EncodeDXTImage(const unsigned char* rgba, int width, int height,
                                          const STDDSLoadInfo* layout);
