/*
 * Decoded bitmaps and the decoders of the two uncompressed texture files, Windows bitmaps (.bmp)
 * and true-colour Targa images (.tga). Decoding works on bytes in memory and never touches
 * OpenGL, so that the texture loader only uploads what these functions produced.
 */
#pragma once

#include <cstddef>
#include <string>

struct STMemoryFile;

// A decoded image: 4 bytes per pixel (R, G, B, A) when bitsPerPixel is 32, else 3 (R, G, B).
// Rows run bottom-up, the order OpenGL expects for level data.
struct STImage
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0; // depth of the source file
    unsigned char* data = nullptr;

    STImage() = default;
    ~STImage();
    STImage(const STImage&) = delete;
    STImage& operator=(const STImage&) = delete;

    // Frees the old pixels and allocates room for width x height pixels of the given depth.
    // False (and no data) when the size is not positive or does not fit in memory.
    bool Allocate(int bitsPerPixel);
    // Bytes per pixel of the decoded data: 4 for 32-bit sources, else 3.
    int GetPixelBytes() const { return bitsPerPixel == 32 ? 4 : 3; }
    void Free();
};

// Results of the bitmap decoder.
enum EBMPResult
{
    BMP_OK = 0,
    BMP_NOT_BITMAP = 98,   // the file does not start with "BM"
    BMP_READ_ERROR = 102,  // the file is shorter than its header says, or could not be read
    BMP_CANNOT_OPEN = 111, // the file cannot be opened (file form only)
    BMP_BAD_SIZE = 116,    // width or height not positive (top-down bitmaps included)
    BMP_BAD_DEPTH = 117,   // a bit depth other than 1, 4, 8, 24 or 32
    BMP_COMPRESSED = 118,  // run-length encoded or otherwise compressed pixels
};

// The palette entries a bitmap of that depth carries: 2, 16 or 256 for 1, 4 or 8 bits, none for
// 24 or 32; -1 for any other depth.
int BMPPaletteEntries(int bitsPerPixel);
// Decodes an uncompressed bitmap of 1, 4, 8, 24 or 32 bits per pixel held in memory. Palette pixels
// become R, G, B; 32-bit pixels get alpha 255. Each row of the file is padded to 4 bytes.
// A refused file sets *why (when given) to the byte where it went wrong and what was found there.
int DecodeBMPBytes(const unsigned char* bytes, size_t size, STImage* image,
                   std::string* why = nullptr);
// Reads the whole file and decodes it; BMP_CANNOT_OPEN when it does not open.
int DecodeBMPFile(const char* path, STImage* image, std::string* why = nullptr);
// Decodes an archive entry from its read position; the entry's data is released on every path.
int DecodeBMPMemory(STMemoryFile* file, STImage* image, std::string* why = nullptr);

// Results of the Targa decoder.
enum ETGAResult
{
    TGA_OK = 0,
    TGA_BAD_HEADER, // not an uncompressed true-colour image without identifier or colour map
    TGA_BAD_SIZE,   // zero width or height, or a depth other than 24 or 32
    TGA_TRUNCATED,  // fewer pixel bytes than the header announces
};

// Decodes an uncompressed 24- or 32-bit Targa image held in memory into R, G, B (A). An image
// stored top-down (origin bit of the descriptor set) is turned bottom-up like the others.
// A refused file sets *why (when given) to the byte where it went wrong and what was found there.
int DecodeTGABytes(const unsigned char* bytes, size_t size, STImage* image,
                   std::string* why = nullptr);

// A short English text for a decoder result, for error messages.
const char* DescribeBMPResult(int result);
const char* DescribeTGAResult(int result);

// Reads a whole loose file (found as a case-blind file system would) into a malloc'ed buffer
// that the caller frees with free. False when the file cannot be opened or read.
bool ReadTextureFile(const char* path, unsigned char** data, size_t* size);
