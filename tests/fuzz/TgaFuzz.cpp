// Fuzz target: Targa decoding as the texture loader does it for an archive entry or a loose
// file. A decoded image must hold every pixel the upload will read.
#include "FuzzSupport.h"

#include "textures/TextureImage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    STImage image;
    if (DecodeTGABytes(data, size, &image) == TGA_OK &&
        (!image.data || image.width <= 0 || image.height <= 0 ||
         (image.bitsPerPixel != 24 && image.bitsPerPixel != 32)))
        std::abort();
    return 0;
}
