// The built content holds every texture the effect table names, in the engine's main archive,
// decodable, with the frame layout its effect reads: strips of square frames side by side, as
// wide as the atlas width the table gives.
#include "fx/EffectTable.h"
#include "shared/FilePacker.h"
#include "textures/TextureImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

struct STDecoded
{
    bool found = false;
    int result = -1;
    int width = 0;
    int height = 0;
    int bits = 0;
};

STDecoded Decode(CFilePacker& archive, const std::string& path, const std::string& name)
{
    STDecoded d;
    char* data = nullptr;
    int size = 0;
    d.found = archive.ReadFile(path.c_str(), name.c_str(), &data, &size);
    if (!d.found)
        return d;
    STImage image;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    const bool bitmap = name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0;
    d.result = bitmap ? DecodeBMPBytes(bytes, size, &image) : DecodeTGABytes(bytes, size, &image);
    d.width = image.width;
    d.height = image.height;
    d.bits = image.bitsPerPixel;
    std::free(data);
    return d;
}

} // namespace

TEST(FxContent, EveryEffectTextureIsBuiltWithItsFrames)
{
    const std::string path = std::string(MRVN_RUN_DIR) + "/Resources.cvk";
    CFilePacker archive;
    ASSERT_TRUE(archive.Open(path.c_str())) << path;

    const std::vector<std::string> names = GetEffectTextureNames();
    // 25 files, one of them under two spellings, the numbered variants spelt out.
    EXPECT_EQ(names.size(), 26u);
    for (const std::string& name : names)
    {
        const STDecoded d = Decode(archive, path, name);
        ASSERT_TRUE(d.found) << name;
        EXPECT_EQ(d.result, 0) << name;
        // A ".dds" file of the same name would be loaded instead.
        const std::string dds = name.substr(0, name.find('.')) + ".dds";
        EXPECT_FALSE(archive.Exists(path.c_str(), dds.c_str())) << dds;
    }

    for (int id = 0; id <= 62; ++id)
    {
        const STFXEffectType* type = FindEffectType(id);
        if (!type)
            continue;
        for (const STFXRecipe* recipe : {&type->first, &type->second})
        {
            if (recipe->kind != FX_RECIPE_ANIMATED)
                continue;
            for (int v = 1; v <= std::max(recipe->variants, 1); ++v)
            {
                char name[128];
                std::snprintf(name, sizeof(name), recipe->texture, v);
                const STDecoded d = Decode(archive, path, name);
                EXPECT_EQ(d.width, static_cast<int>(recipe->atlasWidth)) << name;
                EXPECT_EQ(d.width, recipe->frames * d.height) << name << ": square frames";
                EXPECT_EQ(d.bits, 32) << name;
            }
        }
    }
    // The sky's stars: six frames picked by texture rectangle.
    const STDecoded stars = Decode(archive, path, "Textures/FX/Stars_00.bmp");
    EXPECT_EQ(stars.width, 6 * stars.height);
    // The two spellings of the glow are one entry.
    EXPECT_TRUE(archive.Exists(path.c_str(), "Textures/FX/Glow.tga"));
}
