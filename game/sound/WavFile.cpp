/*
 * RIFF/WAVE reader and writer over the byte cursor. Chunks are walked with every length checked
 * against what is left of the buffer; odd-sized chunks are padded to an even length as RIFF
 * requires.
 */
#include "sound/WavFile.h"

#include "shared/ByteCursor.h"

#include <AL/al.h>
#include <algorithm>
#include <cstring>

namespace
{
// Turns a WAV image in memory into an STWavData and back, and works out the layout of its samples.
// Read takes the RIFF header with one cursor, then walks the chunks with a second that ends where
// the RIFF length says. Faults leave through Refuse, and `out` is written only once the data chunk
// has passed its checks, which is why a refused file leaves it unchanged.
bool Refuse(CByteCursor& cursor, std::string* error, const char* reason)
{
    cursor.Fail(reason);
    if (error)
        *error = cursor.Error();
    return false;
}

// Compares four bytes without the terminator, so `expected` needs four characters: the space in
// "fmt " counts.
bool IsTag(const char (&tag)[5], const char* expected)
{
    return std::memcmp(tag, expected, 4) == 0;
}

bool ReadTag(CByteCursor& cursor, char (&tag)[5])
{
    tag[4] = 0;
    return cursor.ReadBytes(tag, 4);
}
} // namespace

bool CWavFile::Read(const void* data, size_t size, STWavData& out, std::string* error)
{
    CByteCursor cursor(data, size);
    char riff[5], wave[5];
    uint32_t riffLength = 0;
    if (!ReadTag(cursor, riff) || !cursor.ReadU32(&riffLength) || !ReadTag(cursor, wave))
        return Refuse(cursor, error, "file too short for a RIFF header");
    if (!IsTag(riff, "RIFF") || !IsTag(wave, "WAVE"))
        return Refuse(cursor, error, "not a RIFF/WAVE file");

    // The RIFF length may claim less than the buffer holds (trailing bytes are ignored) but
    // never more.
    const uint64_t riffEnd = uint64_t(riffLength) + 8;
    // The sum is 64 bits wide because a length of 0xFFFFFFFF plus 8 would wrap to 7 in 32 bits and
    // pass this test.
    if (riffEnd > size)
        return Refuse(cursor, error, "RIFF length exceeds the file (truncated)");
    CByteCursor chunks(data, size_t(riffEnd));
    // Steps over the two tags and the length read above. Positions still count from the start of
    // `data`, which the body pointer below relies on.
    chunks.Skip(12);

    bool haveFormat = false;
    uint16_t channels = 0, bits = 0, blockAlign = 0;
    uint32_t frequency = 0;
    // A RIFF length shorter than the header leaves no chunks; a failed cursor never moves, so
    // the walk stops with it.
    while (!chunks.Failed() && chunks.Remaining() >= 8)
    {
        char tag[5] = {};
        uint32_t length = 0;
        ReadTag(chunks, tag);
        chunks.ReadU32(&length);
        // Must come before the body cursor and the sample buffer are made, as both take their size
        // from this length.
        if (length > chunks.Remaining())
            return Refuse(chunks, error, "chunk runs past the end of the file (truncated)");
        // Reading the body does not move `chunks`, so the skip at the end of the loop can count
        // from the body's start.
        CByteCursor body(static_cast<const uint8_t*>(data) + chunks.Position(), length);

        if (IsTag(tag, "fmt "))
        {
            // The six fields below take 16 bytes; a longer format chunk is accepted and its extra
            // bytes are ignored.
            if (length < 16)
                return Refuse(chunks, error, "format chunk too short");
            uint16_t format = 0;
            uint32_t bytesPerSecond = 0;
            body.ReadU16(&format);
            body.ReadU16(&channels);
            body.ReadU32(&frequency);
            body.ReadU32(&bytesPerSecond);
            body.ReadU16(&blockAlign);
            body.ReadU16(&bits);
            if (format != 1)
                return Refuse(chunks, error, "not uncompressed PCM");
            if (channels != 1 && channels != 2)
                return Refuse(chunks, error, "unsupported channel count");
            if (bits != 8 && bits != 16)
                return Refuse(chunks, error, "unsupported sample size");
            if (frequency == 0 || frequency > 384000)
                return Refuse(chunks, error, "invalid sampling rate");
            // Stereo at 16 bits gives 2 * 16 / 8 = 4. With the checks above this also keeps
            // blockAlign from being 0 in the modulo below.
            if (blockAlign != channels * bits / 8)
                return Refuse(chunks, error, "inconsistent block alignment");
            haveFormat = true;
        }
        else if (IsTag(tag, "data"))
        {
            if (!haveFormat)
                return Refuse(chunks, error, "data chunk before the format chunk");
            // With 4-byte frames, 10 bytes would leave half a frame over. A length of 0 passes and
            // gives empty samples.
            if (length % blockAlign != 0)
                return Refuse(chunks, error, "data chunk holds a partial sample frame");
            std::vector<uint8_t> samples(length);
            body.ReadBytes(samples.data(), length);
            out.channels = channels;
            out.bitsPerSample = bits;
            out.frequency = int(frequency);
            out.samples = std::move(samples);
            // The first data chunk ends the walk; chunks after it are not looked at.
            return true;
        }
        // Odd-sized chunks are padded to an even length; a missing pad byte at the end is fine.
        chunks.Skip(std::min<size_t>(size_t(length) + (length & 1), chunks.Remaining()));
    }
    return Refuse(chunks, error, haveFormat ? "no data chunk (truncated)" : "no format chunk");
}

std::vector<uint8_t> CWavFile::Write(const STWavData& wav)
{
    const uint32_t dataSize = uint32_t(wav.samples.size());
    const uint16_t blockAlign = uint16_t(wav.channels * wav.bitsPerSample / 8);
    CByteWriter out;
    out.WriteBytes("RIFF", 4);
    // 36 is 4 for "WAVE", 24 for the format chunk and 8 for the data header. Five sample bytes
    // give 36 + 5 + 1 = 42; the data chunk's own length stays 5, without the pad.
    out.WriteU32(36 + dataSize + (dataSize & 1));
    out.WriteBytes("WAVEfmt ", 8);
    out.WriteU32(16);
    out.WriteU16(1);
    out.WriteU16(uint16_t(wav.channels));
    out.WriteU32(uint32_t(wav.frequency));
    out.WriteU32(uint32_t(wav.frequency) * blockAlign);
    out.WriteU16(blockAlign);
    out.WriteU16(uint16_t(wav.bitsPerSample));
    out.WriteBytes("data", 4);
    out.WriteU32(dataSize);
    out.WriteBytes(wav.samples.data(), wav.samples.size());
    if (dataSize & 1)
        out.WriteBytes("", 1);
    return out.TakeBytes();
}

int CWavFile::GetALFormat(const STWavData& wav)
{
    // Read lets through only 1 or 2 channels and 8 or 16 bits, so the other branch means stereo or
    // 16 bits for its results.
    if (wav.channels == 1)
        return wav.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return wav.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

size_t CWavFile::GetFrameCount(const STWavData& wav)
{
    // 16-bit stereo has 4-byte frames, so 4000 bytes make 1000 frames. A frame size of 0 yields 0
    // instead of a division by zero, and a partial last frame is not counted.
    const size_t frame = size_t(wav.channels) * size_t(wav.bitsPerSample / 8);
    return frame ? wav.samples.size() / frame : 0;
}
