/*
 * Reading and writing of RIFF/WAVE sound files (uncompressed PCM, 8 or 16 bits, mono or
 * stereo). The reader checks every chunk against the size of the data it was given, so a
 * truncated or damaged file is refused instead of being read past its end.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct STWavData
{
    int channels = 1;
    int bitsPerSample = 16;
    int frequency = 22050;
    std::vector<uint8_t> samples; // interleaved PCM, little-endian
};

class CWavFile
{
  public:
    // Parses a whole WAV file held in memory. On failure returns false, leaves `out` unchanged
    // and sets `error` (when given) to the byte position and a short reason.
    static bool Read(const void* data, size_t size, STWavData& out, std::string* error = nullptr);

    // Serialises PCM data as a canonical 44-byte-header WAV file.
    static std::vector<uint8_t> Write(const STWavData& wav);

    // The OpenAL buffer format for the data (AL_FORMAT_MONO8 ... AL_FORMAT_STEREO16).
    static int GetALFormat(const STWavData& wav);

    // Number of sample frames (samples per channel).
    static size_t GetFrameCount(const STWavData& wav);
};
