// The model folder's files: line reading, the model file checks (a damaged file is refused
// before anything of it is used), "model.ini" parsing, and the files the content builder made.
#include "models/ModelFile.h"
#include "shared/MemoryFile.h"
#include "shared/Random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// A memory file over a copy of the text (the file frees nothing: the vector owns the bytes).
struct CTextFile
{
    explicit CTextFile(const std::string& text) : bytes(text.begin(), text.end())
    {
        file.data = bytes.data();
        file.size = static_cast<int>(bytes.size());
    }
    std::vector<char> bytes;
    STMemoryFile file;
};

std::vector<std::string> ReadLines(const std::string& text, unsigned int max)
{
    CTextFile f(text);
    std::vector<std::string> lines;
    std::vector<char> buffer(max + 1, 'x');
    while (f.file.ReadLine(buffer.data(), max))
    {
        EXPECT_EQ(buffer[max], 'x') << "wrote beyond the buffer";
        lines.push_back(buffer.data());
    }
    EXPECT_EQ(f.file.position, f.file.size);
    return lines;
}

TEST(ModelFile, ReadLineEndsLinesAndAlwaysTerminates)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(ReadLines("2,2,2\n1.5\n", 64), (Lines{"2,2,2\n", "1.5\n"}));
    EXPECT_EQ(ReadLines("2,2,2\r\n1.5\r\n", 64), (Lines{"2,2,2\n", "1.5\n"}));
    // A lone '\r' ends a line without eating the next one's first character.
    EXPECT_EQ(ReadLines("ab\rcd", 64), (Lines{"ab\n", "cd"}));
    // A '\r' as the last byte stops at the end of the data.
    EXPECT_EQ(ReadLines("ab\r", 64), (Lines{"ab\n"}));
    // A line longer than the buffer comes in pieces that are all terminated.
    EXPECT_EQ(ReadLines("abcdefg\n", 4), (Lines{"abc", "def", "g\n"}));
    EXPECT_EQ(ReadLines("", 64), Lines{});
}

STModelFileMesh Triangle(const char* name, const char* material)
{
    STModelFileMesh mesh;
    mesh.name = name;
    mesh.material = material;
    mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    mesh.normals = {0, 0, -1, 0, 0, -1, 0, 0, -1};
    mesh.uvs = {0, 0, 1, 0, 0, 1};
    mesh.indices = {0, 2, 1};
    return mesh;
}

std::vector<char> TwoMeshModel()
{
    STModelFileMaterial plain;
    plain.name = "room_plain";
    STModelFileMaterial wall;
    wall.name = "room_wall";
    wall.texture = "wall.tga";
    std::vector<char> file;
    std::string why;
    EXPECT_TRUE(WriteModelFile("room", {plain, wall},
                               {Triangle("a", "room_plain"), Triangle("b", "room_wall")}, &file,
                               &why))
        << why;
    return file;
}

TEST(ModelFile, WrittenFilesPassTheirChecksAndCutOnesDoNot)
{
    const std::vector<char> file = TwoMeshModel();
    // Name, count, two materials (one with its texture name), count, two records of 3 vertices.
    EXPECT_EQ(file.size(), 64 + 4 + 117 + 117 + 64 + 4 + 2 * (132 + 3 * 32 + 4 + 3 * 4));
    std::string why;
    EXPECT_TRUE(CheckModelFile(file.data(), file.size(), &why)) << why;

    KvoSrand(12);
    for (int i = 0; i < 20; ++i)
    {
        const size_t cut = static_cast<size_t>(KvoRand()) % file.size();
        EXPECT_FALSE(CheckModelFile(file.data(), cut, &why)) << "cut at " << cut;
        EXPECT_FALSE(why.empty());
    }
}

TEST(ModelFile, CountsAndIndicesFromTheFileAreChecked)
{
    const std::vector<char> good = TwoMeshModel();
    const size_t firstMesh = 64 + 4 + 117 + 117 + 64 + 4;
    const size_t vertexCount = firstMesh + 128;
    const size_t indexCount = vertexCount + 4 + 3 * 32;
    struct Case
    {
        size_t offset;
        uint32_t value;
        const char* what;
        std::string said; // the place the refusal names
    };
    const Case cases[] = {
        {64, 0xffffffffu, "material count", "of 4294967295 is cut short, at byte"},
        {firstMesh - 4, 3, "mesh count one too many",
         "mesh 3 of 3 at byte " + std::to_string(good.size()) + ": "},
        {vertexCount, 0x10000000u, "vertex count", "mesh 1 of 2 at byte 370: "},
        {indexCount, 0x40000000u, "index count", ", at byte 232"},
        {indexCount + 4, 3, "index beyond the vertices", "beyond its 3 vertices, at byte 232"},
    };
    for (const Case& c : cases)
    {
        std::vector<char> file = good;
        memcpy(&file[c.offset], &c.value, 4);
        std::string why;
        EXPECT_FALSE(CheckModelFile(file.data(), file.size(), &why)) << c.what;
        EXPECT_NE(why.find(c.said), std::string::npos) << c.what << ": " << why;
    }
    // Bytes after the last record are no damage.
    std::vector<char> longer = good;
    longer.resize(good.size() + 10, 'z');
    std::string why;
    EXPECT_TRUE(CheckModelFile(longer.data(), longer.size(), &why)) << why;
}

TEST(ModelFile, WritersRefuseWhatTheFileCannotHold)
{
    std::vector<char> file;
    std::string why;
    EXPECT_FALSE(WriteModelFile(std::string(64, 'n'), {}, {}, &file, &why));
    STModelFileMesh uneven = Triangle("a", "m");
    uneven.uvs.pop_back();
    EXPECT_FALSE(WriteModelFile("m", {}, {uneven}, &file, &why));
    STModelFileMesh outOfRange = Triangle("a", "m");
    outOfRange.indices[1] = 3;
    EXPECT_FALSE(WriteModelFile("m", {}, {outOfRange}, &file, &why));
    EXPECT_TRUE(file.empty());
}

TEST(ModelFile, SkinBlocksAreCheckedAgainstTheirBytes)
{
    std::vector<char> block;
    WriteSkinBlock({{{1, 2, 0, 0}, {0.5f, 0.5f, 0, 0}}, {{3, 0, 0, 0}, {1, 0, 0, 0}}}, &block);
    ASSERT_EQ(block.size(), 4u + 2 * 32);
    size_t size = 0;
    std::string why;
    EXPECT_TRUE(CheckSkinBlock(block.data(), block.size(), &size, &why));
    EXPECT_EQ(size, block.size());
    EXPECT_FALSE(CheckSkinBlock(block.data(), block.size() - 1, &size, &why));
    EXPECT_FALSE(CheckSkinBlock(block.data(), 3, &size, &why));
}

STModelIni ParseIni(const std::string& text)
{
    CTextFile f(text);
    STModelIni ini;
    ParseModelIni(&f.file, "models/test/model.ini", &ini);
    return ini;
}

TEST(ModelFile, ModelIniLinesAreReadOneByOne)
{
    struct Case
    {
        const char* text;
        float scale[3];
        float offset;
        const char* shader;
        const char* texture;
    };
    const std::string longWord(64, 'w');
    const std::string longLine = "1,1,1\n" + std::string(3000, 'x') + "\nDEFAULT_S\n";
    const std::string withLongWord = "1,1,1\n0\n" + longWord + "\nover.tga\n";
    const Case cases[] = {
        {"2,2,2\n1.5\nDEFAULT_S\nTextures/over.tga\n",
         {2, 2, 2},
         1.5f,
         "DEFAULT_S",
         "Textures/over.tga"},
        {"2,3,4\r\n-1\r\nNO_LIGHT\r\n", {2, 3, 4}, -1.0f, "NO_LIGHT", ""},
        // A first line that does not parse keeps the scale at 1 instead of collapsing the model,
        // and the lines after it keep their meaning.
        {"2 2 2\n1.5\nDEFAULT_S\n", {1, 1, 1}, 1.5f, "DEFAULT_S", ""},
        {"\n\n\nover.tga\n", {1, 1, 1}, 0.0f, "", "over.tga"},
        {"", {1, 1, 1}, 0.0f, "", ""},
        {"0.5,0.5,0.5", {0.5f, 0.5f, 0.5f}, 0.0f, "", ""},
        // An over-long line is one line, not several.
        {longLine.c_str(), {1, 1, 1}, 0.0f, "DEFAULT_S", ""},
        // A word longer than 63 characters is ignored rather than overflowing its field.
        {withLongWord.c_str(), {1, 1, 1}, 0.0f, "", "over.tga"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text).substr(0, 40));
        const STModelIni ini = ParseIni(c.text);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ini.scale[i], c.scale[i]);
        EXPECT_EQ(ini.offset, c.offset);
        EXPECT_STREQ(ini.shader, c.shader);
        EXPECT_STREQ(ini.texture, c.texture);
    }
}

TEST(ModelFile, ModelIniWriterReadsBack)
{
    STModelIni ini;
    ini.scale[0] = 0.1f;
    ini.scale[1] = 2.0f;
    ini.scale[2] = 1e-3f;
    ini.offset = -12.625f;
    strcpy(ini.texture, "models/room/other.tga");
    const STModelIni back = ParseIni(WriteModelIni(ini));
    EXPECT_EQ(back.scale[0], ini.scale[0]);
    EXPECT_EQ(back.scale[1], ini.scale[1]);
    EXPECT_EQ(back.scale[2], ini.scale[2]);
    EXPECT_EQ(back.offset, ini.offset);
    EXPECT_STREQ(back.shader, "");
    EXPECT_STREQ(back.texture, "models/room/other.tga");
}

std::vector<char> ReadRunFile(const char* name)
{
    std::ifstream in(std::string(MRVN_RUN_DIR) + "/" + name, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ModelFile, BuiltModelsAreSound)
{
    for (const char* name : {"models/sphere/sphere.cds", "models/crate/crate.cds"})
    {
        const std::vector<char> file = ReadRunFile(name);
        ASSERT_FALSE(file.empty()) << name;
        std::string why;
        EXPECT_TRUE(CheckModelFile(file.data(), file.size(), &why)) << name << ": " << why;
    }
    const std::vector<char> ini = ReadRunFile("models/crate/model.ini");
    const STModelIni crate = ParseIni(std::string(ini.begin(), ini.end()));
    EXPECT_STREQ(crate.shader, "DEFAULT_S");
    EXPECT_EQ(crate.scale[1], 1.0f);
}

} // namespace
