// WAV and Ogg Vorbis readers and writers: round trips, and refusal of damaged WAV files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "sound/OggFile.h"
#include "sound/WavFile.h"

namespace
{
// Makes test sound in memory and passes it through the WAV and Ogg codecs, with no files on disk.
// Tone builds interleaved samples that the WAV tests write and read back, then damage at known
// offsets of the 44-byte header. WAV is compared byte for byte, while Ogg Vorbis is lossy and is
// judged by format, length and loudness. The refusal tests reuse one output object to show that a
// failed read leaves it as it was.
STWavData Tone(int channels, int bits, int frames)
{
    STWavData wav;
    wav.channels = channels;
    wav.bitsPerSample = bits;
    wav.frequency = 22050;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
        {
            // The channel number shifts the phase by one radian, so the two channels differ and a
            // swap would show.
            const double v = std::sin(i * 0.1 + c);
            // 8-bit WAV samples are unsigned around 128, here from 28 to 228; 16-bit ones are
            // signed.
            if (bits == 8)
                wav.samples.push_back(uint8_t(128 + 100 * v));
            else
            {
                const int16_t s = int16_t(20000 * v);
                // Low byte first, as WAV stores it: frame 0 of channel 1 is 20000 * sin(1) = 16829
                // = 0x41BD, stored as BD 41.
                wav.samples.push_back(uint8_t(s));
                wav.samples.push_back(uint8_t(s >> 8));
            }
        }
    return wav;
}
} // namespace

TEST(WavFile, RoundTripKeepsFormatAndSamples)
{
    // (channels, bits, frames): odd byte counts exercise the RIFF pad byte.
    const int cases[][3] = {{1, 16, 100}, {2, 16, 37}, {1, 8, 33}, {2, 8, 10}, {1, 16, 0}};
    // Of these, 33 mono 8-bit frames give the odd byte count. The last case has no frames at all
    // and must still read back as a valid, empty sound.
    for (const auto& c : cases)
    {
        const STWavData in = Tone(c[0], c[1], c[2]);
        const std::vector<uint8_t> file = CWavFile::Write(in);
        STWavData out;
        ASSERT_TRUE(CWavFile::Read(file.data(), file.size(), out)) << c[0] << " " << c[1];
        EXPECT_EQ(out.channels, in.channels);
        EXPECT_EQ(out.bitsPerSample, in.bitsPerSample);
        EXPECT_EQ(out.frequency, in.frequency);
        EXPECT_EQ(out.samples, in.samples);
        EXPECT_EQ(CWavFile::GetFrameCount(out), size_t(c[2]));
    }
}

TEST(WavFile, SkipsUnknownChunksBeforeTheData)
{
    const STWavData in = Tone(1, 16, 8);
    std::vector<uint8_t> file = CWavFile::Write(in);
    // Insert an odd-sized "LIST" chunk (5 bytes + pad) after the format chunk.
    const uint8_t list[] = {'L', 'I', 'S', 'T', 5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0};
    // Offset 36 is 12 bytes of RIFF header plus 24 of format chunk, so the new chunk lands just
    // before "data".
    file.insert(file.begin() + 36, list, list + sizeof(list));
    // The RIFF length leaves out the first 8 bytes and must grow with the insertion: 60 + 14 - 8 =
    // 66.
    const uint32_t riff = uint32_t(file.size() - 8);
    std::memcpy(file.data() + 4, &riff, 4);
    STWavData out;
    ASSERT_TRUE(CWavFile::Read(file.data(), file.size(), out));
    EXPECT_EQ(out.samples, in.samples);
}

TEST(WavFile, RefusesTruncatedAndDamagedFiles)
{
    const std::vector<uint8_t> good = CWavFile::Write(Tone(1, 16, 64));
    STWavData out;
    // A marker value, checked again at the end of the test.
    out.frequency = 1234;

    // Every cut of a valid file is refused, including a cut inside the sample data.
    for (size_t cut = 0; cut < good.size(); ++cut)
    {
        // The file is 44 + 128 = 172 bytes, so the last cut, at 171, loses just one byte of the
        // last sample.
        std::vector<uint8_t> head(good.begin(), good.begin() + cut);
        EXPECT_FALSE(CWavFile::Read(head.data(), head.size(), out)) << "cut at " << cut;
    }

    struct Patch
    {
        size_t offset;
        uint32_t value;
        int width;
        const char* what;
    };
    // The good file is mono 16-bit, so its block alignment is 2 and its data length 128. An
    // alignment of 3 contradicts the format, and a length of 127 ends in the middle of a sample.
    const Patch patches[] = {
        {0, 0x46464952 ^ 1, 4, "magic"},
        {4, 0xfffffff0, 4, "RIFF length"},
        {16, 0xffffff00, 4, "format chunk length"},
        {20, 3, 2, "float format"},
        {22, 6, 2, "channels"},
        {24, 0, 4, "rate"},
        {32, 3, 2, "block alignment"},
        {34, 12, 2, "bits"},
        {40, 0x7fffffff, 4, "data length"},
        {40, 127, 4, "partial frame"},
    };
    for (const Patch& p : patches)
    {
        std::vector<uint8_t> bad = good;
        // Copies the first `width` bytes of the value as they lie in memory, low byte first on a
        // little-endian machine: {22, 6, 2} writes 06 00.
        std::memcpy(bad.data() + p.offset, &p.value, size_t(p.width));
        std::string error;
        EXPECT_FALSE(CWavFile::Read(bad.data(), bad.size(), out, &error)) << p.what;
        // rfind with position 0 is a prefix test: it gives 0 only if the message starts with these
        // words.
        EXPECT_EQ(error.rfind("at byte ", 0), 0u) << p.what << ": " << error;
    }
    // A RIFF length shorter than its own header holds no chunks (this once never returned).
    std::vector<uint8_t> shortRiff = good;
    shortRiff[4] = 1;
    shortRiff[5] = shortRiff[6] = shortRiff[7] = 0;
    EXPECT_FALSE(CWavFile::Read(shortRiff.data(), shortRiff.size(), out));
    // The place is where the damaged chunk begins.
    std::vector<uint8_t> floatFormat = good;
    // The format chunk's header is at 12 and its body at 20; the message gives the start of the
    // body.
    floatFormat[20] = 3;
    std::string error;
    EXPECT_FALSE(CWavFile::Read(floatFormat.data(), floatFormat.size(), out, &error));
    EXPECT_EQ(error, "at byte 20: not uncompressed PCM");

    std::vector<uint8_t> garbage(4096);
    // A fixed pattern (7, 138, 13, ...), so each run tests the same bytes and none starts with
    // "RIFF".
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = uint8_t(i * 131 + 7);
    EXPECT_FALSE(CWavFile::Read(garbage.data(), garbage.size(), out));
    EXPECT_FALSE(CWavFile::Read(nullptr, 100, out));
    EXPECT_EQ(out.frequency, 1234); // untouched by every refusal
}

TEST(OggFile, EncodedTrackDecodesToItsLengthAndTone)
{
    for (int channels : {1, 2})
    {
        const int rate = 22050, frames = rate; // one second
        std::vector<int16_t> pcm(size_t(frames) * size_t(channels));
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                pcm[size_t(i * channels + c)] =
                    int16_t(12000 * std::sin(2 * M_PI * 440 * i / rate));
        const std::vector<uint8_t> ogg =
            COggFile::Encode(pcm.data(), size_t(frames), channels, rate);
        ASSERT_FALSE(ogg.empty());

        STOggPcm out;
        ASSERT_TRUE(COggFile::Decode(ogg.data(), ogg.size(), out));
        EXPECT_EQ(out.channels, channels);
        EXPECT_EQ(out.frequency, rate);
        // The count covers all channels: 22050 for mono, 44100 for stereo.
        EXPECT_EQ(out.samples.size(), pcm.size());
        double energy = 0;
        for (int16_t s : out.samples)
            energy += double(s) * s;
        const double rms = std::sqrt(energy / double(out.samples.size()));
        // A sine of amplitude 12000 has an RMS of about 8485; the margin of 1000 leaves room for
        // the lossy coding.
        EXPECT_NEAR(rms, 12000 / std::sqrt(2.0), 1000);
    }
}

TEST(OggFile, BrokenDataIsRefused)
{
    std::vector<int16_t> pcm(4000, 0);
    std::vector<uint8_t> ogg = COggFile::Encode(pcm.data(), pcm.size(), 1, 22050);
    STOggPcm out;
    // 30 bytes end inside the first Ogg page, before the Vorbis identification header is complete.
    EXPECT_FALSE(COggFile::Decode(ogg.data(), 30, out));
    std::vector<uint8_t> garbage(2000, 0x5a);
    EXPECT_FALSE(COggFile::Decode(garbage.data(), garbage.size(), out));
    EXPECT_EQ(out.channels, 0);
}
