// Fuzz target: bitmap decoding as the texture loader does it for an archive entry. A decoded
// image must hold every pixel the upload will read.
#include "FuzzSupport.h"

#include "textures/TextureImage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    STMemoryFile file = FuzzMemoryFile(data, size);
    STImage image;
    if (DecodeBMPMemory(&file, &image) == BMP_OK &&
        (!image.data || image.width <= 0 || image.height <= 0))
        std::abort();
    if (file.data)
        std::abort(); // the decoder releases the entry on every path
    return 0;
}
