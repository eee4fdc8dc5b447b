/*
 * The game's music: fourteen procedurally composed tracks, encoded as Ogg Vorbis into
 * "music.cvk" under "music/NN.ogg". Each track is a chord progression in its own key, tempo and
 * mode, played by a pad, a bass line, an arpeggio, an occasional lead melody and drums, mixed
 * in stereo (one track is mono). The moods follow where the story uses them: an uneasy title,
 * a calm office, tension, chases, the agents' march, the finale.
 */
#include "MusicContent.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ContentBuilder.h"
#include "SoundSynth.h"
#include "sound/OggFile.h"

namespace
{
// Renders a table of compositions into compressed tracks and packs them into one archive. Each
// table row goes through Compose, which lays notes bar by bar into five separate sample buffers,
// filters some of them, pans and sums them, scales the result to a fixed peak, fades the ends and
// encodes it. Pitches start as scale degrees and become MIDI notes, then frequencies, so one
// progression works in any key or mode here. An encoding or archive failure stops the run at that
// track. The same table answers the queries about track count and properties, so both views stay
// in step.
const int k_Minor[7] = {0, 2, 3, 5, 7, 8, 10};
const int k_Major[7] = {0, 2, 4, 5, 7, 9, 11};
const int k_Phrygian[7] = {0, 1, 3, 5, 7, 8, 10};
const int k_Dorian[7] = {0, 2, 3, 5, 7, 9, 10};

// One row of the track table. The rows are initialised by position, so a field that is added or
// moved here needs the same change in every row of k_Tracks.
struct STComposition
{
    STMusicTrackInfo info;
    float bpm;
    int root; // MIDI note of the key's tonic
    const int* scale;
    // Degrees count from 0, so {0, 5, 3, 4} means the chords on the first, sixth, fourth and fifth
    // notes of the scale. Compose repeats the four bars for as long as the track lasts.
    int progression[4];                // scale degrees, one chord per bar
    float pad, bass, arp, lead, drums; // layer levels (0: absent)
    bool busyBass;                     // eighth notes instead of quarters
    EWave leadWave;
};

const STComposition k_Tracks[] = {
    {{"music/00.ogg", 36, 2, 22050},
     72,
     45,
     k_Minor,
     {0, 5, 3, 4},
     0.6f,
     0.4f,
     0.2f,
     0.3f,
     0.0f,
     false,
     WAVE_SINE},
    {{"music/01.ogg", 32, 1, 22050},
     96,
     48,
     k_Major,
     {0, 3, 4, 0},
     0.4f,
     0.4f,
     0.4f,
     0.3f,
     0.3f,
     false,
     WAVE_TRIANGLE},
    {{"music/02.ogg", 32, 2, 22050},
     110,
     50,
     k_Minor,
     {0, 0, 5, 4},
     0.5f,
     0.5f,
     0.35f,
     0.0f,
     0.4f,
     true,
     WAVE_SINE},
    {{"music/03.ogg", 28, 2, 22050},
     140,
     52,
     k_Phrygian,
     {0, 1, 0, 6},
     0.4f,
     0.6f,
     0.4f,
     0.3f,
     0.6f,
     true,
     WAVE_SQUARE},
    {{"music/04.ogg", 32, 2, 22050},
     132,
     45,
     k_Minor,
     {0, 5, 6, 4},
     0.4f,
     0.6f,
     0.4f,
     0.35f,
     0.6f,
     true,
     WAVE_SAW},
    {{"music/05.ogg", 32, 2, 22050},
     84,
     47,
     k_Phrygian,
     {0, 1, 5, 1},
     0.6f,
     0.4f,
     0.0f,
     0.2f,
     0.2f,
     false,
     WAVE_SINE},
    {{"music/07.ogg", 30, 2, 22050},
     118,
     43,
     k_Minor,
     {0, 0, 3, 4},
     0.3f,
     0.6f,
     0.2f,
     0.0f,
     0.7f,
     true,
     WAVE_SQUARE},
    {{"music/10.ogg", 32, 2, 22050},
     66,
     41,
     k_Minor,
     {0, 6, 5, 4},
     0.7f,
     0.4f,
     0.0f,
     0.25f,
     0.0f,
     false,
     WAVE_SINE},
    {{"music/12.ogg", 28, 2, 22050},
     150,
     49,
     k_Dorian,
     {0, 3, 0, 4},
     0.3f,
     0.6f,
     0.45f,
     0.3f,
     0.6f,
     true,
     WAVE_SAW},
    {{"music/13.ogg", 30, 2, 22050},
     124,
     50,
     k_Major,
     {0, 4, 5, 3},
     0.5f,
     0.5f,
     0.4f,
     0.4f,
     0.5f,
     true,
     WAVE_TRIANGLE},
    {{"music/14.ogg", 32, 2, 22050},
     92,
     44,
     k_Dorian,
     {0, 3, 1, 4},
     0.5f,
     0.5f,
     0.3f,
     0.0f,
     0.3f,
     false,
     WAVE_SINE},
    {{"music/15.ogg", 28, 2, 22050},
     144,
     46,
     k_Minor,
     {0, 5, 2, 6},
     0.4f,
     0.6f,
     0.4f,
     0.3f,
     0.7f,
     true,
     WAVE_SQUARE},
    {{"music/16.ogg", 30, 2, 22050},
     104,
     51,
     k_Major,
     {0, 5, 1, 4},
     0.4f,
     0.5f,
     0.5f,
     0.4f,
     0.4f,
     false,
     WAVE_SQUARE},
    {{"music/17.ogg", 36, 2, 22050},
     100,
     45,
     k_Major,
     {0, 5, 3, 4},
     0.6f,
     0.5f,
     0.4f,
     0.4f,
     0.5f,
     false,
     WAVE_SAW},
};
constexpr int TRACK_COUNT = int(sizeof(k_Tracks) / sizeof(k_Tracks[0]));

// Equal temperament around MIDI note 69 at 440 Hz, where twelve semitones double the frequency.
// Note 57 gives 440 * 2^-1 = 220 Hz.
float NoteHz(int midi)
{
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

// The MIDI note of a scale degree (degrees past 6 climb octaves).
int Degree(const STComposition& c, int degree, int octaveShift)
{
    // Integer division truncates towards zero, so negative degrees are shifted by 6 first to round
    // down. Degree -1 gives octave -1 and step 6, the last note of the octave below. This keeps
    // step within 0..6, the bounds of the scale array.
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int step = degree - octave * 7;
    // With root 45 in k_Minor, degree 9 is octave 1, step 2: 45 + 12 + 3 = 60.
    return c.root + 12 * (octave + octaveShift) + c.scale[step];
}

void Kick(CSynthBuffer& b, float t, float amp)
{
    b.AddTone(t, 0.3f, 110, 40, amp, WAVE_SINE, 0.001f, 0.08f);
}

void Snare(CSynthBuffer& b, float t, float amp)
{
    b.AddNoise(t, 0.2f, amp, 0.001f, 0.05f, 800, 7000);
    b.AddTone(t, 0.1f, 220, 180, amp * 0.4f, WAVE_TRIANGLE, 0.001f, 0.03f);
}

void Hat(CSynthBuffer& b, float t, float amp)
{
    b.AddNoise(t, 0.05f, amp, 0.0005f, 0.012f, 6000, 10000);
}

// Each layer keeps its own buffer until the mix, so it can be filtered and panned without touching
// the others.
struct STLayer
{
    CSynthBuffer buffer;
    float pan; // -1 left .. 1 right
};

std::vector<uint8_t> Compose(const STComposition& c)
{
    const float seconds = c.info.seconds;
    const int rate = c.info.frequency;
    // The seed comes from the track's name, and each layer adds its own offset so that the layers
    // do not start from the same random seed.
    const uint32_t seed = SynthSeed(c.info.name);
    const float beat = 60.0f / c.bpm;
    const float bar = 4.0f * beat;
    // Rounded up so that the music reaches the end of the track. At 72 bpm a bar lasts 3.33 s, so
    // 36 s needs 10.8 bars and 11 are composed, the last lying partly beyond the end.
    const int bars = int(std::ceil(seconds / bar));

    STLayer pad{CSynthBuffer(seconds, seed + 1, rate), -0.3f};
    STLayer bass{CSynthBuffer(seconds, seed + 2, rate), 0.0f};
    STLayer arp{CSynthBuffer(seconds, seed + 3, rate), 0.4f};
    STLayer lead{CSynthBuffer(seconds, seed + 4, rate), -0.1f};
    STLayer drums{CSynthBuffer(seconds, seed + 5, rate), 0.1f};

    int leadDegree = 7;
    for (int n = 0; n < bars; ++n)
    {
        const float t = float(n) * bar;
        const int chord = c.progression[n % 4];
        // The second half of the track lifts: drums and arpeggio come in fully.
        const float lift = n < bars / 4 ? 0.4f : 1.0f;

        // The pad holds a triad for the whole bar by stacking every second scale degree, which
        // keeps it in the key. For root 45 in k_Minor, chord 5 uses degrees 5, 7 and 9, which are
        // notes 53, 57 and 60.
        if (c.pad > 0)
            for (int k = 0; k < 3; ++k)
            {
                const float f = NoteHz(Degree(c, chord + 2 * k, 0));
                pad.buffer.AddTone(t, bar, f, f, c.pad * 0.3f, WAVE_SAW, bar * 0.3f, 0.0f, 0.3f,
                                   0.004f);
                // A second voice 0.5% sharper drifts in and out of phase with the first and
                // thickens the sound.
                pad.buffer.AddTone(t, bar, f * 1.005f, f * 1.005f, c.pad * 0.2f, WAVE_SAW,
                                   bar * 0.3f, 0.0f);
            }
        if (c.bass > 0)
        {
            const int steps = c.busyBass ? 8 : 4;
            for (int s = 0; s < steps; ++s)
            {
                // The last note in each group of four moves up four degrees, to the chord's fifth.
                // That is one note per bar in quarters and two in eighths.
                const int degree = chord + ((s % 4 == 3) ? 4 : 0);
                const float f = NoteHz(Degree(c, degree, -1));
                bass.buffer.AddTone(t + s * bar / steps, bar / steps, f, f, c.bass, WAVE_SAW,
                                    0.005f, 0.12f);
            }
        }
        if (c.arp > 0)
            for (int s = 0; s < 16; ++s)
            {
                // Root, third, fifth and octave of the chord, played four times a bar as
                // sixteenths.
                const int pattern[4] = {0, 2, 4, 7};
                const float f = NoteHz(Degree(c, chord + pattern[s % 4], 1));
                // The lift factor is 0.4 during the first quarter of the bars and 1 afterwards.
                // With 11 bars, 11 / 4 = 2, so bars 0 and 1 are the quiet ones.
                arp.buffer.AddTone(t + s * bar / 16, bar / 16, f, f, c.arp * lift * 0.5f,
                                   WAVE_TRIANGLE, 0.002f, 0.06f);
            }
        // The lead waits for the quiet opening to pass, then leaves the last two bars of every
        // eight empty.
        if (c.lead > 0 && n >= bars / 4 && n % 8 < 6)
            for (int s = 0; s < 4; ++s)
            {
                if (lead.buffer.Random() < -0.4f)
                    continue; // a rest
                // The melody is a random walk: 2.4 rounds to 2, so a step spans at most two
                // degrees. The position carries over from bar to bar. A rest on the first beat
                // also skips the landing on the chord, and the walk then goes on from the old
                // degree.
                leadDegree += int(std::lround(lead.buffer.Uniform(-2.4f, 2.4f)));
                leadDegree = std::clamp(leadDegree, 3, 12);
                if (s == 0)
                    leadDegree = chord + 7; // land on the chord at each bar
                const float f = NoteHz(Degree(c, leadDegree, 0));
                lead.buffer.AddTone(t + s * beat, beat * 0.95f, f, f, c.lead * 0.5f, c.leadWave,
                                    0.02f, beat, 5.0f, 0.006f);
            }
        if (c.drums > 0)
            for (int s = 0; s < 8; ++s)
            {
                const float ts = t + s * beat * 0.5f;
                const float d = c.drums * lift;
                // Steps are eighth notes, so the kick falls on beats 1 and 3, or on all four beats
                // when the bass is busy. The snare below takes beats 2 and 4.
                if (s % 4 == 0 || (c.busyBass && s % 2 == 0))
                    Kick(drums.buffer, ts, d);
                if (s % 4 == 2 && n >= bars / 4)
                    Snare(drums.buffer, ts, d * 0.6f);
                Hat(drums.buffer, ts, d * (s % 2 ? 0.15f : 0.25f));
            }
    }
    pad.buffer.LowPass(1800);
    bass.buffer.LowPass(700);
    lead.buffer.LowPass(4000);

    // All five buffers were made with the same length and rate, so one frame count serves every
    // layer in the mix.
    const size_t frames = pad.buffer.Samples().size();
    std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
    for (STLayer* layer : {&pad, &bass, &arp, &lead, &drums})
    {
        const std::vector<float>& s = layer->buffer.Samples();
        // The two stereo weights add up to 1: pan -0.3 gives 0.65 left and 0.35 right. A mono
        // track takes every layer at full weight and later reads only the left sum.
        const float l = c.info.channels == 1 ? 1.0f : 0.5f * (1.0f - layer->pan);
        const float r = c.info.channels == 1 ? 1.0f : 0.5f * (1.0f + layer->pan);
        for (size_t i = 0; i < frames; ++i)
        {
            left[i] += s[i] * l;
            right[i] += s[i] * r;
        }
    }
    // Starting just above zero keeps the division below defined for a silent mix.
    float peak = 1e-6f;
    for (size_t i = 0; i < frames; ++i)
        peak = std::max(peak, std::max(std::fabs(left[i]), std::fabs(right[i])));
    // One gain for both channels preserves the stereo balance. The loudest sample becomes 0.8 of
    // full scale, about 26214, so the 16-bit conversion cannot overflow.
    const float gain = 0.8f / peak;
    const size_t fadeIn = size_t(rate), fadeOut = size_t(2 * rate);
    std::vector<int16_t> pcm(frames * size_t(c.info.channels));
    for (size_t i = 0; i < frames; ++i)
    {
        float fade = 1.0f;
        if (i < fadeIn)
            fade = float(i) / float(fadeIn);
        // i stays below frames, so this unsigned difference is at least 1. Taking the minimum lets
        // the two fades overlap on a very short track without a jump.
        if (frames - i < fadeOut)
            fade = std::min(fade, float(frames - i) / float(fadeOut));
        if (c.info.channels == 1)
            pcm[i] = int16_t(std::lround(left[i] * gain * fade * 32767.0f));
        else
        {
            pcm[2 * i] = int16_t(std::lround(left[i] * gain * fade * 32767.0f));
            pcm[2 * i + 1] = int16_t(std::lround(right[i] * gain * fade * 32767.0f));
        }
    }
    // The encoder receives the number of frames, not of samples: a stereo pcm array holds twice as
    // many values.
    return COggFile::Encode(pcm.data(), frames, c.info.channels, rate, 0.1f);
}

bool GenerateMusic(CContentBuilder& builder)
{
    for (const STComposition& c : k_Tracks)
    {
        const std::vector<uint8_t> ogg = Compose(c);
        if (ogg.empty())
            return builder.Fail("the Vorbis encoder refused %s", c.info.name);
        if (!builder.AddArchiveEntry("music.cvk", c.info.name, ogg.data(), ogg.size()))
            return builder.Fail("cannot add %s", c.info.name);
    }
    return true;
}
} // namespace

int GetMusicTrackCount()
{
    return TRACK_COUNT;
}

// The index is a position in the table, from 0 to GetMusicTrackCount() - 1, and not the number in
// the file name: index 6 is "music/07.ogg". The reference points into the constant table and stays
// valid for the whole run.
const STMusicTrackInfo& GetMusicTrackInfo(int index)
{
    return k_Tracks[index].info;
}

MRVN_CONTENT_GENERATOR(music, GenerateMusic);
