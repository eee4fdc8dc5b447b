/*
 * Writers of the three texture files the loader reads: bitmaps, Targa images and DDS files
 * with S3TC blocks. The content builder makes the game's textures with them; the tests make
 * their fixtures with them. Pixels are given bottom-up (OpenGL's row order), as the decoders
 * return them.
 */
#pragma once

#include <vector>

struct STDDSLoadInfo;

// A bitmap of 1, 4 or 8 bits (pixels: one palette index per byte; palette: blue, green, red,
// unused per entry, 2, 16 or 256 entries) or 24 or 32 bits (pixels: R, G, B or R, G, B, A).
// Rows are padded to 4 bytes. False for another depth or a size that is not positive.
bool EncodeBMP(int width, int height, int bitsPerPixel, const unsigned char* pixels,
               const unsigned char* palette, std::vector<unsigned char>* out);

// An uncompressed true-colour Targa image of 24 or 32 bits from R, G, B (A) pixels. With
// topDown the rows are stored top row first and the descriptor's origin bit is set.
bool EncodeTGA(int width, int height, int bitsPerPixel, const unsigned char* pixels, bool topDown,
               std::vector<unsigned char>* out);

// The 128-byte DDS header for an image of the layout with the given number of levels: the
// four-character code for S3TC layouts, the masks for the uncompressed ones, the linear size
// (compressed) or pitch (uncompressed) of the first level.
void WriteDDSHeader(int width, int height, int levels, const STDDSLoadInfo* layout,
                    std::vector<unsigned char>* out);

// A DDS file of the S3TC layout (loadInfoDXT1, 3 or 5) from R, G, B, A pixels, with the whole
// mip chain down to 1 x 1 when mipmaps is set (each level a 2 x 2 box filter of the previous).
// Rows are written top-down, as DDS files keep them. False for a size that is not positive.
bool EncodeDDS(int width, int height, const unsigned char* rgba, const STDDSLoadInfo* layout,
               bool mipmaps, std::vector<unsigned char>* out);
