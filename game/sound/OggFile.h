/*
 * Ogg Vorbis in memory: the encoder the content builder uses to write music tracks, and a
 * whole-file decoder over the same in-memory reader the music stream uses, so that written
 * tracks can be checked by reading them back.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <vorbis/vorbisfile.h>

// A read position over bytes held in memory, read by vorbisfile through the callbacks below.
struct STOggMemorySource
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

struct STOggPcm
{
    int channels = 0;
    int frequency = 0;
    std::vector<int16_t> samples; // interleaved
};

class COggFile
{
  public:
    // Encodes interleaved 16-bit PCM (frames x channels values) at the given VBR quality
    // (-0.1 .. 1.0). Returns an empty vector when the encoder refuses the settings.
    static std::vector<uint8_t> Encode(const int16_t* pcm, size_t frames, int channels,
                                       int frequency, float quality = 0.3f);

    // Decodes a whole Ogg Vorbis file held in memory; false (out unchanged) on broken data.
    static bool Decode(const void* data, size_t size, STOggPcm& out);

    // vorbisfile callbacks over an STOggMemorySource: read only, no seek, no tell (the stream
    // is read front to back once).
    static ov_callbacks MemoryCallbacks();
    static size_t MemoryRead(void* destination, size_t size, size_t count, void* source);
};
