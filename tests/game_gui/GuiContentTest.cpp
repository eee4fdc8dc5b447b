// The built GUI pictures: every picture the menus and the pad set-up name is in the main
// archive under its exact name and decodes; the pad picture has its buttons where the set-up
// screen puts their icons, and the round pictures are transparent around their disc.
#include "shared/FilePacker.h"
#include "shared/MemoryFile.h"
#include "textures/TextureImage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const std::string ARCHIVE = std::string(MRVN_RUN_DIR) + "/Resources.cvk";

// Decodes an entry of the main archive; false when it is missing or does not decode.
bool Decode(CFilePacker& archive, const char* name, STImage* image)
{
    STMemoryFile file;
    if (!archive.ReadMemoryFile(ARCHIVE.c_str(), name, &file) || !file.data)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data);
    const size_t size = static_cast<size_t>(file.size);
    const std::string text(name);
    const int result = text.substr(text.size() - 4) == ".bmp" ? DecodeBMPBytes(bytes, size, image)
                                                              : DecodeTGABytes(bytes, size, image);
    file.Release();
    return result == 0;
}

// Alpha of a pixel given top row first as a sprite shows the picture: a sprite puts the
// texture's first row (the decoder's first) at the top.
int Alpha(const STImage& image, int x, int y)
{
    return image.data[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
}
} // namespace

TEST(GuiContent, EveryPictureTheScreensNameDecodes)
{
    CFilePacker archive;
    ASSERT_TRUE(archive.Open(ARCHIVE.c_str()));
    struct
    {
        const char* name;
        int width, height, bits;
    } pictures[] = {{"textures/black.bmp", 64, 16, 24},
                    {"textures/red.bmp", 64, 16, 24},
                    {"textures/scorer/padconfig.tga", 512, 512, 32},
                    {"textures/scorer/analogstick.tga", 128, 128, 32},
                    {"textures/scorer/buttonA.tga", 64, 64, 32},
                    {"textures/scorer/buttonB.tga", 64, 64, 32},
                    {"textures/scorer/buttonX.tga", 64, 64, 32},
                    {"textures/scorer/buttonY.tga", 64, 64, 32},
                    {"textures/scorer/buttonStart.tga", 64, 64, 32},
                    {"Textures/scorer/marker.tga", 64, 64, 32}};
    for (const auto& p : pictures)
    {
        STImage image;
        ASSERT_TRUE(Decode(archive, p.name, &image)) << p.name;
        EXPECT_EQ(image.width, p.width) << p.name;
        EXPECT_EQ(image.height, p.height) << p.name;
        EXPECT_EQ(image.bitsPerPixel, p.bits) << p.name;
        if (p.bits == 32)
        {
            EXPECT_EQ(Alpha(image, 0, 0), 0) << p.name << ": an opaque corner";
            EXPECT_EQ(Alpha(image, p.width / 2, p.height / 2), 255) << p.name;
        }
    }
}

TEST(GuiContent, PadPictureHasItsButtonsUnderTheIcons)
{
    CFilePacker archive;
    ASSERT_TRUE(archive.Open(ARCHIVE.c_str()));
    STImage pad;
    ASSERT_TRUE(Decode(archive, "textures/scorer/padconfig.tga", &pad));
    // Icon centres in screen pixels from the screen centre (the picture is centred 20 pixels
    // below it), and how far from each centre its dark socket shows: A, B, X, Y, Start, and the
    // resting stick icon.
    const int centres[6][3] = {{74, 24, 15},  {112, -12, 15}, {37, -13, 15},
                               {74, -51, 15}, {0, 34, 14},    {-77, -14, 30}};
    for (const auto& c : centres)
    {
        const int x = 256 + c[0] + c[2], y = 236 + c[1];
        EXPECT_EQ(Alpha(pad, 256 + c[0], y), 255) << x << ", " << y;
        const unsigned char* p = &pad.data[(y * 512 + x) * 4];
        EXPECT_LT(p[0] + p[1] + p[2], 100) << "no socket at " << x << ", " << y;
    }
    EXPECT_EQ(Alpha(pad, 256, 20), 0); // above the pad
}
