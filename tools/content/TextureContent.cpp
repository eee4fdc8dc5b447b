// Content family "textures": the engine's own textures. "Textures/Error.bmp" stands in for a
// texture whose name has no known kind; it is always read as a loose file.
#include "ContentBuilder.h"

#include "textures/TextureWriter.h"

#include <vector>

namespace
{
// A magenta and dark-grey checkerboard: impossible to mistake for intended art.
std::vector<unsigned char> MakeErrorBitmap()
{
    const int size = 64, cell = 8;
    std::vector<unsigned char> pixels(size_t(size) * size * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
            unsigned char* p = &pixels[(size_t(y) * size + x) * 3];
            p[0] = magenta ? 255 : 40;
            p[1] = magenta ? 0 : 40;
            p[2] = magenta ? 255 : 40;
        }
    std::vector<unsigned char> file;
    EncodeBMP(size, size, 24, pixels.data(), nullptr, &file);
    return file;
}

bool GenerateEngineTextures(CContentBuilder& builder)
{
    const std::vector<unsigned char> error = MakeErrorBitmap();
    return builder.WriteFile("Textures/Error.bmp", error.data(), error.size());
}
} // namespace

MRVN_CONTENT_GENERATOR(textures, GenerateEngineTextures);
