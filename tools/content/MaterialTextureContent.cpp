// Content family "materials": the textures of the world's shared materials in
// "textures/common/": furniture, floors, walls, and the skins of the agents, the server rack,
// the zombie Dick and the detonator. Each is a 128 x 128 bitmap of one base colour with a
// pattern of its own (grain, tiles, panels or cloth) so that meshes read apart. The two the
// characters' held items wear ("furniture1", "furniture2") are the items' colour strip instead:
// a held item keeps the colours its mesh was made with.
#include "CharacterRig.h"
#include "ContentBuilder.h"

#include "textures/TextureWriter.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int SIZE = 128;

enum class EPattern
{
    Tiles,  // floor tiles of 32 pixels with dark joints
    Planks, // floor boards of 16 pixels
    Panels, // wall panels of 64 pixels with a light rim
    Cloth,  // fine cross weave
    Metal,  // brushed, with rivet rows
};

struct STMaterialTexture
{
    const char* name;
    float r, g, b; // base colour 0..1
    EPattern pattern;
};

const STMaterialTexture TEXTURES[] = {
    {"textures/common/furniture3.bmp", 0.24f, 0.26f, 0.3f, EPattern::Cloth},
    {"textures/common/floors.bmp", 0.58f, 0.56f, 0.5f, EPattern::Tiles},
    {"textures/common/floors2.bmp", 0.5f, 0.36f, 0.24f, EPattern::Planks},
    {"textures/common/dickzombie.bmp", 0.42f, 0.5f, 0.36f, EPattern::Cloth},
    {"textures/common/walls.bmp", 0.78f, 0.76f, 0.7f, EPattern::Panels},
    {"textures/common/agent.bmp", 0.1f, 0.1f, 0.12f, EPattern::Cloth},
    {"textures/common/server2.bmp", 0.2f, 0.22f, 0.25f, EPattern::Metal},
    {"textures/common/duvidiroride.bmp", 0.7f, 0.18f, 0.14f, EPattern::Metal},
};

// Brightness factor of the pattern at pixel (x, y), around 1.
float Shade(EPattern pattern, int x, int y)
{
    switch (pattern)
    {
    case EPattern::Tiles:
        return (x % 32 < 2 || y % 32 < 2) ? 0.55f : 1.0f - 0.04f * ((x / 32 + y / 32) % 2);
    case EPattern::Planks:
        return (y % 16 == 0) ? 0.6f : 0.9f + 0.1f * std::sin(x * 0.3f + (y / 16) * 1.7f);
    case EPattern::Panels:
        return (x % 64 < 3 || y % 64 < 3) ? 1.12f : 1.0f;
    case EPattern::Cloth:
        return ((x + y) % 4 < 2) != ((x - y + 256) % 4 < 2) ? 0.92f : 1.04f;
    case EPattern::Metal:
        return ((x % 32 == 6 || x % 32 == 26) && y % 32 == 6)
                   ? 1.35f
                   : 0.94f + 0.06f * ((y * 7) % 5) / 4.0f;
    }
    return 1.0f;
}

unsigned char Channel(float value)
{
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<unsigned char>(std::lround(clamped * 255.0f));
}

bool WriteMaterialTexture(CContentBuilder& builder, const STMaterialTexture& texture)
{
    std::vector<unsigned char> pixels(size_t(SIZE) * SIZE * 3);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
        {
            const float shade = Shade(texture.pattern, x, y);
            unsigned char* p = &pixels[(size_t(y) * SIZE + x) * 3];
            p[0] = Channel(texture.r * shade);
            p[1] = Channel(texture.g * shade);
            p[2] = Channel(texture.b * shade);
        }
    std::vector<unsigned char> file;
    if (!EncodeBMP(SIZE, SIZE, 24, pixels.data(), nullptr, &file))
        return builder.Fail("%s: the bitmap cannot be encoded", texture.name);
    return builder.AddArchiveEntry("Resources.cvk", texture.name, file.data(), file.size());
}

constexpr const char* HELD_ITEM_TEXTURES[] = {"textures/common/furniture1.bmp",
                                              "textures/common/furniture2.bmp"};

bool WriteHeldItemTexture(CContentBuilder& builder, const char* name)
{
    const std::vector<unsigned char> pixels = CharacterItemPalette();
    std::vector<unsigned char> file;
    if (!EncodeBMP(PALETTE_WIDTH, PALETTE_HEIGHT, 24, pixels.data(), nullptr, &file))
        return builder.Fail("%s: the bitmap cannot be encoded", name);
    return builder.AddArchiveEntry("Resources.cvk", name, file.data(), file.size());
}

bool GenerateMaterialTextures(CContentBuilder& builder)
{
    for (const char* name : HELD_ITEM_TEXTURES)
        if (!WriteHeldItemTexture(builder, name))
            return false;
    for (const STMaterialTexture& texture : TEXTURES)
        if (!WriteMaterialTexture(builder, texture))
            return false;
    return true;
}
} // namespace

MRVN_CONTENT_GENERATOR(materials, GenerateMaterialTextures);
