// The "material.mtl" reader: how a file splits into blocks, what each key gives, long lines and
// blocks, and the writer's round trip through the reader.
#include "materials/MaterialFile.h"

#include "TempFolder.h"
#include "shared/CvkWriter.h"
#include "shared/FilePacker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Material text goes through the reader one block at a time until it returns null, and the copies
// collected here are what most tests inspect. Each block carries a flag beside each optional
// value, so the tests can tell a key that was read from a default left in place. The writer is
// checked by feeding its text back through the same reader. The last test instead opens files,
// from disk and from an archive, and shows that the two sources are not mixed.
std::vector<STMaterialBlock> ReadAll(const std::string& text)
{
    CMaterialFile file(text.data(), text.size());
    std::vector<STMaterialBlock> blocks;
    while (const STMaterialBlock* block = file.NextMaterial())
    {
        blocks.push_back(*block);
    }
    return blocks;
}

TEST(MaterialFile, SplitsIntoBlocksAndNamesLeadingLinesAsError)
{
    const auto blocks = ReadAll("# made by hand\n"
                                "\n"
                                "newmtl wood\n"
                                "\tKd 0.5 0.25 1\n"
                                "newmtl metal\r\n"
                                "\tKs 1 1 1\r\n");
    // Text before the first newmtl counts as a block of its own, even when it is only a comment
    // and an empty line.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_FALSE(blocks[0].hasName);
    EXPECT_STREQ(blocks[0].name, "ERROR_MATERIAL");
    EXPECT_TRUE(blocks[1].hasName);
    EXPECT_STREQ(blocks[1].name, "wood");
    EXPECT_TRUE(blocks[1].hasDiffuse);
    EXPECT_FALSE(blocks[1].hasSpecular);
    // Lines from an archive keep their "\r": it is white space, not part of the name.
    EXPECT_STREQ(blocks[2].name, "metal");
    EXPECT_TRUE(blocks[2].hasSpecular);
    // Ks gives three numbers; the fourth value is filled in as 1.
    EXPECT_FLOAT_EQ(blocks[2].specular[3], 1.0f);
}

TEST(MaterialFile, EmptyTextHasNoBlocksAndTheFirstLineMayOpenOne)
{
    EXPECT_TRUE(ReadAll("").empty());
    // With newmtl on the first line there is no leading error block, and the last line counts
    // although no line break ends it.
    const auto blocks = ReadAll("newmtl only\n\tNs 12.5");
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_STREQ(blocks[0].name, "only");
    EXPECT_TRUE(blocks[0].hasShininess);
    EXPECT_FLOAT_EQ(blocks[0].shininess, 12.5f);
}

// One block per row: the key lines and what the block must hold afterwards.
struct STKeyCase
{
    const char* lines;
    bool hasSource, hasDestination;
    // 0xffff means that no known factor was read. Zero cannot serve for that, because it is the
    // value of GL_ZERO.
    int source, destination;
    bool hasCulling;
    // 1 is both the default and the result of BACK, so only the flag shows whether the key was
    // there.
    int culling;
    bool hasShadow;
    // 0 is the default and also what CASTS gives, so the flag is needed here too.
    int shadow;
};

TEST(MaterialFile, BlendCullingAndShadowKeys)
{
    // The flags record that a key was present, not that its value was understood: gl_one in lower
    // case sets hasBlendSource but leaves 0xffff. NO_CAST begins like NO_CAST_NO_RECEIVE, and the
    // two rows make sure that the reader keeps them apart as 2 and 3.
    const STKeyCase cases[] = {
        {"\tALPHA_SRC GL_SRC_ALPHA\n", true, false, 0x302, 0xffff, false, 1, false, 0},
        {"\tALPHA_SRC GL_ONE\n\tALPHA_DEST GL_ONE_MINUS_SRC_ALPHA\n", true, true, 1, 0x303, false,
         1, false, 0},
        {"\tALPHA_SRC gl_one\n\tALPHA_DEST GL_ZERO\n", true, true, 0xffff, 0, false, 1, false, 0},
        {"\tFACE_CULLING FRONT_CULLING\n", false, false, 0xffff, 0xffff, true, 0, false, 0},
        {"\tFACE_CULLING NO_CULLING\n", false, false, 0xffff, 0xffff, true, 2, false, 0},
        {"\tFACE_CULLING BACK\n", false, false, 0xffff, 0xffff, true, 1, false, 0},
        {"\tSHADOW_TYPE NO_CAST_NO_RECEIVE\n", false, false, 0xffff, 0xffff, false, 1, true, 3},
        {"\tSHADOW_TYPE NO_CAST\n", false, false, 0xffff, 0xffff, false, 1, true, 2},
        {"\tSHADOW_TYPE CASTS\n", false, false, 0xffff, 0xffff, false, 1, true, 0},
        // Without the leading tab the keys are not keys.
        {"ALPHA_SRC GL_ONE\nFACE_CULLING NO_CULLING\n", false, false, 0xffff, 0xffff, false, 1,
         false, 0},
    };
    for (const STKeyCase& c : cases)
    {
        SCOPED_TRACE(c.lines);
        // The newmtl line puts the keys in a named block, so each row gives exactly one block and
        // no leading error block.
        const auto blocks = ReadAll(std::string("newmtl m\n") + c.lines);
        ASSERT_EQ(blocks.size(), 1u);
        const STMaterialBlock& b = blocks[0];
        EXPECT_EQ(b.hasBlendSource, c.hasSource);
        EXPECT_EQ(b.hasBlendDestination, c.hasDestination);
        EXPECT_EQ(b.blendSource, c.source);
        EXPECT_EQ(b.blendDestination, c.destination);
        EXPECT_EQ(b.hasFaceCulling, c.hasCulling);
        EXPECT_EQ(b.faceCulling, c.culling);
        EXPECT_EQ(b.hasShadowType, c.hasShadow);
        EXPECT_EQ(b.shadowType, c.shadow);
    }
}

TEST(MaterialFile, TransparencyIsTheDiffuseAlpha)
{
    auto one = ReadAll("newmtl a\n\tKd 1 0.5 0.25\n");
    EXPECT_TRUE(one[0].hasDiffuse);
    // With no Tr line the colour is fully opaque.
    EXPECT_FLOAT_EQ(one[0].diffuse[3], 1.0f);

    // Tr comes before Kd here, so reading the three colour numbers must not reset the alpha to 1.
    one = ReadAll("newmtl a\n\tTr 0.5\n\tKd 1 0.5 0.25\n");
    EXPECT_FLOAT_EQ(one[0].diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(one[0].diffuse[2], 0.25f);
    EXPECT_FLOAT_EQ(one[0].diffuse[3], 0.5f);

    one = ReadAll("newmtl a\n\tTr 0.5\n");
    // A transparency by itself does not count as a diffuse colour.
    EXPECT_FALSE(one[0].hasDiffuse);

    // A value that is not a number leaves the transparency at 1, so the material stays opaque.
    one = ReadAll("newmtl a\n\tTr half\n\tKd 1 1 1\n");
    EXPECT_FLOAT_EQ(one[0].transparency, 1.0f);
    EXPECT_FLOAT_EQ(one[0].diffuse[3], 1.0f);

    // Two of three numbers is no colour.
    one = ReadAll("newmtl a\n\tKd 1 1\n");
    EXPECT_FALSE(one[0].hasDiffuse);
}

TEST(MaterialFile, LongLinesAndLongBlocksAreReadWhole)
{
    // A texture name and a material name far beyond their fields, a comment line of 300
    // characters, and a block of 40 lines whose last line holds a key.
    const std::string longTexture(200, 't');
    const std::string longName(100, 'n');
    std::string text = "newmtl " + longName + "\n# " + std::string(300, '#') + "\n";
    for (int i = 0; i < 37; ++i)
    {
        text += "\t# filler line " + std::to_string(i) + "\n";
    }
    // The cut comes after 127 characters, so the extension is lost along with the rest of the
    // name.
    text += "\tmap_Kd " + longTexture + ".tga\n";
    // This is the fortieth line below newmtl, and it must still reach the first block.
    text += "\tNs 7\n";
    text += "newmtl next\n";

    const auto blocks = ReadAll(text);
    ASSERT_EQ(blocks.size(), 2u);
    // The name keeps 63 characters and the texture 127, one less than a field of 64 or 128 to
    // leave room for the ending zero.
    EXPECT_EQ(std::string(blocks[0].name), longName.substr(0, 63));
    EXPECT_TRUE(blocks[0].hasTexture);
    EXPECT_EQ(std::string(blocks[0].texture), longTexture.substr(0, 127));
    EXPECT_TRUE(blocks[0].hasShininess);
    // A clean next name shows that the parts cut off did not spill into the following block.
    EXPECT_STREQ(blocks[1].name, "next");
}

TEST(MaterialFile, WriterRoundTripsThroughTheReader)
{
    STMaterialBlock first;
    first.hasName = true;
    std::snprintf(first.name, sizeof(first.name), "%s", "chair_wood");
    first.hasAmbient = true;
    first.ambient[0] = 0.1f;
    first.ambient[1] = 0.2f;
    first.ambient[2] = 0.3f;
    first.hasDiffuse = true;
    // One third has no exact short decimal form, and the check below is for equality, so the
    // writer must print enough digits to give back the same float.
    first.diffuse[0] = 1.0f / 3.0f;
    first.diffuse[1] = 0.7f;
    first.diffuse[2] = 0.0f;
    first.hasTransparency = true;
    first.transparency = 0.35f;
    // The reader copies the transparency into the diffuse alpha, so the expected block must hold
    // it in both places.
    first.diffuse[3] = 0.35f;
    first.hasShininess = true;
    first.shininess = 20.0f;
    first.hasTexture = true;
    std::snprintf(first.texture, sizeof(first.texture), "%s", "/chair.tga");
    first.hasBlendSource = first.hasBlendDestination = true;
    first.blendSource = 0x302;
    first.blendDestination = 0x303;
    first.hasFaceCulling = true;
    first.faceCulling = 2;
    first.hasShadowType = true;
    first.shadowType = 1;

    // Only two optional values are set here, to show that the writer leaves out keys whose flag is
    // false.
    STMaterialBlock second;
    second.hasName = true;
    std::snprintf(second.name, sizeof(second.name), "%s", "glass");
    second.hasEmission = true;
    second.emission[0] = 0.25f;
    second.hasSpecular = true;
    second.specular[1] = 0.125f;

    const std::string text = WriteMaterialFile({first, second});
    const auto blocks = ReadAll(text);
    ASSERT_EQ(blocks.size(), 2u);
    const STMaterialBlock& a = blocks[0];
    EXPECT_STREQ(a.name, "chair_wood");
    // All four components are compared. The ambient colour's fourth was not set above, so it must
    // come back as the block's default.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(a.ambient[i], first.ambient[i]) << i;
        EXPECT_EQ(a.diffuse[i], first.diffuse[i]) << i;
    }
    EXPECT_EQ(a.shininess, 20.0f);
    EXPECT_STREQ(a.texture, "/chair.tga");
    EXPECT_EQ(a.blendSource, 0x302);
    EXPECT_EQ(a.blendDestination, 0x303);
    EXPECT_EQ(a.faceCulling, 2);
    EXPECT_EQ(a.shadowType, 1);
    EXPECT_FALSE(a.hasEmission);
    const STMaterialBlock& b = blocks[1];
    EXPECT_STREQ(b.name, "glass");
    EXPECT_TRUE(b.hasEmission && b.hasSpecular);
    // These were all set in the first block, so this also shows that nothing carries over from one
    // block to the next.
    EXPECT_FALSE(b.hasDiffuse || b.hasTexture || b.hasFaceCulling || b.hasBlendSource);
    EXPECT_EQ(b.emission[0], 0.25f);
    EXPECT_EQ(b.specular[1], 0.125f);
}

TEST(MaterialFile, ReadsFromDiskOrFromTheArchivesOnly)
{
    CTempFolder folder;
    const std::string text = "newmtl disk\n";
    {
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // reader opens it.
        std::ofstream(folder.File("material.mtl"), std::ios::binary) << text;
    }
    CMaterialFile loose(folder.File("material.mtl").c_str());
    ASSERT_TRUE(loose.IsOpen());
    ASSERT_NE(loose.NextMaterial(), nullptr);
    CMaterialFile missing(folder.File("none.mtl").c_str());
    EXPECT_FALSE(missing.IsOpen());
    // Asking a reader that is not open for a material is allowed and gives null, as at the end of
    // a file.
    EXPECT_EQ(missing.NextMaterial(), nullptr);

    // With the archives open, the archive's copy is read and disk is not tried.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    CCvkWriter writer;
    std::string error;
    // Lines end in "\r\n" here, so the name check below also covers carriage returns in text that
    // comes from an archive.
    const std::string packed = "newmtl packed\r\n\tKa 1 0 0\r\n";
    ASSERT_TRUE(writer.AddEntry("models/box/material.mtl", packed.data(), packed.size(), &error));
    ASSERT_TRUE(writer.Write("Resources.cvk", &error)) << error;
    CFilePacker archives;
    ASSERT_TRUE(archives.Open("Resources.cvk"));
    CMaterialFile fromArchive("models/box/material.mtl", &archives);
    const STMaterialBlock* block = fromArchive.NextMaterial();
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block->name, "packed");
    EXPECT_TRUE(block->hasAmbient);
    // A loose file of this name does lie in the current folder, so failing to open shows that disk
    // is not a fallback when archives are given.
    CMaterialFile notPacked("material.mtl", &archives);
    EXPECT_FALSE(notPacked.IsOpen());
    std::filesystem::current_path(previous);
}

} // namespace
