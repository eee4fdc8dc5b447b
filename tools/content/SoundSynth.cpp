/*
 * The synthesiser's oscillators, noise sources, voice and filters.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float TWO_PI = 6.28318530718f;

// Phase is counted in whole cycles, not radians, and only its fraction is used: 2.75 acts as 0.75,
// where the saw gives 0.5 and the square -1.
float Wave(EWave wave, float phase)
{
    const float p = phase - std::floor(phase);
    switch (wave)
    {
    case WAVE_SINE:
        return std::sin(TWO_PI * p);
    case WAVE_TRIANGLE:
        return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
    case WAVE_SAW:
        return 2.0f * p - 1.0f;
    case WAVE_SQUARE:
        return p < 0.5f ? 1.0f : -1.0f;
    }
    return 0.0f;
}
} // namespace

// Centre frequencies in Hz of the three formants. AddVoice glides its band-pass filters from one
// such set to another.
const STVowel VOWEL_A = {800, 1200, 2500};
const STVowel VOWEL_E = {500, 1800, 2500};
const STVowel VOWEL_I = {300, 2300, 3000};
const STVowel VOWEL_O = {500, 850, 2500};
const STVowel VOWEL_U = {330, 800, 2300};
const STVowel VOWEL_ER = {450, 1300, 1700};

// The 32-bit FNV-1a hash of the text. Zero is replaced by 1 because the generator in Random could
// never leave zero.
uint32_t SynthSeed(const char* text)
{
    uint32_t h = 2166136261u;
    for (const char* p = text; *p; ++p)
        h = (h ^ uint8_t(*p)) * 16777619u;
    return h ? h : 1;
}

// Holds at least one sample, even for a length of zero, and repeats the guard against a zero seed
// for callers that pass their own number.
CSynthBuffer::CSynthBuffer(float seconds, uint32_t seed, int rate)
    : m_nRate(rate), m_uState(seed ? seed : 1),
      m_Samples(size_t(std::max(1.0f, seconds * float(rate))), 0.0f)
{
}

float CSynthBuffer::Random()
{
    // xorshift32
    m_uState ^= m_uState << 13;
    m_uState ^= m_uState >> 17;
    m_uState ^= m_uState << 5;
    // Scales the 32-bit state to the range -1 to 1.
    return float(m_uState) / 2147483648.0f - 1.0f;
}

float CSynthBuffer::Uniform(float lo, float hi)
{
    return lo + (hi - lo) * (Random() * 0.5f + 0.5f);
}

// A linear rise, then an exponential fall that starts when the attack is over, then a short
// release to zero. With an attack of 0.01 and a decay of 0.04, the level at 0.05 s is e^-1, about
// 0.37. A decay of zero holds the level.
float CSynthBuffer::Envelope(float t, float dur, float attack, float decay) const
{
    if (t < 0.0f || t >= dur)
        return 0.0f;
    float e = attack > 0.0f && t < attack ? t / attack : 1.0f;
    if (decay > 0.0f)
        e *= std::exp(-(t - std::min(t, attack)) / decay);
    // The 10 ms release prevents a click at the end; very short sounds give up half their length
    // at most.
    const float release = std::min(0.01f, dur * 0.5f);
    if (dur - t < release)
        e *= (dur - t) / release;
    return e;
}

// Adds to what is already there, so sounds can be layered. Both frequencies must be above zero,
// since the glide works with their ratio.
void CSynthBuffer::AddTone(float t0, float dur, float f0, float f1, float amp, EWave wave,
                           float attack, float decay, float vibratoHz, float vibratoDepth)
{
    const int start = int(t0 * float(m_nRate));
    const int count = int(dur * float(m_nRate));
    float phase = 0.0f;
    const float ratio = f1 / f0;
    for (int i = 0; i < count; ++i)
    {
        const int n = start + i;
        // Samples outside the buffer are skipped, so a sound may start early or run over the end.
        if (n < 0 || size_t(n) >= m_Samples.size())
            continue;
        const float t = float(i) / float(m_nRate);
        // The glide is even in musical steps: from 100 to 400 Hz it passes 200 Hz at half time.
        float f = f0 * std::pow(ratio, t / dur);
        if (vibratoHz > 0.0f)
            f *= 1.0f + vibratoDepth * std::sin(TWO_PI * vibratoHz * t);
        // Summing the phase keeps the wave continuous while the frequency changes; computing it
        // from t and f would distort the glide.
        phase += f / float(m_nRate);
        m_Samples[size_t(n)] += amp * Envelope(t, dur, attack, decay) * Wave(wave, phase);
    }
}

void CSynthBuffer::AddNoise(float t0, float dur, float amp, float attack, float decay, float lo,
                            float hi)
{
    CBiquad highPass, lowPass, lowPass2;
    highPass.SetHighPass(std::max(lo, 10.0f), 0.707f, float(m_nRate));
    // Limited to 45 percent of the sample rate, because the filter formula breaks down near half
    // of it. Two low-passes in a row make the upper edge steeper than the lower one.
    lowPass.SetLowPass(std::min(hi, float(m_nRate) * 0.45f), 0.707f, float(m_nRate));
    lowPass2.SetLowPass(std::min(hi, float(m_nRate) * 0.45f), 0.707f, float(m_nRate));
    const int start = int(t0 * float(m_nRate));
    const int count = int(dur * float(m_nRate));
    for (int i = 0; i < count; ++i)
    {
        const int n = start + i;
        // Runs before the range check, so the filters settle and the random sequence advances even
        // for samples that are not stored.
        const float x = lowPass2.Process(lowPass.Process(highPass.Process(Random())));
        if (n < 0 || size_t(n) >= m_Samples.size())
            continue;
        const float t = float(i) / float(m_nRate);
        m_Samples[size_t(n)] += amp * Envelope(t, dur, attack, decay) * x;
    }
}

void CSynthBuffer::AddSweptNoise(float t0, float dur, float amp, float attack, float decay,
                                 float c0, float c1, float q)
{
    CBiquad band;
    const int start = int(t0 * float(m_nRate));
    const int count = int(dur * float(m_nRate));
    for (int i = 0; i < count; ++i)
    {
        const float t = float(i) / float(m_nRate);
        // Retuning every 32 samples saves work and is fine enough to sound smooth. The first pass,
        // at i = 0, sets the filter up; its history is kept across later changes.
        if ((i & 31) == 0)
            band.SetBandPass(c0 * std::pow(c1 / c0, t / dur), q, float(m_nRate));
        const float x = band.Process(Random());
        const int n = start + i;
        if (n < 0 || size_t(n) >= m_Samples.size())
            continue;
        m_Samples[size_t(n)] += amp * 2.0f * Envelope(t, dur, attack, decay) * x;
    }
}

void CSynthBuffer::AddCrackle(float t0, float dur, float density, float amp, float lo, float hi)
{
    CBiquad highPass, lowPass;
    highPass.SetHighPass(lo, 0.707f, float(m_nRate));
    lowPass.SetLowPass(std::min(hi, float(m_nRate) * 0.45f), 0.707f, float(m_nRate));
    const int start = int(t0 * float(m_nRate));
    const int count = int(dur * float(m_nRate));
    const float chance = density / float(m_nRate);
    float impulse = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        // One chance per sample: density divided by the rate gives on average density bursts a
        // second. A new burst replaces what is left of the old one.
        if (Random() * 0.5f + 0.5f < chance)
            impulse = Uniform(0.3f, 1.0f) * (Random() < 0 ? -1.0f : 1.0f);
        const float x = lowPass.Process(highPass.Process(impulse * (0.5f + 0.5f * Random())));
        // Each burst shrinks by a fifth per sample, to about a tenth after ten samples, which
        // makes it a tick.
        impulse *= 0.8f;
        const int n = start + i;
        if (n < 0 || size_t(n) >= m_Samples.size())
            continue;
        const float t = float(i) / float(m_nRate);
        m_Samples[size_t(n)] += amp * 3.0f * Envelope(t, dur, 0.005f, 0.0f) * x;
    }
}

// A buzzing source sent through three parallel band-passes, the formants, whose centres move from
// one vowel to the other. Roughness trades tone for breath noise and also makes the pitch
// unsteady.
void CSynthBuffer::AddVoice(float t0, float dur, float f0, float f1, const STVowel& from,
                            const STVowel& to, float amp, float rough, float attack, float release,
                            float vibratoHz, float vibratoDepth)
{
    CBiquad formants[3];
    const float gains[3] = {1.0f, 0.6f, 0.3f};
    const int start = int(t0 * float(m_nRate));
    const int count = int(dur * float(m_nRate));
    float phase = 0.0f, jitter = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float t = float(i) / float(m_nRate);
        const float k = t / dur;
        if ((i & 63) == 0)
        {
            formants[0].SetBandPass(from.f1 + (to.f1 - from.f1) * k, 6.0f, float(m_nRate));
            formants[1].SetBandPass(from.f2 + (to.f2 - from.f2) * k, 8.0f, float(m_nRate));
            formants[2].SetBandPass(from.f3 + (to.f3 - from.f3) * k, 10.0f, float(m_nRate));
            // Smoothed random steps, so the pitch wanders instead of jumping. With rough at 0.5 it
            // strays by 4 percent at most.
            jitter = 0.9f * jitter + 0.1f * Random();
        }
        float f = f0 * std::pow(f1 / f0, k) * (1.0f + rough * 0.08f * jitter);
        if (vibratoHz > 0.0f)
            f *= 1.0f + vibratoDepth * std::sin(TWO_PI * vibratoHz * t);
        phase += f / float(m_nRate);
        // A glottal-like pulse: a saw with its edge softened, plus breath.
        const float source = Wave(WAVE_SAW, phase) * (1.0f - rough * 0.5f) + rough * Random();
        float y = 0.0f;
        for (int j = 0; j < 3; ++j)
            y += gains[j] * formants[j].Process(source);
        // Has its own envelope because the release length is a parameter here, unlike the fixed
        // one in Envelope.
        float e = attack > 0.0f && t < attack ? t / attack : 1.0f;
        if (dur - t < release)
            e *= (dur - t) / release;
        const int n = start + i;
        if (n < 0 || size_t(n) >= m_Samples.size())
            continue;
        m_Samples[size_t(n)] += amp * 3.0f * e * y;
    }
}

// Higher partials are softer and die sooner, as in a struck object. With a decay of 0.15, the
// first lasts 0.6 s and the second 0.4 s at half the loudness. Each sinks by 0.2 percent.
void CSynthBuffer::AddBell(float t0, float f, const float* ratios, int count, float amp,
                           float decay)
{
    for (int i = 0; i < count; ++i)
        AddTone(t0, decay * 4.0f / (1.0f + i * 0.5f), f * ratios[i], f * ratios[i] * 0.998f,
                amp / float(1 + i), WAVE_SINE, 0.001f, decay / (1.0f + i * 0.4f));
}

// Filters the whole buffer in place, so it affects only what has been drawn before the call.
void CSynthBuffer::LowPass(float cutoff)
{
    CBiquad filter;
    filter.SetLowPass(std::min(cutoff, float(m_nRate) * 0.45f), 0.707f, float(m_nRate));
    for (float& s : m_Samples)
        s = filter.Process(s);
}

void CSynthBuffer::HighPass(float cutoff)
{
    CBiquad filter;
    filter.SetHighPass(cutoff, 0.707f, float(m_nRate));
    for (float& s : m_Samples)
        s = filter.Process(s);
}

// Bends every sample into the range -1 to 1. Quiet parts gain most: with a drive of 2, 0.1 becomes
// 0.197 while 1.0 becomes 0.964.
void CSynthBuffer::Saturate(float drive)
{
    for (float& s : m_Samples)
        s = std::tanh(s * drive);
}

void CSynthBuffer::Normalize(float peak)
{
    float top = 0.0f;
    for (float s : m_Samples)
        top = std::max(top, std::fabs(s));
    // A silent buffer has no peak to scale by and is left alone.
    if (top <= 0.0f)
        return;
    const float k = peak / top;
    for (float& s : m_Samples)
        s *= k;
}

// The second argument is the length of the fade-out. Both fades are limited to the buffer, and a
// length of zero skips its loop and so the division.
void CSynthBuffer::Fade(float in, float seconds)
{
    const size_t total = m_Samples.size();
    const size_t fadeIn = std::min(total, size_t(in * float(m_nRate)));
    for (size_t i = 0; i < fadeIn; ++i)
        m_Samples[i] *= float(i) / float(fadeIn);
    const size_t fadeOut = std::min(total, size_t(seconds * float(m_nRate)));
    for (size_t i = 0; i < fadeOut; ++i)
        m_Samples[total - 1 - i] *= float(i) / float(fadeOut);
}

// Adds sample by sample without converting the rate, so both buffers must share one. Parts outside
// this buffer are dropped.
void CSynthBuffer::Mix(const CSynthBuffer& other, float t0, float gain)
{
    const long start = long(t0 * float(m_nRate));
    for (size_t i = 0; i < other.m_Samples.size(); ++i)
    {
        const long n = start + long(i);
        if (n >= 0 && size_t(n) < m_Samples.size())
            m_Samples[size_t(n)] += gain * other.m_Samples[i];
    }
}

std::vector<int16_t> CSynthBuffer::ToPcm() const
{
    std::vector<int16_t> pcm(m_Samples.size());
    for (size_t i = 0; i < m_Samples.size(); ++i)
    {
        // Clamping first keeps the conversion from wrapping round; scaling by 32767 makes both
        // sides equal, so -32768 does not occur.
        const float s = std::max(-1.0f, std::min(1.0f, m_Samples[i]));
        pcm[i] = int16_t(std::lround(s * 32767.0f));
    }
    return pcm;
}

// All coefficients are divided by a0, as Process expects. The gain is 1 at the centre, and a
// higher q makes the band narrower.
void CBiquad::SetBandPass(float centre, float q, float rate)
{
    const float w = TWO_PI * std::min(centre, rate * 0.45f) / rate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    b0 = alpha / a0;
    b1 = 0.0f;
    b2 = -alpha / a0;
    a1 = -2.0f * std::cos(w) / a0;
    a2 = (1.0f - alpha) / a0;
}

// Does not limit the cutoff itself, unlike the band-pass; callers must keep it below half the
// rate.
void CBiquad::SetLowPass(float cutoff, float q, float rate)
{
    const float w = TWO_PI * cutoff / rate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    const float a0 = 1.0f + alpha;
    b0 = (1.0f - c) * 0.5f / a0;
    b1 = (1.0f - c) / a0;
    b2 = b0;
    a1 = -2.0f * c / a0;
    a2 = (1.0f - alpha) / a0;
}

void CBiquad::SetHighPass(float cutoff, float q, float rate)
{
    const float w = TWO_PI * cutoff / rate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    const float a0 = 1.0f + alpha;
    b0 = (1.0f + c) * 0.5f / a0;
    b1 = -(1.0f + c) / a0;
    b2 = b0;
    a1 = -2.0f * c / a0;
    a2 = (1.0f - alpha) / a0;
}

// Uses the last two inputs and outputs, so one filter must serve one signal, in order. The older
// value has to be moved before the newer one overwrites it.
float CBiquad::Process(float x)
{
    const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}
