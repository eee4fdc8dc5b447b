// Fuzz target: the WAV reader the sound manager loads its effects with. Accepted data must be a
// whole number of sample frames of a format OpenAL takes.
#include "FuzzSupport.h"

#include "sound/WavFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    STWavData wav;
    std::string reason;
    if (!CWavFile::Read(data, size, wav, &reason))
        return 0;
    if ((wav.channels != 1 && wav.channels != 2) ||
        (wav.bitsPerSample != 8 && wav.bitsPerSample != 16) || wav.frequency <= 0 ||
        CWavFile::GetALFormat(wav) == 0 ||
        wav.samples.size() % size_t(wav.channels * wav.bitsPerSample / 8) != 0)
        std::abort();
    return 0;
}
