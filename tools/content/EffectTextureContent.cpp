// Content family "fx_textures": the textures of the particle effects under "Textures/FX/".
// Every image is painted here from simple shapes and a little value noise, so the build is
// reproducible. Colours are premultiplied by the shape (black where the shape is empty), so one
// image serves both additive and alpha-blended materials; the effect's own colour tints it.
//
// Animated effects read their frames from one strip, left to right, each frame 1/frames of the
// width and the whole height. Names differ only by letter case in places ("Glow.tga" and
// "glow.tga"): one file serves both, as archive look-ups and loose-file opening ignore case.
#include "ContentBuilder.h"

#include "textures/TextureWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr float kPi = 3.14159265f;

struct STColour
{
    float r, g, b, a;
};

// R, G, B, A pixels, bottom row first (the writers' order).
class CImage
{
  public:
    CImage(int width, int height)
        : m_nWidth(width), m_nHeight(height), m_Pixels(size_t(width) * height * 4, 0)
    {
    }

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    void Set(int x, int y, const STColour& c)
    {
        unsigned char* p = &m_Pixels[(size_t(y) * m_nWidth + x) * 4];
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(c.a);
    }

    // Paints the frame [x0, x0 + w) with the painter, which is given coordinates in -1..1
    // across the frame (y up).
    void PaintFrame(int x0, int w, const std::function<STColour(float, float)>& painter)
    {
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < w; ++x)
            {
                const float u = (x + 0.5f) / w * 2.0f - 1.0f;
                const float v = (y + 0.5f) / m_nHeight * 2.0f - 1.0f;
                Set(x0 + x, y, painter(u, v));
            }
    }

    std::vector<unsigned char> ToTGA() const
    {
        std::vector<unsigned char> file;
        EncodeTGA(m_nWidth, m_nHeight, 32, m_Pixels.data(), false, &file);
        return file;
    }

    // 24-bit: the colour only (stars are drawn additively, black is nothing).
    std::vector<unsigned char> ToBMP() const
    {
        std::vector<unsigned char> rgb;
        rgb.reserve(size_t(m_nWidth) * m_nHeight * 3);
        for (size_t i = 0; i < m_Pixels.size(); i += 4)
            rgb.insert(rgb.end(), m_Pixels.begin() + i, m_Pixels.begin() + i + 3);
        std::vector<unsigned char> file;
        EncodeBMP(m_nWidth, m_nHeight, 24, rgb.data(), nullptr, &file);
        return file;
    }

  private:
    static unsigned char ToByte(float f)
    {
        return static_cast<unsigned char>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
    }

    int m_nWidth;
    int m_nHeight;
    std::vector<unsigned char> m_Pixels;
};

float Smooth(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Lattice value noise in 0..1, smooth between the integer points; the seed picks a pattern.
float Hash(int x, int y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float ValueNoise(float x, float y, uint32_t seed)
{
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return Mix(Mix(a, b, sx), Mix(c, d, sx), sy);
}

// Four octaves of value noise, 0..1.
float Cloud(float x, float y, uint32_t seed)
{
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int octave = 0; octave < 4; ++octave)
    {
        sum += ValueNoise(x, y, seed + octave * 17u) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        weight *= 0.5f;
    }
    return sum / total;
}

// A soft disc: 1 in the middle, exactly 0 from radius 1 on.
float Glow(float u, float v, float sharpness)
{
    const float r = std::sqrt(u * u + v * v);
    if (r >= 1.0f)
        return 0.0f;
    return std::exp(-r * r * sharpness) * (1.0f - Smooth(0.6f, 1.0f, r));
}

STColour Tinted(float intensity, float r, float g, float b)
{
    return {intensity * r, intensity * g, intensity * b, intensity};
}

// A bright core with rays along the diagonals and the axes.
STColour Flare(float u, float v, float rays, float warmth)
{
    const float r = std::sqrt(u * u + v * v);
    const float angle = std::atan2(v, u);
    const float ray = std::pow(std::fabs(std::cos(angle * rays * 0.5f)), 24.0f) * (1.0f - r);
    const float i = std::clamp(Glow(u, v, 6.0f) + 0.7f * std::max(ray, 0.0f), 0.0f, 1.0f);
    return Tinted(i, 1.0f, Mix(1.0f, 0.85f, warmth), Mix(1.0f, 0.55f, warmth));
}

// A flame standing on the bottom edge, narrowing upwards, white-yellow at its root.
STColour Flame(float u, float v, uint32_t seed, float flicker)
{
    const float h = (v + 1.0f) * 0.5f; // 0 at the bottom, 1 at the top
    const float wobble = (ValueNoise(h * 3.0f + flicker, flicker, seed) - 0.5f) * 0.25f * h;
    const float width = 0.55f * (1.0f - h) * (0.6f + 0.8f * std::sqrt(std::max(h, 0.0f)));
    const float d = std::fabs(u - wobble) / std::max(width, 1e-3f);
    float shape =
        (1.0f - Smooth(0.5f, 1.0f, d)) * (1.0f - Smooth(0.75f, 1.0f, h)) * Smooth(0.0f, 0.08f, h);
    shape *= 0.75f + 0.25f * Cloud(u * 3.0f, h * 4.0f - flicker, seed);
    const float heat = std::clamp(1.0f - h * 1.3f - d * 0.4f, 0.0f, 1.0f);
    return Tinted(shape, 1.0f, Mix(0.35f, 0.95f, heat), Mix(0.05f, 0.6f, heat * heat));
}

// A grey puff of smoke with a cloudy edge; age 0..1 widens and thins it.
STColour Smoke(float u, float v, uint32_t seed, float age, float grey)
{
    const float radius = Mix(0.45f, 0.95f, age);
    const float r = std::sqrt(u * u + v * v) / radius;
    const float cloud = Cloud(u * 2.5f + age * 1.5f, v * 2.5f - age, seed);
    const float edge = 1.0f - Smooth(0.4f + 0.3f * cloud, 1.0f, r + (0.5f - cloud) * 0.3f);
    const float a = std::clamp(edge * (0.55f + 0.45f * cloud) * Mix(1.0f, 0.25f, age), 0.0f, 1.0f);
    const float g = grey * (0.75f + 0.25f * cloud);
    return {a * g, a * g, a * g, a};
}

// A burning ball: white-hot while young, then orange, red and sooty as it grows.
STColour Fireball(float u, float v, uint32_t seed, float age)
{
    const float radius = Mix(0.35f, 0.98f, std::sqrt(age));
    const float r = std::sqrt(u * u + v * v) / radius;
    const float cloud = Cloud(u * 3.0f + age * 2.0f, v * 3.0f + age, seed);
    const float shape = 1.0f - Smooth(0.5f + 0.3f * cloud, 1.0f, r);
    const float heat =
        std::clamp((1.0f - age) * (1.1f - r * 0.6f) * (0.6f + 0.6f * cloud), 0.0f, 1.0f);
    const float i = shape * Mix(0.35f, 1.0f, 1.0f - age * 0.7f);
    return {i * Mix(0.45f, 1.0f, std::sqrt(heat)), i * Mix(0.12f, 0.9f, heat),
            i * Mix(0.05f, 0.55f, heat * heat), shape};
}

// Drops thrown out from the middle; age 0..1 carries them outwards and fades them.
STColour Splash(float u, float v, uint32_t seed, float age, const STColour& liquid)
{
    float a =
        Glow(u / Mix(0.35f, 0.6f, age), v / Mix(0.35f, 0.6f, age), 3.0f) * Mix(0.9f, 0.3f, age);
    for (int drop = 0; drop < 9; ++drop)
    {
        const float angle = (drop + 0.8f * Hash(drop, 1, seed)) / 9.0f * 2.0f * kPi;
        const float reach = Mix(0.15f, 0.85f, age) * Mix(0.6f, 1.0f, Hash(drop, 2, seed));
        const float size = Mix(0.08f, 0.2f, Hash(drop, 3, seed)) * Mix(1.0f, 0.6f, age);
        const float du = (u - std::cos(angle) * reach) / size;
        const float dv = (v - std::sin(angle) * reach) / size;
        a = std::max(a, Glow(du, dv, 2.0f) * Mix(1.0f, 0.35f, age));
    }
    a = std::clamp(a, 0.0f, 1.0f);
    return {a * liquid.r, a * liquid.g, a * liquid.b, a * liquid.a};
}

// A soft ring of the given radius and width.
STColour Ring(float u, float v, float radius, float width, const STColour& tint, uint32_t seed)
{
    const float r = std::sqrt(u * u + v * v);
    const float d = (r - radius) / width;
    float i = std::exp(-d * d) * (1.0f - Smooth(0.92f, 1.0f, r));
    // Noise around the ring, read on a circle so that it has no seam.
    const float angle = std::atan2(v, u);
    i *=
        0.7f + 0.3f * Cloud(std::cos(angle) * 2.0f + 4.0f, std::sin(angle) * 2.0f + r * 4.0f, seed);
    return Tinted(i, tint.r, tint.g, tint.b);
}

// A star of the sky: a point with a few thin rays.
STColour Star(float u, float v, int rays, float spread)
{
    const float r = std::sqrt(u * u + v * v);
    const float angle = std::atan2(v, u);
    const float ray = std::pow(std::fabs(std::cos(angle * rays * 0.5f)), 60.0f) *
                      std::max(0.0f, 1.0f - r / spread);
    const float i = std::clamp(Glow(u, v, 30.0f) + 0.8f * ray, 0.0f, 1.0f);
    return Tinted(i, 1.0f, 1.0f, 1.0f);
}

using PaintFunction = std::function<STColour(float u, float v, float age)>;

// A strip of frames, each of frameWidth x height, the painter given the frame's age 0..1.
CImage Strip(int frames, int frameWidth, int height, const PaintFunction& paint)
{
    CImage image(frames * frameWidth, height);
    for (int f = 0; f < frames; ++f)
    {
        const float age = frames > 1 ? float(f) / float(frames - 1) : 0.0f;
        image.PaintFrame(f * frameWidth, frameWidth,
                         [&](float u, float v) { return paint(u, v, age); });
    }
    return image;
}

CImage Single(int size, const std::function<STColour(float, float)>& paint)
{
    CImage image(size, size);
    image.PaintFrame(0, size, paint);
    return image;
}

struct STEffectTexture
{
    std::string name;
    CImage image;
    bool bitmap = false;
};

std::vector<STEffectTexture> PaintEffectTextures()
{
    std::vector<STEffectTexture> t;
    t.push_back(
        {"Textures/FX/glow.tga",
         Single(128, [](float u, float v) { return Tinted(Glow(u, v, 4.0f), 1.0f, 1.0f, 1.0f); })});
    t.push_back({"Textures/FX/fireflare.tga",
                 Single(128, [](float u, float v) { return Flare(u, v, 8.0f, 0.6f); })});
    t.push_back({"Textures/FX/fireflare2.tga",
                 Single(128, [](float u, float v) { return Flare(u, v, 4.0f, 0.3f); })});
    t.push_back({"Textures/FX/explosionsmoke.tga",
                 Single(128, [](float u, float v) { return Smoke(u, v, 11u, 0.3f, 0.8f); })});
    t.push_back({"Textures/FX/foam.tga",
                 Single(64,
                        [](float u, float v)
                        {
                            const float bubbles =
                                Smooth(0.55f, 0.75f, Cloud(u * 4.0f, v * 4.0f, 5u));
                            const float a = Glow(u, v, 2.0f) * (0.6f + 0.4f * bubbles);
                            return STColour{a, a, a, a};
                        })});
    t.push_back({"Textures/FX/fire.tga",
                 Single(128, [](float u, float v) { return Flame(u, v, 21u, 0.0f); })});
    t.push_back({"Textures/FX/fire3.tga",
                 Single(128, [](float u, float v) { return Flame(u, v, 23u, 1.7f); })});
    for (int i = 1; i <= 3; ++i)
    {
        const uint32_t seed = 100u + i;
        t.push_back(
            {"Textures/FX/fireball0" + std::to_string(i) + ".tga",
             Strip(16, 64, 64,
                   [seed](float u, float v, float age) { return Fireball(u, v, seed, age); })});
        t.push_back(
            {"Textures/FX/smoke0" + std::to_string(i) + ".tga",
             Strip(8, 128, 128,
                   [seed](float u, float v, float age) { return Smoke(u, v, seed, age, 0.85f); })});
    }
    for (int i = 1; i <= 6; ++i)
    {
        const uint32_t seed = 200u + i;
        const STColour blood{0.45f, 0.02f, 0.02f, 1.0f};
        t.push_back({"Textures/FX/blood0" + std::to_string(i) + ".tga",
                     Strip(8, 128, 128,
                           [seed, blood](float u, float v, float age)
                           { return Splash(u, v, seed, age, blood); })});
    }
    t.push_back({"Textures/FX/whisky.tga",
                 Strip(8, 128, 128,
                       [](float u, float v, float age) {
                           return Splash(u, v, 300u, age, STColour{0.85f, 0.5f, 0.12f, 0.8f});
                       })});
    t.push_back({"Textures/FX/lighterfire.tga",
                 Strip(2, 64, 64,
                       [](float u, float v, float age) { return Flame(u, v, 31u, age * 2.3f); })});
    t.push_back({"Textures/FX/explosionring.tga",
                 Single(256,
                        [](float u, float v) {
                            return Ring(u, v, 0.78f, 0.1f, STColour{1.0f, 0.95f, 0.85f, 1.0f}, 41u);
                        })});
    t.push_back({"Textures/FX/firering.tga",
                 Single(256,
                        [](float u, float v) {
                            return Ring(u, v, 0.72f, 0.14f, STColour{1.0f, 0.55f, 0.1f, 1.0f}, 43u);
                        })});
    t.push_back({"Textures/FX/bloodtrail.tga",
                 Single(64,
                        [](float u, float v)
                        {
                            const float a = Glow(u * 1.3f, v * 0.8f, 2.5f);
                            return STColour{a * 0.5f, a * 0.03f, a * 0.03f, a};
                        })});
    {
        // Six stars side by side; a particle picks one with its texture rectangle.
        CImage stars(6 * 64, 64);
        for (int s = 0; s < 6; ++s)
            stars.PaintFrame(s * 64, 64,
                             [s](float u, float v)
                             { return Star(u, v, 4 + 2 * (s % 3), 0.5f + 0.1f * s); });
        t.push_back({"Textures/FX/Stars_00.bmp", std::move(stars), true});
    }
    return t;
}

bool GenerateEffectTextures(CContentBuilder& builder)
{
    for (const STEffectTexture& texture : PaintEffectTextures())
    {
        const std::vector<unsigned char> file =
            texture.bitmap ? texture.image.ToBMP() : texture.image.ToTGA();
        if (file.empty())
            return builder.Fail("%s could not be encoded", texture.name.c_str());
        // The engine reads these from its main archive; the loose copy serves runs without it.
        if (!builder.AddArchiveEntry("Resources.cvk", texture.name, file.data(), file.size()) ||
            !builder.WriteFile(texture.name, file.data(), file.size()))
            return false;
    }
    return true;
}

} // namespace

MRVN_CONTENT_GENERATOR(fx_textures, GenerateEffectTextures);
