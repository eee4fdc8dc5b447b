/*
 * The game's sound effects: every variant of the 54 sound groups and every named sound,
 * synthesised as short mono 16-bit WAVs and packed into "sounds.cvk" as "sounds/<file>". Each
 * family has a recipe of its own (struck metal rings, glass shatters, voices grunt and growl
 * through formant filters, steps tap, explosions rumble); the variants of a group differ in
 * pitch, timing and colour so a repeated noise does not sound canned.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "ContentBuilder.h"
#include "SoundSynth.h"
#include "app/ResourceStartup.h"
#include "sound/SoundGroupManager.h"
#include "sound/WavFile.h"

namespace
{
// A recipe draws into a silent buffer that AddSound has already sized. The int is the variant
// number, counted from 0, and named sounds are always made with 0.
typedef std::function<void(CSynthBuffer&, int)> Recipe;

// One line of the table below. The length is fixed here and not by the recipe: whatever a recipe
// draws past the end is dropped sample by sample, so a longer sound needs a larger value here too.
struct STRecipe
{
    const char* name; // group base name or named sound
    float seconds;
    Recipe make;
};

// ---- building blocks ------------------------------------------------------------------------

void Thump(CSynthBuffer& b, float t, float f, float amp, float decay)
{
    // The pitch falls one octave, from 2f to f, over five decay times. By then the envelope has
    // dropped to about e^-5, under one percent, so the end is not heard as a cut. A decay of 0.04
    // gives a thump of 0.2 s.
    b.AddTone(t, decay * 5, f * 2.0f, f, amp, WAVE_SINE, 0.002f, decay);
}

// The common impact: a falling thump for the body and a shorter noise burst for the surface, both
// moved by the same variant factor.
void Hit(CSynthBuffer& b, int v, float body, float lo, float hi, float decay)
{
    // Odd variants go up and even ones down, so neighbours differ clearly: 0 gives 1.0, 1 gives
    // 1.08, 2 gives 0.888, 3 gives 1.24. The factor stays positive for even variants up to 16,
    // which limits how many variants a group using this can have.
    const float k = 1.0f + 0.08f * float(v) * (v % 2 ? 1.0f : -0.7f);
    Thump(b, 0.0f, body * k, 0.8f, decay);
    b.AddNoise(0.0f, decay * 4, 0.6f, 0.001f, decay * 0.6f, lo * k, hi * k);
}

void Metal(CSynthBuffer& b, int v, float f, float decay)
{
    // Overtones that are not whole multiples of the base are what make the ring sound like metal
    // rather than a musical note.
    static const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f, 13.34f};
    b.AddBell(0.0f, f * (1.0f + 0.11f * float(v)), ratios, 5, 0.7f, decay);
    // The strike itself, a click of 30 ms. It does not move with the variant; only the ring above
    // does, by 11 percent a step, so 420 Hz becomes 512 Hz for variant 2.
    b.AddNoise(0.0f, 0.03f, 0.5f, 0.0005f, 0.01f, 2000, 9000);
}

// One bright burst for the break, then separate small bells for the falling pieces. The count is
// truncated to an integer, and each piece takes its time, pitch and loudness from the buffer's
// random sequence, so a file name gives a fixed pattern.
void Shatter(CSynthBuffer& b, int v, float pieces)
{
    static const float ratios[] = {1.0f, 2.32f, 4.25f};
    b.AddNoise(0.0f, 0.5f, 0.7f, 0.001f, 0.08f, 2500, 10000);
    for (int i = 0; i < int(pieces); ++i)
        b.AddBell(b.Uniform(0.0f, 0.35f), b.Uniform(2500, 5500) * (1 + 0.05f * v), ratios, 3,
                  b.Uniform(0.1f, 0.3f), 0.04f);
    Thump(b, 0.0f, 180, 0.3f, 0.03f);
}

// The crack argument is a length in seconds, not a loudness. Zero leaves the splintering out and
// keeps only the knock.
void Wood(CSynthBuffer& b, int v, float f, float crack)
{
    Thump(b, 0.0f, f * (1 + 0.1f * v), 0.7f, 0.05f);
    b.AddNoise(0.0f, 0.15f, 0.5f, 0.001f, 0.03f, 300, 2500);
    if (crack > 0)
        b.AddCrackle(0.02f, crack, 120, 0.5f, 800, 5000);
}

void Voice(CSynthBuffer& b, float t, float dur, float f0, float f1, const STVowel& from,
           const STVowel& to, float amp, float rough)
{
    // The release is cut to 40 percent for voices shorter than 0.2 s, so a short grunt still has a
    // body: at 0.1 s it fades for 0.04 s instead of 0.08 s.
    b.AddVoice(t, dur, f0, f1, from, to, amp, rough, 0.02f, std::min(0.08f, dur * 0.4f));
}

// A slow rough voice over a bed of low noise, gliding from one vowel to the next in the list. It
// distorts the whole buffer at the end, so sounds drawn before the call are distorted with it and
// sounds drawn after it are not.
void Growl(CSynthBuffer& b, int v, float pitch, float dur)
{
    const STVowel* vowels[] = {&VOWEL_A, &VOWEL_O, &VOWEL_ER, &VOWEL_U};
    // Pitch and vowels repeat every four variants. Variant 4 has the base pitch and vowels of
    // variant 0, but still differs in its vibrato, 11 Hz against 7 Hz, and in the random pitch it
    // falls to.
    const float f = pitch * (1.0f + 0.07f * float(v % 4));
    b.AddVoice(0.0f, dur, f, f * b.Uniform(0.7f, 0.95f), *vowels[v % 4], *vowels[(v + 1) % 4], 0.7f,
               0.7f, 0.08f, 0.2f, 7.0f + v, 0.06f);
    b.AddNoise(0.0f, dur, 0.15f, 0.1f, 0.0f, 100, 900);
    b.Saturate(2.0f);
}

// A short thump with a scuff on top; hi sets how bright the scuff is. The wet argument is the
// loudness of an extra squelch, and zero turns it off.
void Step(CSynthBuffer& b, int v, float f, float hi, float wet)
{
    Thump(b, 0.0f, f * (1 + 0.07f * v), 0.6f, 0.02f);
    b.AddNoise(0.0f, 0.08f, 0.4f, 0.001f, 0.015f, 400, hi);
    if (wet > 0)
        b.AddSweptNoise(0.01f, 0.12f, wet, 0.01f, 0.04f, 600, 1800, 3.0f);
}

void Whoosh(CSynthBuffer& b, int v, float dur, float c0, float c1, float amp)
{
    // The swell takes 40 percent of the length, and with no decay it then holds until the
    // envelope's short release. The variant moves only the starting frequency, so all variants end
    // on the same c1.
    b.AddSweptNoise(0.0f, dur, amp, dur * 0.4f, 0.0f, c0 * (1 + 0.1f * v), c1, 2.5f);
}

// A long noise burst, a tone sinking to 30 Hz and a crackle of debris, distorted together. Like
// the other blocks that saturate, it changes everything already in the buffer.
void Boom(CSynthBuffer& b, int v, float dur, float amp)
{
    // The upper limit of the noise steps through 3000, 2700 and 2400 Hz and then starts again at
    // variant 3, so it cannot run down to nothing.
    b.AddNoise(0.0f, dur, amp, 0.003f, dur * 0.25f, 30, 3000 - 300 * (v % 3));
    b.AddTone(0.0f, dur, 90.0f + 10 * v, 30.0f, amp, WAVE_SINE, 0.005f, dur * 0.3f);
    b.AddCrackle(0.05f, dur * 0.6f, 60, 0.3f * amp, 500, 4000);
    b.Saturate(1.5f);
}

void Keys(CSynthBuffer& b, int v, int count, float spacing, float f)
{
    for (int i = 0; i < count; ++i)
    {
        // The random delay is at most half the spacing, so the keys keep their order while the
        // rhythm stays uneven. Keys that fall past the end of the buffer are lost, which matters
        // to recipes that add keys with the variant.
        const float t = float(i) * spacing + b.Uniform(0.0f, spacing * 0.5f);
        b.AddNoise(t, 0.02f, 0.7f, 0.0005f, 0.004f, 1500, 7000);
        b.AddTone(t, 0.02f, f * b.Uniform(0.9f, 1.2f) * (1 + 0.05f * v), f, 0.3f, WAVE_SQUARE,
                  0.0005f, 0.005f);
    }
}

void Creak(CSynthBuffer& b, float t, float dur, float f0, float f1)
{
    // The fast, deep wobble, 23 times a second and 20 percent either way, gives the grating of a
    // hinge. The noise band below glides over the same time at four times the pitch, so both move
    // together.
    b.AddTone(t, dur, f0, f1, 0.25f, WAVE_SAW, 0.05f, 0.0f, 23.0f, 0.2f);
    b.AddSweptNoise(t, dur, 0.2f, 0.05f, 0.0f, f0 * 4, f1 * 4, 6.0f);
}

// Crack, body and a later, duller echo, then heavy distortion. The echo starts at 0.05 s and lasts
// for tail, so the buffer should hold at least tail + 0.05 s: a tail of 0.8 needs 0.85 s.
void Shot(CSynthBuffer& b, int v, float body, float tail)
{
    b.AddNoise(0.0f, tail, 1.0f, 0.0005f, tail * 0.15f, 200, 8000);
    Thump(b, 0.0f, body * (1 + 0.1f * v), 0.9f, 0.04f);
    b.AddNoise(0.05f, tail, 0.25f, 0.05f, tail * 0.3f, 150, 1200);
    b.Saturate(2.5f);
}

void Ping(CSynthBuffer& b, int v)
{
    // The shot must come first, because it saturates the whole buffer. The whistle added
    // afterwards stays a pure tone.
    Shot(b, v, 120, 0.15f);
    b.AddTone(0.02f, 0.6f, 3200.0f + 500 * v, 1400.0f + 300 * v, 0.35f, WAVE_SINE, 0.002f, 0.25f);
}

// With the decay at half the length, the tone is down to about 14 percent when it ends. Equal f0
// and f1 give a steady pitch.
void Blip(CSynthBuffer& b, float f0, float f1, float dur, EWave wave)
{
    b.AddTone(0.0f, dur, f0, f1, 0.6f, wave, 0.003f, dur * 0.5f);
}

// Fills the whole buffer at an even level, whatever its length, for use in loops. The low-pass at
// eight times the pitch also dulls everything drawn earlier, so the place of this call in a recipe
// matters. A wobble of zero gives a steady tone.
void Hum(CSynthBuffer& b, float f, float amp, float wobble)
{
    const float d = b.GetSeconds();
    b.AddTone(0.0f, d, f, f, amp, WAVE_SAW, 0.0f, 0.0f, wobble, 0.01f);
    b.AddTone(0.0f, d, f * 2, f * 2, amp * 0.5f, WAVE_SINE, 0.0f, 0.0f);
    b.LowPass(f * 8);
}

// ---- recipes --------------------------------------------------------------------------------

const STRecipe k_Recipes[] = {
    // Sound groups.
    {"metalhit", 0.9f, [](CSynthBuffer& b, int v) { Metal(b, v, 420, 0.15f); }},
    {"bottlebreak", 0.7f, [](CSynthBuffer& b, int v) { Shatter(b, v, 6 + v); }},
    {"chairhit", 0.4f,
     [](CSynthBuffer& b, int v)
     {
         Wood(b, v, 160, 0.0f);
         Metal(b, v, 900, 0.03f);
     }},
    {"generichit", 0.35f,
     [](CSynthBuffer& b, int v) { Hit(b, v, 110 + 12 * v, 200, 3000, 0.04f); }},
    {"dickheadwalk", 0.22f,
     [](CSynthBuffer& b, int v)
     {
         b.AddTone(0, 0.12f, 900 + 200 * v, 1500 + 200 * v, 0.4f, WAVE_TRIANGLE, 0.005f, 0.05f);
         Step(b, v, 140, 2500, 0.0f);
     }},
    {"dickhead", 0.8f,
     [](CSynthBuffer& b, int v)
     {
         // Two cries with a gap of 0.05 s between them: the first ends at 0.25 s and the second
         // starts at 0.3 s.
         Voice(b, 0, 0.25f, 260 + 30 * v, 340, VOWEL_A, VOWEL_O, 0.6f, 0.2f);
         Voice(b, 0.3f, 0.35f, 320, 220 + 20 * v, VOWEL_E, VOWEL_A, 0.6f, 0.2f);
     }},
    {"fleshimpact", 0.4f,
     [](CSynthBuffer& b, int v)
     {
         Hit(b, v, 80, 100, 1200, 0.05f);
         b.AddSweptNoise(0.01f, 0.2f, 0.5f, 0.005f, 0.05f, 1200, 400, 3);
     }},
    {"headcrush", 0.6f,
     [](CSynthBuffer& b, int v)
     {
         Hit(b, v, 90, 150, 2500, 0.06f);
         // Density is counted in bursts per second, so 300 over 0.3 s gives about 90 cracks.
         b.AddCrackle(0.0f, 0.3f, 300, 0.6f, 700, 5000);
         b.AddSweptNoise(0.05f, 0.3f, 0.4f, 0.01f, 0.08f, 900, 300, 3);
     }},
    {"dooropen", 1.0f,
     [](CSynthBuffer& b, int)
     {
         b.AddNoise(0, 0.05f, 0.5f, 0.001f, 0.01f, 1000, 6000);
         Creak(b, 0.05f, 0.8f, 180, 260);
     }},
    {"doorclose", 0.8f,
     [](CSynthBuffer& b, int)
     {
         Creak(b, 0.0f, 0.45f, 250, 170);
         // Wood takes no start time and sounds at once, together with the start of the creak. The
         // closing thump is set apart at 0.5 s, just after the creak has ended at 0.45 s.
         Wood(b, 0, 110, 0.0f);
         Thump(b, 0.5f, 100, 0.8f, 0.06f);
     }},
    {"doorslam", 0.7f,
     [](CSynthBuffer& b, int)
     {
         Thump(b, 0, 70, 1.0f, 0.1f);
         b.AddNoise(0, 0.4f, 0.8f, 0.001f, 0.06f, 100, 4000);
         Metal(b, 0, 700, 0.05f);
     }},
    {"windowclose", 0.6f,
     [](CSynthBuffer& b, int v)
     {
         Whoosh(b, v, 0.3f, 800, 2000, 0.25f);
         // The slide above ends at 0.3 s, exactly where the rattle and the thump of the frame
         // begin. Change these times together.
         b.AddNoise(0.3f, 0.2f, 0.7f, 0.001f, 0.03f, 1500, 8000);
         Thump(b, 0.3f, 200, 0.4f, 0.03f);
     }},
    {"explosion", 2.5f, [](CSynthBuffer& b, int v) { Boom(b, v, 2.4f, 0.9f); }},
    {"pawnkeyboard", 0.9f, [](CSynthBuffer& b, int v) { Keys(b, v, 7 + v, 0.11f, 900); }},
    {"zombiekeyboard", 0.9f,
     [](CSynthBuffer& b, int v)
     {
         Keys(b, v, 4 + v, 0.18f, 600);
         Thump(b, 0.3f, 90, 0.5f, 0.05f);
     }},
    {"zombieworking", 1.6f,
     [](CSynthBuffer& b, int v)
     {
         // The keys are drawn before the growl on purpose of order: Growl distorts the buffer, so
         // they come out as rough as the voice.
         Keys(b, v, 5, 0.25f, 700);
         Growl(b, v, 70, 1.2f);
     }},
    {"swing", 0.45f, [](CSynthBuffer& b, int v) { Whoosh(b, v, 0.4f, 400, 2500 + 300 * v, 0.6f); }},
    {"furniturebreak", 0.9f,
     [](CSynthBuffer& b, int v)
     {
         Wood(b, v, 120, 0.6f);
         // Passing v + 2 keeps the second board from following the first at a fixed interval. For
         // variant 0 the two knocks lie at 120 and 216 Hz.
         Wood(b, v + 2, 180, 0.0f);
     }},
    {"glassbreak", 0.9f, [](CSynthBuffer& b, int v) { Shatter(b, v, 14 + 3 * v); }},
    {"pawnimpact", 0.45f,
     [](CSynthBuffer& b, int v)
     {
         // Five starting vowels, taken in turn by the variant; each of them closes towards
         // VOWEL_ER while the pitch falls to 110 Hz.
         const STVowel* vw[] = {&VOWEL_U, &VOWEL_A, &VOWEL_O, &VOWEL_ER, &VOWEL_E};
         Voice(b, 0, 0.3f, 150 + 8 * v, 110, *vw[v % 5], VOWEL_ER, 0.7f, 0.4f);
         Hit(b, v, 90, 100, 1500, 0.03f);
     }},
    {"wpawnimpact", 0.45f,
     [](CSynthBuffer& b, int v)
     { Voice(b, 0, 0.3f, 300 + 20 * v, 240, v % 2 ? VOWEL_A : VOWEL_E, VOWEL_ER, 0.7f, 0.3f); }},
    {"pawnattack", 0.5f,
     [](CSynthBuffer& b, int v)
     { Voice(b, 0, 0.35f, 140 + 20 * v, 190, VOWEL_ER, VOWEL_A, 0.8f, 0.3f); }},
    {"wpawnattack", 0.5f,
     [](CSynthBuffer& b, int v)
     { Voice(b, 0, 0.35f, 290 + 30 * v, 360, VOWEL_E, VOWEL_A, 0.8f, 0.25f); }},
    {"zombieimpact", 0.6f,
     [](CSynthBuffer& b, int v)
     {
         Growl(b, v, 85, 0.45f);
         // Drawn after the growl, so the blow is not distorted by it.
         Hit(b, v, 70, 100, 1200, 0.04f);
     }},
    {"wzombieimpact", 0.6f, [](CSynthBuffer& b, int v) { Growl(b, v, 150, 0.45f); }},
    {"zombiegrowl", 1.5f, [](CSynthBuffer& b, int v) { Growl(b, v, 60 + 4 * v, 1.3f); }},
    {"zombiecatch", 0.9f,
     [](CSynthBuffer& b, int v)
     {
         Growl(b, v, 95 + 5 * v, 0.7f);
         b.AddSweptNoise(0.0f, 0.3f, 0.3f, 0.02f, 0.1f, 3000, 1500, 2);
     }},
    {"wzombiegrowl", 1.5f, [](CSynthBuffer& b, int v) { Growl(b, v, 130 + 6 * v, 1.3f); }},
    {"orrinimpact", 0.45f,
     [](CSynthBuffer& b, int v)
     { Voice(b, 0, 0.28f, 130 + 6 * v, 100, v % 2 ? VOWEL_U : VOWEL_A, VOWEL_ER, 0.8f, 0.35f); }},
    {"orrindeath", 1.5f,
     [](CSynthBuffer& b, int v)
     {
         Voice(b, 0, 1.2f, 160 + 10 * v, 70, VOWEL_A, VOWEL_U, 0.8f, 0.45f);
         // The body lands at 1.1 s, while the last 0.1 s of the voice is still dying away.
         Thump(b, 1.1f, 70, 0.6f, 0.08f);
     }},
    {"orrineffort", 0.45f,
     [](CSynthBuffer& b, int v)
     { Voice(b, 0, 0.3f, 120 + 8 * v, 150, VOWEL_ER, VOWEL_U, 0.7f, 0.5f); }},
    {"bodyfall", 0.6f,
     [](CSynthBuffer& b, int v)
     {
         Thump(b, 0, 60 + 6 * v, 1.0f, 0.08f);
         b.AddNoise(0, 0.3f, 0.5f, 0.002f, 0.05f, 80, 900);
         // A second, softer contact. It comes later with each variant, at 0.12 s, then 0.14 s,
         // then 0.16 s, so the falls differ in rhythm as well as in pitch.
         Thump(b, 0.12f + 0.02f * v, 80, 0.5f, 0.05f);
     }},
    {"impactfloor", 0.35f, [](CSynthBuffer& b, int v) { Hit(b, v, 75, 80, 1500, 0.04f); }},
    {"physicsimpactmetal", 0.6f, [](CSynthBuffer& b, int v) { Metal(b, v, 300, 0.08f); }},
    {"can", 0.4f, [](CSynthBuffer& b, int v) { Metal(b, v, 1100, 0.04f); }},
    {"cup", 0.35f,
     [](CSynthBuffer& b, int v)
     {
         static const float r[] = {1.0f, 2.1f, 3.9f};
         b.AddBell(0, 1800 + 250 * v, r, 3, 0.6f, 0.03f);
     }},
    {"scream", 1.4f,
     [](CSynthBuffer& b, int v)
     {
         Voice(b, 0, 1.3f, 420 + 40 * v, 330, VOWEL_A, VOWEL_E, 0.7f, 0.3f);
         // A quieter second voice 80 Hz above the first at the start, with vibrato. The two
         // pitches drift against each other and keep the scream from sounding like one clean note.
         b.AddVoice(0, 1.3f, 500 + 40 * v, 380, VOWEL_A, VOWEL_A, 0.3f, 0.3f, 0.05f, 0.2f, 6.0f,
                    0.03f);
     }},
    {"wscream", 1.4f,
     [](CSynthBuffer& b, int v)
     {
         b.AddVoice(0, 1.3f, 780 + 60 * v, 620, VOWEL_I, VOWEL_E, 0.8f, 0.25f, 0.04f, 0.2f, 6.5f,
                    0.04f);
     }},
    {"bite", 0.35f,
     [](CSynthBuffer& b, int v)
     {
         b.AddCrackle(0, 0.2f, 400, 0.8f, 600, 5000);
         Hit(b, v, 100, 300, 2500, 0.03f);
     }},
    {"clothes", 0.4f,
     [](CSynthBuffer& b, int v)
     { b.AddSweptNoise(0, 0.3f, 0.5f, 0.05f, 0.08f, 1500 + 300 * v, 3500, 1.5f); }},
    {"wastebin", 0.6f,
     [](CSynthBuffer& b, int v)
     {
         Metal(b, v, 250, 0.06f);
         Thump(b, 0.0f, 120, 0.5f, 0.05f);
         // The second ring uses the next variant number, so for variant 0 it lies at about 366 Hz
         // against 250 Hz for the first.
         Metal(b, v + 1, 330, 0.04f);
     }},
    {"chair", 0.5f,
     [](CSynthBuffer& b, int v)
     {
         // The end pitch is fixed at 350 Hz, so the variant also decides the direction: 0 and 1
         // creak upwards from 300 and 340 Hz, while 2 starts at 380 Hz and goes down.
         Creak(b, 0, 0.35f, 300 + 40 * v, 350);
         b.AddNoise(0, 0.4f, 0.2f, 0.05f, 0.1f, 200, 1500);
     }},
    {"footsteps", 0.18f, [](CSynthBuffer& b, int v) { Step(b, v, 120, 3500, 0.0f); }},
    {"bootsteps", 0.2f,
     [](CSynthBuffer& b, int v)
     {
         Step(b, v, 95, 5000, 0.0f);
         b.AddNoise(0.0f, 0.03f, 0.5f, 0.0005f, 0.006f, 3000, 9000);
     }},
    {"footstepsblood", 0.22f, [](CSynthBuffer& b, int v) { Step(b, v, 110, 2500, 0.4f); }},
    {"fireext", 0.9f,
     [](CSynthBuffer& b, int v)
     {
         b.AddNoise(0, 0.8f, 0.7f, 0.02f, 0.0f, 2000 + 300 * v, 10000);
         Thump(b, 0, 200, 0.3f, 0.02f);
     }},
    {"choppershot", 0.5f, [](CSynthBuffer& b, int v) { Shot(b, v, 90, 0.4f); }},
    {"ricochet", 0.7f, [](CSynthBuffer& b, int v) { Ping(b, v); }},
    {"fireloop", 2.0f,
     [](CSynthBuffer& b, int v)
     {
         // No attack and no decay: the bed of a loop has to stay level from one end to the other.
         // The crackle on top runs for the same two seconds, about 80 pops for variant 0.
         b.AddNoise(0, 2.0f, 0.35f, 0.0f, 0.0f, 80, 1200 + 200 * v);
         b.AddCrackle(0, 2.0f, 40 + 10 * v, 0.6f, 800, 6000);
     }},
    {"sparks", 0.6f,
     [](CSynthBuffer& b, int v)
     {
         b.AddCrackle(0, 0.5f, 250 + 100 * v, 0.8f, 2500, 10000);
         b.AddTone(0, 0.1f, 5000, 3000, 0.15f, WAVE_SQUARE, 0.001f, 0.02f);
     }},
    {"rubber", 0.35f,
     [](CSynthBuffer& b, int v)
     {
         b.AddTone(0, 0.25f, 700 + 150 * v, 1100 + 200 * v, 0.4f, WAVE_TRIANGLE, 0.01f, 0.1f, 30,
                   0.05f);
     }},
    {"stealthenter", 0.6f,
     [](CSynthBuffer& b, int v)
     {
         Whoosh(b, v, 0.5f, 300, 900, 0.4f);
         b.AddTone(0, 0.5f, 220 + 30 * v, 180, 0.15f, WAVE_SINE, 0.1f, 0.2f);
     }},
    {"stealthslide", 0.5f,
     [](CSynthBuffer& b, int v)
     { b.AddSweptNoise(0, 0.45f, 0.5f, 0.05f, 0.15f, 1200 + 200 * v, 600, 1.5f); }},

    // Named sounds.
    {"vanbrake", 1.2f,
     [](CSynthBuffer& b, int)
     {
         b.AddTone(0, 1.1f, 2200, 1700, 0.3f, WAVE_SAW, 0.03f, 0.5f, 17, 0.02f);
         b.AddSweptNoise(0, 1.1f, 0.4f, 0.02f, 0.5f, 2500, 1800, 5);
     }},
    {"vanloop", 2.0f,
     [](CSynthBuffer& b, int)
     {
         Hum(b, 55, 0.6f, 8);
         // Added after Hum so that the hum's low-pass at 440 Hz does not filter it a second time.
         b.AddNoise(0, 2, 0.1f, 0, 0, 60, 400);
     }},
    {"labdoorscanloop", 1.0f,
     [](CSynthBuffer& b, int)
     {
         // Four wobbles a second fit the one-second loop a whole number of times, so the wobble
         // carries on evenly when it repeats. The short beep below marks the start of each pass.
         b.AddTone(0, 1.0f, 1200, 1200, 0.2f, WAVE_SINE, 0.0f, 0.0f, 4, 0.2f);
         b.AddTone(0, 0.08f, 2000, 2000, 0.3f, WAVE_SQUARE, 0.002f, 0.0f);
     }},
    {"labdoording", 0.9f,
     [](CSynthBuffer& b, int)
     {
         b.AddTone(0, 0.8f, 1318, 1318, 0.5f, WAVE_SINE, 0.002f, 0.25f);
         b.AddTone(0.15f, 0.7f, 1760, 1760, 0.5f, WAVE_SINE, 0.002f, 0.25f);
     }},
    {"labdoorfail", 0.7f,
     [](CSynthBuffer& b, int)
     {
         b.AddTone(0, 0.25f, 180, 180, 0.5f, WAVE_SQUARE, 0.005f, 0.0f);
         b.AddTone(0.3f, 0.3f, 150, 150, 0.5f, WAVE_SQUARE, 0.005f, 0.0f);
         // Applied last, so it takes the edge off both buzzes.
         b.LowPass(2000);
     }},
    {"labdoorclose", 1.0f,
     [](CSynthBuffer& b, int)
     {
         Whoosh(b, 0, 0.6f, 2000, 800, 0.5f);
         Thump(b, 0.6f, 90, 0.8f, 0.06f);
     }},
    {"labdooropen", 1.0f,
     [](CSynthBuffer& b, int)
     {
         b.AddNoise(0, 0.15f, 0.6f, 0.002f, 0.05f, 3000, 9000);
         Whoosh(b, 0, 0.8f, 700, 2200, 0.5f);
     }},
    {"liftclose", 1.1f,
     [](CSynthBuffer& b, int)
     {
         b.AddNoise(0, 0.8f, 0.3f, 0.1f, 0.0f, 200, 1200);
         Metal(b, 0, 180, 0.1f);
         Thump(b, 0.85f, 80, 0.8f, 0.06f);
     }},
    {"liftding", 1.2f,
     [](CSynthBuffer& b, int)
     {
         static const float r[] = {1.0f, 2.0f, 3.0f, 4.2f};
         // The lowest partial lasts four decay times, 1.2 s, which is exactly the length of this
         // recipe. A longer decay would need a longer buffer.
         b.AddBell(0, 880, r, 4, 0.6f, 0.3f);
     }},
    {"liftloop", 2.0f, [](CSynthBuffer& b, int) { Hum(b, 70, 0.4f, 0.5f); }},
    {"liftopen", 1.1f,
     [](CSynthBuffer& b, int)
     {
         Thump(b, 0, 90, 0.5f, 0.04f);
         b.AddNoise(0.05f, 0.9f, 0.3f, 0.2f, 0.0f, 200, 1500);
     }},
    {"fireburst", 1.5f,
     [](CSynthBuffer& b, int)
     {
         Whoosh(b, 0, 1.4f, 200, 1500, 0.8f);
         b.AddCrackle(0.2f, 1.2f, 80, 0.5f, 700, 5000);
     }},
    {"sodamachine", 1.2f,
     [](CSynthBuffer& b, int)
     {
         Thump(b, 0, 100, 0.8f, 0.05f);
         Thump(b, 0.25f, 140, 0.6f, 0.04f);
         b.AddNoise(0.4f, 0.7f, 0.3f, 0.02f, 0.2f, 4000, 10000);
     }},
    {"coffeemachine", 2.0f,
     [](CSynthBuffer& b, int)
     {
         // Bubbles: 14 short rising blips, one in each tenth of a second with up to half a step of
         // delay. The last is over by 1.43 s, and the steam noise fills the rest.
         for (int i = 0; i < 14; ++i)
             b.AddTone(0.1f * i + b.Uniform(0, 0.05f), 0.08f, b.Uniform(200, 400),
                       b.Uniform(500, 900), 0.3f, WAVE_SINE, 0.005f, 0.03f);
         b.AddNoise(0, 2, 0.15f, 0.2f, 0, 150, 900);
     }},
    {"coffeeboost", 0.9f,
     [](CSynthBuffer& b, int)
     {
         const float notes[] = {523, 659, 784, 1046};
         // The notes start 0.1 s apart but last 0.35 s, so they overlap into a rising chord.
         for (int i = 0; i < 4; ++i)
             b.AddTone(0.1f * i, 0.35f, notes[i], notes[i], 0.4f, WAVE_TRIANGLE, 0.005f, 0.12f);
     }},
    {"energyboost", 0.9f,
     [](CSynthBuffer& b, int)
     {
         b.AddTone(0, 0.8f, 300, 1600, 0.4f, WAVE_SQUARE, 0.01f, 0.3f, 12, 0.03f);
         b.LowPass(5000);
     }},
    {"weaponshot", 0.8f, [](CSynthBuffer& b, int) { Shot(b, 0, 110, 0.6f); }},
    {"arnoldshot", 0.9f, [](CSynthBuffer& b, int) { Shot(b, 2, 70, 0.8f); }},
    {"fredrage", 1.5f,
     [](CSynthBuffer& b, int)
     {
         Voice(b, 0, 1.3f, 110, 170, VOWEL_A, VOWEL_A, 0.8f, 0.6f);
         b.Saturate(2.0f);
     }},
    {"bradgrowl", 1.6f, [](CSynthBuffer& b, int) { Growl(b, 2, 50, 1.5f); }},
    {"coffeetablebreak", 1.1f,
     [](CSynthBuffer& b, int)
     {
         // There are no variants here; the numbers 1 and 2 only choose a colour, a knock at 132 Hz
         // and pieces raised by 10 percent.
         Wood(b, 1, 120, 0.5f);
         Shatter(b, 2, 10);
     }},
    {"ambientbattlepanicloop", 3.0f,
     [](CSynthBuffer& b, int)
     {
         b.AddNoise(0, 3, 0.15f, 0, 0, 100, 800);
         // The voices start by 2.4 s and last 0.5 s, and the shots below start by 2.6 s and last
         // 0.4 s, so nothing is cut off at the end of the three seconds.
         for (int i = 0; i < 6; ++i)
             Voice(b, b.Uniform(0, 2.4f), 0.5f, b.Uniform(300, 700), b.Uniform(250, 600), VOWEL_A,
                   VOWEL_E, 0.2f, 0.3f);
         for (int i = 0; i < 4; ++i)
         {
             // Shot begins at time 0 and distorts its whole buffer, so each one is made in a small
             // buffer of its own and then mixed in. The seeds 7 to 10 give every shot different
             // noise.
             CSynthBuffer shot(0.4f, 7 + i);
             Shot(shot, i, 100, 0.3f);
             b.Mix(shot, b.Uniform(0, 2.6f), 0.3f);
         }
         // Comes last to muffle voices and shots alike, which places the whole scene at a
         // distance.
         b.LowPass(3000);
     }},
    {"fanfare", 2.5f,
     [](CSynthBuffer& b, int)
     {
         const float notes[] = {392, 523, 659, 784, 659, 784};
         const float at[] = {0, 0.2f, 0.4f, 0.6f, 1.0f, 1.2f};
         for (int i = 0; i < 6; ++i)
         {
             // The last note is held for 1.2 s from 1.2 s on and ends at 2.4 s, inside the 2.5 s
             // buffer.
             b.AddTone(at[i], i == 5 ? 1.2f : 0.3f, notes[i], notes[i], 0.35f, WAVE_SAW, 0.02f,
                       0.0f, 5, 0.005f);
             // The same note a fifth higher and softer, for example 588 Hz over 392 Hz, to thicken
             // the brass.
             b.AddTone(at[i], i == 5 ? 1.2f : 0.3f, notes[i] * 1.5f, notes[i] * 1.5f, 0.15f,
                       WAVE_SAW, 0.02f, 0.0f);
         }
         b.LowPass(3500);
     }},
    {"impactfall", 0.8f,
     [](CSynthBuffer& b, int)
     {
         Thump(b, 0, 55, 1.0f, 0.12f);
         b.AddNoise(0, 0.6f, 0.6f, 0.002f, 0.1f, 60, 1500);
     }},
    {"lighter", 0.8f,
     [](CSynthBuffer& b, int)
     {
         b.AddNoise(0, 0.02f, 0.8f, 0.0005f, 0.004f, 3000, 9000);
         b.AddCrackle(0.02f, 0.08f, 400, 0.5f, 3000, 9000);
         b.AddNoise(0.1f, 0.6f, 0.3f, 0.05f, 0.0f, 300, 2000);
     }},
    {"dynamitesparks", 2.0f,
     [](CSynthBuffer& b, int)
     {
         b.AddCrackle(0, 2.0f, 300, 0.7f, 2000, 9000);
         b.AddNoise(0, 2.0f, 0.2f, 0.0f, 0.0f, 1500, 5000);
     }},
    {"bradexplosion", 3.2f, [](CSynthBuffer& b, int) { Boom(b, 1, 3.1f, 1.0f); }},
    {"cupboard", 0.7f,
     [](CSynthBuffer& b, int)
     {
         Creak(b, 0, 0.35f, 350, 420);
         Wood(b, 0, 140, 0.0f);
         Thump(b, 0.4f, 130, 0.6f, 0.04f);
     }},
    {"chopperloop", 2.0f,
     [](CSynthBuffer& b, int)
     {
         // Six beats a second, twelve in all, fill the two seconds exactly, so the beat does not
         // stumble when the loop starts again.
         for (int i = 0; i < 12; ++i)
         {
             b.AddNoise(i / 6.0f, 0.12f, 0.7f, 0.005f, 0.04f, 60, 700);
             Thump(b, i / 6.0f, 50, 0.5f, 0.04f);
         }
         // Drawn last, so its low-pass at 880 Hz also rounds off the blade noise above.
         Hum(b, 110, 0.1f, 0.0f);
     }},
    {"fireextloop", 1.5f,
     [](CSynthBuffer& b, int) { b.AddNoise(0, 1.5f, 0.7f, 0.0f, 0.0f, 2500, 10000); }},
    {"poweroff", 1.4f,
     [](CSynthBuffer& b, int)
     {
         b.AddTone(0, 1.3f, 400, 40, 0.6f, WAVE_SAW, 0.005f, 0.5f);
         b.LowPass(2000);
         // The thump follows the low-pass and is left untouched by it.
         Thump(b, 0, 80, 0.6f, 0.05f);
     }},
    {"headpop", 0.4f,
     [](CSynthBuffer& b, int)
     {
         b.AddTone(0, 0.08f, 400, 1200, 0.8f, WAVE_SINE, 0.001f, 0.02f);
         b.AddSweptNoise(0.02f, 0.3f, 0.5f, 0.005f, 0.06f, 1500, 500, 2);
     }},
    {"slip", 0.8f,
     [](CSynthBuffer& b, int)
     {
         b.AddTone(0, 0.3f, 1500, 2600, 0.4f, WAVE_TRIANGLE, 0.01f, 0.0f, 25, 0.04f);
         // Lands 0.1 s after the squeak has ended; the short silence is the fall.
         Thump(b, 0.4f, 65, 1.0f, 0.08f);
     }},
    {"buildingcollapse", 4.5f,
     [](CSynthBuffer& b, int)
     {
         b.AddNoise(0, 4.4f, 0.8f, 0.3f, 1.8f, 30, 1500);
         b.AddCrackle(0.2f, 3.5f, 50, 0.5f, 300, 3000);
         // Eight heavy pieces at random times. The latest can start at 3.5 s and lasts 0.75 s, so
         // all of them fit into the 4.5 s.
         for (int i = 0; i < 8; ++i)
             Thump(b, b.Uniform(0, 3.5f), b.Uniform(40, 80), 0.6f, 0.15f);
         b.Saturate(1.3f);
     }},
    {"buildingexplosion", 4.0f, [](CSynthBuffer& b, int) { Boom(b, 0, 3.9f, 1.0f); }},
    {"dead", 2.2f,
     [](CSynthBuffer& b, int)
     {
         const float notes[] = {220, 207.6f, 196, 146.8f};
         // Each note overlaps the next by 0.05 s. The last would run to 2.25 s, past the 2.2 s
         // buffer, so its ending comes from the fade in AddSound.
         for (int i = 0; i < 4; ++i)
             b.AddTone(0.35f * i, i == 3 ? 1.2f : 0.4f, notes[i], notes[i], 0.4f, WAVE_SAW, 0.02f,
                       0.0f, 5, 0.005f);
         b.LowPass(1800);
     }},
    {"vandooropen", 0.9f,
     [](CSynthBuffer& b, int)
     {
         Metal(b, 0, 200, 0.05f);
         b.AddNoise(0.05f, 0.7f, 0.4f, 0.05f, 0.2f, 300, 2500);
         Thump(b, 0.7f, 90, 0.6f, 0.04f);
     }},
    {"entrancedoorclose", 1.3f,
     [](CSynthBuffer& b, int)
     {
         Creak(b, 0, 0.6f, 140, 110);
         Thump(b, 0.65f, 60, 1.0f, 0.12f);
         Metal(b, 1, 260, 0.08f);
     }},
    {"finalsurprise", 2.2f,
     [](CSynthBuffer& b, int)
     {
         // Four notes three semitones apart, a diminished seventh chord, which sounds tense and
         // unresolved.
         const float chord[] = {261.6f, 311.1f, 370.0f, 440.0f};
         for (float f : chord)
             b.AddTone(0.05f, 2.0f, f, f, 0.25f, WAVE_SAW, 0.01f, 0.8f, 5, 0.006f);
         Thump(b, 0, 60, 0.8f, 0.2f);
         b.LowPass(3000);
     }},
    {"fingercrack", 0.3f,
     [](CSynthBuffer& b, int)
     {
         b.AddCrackle(0, 0.12f, 200, 0.9f, 1500, 8000);
         b.AddNoise(0, 0.02f, 0.8f, 0.0005f, 0.003f, 2000, 9000);
     }},
    {"gui_select01", 0.12f,
     [](CSynthBuffer& b, int)
     {
         Blip(b, 1200, 1200, 0.08f, WAVE_SQUARE);
         b.LowPass(4000);
     }},
    {"gui_accept01", 0.3f,
     [](CSynthBuffer& b, int)
     {
         b.AddTone(0, 0.1f, 880, 880, 0.5f, WAVE_TRIANGLE, 0.003f, 0.05f);
         // Up a fifth for accept; gui_back01 plays the same two notes in reverse order, so keep
         // the pair in step.
         b.AddTone(0.1f, 0.18f, 1320, 1320, 0.5f, WAVE_TRIANGLE, 0.003f, 0.08f);
     }},
    {"gui_slide01", 0.1f, [](CSynthBuffer& b, int) { Blip(b, 2000, 1500, 0.05f, WAVE_TRIANGLE); }},
    {"gui_back01", 0.3f,
     [](CSynthBuffer& b, int)
     {
         b.AddTone(0, 0.1f, 1320, 1320, 0.5f, WAVE_TRIANGLE, 0.003f, 0.05f);
         b.AddTone(0.1f, 0.18f, 880, 880, 0.5f, WAVE_TRIANGLE, 0.003f, 0.08f);
     }},
    {"menu_off", 0.25f, [](CSynthBuffer& b, int) { Blip(b, 900, 500, 0.2f, WAVE_SINE); }},
};

// Compares exact, case-sensitive names from the top, so the first of two equal names would win.
// The pointer refers to the static table and stays valid; null means there is no such recipe.
const STRecipe* FindRecipe(const char* name)
{
    for (const STRecipe& r : k_Recipes)
        if (std::strcmp(r.name, name) == 0)
            return &r;
    return nullptr;
}

// Turns one recipe into one WAV entry of the archive. The random seed comes from the file name, so
// a rebuild repeats the same noise, while variants of one group differ even where the recipe
// ignores the variant number.
bool AddSound(CContentBuilder& builder, const STRecipe& recipe, const std::string& file,
              int variant)
{
    CSynthBuffer buffer(recipe.seconds, SynthSeed(file.c_str()));
    recipe.make(buffer, variant);
    // Brings every file to the same peak, so amplitudes in a recipe set only the balance between
    // its parts, and how hard Saturate bites.
    buffer.Normalize(0.8f);
    // Must follow the recipe, as it hides any sound cut off by the end of the buffer. The fade
    // lasts 20 ms, or a fifth of the length for sounds under 0.1 s.
    buffer.Fade(0.0f, std::min(0.02f, recipe.seconds * 0.2f));
    const std::vector<int16_t> pcm = buffer.ToPcm();

    STWavData wav;
    wav.channels = 1;
    wav.bitsPerSample = 16;
    wav.frequency = buffer.GetRate();
    // The WAV holds raw bytes, two for each 16-bit sample; memcpy keeps the byte order of the
    // machine running the tool.
    wav.samples.resize(pcm.size() * 2);
    std::memcpy(wav.samples.data(), pcm.data(), wav.samples.size());
    const std::vector<uint8_t> bytes = CWavFile::Write(wav);
    return builder.AddArchiveEntry("sounds.cvk", "sounds/" + file, bytes.data(), bytes.size());
}

// Writes the groups first and then the named sounds, and stops at the first missing recipe or
// failed entry.
bool GenerateSounds(CContentBuilder& builder)
{
    std::vector<std::string> written;
    // Returns true only the first time it sees a file name and remembers it, so no file is added
    // to the archive twice.
    auto once = [&written](const std::string& file)
    {
        for (const std::string& w : written)
            if (w == file)
                return false;
        written.push_back(file);
        return true;
    };

    for (int g = 0; g < SOUND_GROUP_COUNT; ++g)
    {
        const STSoundGroupInfo& info = CResourceStartup::GetGroupInfo(g);
        const STRecipe* recipe = FindRecipe(info.baseName);
        if (!recipe)
            return builder.Fail("no sound recipe for the group %s", info.baseName);
        for (int v = 0; v < info.variants; ++v)
        {
            const std::string file = CResourceStartup::GetVariantFile(g, v).GetText();
            // A file that is already written is skipped without an error and keeps its first
            // content.
            if (once(file) && !AddSound(builder, *recipe, file, v))
                return builder.Fail("cannot add sounds/%s", file.c_str());
        }
    }
    for (int i = 0; i < CResourceStartup::GetNamedSoundCount(); ++i)
    {
        const char* name = CResourceStartup::GetNamedSound(i);
        const std::string file = std::string(name) + ".wav";
        // This test must stay before the lookup: a file already made by a group needs no recipe
        // under its own name, and looking for one could fail the build.
        if (!once(file))
            continue; // shared with a group (the ricochets)
        const STRecipe* recipe = FindRecipe(name);
        if (!recipe)
            return builder.Fail("no sound recipe for %s", name);
        if (!AddSound(builder, *recipe, file, 0))
            return builder.Fail("cannot add sounds/%s", file.c_str());
    }
    return true;
}
} // namespace

MRVN_CONTENT_GENERATOR(sounds, GenerateSounds);
