// Fuzz target: Ogg Vorbis read through vorbisfile over the memory callbacks the music stream
// uses, decoded to the end.
#include "FuzzSupport.h"

#include "sound/OggFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    STOggPcm pcm;
    if (COggFile::Decode(data, size, pcm) && pcm.channels < 1)
        std::abort();
    return 0;
}
