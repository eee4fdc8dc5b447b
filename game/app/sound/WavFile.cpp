/*
 * RIFF/WAVE reader and writer. Chunks are walked with every length checked against what is
 * left of the buffer; odd-sized chunks are padded to an even length as RIFF requires.
 */
#include "app/sound/WavFile.h"

#include <AL/al.h>
#include <cstring>

namespace
{
// Builds the value byte by byte, lowest first, so neither the host's byte order nor the alignment
// of p matters: 10 00 00 00 (hex) reads as 16. The caller must have made sure that four bytes are
// there.
uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint16_t ReadU16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Gives false back in every case, so a failed check can store its reason and leave in one return
// statement. A caller that wants no reason passes null.
bool Fail(const char** error, const char* reason)
{
    if (error)
        *error = reason;
    return false;
}
} // namespace

bool CWavFile::Read(const void* data, size_t size, STWavData& out, const char** error)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (!bytes || size < 12)
        return Fail(error, "file too short for a RIFF header");
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF/WAVE file");

    // The RIFF length may claim less than the buffer holds (trailing bytes are ignored) but
    // never more.
    const uint64_t riffEnd = uint64_t(ReadU32(bytes + 4)) + 8;
    // The sum is made in 64 bits: a claimed length of 0xFFFFFFFF gives 4294967303 and is refused
    // here, where 32 bits would wrap to 7. The added 8 covers the id and the length field, which
    // the RIFF length leaves out.
    if (riffEnd > size)
        return Fail(error, "RIFF length exceeds the file (truncated)");
    const size_t end = size_t(riffEnd);

    bool haveFormat = false;
    int channels = 0, bits = 0, frequency = 0, blockAlign = 0;
    size_t pos = 12;
    while (pos + 8 <= end)
    {
        const uint8_t* chunk = bytes + pos;
        const uint64_t length = ReadU32(chunk + 4);
        const size_t body = pos + 8;
        // The loop condition guarantees body <= end, so the subtraction can't go below zero.
        // Comparing with the rest also avoids adding an untrusted length to a position.
        if (length > end - body)
            return Fail(error, "chunk runs past the end of the file (truncated)");

        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (length < 16)
                return Fail(error, "format chunk too short");
            const uint8_t* f = bytes + body;
            const int tag = ReadU16(f);
            channels = ReadU16(f + 2);
            frequency = int(ReadU32(f + 4));
            blockAlign = ReadU16(f + 12);
            bits = ReadU16(f + 14);
            if (tag != 1)
                return Fail(error, "not uncompressed PCM");
            if (channels != 1 && channels != 2)
                return Fail(error, "unsupported channel count");
            if (bits != 8 && bits != 16)
                return Fail(error, "unsupported sample size");
            // A stored rate of 2^31 or more turns negative in the cast to int and is caught by the
            // lower bound.
            if (frequency <= 0 || frequency > 384000)
                return Fail(error, "invalid sampling rate");
            // Stereo at 16 bits must give 2 * 16 / 8 = 4. Passing this also means blockAlign is
            // not zero, which the modulo in the data branch needs.
            if (blockAlign != channels * bits / 8)
                return Fail(error, "inconsistent block alignment");
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                return Fail(error, "data chunk before the format chunk");
            if (length % size_t(blockAlign) != 0)
                return Fail(error, "data chunk holds a partial sample frame");
            // The output is written only here, after every check, so a failed read leaves the
            // caller's struct as it was. The first data chunk ends the walk.
            out.channels = channels;
            out.bitsPerSample = bits;
            out.frequency = frequency;
            out.samples.assign(bytes + body, bytes + body + length);
            return true;
        }
        // A 5-byte chunk at 12 has its body at 20, so the next one starts at 26. If the last pad
        // byte is absent, pos lands past the end and the loop simply stops.
        pos = body + size_t(length) + size_t(length & 1);
    }
    return Fail(error, haveFormat ? "no data chunk (truncated)" : "no format chunk");
}

std::vector<uint8_t> CWavFile::Write(const STWavData& wav)
{
    const uint32_t dataSize = uint32_t(wav.samples.size());
    const uint16_t blockAlign = uint16_t(wav.channels * wav.bitsPerSample / 8);
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize + 1);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The 36 is what follows this field before the samples: 4 for WAVE, 24 for the format chunk, 8
    // for the data header. Five sample bytes give 42 here, in a file of 50 bytes.
    PutU32(out, 36 + dataSize + (dataSize & 1));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, uint16_t(wav.channels));
    PutU32(out, uint32_t(wav.frequency));
    PutU32(out, uint32_t(wav.frequency) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, uint16_t(wav.bitsPerSample));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    // The pad byte counts in the RIFF length but not here, so Read gives back exactly the samples
    // that were written.
    PutU32(out, dataSize);
    out.insert(out.end(), wav.samples.begin(), wav.samples.end());
    if (dataSize & 1)
        out.push_back(0);
    return out;
}

// Any channel count but 1 is taken as stereo and any size but 8 as 16 bits, which fits the only
// layouts Read lets through.
int CWavFile::GetALFormat(const STWavData& wav)
{
    if (wav.channels == 1)
        return wav.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return wav.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

size_t CWavFile::GetFrameCount(const STWavData& wav)
{
    const size_t frame = size_t(wav.channels) * size_t(wav.bitsPerSample / 8);
    // An unfilled format makes the frame size 0; the test avoids dividing by it. Stereo at 16 bits
    // has 4-byte frames, so 4000 bytes are 1000 frames.
    return frame ? wav.samples.size() / frame : 0;
}
