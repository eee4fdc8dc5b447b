/*
 * A small synthesiser for the game's sound effects and music: oscillators with pitch glides,
 * filtered noise, crackle, a formant voice, and the usual filters, all adding into one float
 * buffer. Every sound draws its randomness from its own seed, so a build always produces the
 * same files.
 */
#pragma once

#include <cstdint>
#include <vector>

enum EWave
{
    WAVE_SINE,
    WAVE_TRIANGLE,
    WAVE_SAW,
    WAVE_SQUARE,
};

// Vowel formants (Hz) for the voice.
struct STVowel
{
    float f1, f2, f3;
};

extern const STVowel VOWEL_A, VOWEL_E, VOWEL_I, VOWEL_O, VOWEL_U, VOWEL_ER;

class CSynthBuffer
{
  public:
    CSynthBuffer(float seconds, uint32_t seed, int rate = 22050);

    int GetRate() const { return m_nRate; }
    float GetSeconds() const { return float(m_Samples.size()) / float(m_nRate); }
    std::vector<float>& Samples() { return m_Samples; }

    // Random numbers of this sound: in [-1, 1) and in [lo, hi).
    float Random();
    float Uniform(float lo, float hi);

    // A tone from t0 lasting dur: pitch glides exponentially from f0 to f1; the level rises
    // over `attack` and then decays with time constant `decay` (0: holds), with a short
    // release at the end so nothing clicks.
    void AddTone(float t0, float dur, float f0, float f1, float amp, EWave wave, float attack,
                 float decay, float vibratoHz = 0.0f, float vibratoDepth = 0.0f);
    // Noise band-limited to [lo, hi] Hz, with the same envelope as a tone.
    void AddNoise(float t0, float dur, float amp, float attack, float decay, float lo, float hi);
    // Noise through a band-pass whose centre glides from c0 to c1 Hz (whooshes, hisses).
    void AddSweptNoise(float t0, float dur, float amp, float attack, float decay, float c0,
                       float c1, float q);
    // Random short impulses (`density` per second) band-limited to [lo, hi].
    void AddCrackle(float t0, float dur, float density, float amp, float lo, float hi);
    // A voice: a buzzing source at a pitch gliding from f0 to f1 through three formants that
    // move from vowel `from` to vowel `to`; `rough` mixes in breath and pitch jitter (0..1).
    void AddVoice(float t0, float dur, float f0, float f1, const STVowel& from, const STVowel& to,
                  float amp, float rough, float attack, float release, float vibratoHz = 0.0f,
                  float vibratoDepth = 0.0f);
    // An inharmonic struck-metal sound: partials at the given ratios of the base frequency.
    void AddBell(float t0, float f, const float* ratios, int count, float amp, float decay);

    void LowPass(float cutoff);
    void HighPass(float cutoff);
    // Soft saturation; drive > 1 roughens.
    void Saturate(float drive);
    // Scales to the given peak (no change for a silent buffer).
    void Normalize(float peak);
    // Fades the last `seconds` to silence and the first `in` seconds from it.
    void Fade(float in, float seconds);
    // Adds another buffer at time t0.
    void Mix(const CSynthBuffer& other, float t0, float gain);

    std::vector<int16_t> ToPcm() const;

  private:
    float Envelope(float t, float dur, float attack, float decay) const;

    int m_nRate;
    uint32_t m_uState;
    std::vector<float> m_Samples;
};

// One RBJ biquad filter section.
class CBiquad
{
  public:
    void SetBandPass(float centre, float q, float rate);
    void SetLowPass(float cutoff, float q, float rate);
    void SetHighPass(float cutoff, float q, float rate);
    float Process(float x);

  private:
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// A stable seed from a text (names of sounds and tracks).
uint32_t SynthSeed(const char* text);
