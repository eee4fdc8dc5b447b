/*
 * DirectDraw Surface images: the header checks, the pixel layouts the engine accepts, the mip
 * chain and the vertical flip of compressed levels. DecodeDDSBytes turns a file held in memory
 * into levels ready for upload; nothing here calls OpenGL.
 */
#pragma once

#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One accepted pixel layout and how OpenGL takes it.
struct STDDSLoadInfo
{
    bool compressed;
    bool swapBytes; // the 16-bit layouts; their words are little-endian like the host
    bool palette;
    unsigned divSize;    // block edge in pixels
    unsigned blockBytes; // bytes per block (compressed) or per pixel
    GLenum internalFormat;
    GLenum externalFormat;
    GLenum type;
};

extern const STDDSLoadInfo loadInfoDXT1;
extern const STDDSLoadInfo loadInfoDXT3;
extern const STDDSLoadInfo loadInfoDXT5;
extern const STDDSLoadInfo loadInfoBGRA8;
extern const STDDSLoadInfo loadInfoBGR5A1;
extern const STDDSLoadInfo loadInfoBGR565;
extern const STDDSLoadInfo loadInfoIndex8;

constexpr uint32_t DDS_MAGIC = 0x20534444; // "DDS "
constexpr uint32_t DDS_HEADER_BYTES = 128; // magic and the 124-byte header
constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_PITCH = 0x8;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDSD_LINEARSIZE = 0x80000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_INDEXED = 0x20;
constexpr uint32_t DDPF_RGB = 0x40;

// The most levels an image keeps: a full chain from 16384 pixels down to 1.
constexpr int DDS_MAX_LEVELS = 15;

struct STDDSLevel
{
    int width;
    int height;
    size_t offset; // into STDDSImage::data
    size_t size;   // bytes
};

// A decoded DDS file: its layout and the levels, largest first. Compressed levels are already
// flipped bottom-up; INDEX8 levels are expanded to 4 bytes per pixel (B, G, R, A).
struct STDDSImage
{
    const STDDSLoadInfo* info = nullptr;
    int width = 0;
    int height = 0;
    int levelCount = 0;
    STDDSLevel levels[DDS_MAX_LEVELS] = {};
    std::vector<unsigned char> data;
};

enum EDDSResult
{
    DDS_OK = 0,
    DDS_BAD_MAGIC,       // no "DDS " magic
    DDS_BAD_HEADER_SIZE, // header size other than 124
    DDS_BAD_FLAGS,       // DDSD_CAPS or DDSD_PIXELFORMAT missing
    DDS_BAD_LAYOUT,      // a pixel layout the engine does not take
    DDS_BAD_SIZE,        // zero width or height
    DDS_TRUNCATED,       // not even the first level is complete
    DDS_NO_MEMORY,
};

// Bytes of one level of the layout; compressed levels round partial blocks up.
size_t DDSLevelSize(const STDDSLoadInfo* info, int width, int height);

// The next smaller level's edge: half, and never below 1.
inline int DDSHalve(int edge)
{
    return edge > 1 ? edge / 2 : 1;
}

// Checks the header (reporting the failed checks), picks the layout and collects the levels.
// Levels beyond the data that is present, or beyond the 1 x 1 level, are dropped. A refused file
// sets *why (when given) to the byte where it went wrong and what was found there.
int DecodeDDSBytes(const unsigned char* bytes, size_t size, STDDSImage* image,
                   std::string* why = nullptr);

// Turns one compressed level (rows top-down, as DDS stores them) bottom-up, blocks and the rows
// inside them. Uncompressed layouts and a size too small for the level are left alone.
void FlipDDSImage(unsigned char* data, int width, int height, int depth, size_t size,
                  const STDDSLoadInfo* info);

const char* DescribeDDSResult(int result);
