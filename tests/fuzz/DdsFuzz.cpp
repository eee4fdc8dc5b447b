// Fuzz target: DDS decoding as the texture loader does it. The levels handed to the upload
// must lie inside the decoded data and be exactly as large as their size says.
#include "FuzzSupport.h"

#include "textures/DDSImage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    STDDSImage image;
    if (DecodeDDSBytes(data, size, &image) != DDS_OK)
        return 0;
    if (!image.info || image.levelCount < 1 || image.levelCount > DDS_MAX_LEVELS)
        std::abort();
    for (int i = 0; i < image.levelCount; ++i)
    {
        const STDDSLevel& level = image.levels[i];
        const size_t expected = image.info->palette
                                    ? size_t(level.width) * size_t(level.height) * 4
                                    : DDSLevelSize(image.info, level.width, level.height);
        if (level.width < 1 || level.height < 1 || level.size != expected ||
            level.offset > image.data.size() || image.data.size() - level.offset < level.size)
            std::abort();
    }
    return 0;
}
