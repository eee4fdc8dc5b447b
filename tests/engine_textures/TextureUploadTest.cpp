// Texture upload on Mesa: what the writers store comes back from OpenGL upright and whole,
// DDS levels go up compressed, odd row lengths are read tightly, the loaders' results, and
// where each kind is looked for while the engine's main archive is open or not.
#include "GLTestContext.h"
#include "TempFolder.h"

#include "device/V7REngineOGL.h"
#include "shared/CvkWriter.h"
#include "textures/DDSImage.h"
#include "textures/TextureFileLoader.h"
#include "textures/TextureWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

// Parent folders are made first, so a name such as "Textures/loose.tga" works in an empty folder.
// A failed ASSERT_NE returns from this helper only; the calling test carries on.
void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

// R, G, B (A) pixels with every byte telling its place.
Bytes Pattern(int width, int height, int pixelBytes)
{
    Bytes pixels(size_t(width) * height * pixelBytes);
    // The multiplier is odd, so values repeat only after 256 bytes. A 2 x 2 image of 3 bytes per
    // pixel gets 5, 12, 19 and so on up to 82.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (unsigned char)(i * 7 + 5);
    return pixels;
}

// Reads whatever texture is bound to GL_TEXTURE_2D. The tests never bind one themselves, so they
// rely on the loader leaving its new texture bound. The sizes passed must be those of the level,
// since they alone decide how large the buffer is.
Bytes ReadLevel(int level, GLenum format, int width, int height, int pixelBytes)
{
    Bytes pixels(size_t(width) * height * pixelBytes);
    // With the default alignment of 4, rows of 15 bytes would be written 16 apart: four rows would
    // reach byte 63 of a 60-byte buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

GLint LevelParameter(int level, GLenum name)
{
    // A failed query leaves the variable untouched, so starting at 0 makes it fail the size and
    // format comparisons instead of returning garbage.
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    return value;
}

// One OpenGL context serves the whole suite, while the folder belongs to the fixture object, which
// googletest builds anew for each test. The engine instance is destroyed after each test, so that
// an archive opened by one cannot change where the next finds its files.
class TextureUploadGL : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        Sys_SetUnattended(1);
        s_pContext = new CGLTestContext(32, 32);
    }
    static void TearDownTestSuite()
    {
        delete s_pContext;
        s_pContext = nullptr;
    }
    // A fatal failure here makes googletest skip the test body, so no OpenGL call is made without
    // a context.
    void SetUp() override { ASSERT_TRUE(s_pContext->IsReady()) << "no OpenGL context"; }
    void TearDown() override { CV7REngineOGL::DestroyInstance(); }

    CTextureFileLoader* Loader() { return CTextureFileLoader::GetInstance(); }

    static CGLTestContext* s_pContext;
    CTempFolder m_Folder;
};
CGLTestContext* TextureUploadGL::s_pContext = nullptr;

TEST_F(TextureUploadGL, DXT5WithMipsGoesUpCompressedAndUpright)
{
    const int width = 64, height = 32;
    // Row 0 is the bottom row, as OpenGL expects. Red is 30 there and 220 in the top half, green
    // also grows with x to show a mirrored row, and alpha changes from 64 to 255 so that the
    // separate alpha blocks are checked too.
    Bytes rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            unsigned char* p = &rgba[(size_t(y) * width + x) * 4];
            // Bottom half dark, top half light: an upside-down upload cannot pass.
            const int t = y < height / 2 ? 30 : 220;
            p[0] = (unsigned char)t;
            p[1] = (unsigned char)(t / 2 + x);
            p[2] = (unsigned char)(255 - t);
            p[3] = (unsigned char)(y < height / 2 ? 64 : 255);
        }
    Bytes file;
    ASSERT_TRUE(EncodeDDS(width, height, rgba.data(), &loadInfoDXT5, true, &file));
    WriteFile(m_Folder.File("dxt5.dds"), file);

    GLuint texture = 0;
    ASSERT_TRUE(Loader()->LoadDDSFromFile(m_Folder.File("dxt5.dds").c_str(), &texture));
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_COMPRESSED), GL_TRUE);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_INTERNAL_FORMAT),
              GLint(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT));
    GLint maxLevel = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    EXPECT_EQ(maxLevel, 6); // 64 x 32 down to 1 x 1: seven levels
    for (int level = 0; level <= 6; ++level)
    {
        // Each side halves on its own and stops at 1: at level 6 the width is 64 >> 6 = 1, while
        // 32 >> 6 = 0 is raised to 1.
        EXPECT_EQ(LevelParameter(level, GL_TEXTURE_WIDTH), std::max(width >> level, 1));
        EXPECT_EQ(LevelParameter(level, GL_TEXTURE_HEIGHT), std::max(height >> level, 1));
    }
    // OpenGL decompresses the blocks for this read. DXT5 is lossy, hence the tolerance of 12,
    // which is still far below the 190 by which red would differ in a flipped image.
    const Bytes back = ReadLevel(0, GL_RGBA, width, height, 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        ASSERT_NEAR(back[i], rgba[i], 12) << "byte " << i;
    // OpenGL keeps an error until it is asked for, so this also covers the upload and the queries
    // above, not just the last call.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
}

TEST_F(TextureUploadGL, SingleLevelDDSIsASuccess)
{
    const Bytes rgba(16 * 16 * 4, 200);
    Bytes file;
    ASSERT_TRUE(EncodeDDS(16, 16, rgba.data(), &loadInfoDXT1, false, &file));
    WriteFile(m_Folder.File("one.dds"), file);
    GLuint texture = 0;
    EXPECT_TRUE(Loader()->LoadDDSFromFile(m_Folder.File("one.dds").c_str(), &texture));
    // Starts at -1 so that a query which writes nothing cannot pass for the expected 0. OpenGL's
    // own default is 1000, which would leave a mipmapped filter waiting for levels this file does
    // not have.
    GLint maxLevel = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    EXPECT_EQ(maxLevel, 0);
    glDeleteTextures(1, &texture);
}

TEST_F(TextureUploadGL, SixteenBitLayoutsKeepTheirColours)
{
    // Little-endian words as the files store them: pure red in each layout, then pure blue.
    struct
    {
        const STDDSLoadInfo* layout;
        // In 565 red fills the top five bits, 0xf800. In 5A1 the top bit is alpha, set in both
        // words, so red becomes 0x8000 + 0x7c00 = 0xfc00 and blue 0x8000 + 0x001f = 0x801f.
        unsigned red, blue;
    } cases[] = {{&loadInfoBGR565, 0xf800, 0x001f}, {&loadInfoBGR5A1, 0xfc00, 0x801f}};
    for (const auto& c : cases)
    {
        Bytes file;
        // Only the header comes from the writer; the two pixels are appended by hand, low byte
        // first, so 0xfc00 is stored as 00 fc.
        WriteDDSHeader(2, 1, 1, c.layout, &file);
        for (unsigned word : {c.red, c.blue})
        {
            file.push_back((unsigned char)(word & 0xff));
            file.push_back((unsigned char)(word >> 8));
        }
        WriteFile(m_Folder.File("sixteen.dds"), file);
        GLuint texture = 0;
        ASSERT_TRUE(Loader()->LoadDDSFromFile(m_Folder.File("sixteen.dds").c_str(), &texture));
        // Reading as GL_RGB leaves alpha out, so both layouts must give the same six bytes. A full
        // five-bit channel, 31 of 31, expands to exactly 255.
        const Bytes back = ReadLevel(0, GL_RGB, 2, 1, 3);
        EXPECT_EQ(back, (Bytes{255, 0, 0, 0, 0, 255}));
        glDeleteTextures(1, &texture);
    }
}

TEST_F(TextureUploadGL, OddWidthImagesGoUpWhole)
{
    // Rows of 15 and 20 bytes, each row one colour. Read with OpenGL's default 4-byte row
    // alignment the rows would shift into each other (and the read run past the pixels).
    struct
    {
        const char* name;
        int bits;
        bool bitmap;
        bool topDown;
    } cases[] = {{"odd24.tga", 24, false, false},
                 {"odd24top.tga", 24, false, true},
                 {"odd32.tga", 32, false, false},
                 {"odd24.bmp", 24, true, false}};
    for (const auto& c : cases)
    {
        const int width = 5, height = 4, pixelBytes = c.bits / 8;
        Bytes pixels(size_t(width) * height * pixelBytes);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                unsigned char* p = &pixels[(size_t(y) * width + x) * pixelBytes];
                // The factors keep every channel within a byte up to the last row: y = 3 gives
                // 190, 110, 190 and alpha 195. Four distinct rows reveal a flip or a shift.
                p[0] = (unsigned char)(40 + 50 * y);
                p[1] = (unsigned char)(200 - 30 * y);
                p[2] = (unsigned char)(10 + 60 * y);
                if (pixelBytes == 4)
                    p[3] = (unsigned char)(255 - 20 * y);
            }
        Bytes file;
        if (c.bitmap)
        {
            ASSERT_TRUE(EncodeBMP(width, height, c.bits, pixels.data(), nullptr, &file));
        }
        else
            ASSERT_TRUE(EncodeTGA(width, height, c.bits, pixels.data(), c.topDown, &file));
        WriteFile(m_Folder.File(c.name), file);

        GLuint texture = 0;
        const std::string path = m_Folder.File(c.name);
        ASSERT_TRUE(c.bitmap ? Loader()->LoadBMPFromFile(path.c_str(), &texture)
                             : Loader()->LoadTGAFromFile(path.c_str(), &texture))
            << c.name;
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), width) << c.name;
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_HEIGHT), height) << c.name;
        // The same buffer is expected whether the TGA was stored top-down or bottom-up, so the
        // loader has to undo the file's row order. Nothing is compressed here, so the match is
        // exact.
        EXPECT_EQ(ReadLevel(0, pixelBytes == 4 ? GL_RGBA : GL_RGB, width, height, pixelBytes),
                  pixels)
            << c.name;
        GLint mipmapped = 0; // the mipmaps exist: the smallest level has its 1 x 1 size
        // Level 2 is the last one, as 5 >> 2 and 4 >> 2 are both 1. A level that was never made
        // would report a width of 0.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &mipmapped);
        EXPECT_EQ(mipmapped, 1) << c.name;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.name;
        glDeleteTextures(1, &texture);
    }
}

TEST_F(TextureUploadGL, UnreadableFilesMakeNoTexture)
{
    // Begins with the BMP signature but stops long before a full header, so checking the first two
    // bytes is not enough to reject it. It is also shorter than a TGA or DDS header.
    Bytes damaged = {'B', 'M', 1, 2, 3};
    WriteFile(m_Folder.File("damaged.bmp"), damaged);
    WriteFile(m_Folder.File("damaged.tga"), damaged);
    WriteFile(m_Folder.File("damaged.dds"), damaged);
    struct
    {
        const char* name;
        bool (CTextureFileLoader::*load)(const char*, GLuint*);
    } cases[] = {{"missing.bmp", &CTextureFileLoader::LoadBMPFromFile},
                 {"damaged.bmp", &CTextureFileLoader::LoadBMPFromFile},
                 {"missing.tga", &CTextureFileLoader::LoadTGAFromFile},
                 {"damaged.tga", &CTextureFileLoader::LoadTGAFromFile},
                 {"missing.dds", &CTextureFileLoader::LoadDDSFromFile},
                 {"damaged.dds", &CTextureFileLoader::LoadDDSFromFile}};
    for (const auto& c : cases)
    {
        // A marker value: on failure the loader must return false and also leave the caller's
        // handle as it was, not set it to 0.
        GLuint texture = 777;
        EXPECT_FALSE((Loader()->*c.load)(m_Folder.File(c.name).c_str(), &texture)) << c.name;
        EXPECT_EQ(texture, 777u) << c.name;
    }
}

TEST_F(TextureUploadGL, EachKindIsLookedForWhereItMayBe)
{
    const Bytes pixels = Pattern(2, 2, 3);
    Bytes tga, bmp, dds;
    ASSERT_TRUE(EncodeTGA(2, 2, 24, pixels.data(), false, &tga));
    ASSERT_TRUE(EncodeBMP(2, 2, 24, pixels.data(), nullptr, &bmp));
    const Bytes rgba(4 * 4 * 4, 90);
    ASSERT_TRUE(EncodeDDS(4, 4, rgba.data(), &loadInfoDXT1, false, &dds));

    // The archives hold some names; loose files hold others.
    CCvkWriter resources, extension;
    std::string error;
    ASSERT_TRUE(resources.AddEntry("Textures/packed.tga", tga.data(), tga.size(), &error));
    ASSERT_TRUE(extension.AddEntry("Textures/extra.bmp", bmp.data(), bmp.size(), &error));
    ASSERT_TRUE(resources.AddEntry("Textures/packed.dds", dds.data(), dds.size(), &error));
    ASSERT_TRUE(resources.Write(m_Folder.File("Resources.cvk"), &error)) << error;
    ASSERT_TRUE(extension.Write(m_Folder.File("Resources_ext.cvk"), &error)) << error;
    WriteFile(m_Folder.File("Textures/loose.tga"), tga);
    WriteFile(m_Folder.File("Textures/loose.dds"), dds);
    // The error texture has to be present in this folder too, because the loads below run from it.
    // copy_file makes no folders; "Textures" exists because the loose files were written first.
    std::filesystem::copy_file(std::filesystem::path(MRVN_RUN_DIR) / "Textures" / "Error.bmp",
                               m_Folder.Path() / "Textures" / "Error.bmp");

    struct
    {
        const char* name;
        // The result and the handle are listed separately because they can disagree: a name of no
        // known kind returns false and still hands out the error texture.
        bool result;
        bool texture;
    } withArchive[] = {
        {"Textures/packed.tga", true, true},
        {"textures/PACKED.tga", true, true},  // archive names ignore case
        {"Textures/extra.bmp", true, true},   // from the second archive
        {"Textures/loose.tga", false, false}, // no loose bitmaps while the archive is open
        {"Textures/packed.dds", true, true},
        {"Textures/loose.dds", true, true},  // DDS falls back to disk
        {"Textures/loose.Dds", false, true}, // no kind: the error texture
    };
    {
        CWorkingFolder folder(m_Folder.Path());
        // This is the test's first request for the engine instance, made once both archives are
        // written and the folder is set.
        ASSERT_NE(CV7REngineOGL::GetInstance()->GetResourcesArchive(), nullptr);
        for (const auto& c : withArchive)
        {
            GLuint texture = 0;
            EXPECT_EQ(Loader()->LoadTexture(c.name, &texture), c.result) << c.name;
            EXPECT_EQ(texture != 0, c.texture) << c.name;
            if (texture)
                glDeleteTextures(1, &texture);
        }
        // Without this the second half would get the same instance, with its archive still open.
        // The next GetInstance has to start afresh and find the main archive gone.
        CV7REngineOGL::DestroyInstance();
    }

    // Without the main archive every kind comes from disk.
    std::filesystem::remove(m_Folder.Path() / "Resources.cvk");
    CWorkingFolder folder(m_Folder.Path());
    // Resources_ext.cvk is still in the folder, so the second archive alone does not count as the
    // main one.
    ASSERT_EQ(CV7REngineOGL::GetInstance()->GetResourcesArchive(), nullptr);
    GLuint texture = 0;
    // The same name failed above while the archive was open; only the archive's absence makes the
    // loose file acceptable.
    EXPECT_TRUE(Loader()->LoadTexture("Textures/loose.tga", &texture));
    EXPECT_NE(texture, 0u);
    glDeleteTextures(1, &texture);
}
} // namespace
