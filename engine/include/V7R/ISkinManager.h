/*
 * ISkinManager: the looks of 2D and immediate-mode objects (a colour set, up to eight textures,
 * an optional bump texture, a blend mode), and the records it hands out. Texture and skin
 * indices are 0xffff for "none"; entries are never removed, so an index stays valid.
 */
#pragma once

#include <cstdint>

constexpr int SKIN_MAX_TEXTURES = 8;
constexpr int SKIN_NONE = 0xffff;

struct V7R_SKIN
{
    int alpha;     // 1 when the skin's textures report alpha
    int colourSet; // index into the colour-set list
    int textureCount;
    int blendMode;
    int textures[SKIN_MAX_TEXTURES]; // indices into the named-texture list
    int bumpTexture;
};

struct STSkinColours
{
    float diffuse[4];
    float ambient[4];
    float specular[4];
    float emission[4];
    float shininess;
};

struct STSkinTexture
{
    float alpha; // 0 or 1
    char name[128];
    uint32_t texture; // the OpenGL texture name
};

class ISkinManager
{
  public:
    virtual ~ISkinManager() = default;

    virtual void Stub1() = 0;
    virtual int CreateTexturedSkin(const char* texture, int* outIndex) = 0;
    virtual int CreateSkin(const float ambient[4], const float diffuse[4], const float emission[4],
                           const float specular[4], float shininess, int* outIndex) = 0;
    // 2 for a bad skin index or a skin that already holds eight textures.
    virtual int AddSkinTexture(int skin, const char* texture) = 0;
    virtual int AddSkinTextureEx(int skin, const char* texture, bool alpha) = 0;
    virtual int GetSkinCount() = 0;
    // The getters return null for an index out of range.
    virtual V7R_SKIN* GetSkin(int index) = 0;
    virtual STSkinColours* GetColourSet(int index) = 0;
    virtual STSkinTexture* GetTexture(int index) = 0;
};
