// The built content: every sound the groups and the named sounds use is in "sounds.cvk",
// decodes, is audible and is no longer than its use allows; every music track decodes to its
// length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MusicContent.h"
#include "app/ResourceStartup.h"
#include "sound/OggFile.h"
#include "sound/SoundGroupManager.h"
#include "sound/WavFile.h"
#include "shared/FilePacker.h"

namespace
{
// Walks the tables of groups, named sounds and music tracks and checks the matching entry of the
// built archives for each. CheckSound reads one WAV entry, decodes it and measures its length,
// loudness and peak, taking the length limit from LongestFor. Sound variants are also compared
// with each other as raw bytes, and music is decoded in full. ReadFile hands over a buffer that
// the caller must release with free, so each reader does that before a check can leave the
// function.
std::string RunFile(const char* name)
{
    return std::string(MRVN_RUN_DIR) + "/" + name;
}

// The longest a sound may last for what it is used for (seconds), by group base name or
// named sound.
float LongestFor(std::string base)
{
    // The menu sounds share one row: "gui_back01" becomes "gui_".
    if (base.compare(0, 4, "gui_") == 0)
        base = "gui_";
    // Drops the variant number, so "footsteps03" is looked up as "footsteps".
    while (!base.empty() && base.back() >= '0' && base.back() <= '9')
        base.pop_back();
    struct
    {
        const char* name;
        float seconds;
    } const limits[] = {
        // Steps repeat several times a second.
        {"footsteps", 0.3f},
        {"bootsteps", 0.3f},
        {"dickheadwalk", 0.3f},
        // Menu clicks answer a key press.
        {"gui_", 0.35f},
        {"menu_off", 0.35f},
        // Hits and cries come in quick succession.
        {"generichit", 0.6f},
        {"chairhit", 0.6f},
        {"impactfloor", 0.6f},
        {"can", 0.6f},
        {"cup", 0.6f},
        {"swing", 0.6f},
        {"bite", 0.6f},
        {"fingercrack", 0.6f},
        {"orrinimpact", 0.6f},
        {"orrineffort", 0.6f},
        {"pawnimpact", 0.6f},
        {"wpawnimpact", 0.6f},
        {"fleshimpact", 0.6f},
        // The long events: explosions, collapses, stings.
        {"explosion", 3.0f},
        {"bradexplosion", 4.0f},
        {"buildingcollapse", 5.0f},
        {"buildingexplosion", 5.0f},
        {"ambientbattlepanicloop", 4.0f},
        {"fanfare", 3.0f},
        {"dead", 2.5f},
        {"finalsurprise", 2.5f},
    };
    // Whole names are compared, so "wpawnimpact" does not fall under "pawnimpact".
    for (const auto& l : limits)
        if (base == l.name)
            return l.seconds;
    // Anything without a row, such as "ricochet", may last two seconds.
    return 2.0f;
}

// A failed ASSERT returns from this function only, so the caller still goes on to the next file;
// the trace puts the file name in each failure message.
void CheckSound(CFilePacker& archive, const std::string& file)
{
    SCOPED_TRACE(file);
    char* data = nullptr;
    int size = 0;
    ASSERT_TRUE(
        archive.ReadFile(RunFile("sounds.cvk").c_str(), ("sounds/" + file).c_str(), &data, &size));
    STWavData wav;
    const bool ok = CWavFile::Read(data, size_t(size), wav);
    // Freed before the result is asserted, so a file that does not decode leaks nothing; the
    // samples live in wav's own vector.
    std::free(data);
    ASSERT_TRUE(ok);
    EXPECT_EQ(wav.channels, 1); // positioned sounds must be mono
    EXPECT_EQ(wav.bitsPerSample, 16);
    const size_t frames = CWavFile::GetFrameCount(wav);
    const float seconds = float(frames) / float(wav.frequency);
    // Cuts the four characters of ".wav".
    const std::string base = file.substr(0, file.size() - 4);
    EXPECT_GT(seconds, 0.03f);
    EXPECT_LE(seconds, LongestFor(base));
    double energy = 0;
    int peak = 0;
    for (size_t i = 0; i < frames; ++i)
    {
        // Joins two bytes, low byte first: BD 41 gives 0x41BD = 16829. Stepping by 2 * i relies on
        // the mono 16-bit format expected above.
        const int16_t s = int16_t(wav.samples[2 * i] | (wav.samples[2 * i + 1] << 8));
        energy += double(s) * s;
        // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(int(s)));
    }
    // The RMS must pass about 2.4 % of full scale and the peak about half of it, so neither a lone
    // click in silence nor an evenly faint sound gets through.
    EXPECT_GT(std::sqrt(energy / double(frames)), 800.0); // clearly audible
    EXPECT_GT(peak, 16000);
}
} // namespace

TEST(Content, EverySoundIsThereAudibleAndShortEnough)
{
    CFilePacker archive;
    ASSERT_TRUE(archive.Open(RunFile("sounds.cvk").c_str()));
    int checked = 0;
    for (int g = 0; g < SOUND_GROUP_COUNT; ++g)
        for (int v = 0; v < CResourceStartup::GetGroupInfo(g).variants; ++v, ++checked)
            CheckSound(archive, CResourceStartup::GetVariantFile(g, v).GetText());
    for (int i = 0; i < CResourceStartup::GetNamedSoundCount(); ++i, ++checked)
        CheckSound(archive, std::string(CResourceStartup::GetNamedSound(i)) + ".wav");
    // The total is fixed here, so a table that lost entries, or is empty, cannot pass just because
    // its loops had less to do.
    EXPECT_EQ(checked, 193 + 48);
}

TEST(Content, VariantsOfAGroupDiffer)
{
    CFilePacker archive;
    ASSERT_TRUE(archive.Open(RunFile("sounds.cvk").c_str()));
    for (int g = 0; g < SOUND_GROUP_COUNT; ++g)
    {
        std::vector<std::string> bodies;
        for (int v = 0; v < CResourceStartup::GetGroupInfo(g).variants; ++v)
        {
            char* data = nullptr;
            int size = 0;
            const std::string name =
                "sounds/" + std::string(CResourceStartup::GetVariantFile(g, v).GetText());
            ASSERT_TRUE(
                archive.ReadFile(RunFile("sounds.cvk").c_str(), name.c_str(), &data, &size));
            // Built with an explicit size, since WAV data contains zero bytes that would end a C
            // string early.
            const std::string body(data, size_t(size));
            std::free(data);
            // Each variant is compared with all earlier ones of its group, so five variants make
            // ten comparisons.
            for (const std::string& other : bodies)
                EXPECT_NE(body, other) << name;
            bodies.push_back(body);
        }
    }
}

TEST(Content, MusicTracksDecodeToTheirLength)
{
    CFilePacker archive;
    ASSERT_TRUE(archive.Open(RunFile("music.cvk").c_str()));
    bool mono = false, stereo = false;
    for (int i = 0; i < GetMusicTrackCount(); ++i)
    {
        const STMusicTrackInfo& track = GetMusicTrackInfo(i);
        SCOPED_TRACE(track.name);
        char* data = nullptr;
        int size = 0;
        ASSERT_TRUE(archive.ReadFile(RunFile("music.cvk").c_str(), track.name, &data, &size));
        STOggPcm pcm;
        const bool ok = COggFile::Decode(data, size_t(size), pcm);
        std::free(data);
        ASSERT_TRUE(ok);
        EXPECT_EQ(pcm.channels, track.channels);
        EXPECT_EQ(pcm.frequency, track.frequency);
        // The samples are interleaved: 88200 of them in stereo at 22050 Hz are 88200 / 2 / 22050 =
        // 2 seconds.
        const double seconds = double(pcm.samples.size()) / pcm.channels / pcm.frequency;
        EXPECT_NEAR(seconds, track.seconds, 0.01);
        mono = mono || pcm.channels == 1;
        stereo = stereo || pcm.channels == 2;
    }
    // The track list must contain both layouts, so that mono and stereo decoding are each
    // exercised.
    EXPECT_TRUE(mono);
    EXPECT_TRUE(stereo);
    // These three are looked up by their full names, whatever the track table lists.
    for (const char* named : {"music/00.ogg", "music/04.ogg", "music/17.ogg"})
        EXPECT_TRUE(archive.Exists(RunFile("music.cvk").c_str(), named)) << named;
}
