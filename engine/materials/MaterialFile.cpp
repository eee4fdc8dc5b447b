// The "material.mtl" reader and writer.
#include "materials/MaterialFile.h"

#include "platform/Platform.h"
#include "shared/FilePacker.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// One word of the file format and its number. The lookups below scan a table from the top and take
// the first row that matches.
struct STNamedValue
{
    const char* name;
    int value;
};

// The numbers are the OpenGL enum values themselves, so a parsed factor can be stored in a
// material and handed to the blend function without another mapping.
constexpr STNamedValue s_BlendFactors[] = {
    {"GL_ZERO", 0},
    {"GL_ONE", 1},
    {"GL_SRC_COLOR", 0x300},
    {"GL_ONE_MINUS_SRC_COLOR", 0x301},
    {"GL_SRC_ALPHA", 0x302},
    {"GL_ONE_MINUS_SRC_ALPHA", 0x303},
    {"GL_DST_ALPHA", 0x304},
    {"GL_ONE_MINUS_DST_ALPHA", 0x305},
    {"GL_DST_COLOR", 0x306},
    {"GL_ONE_MINUS_DST_COLOR", 0x307},
    {"GL_SRC_ALPHA_SATURATE", 0x308},
};

// These must stay equal to the MATERIAL_CULL_ constants, because the material manager stores the
// parsed number unconverted.
constexpr STNamedValue s_CullingModes[] = {
    {"FRONT_CULLING", 0},
    {"BACK_CULLING", 1},
    {"NO_CULLING", 2},
};

// Type 0 (casts and receives) has no row: it is what MaterialShadowTypeFromName gives for words it
// does not find, and NameOf gives null for it, which makes the writer use its fallback word.
constexpr STNamedValue s_ShadowTypes[] = {
    {"NO_RECEIVE", 1},
    {"NO_CAST", 2},
    {"NO_CAST_NO_RECEIVE", 3},
};

// The table size is deduced from the array, so adding a row needs no other change. Unknown words
// are not an error; they give `otherwise`.
template <size_t N> int ValueOf(const STNamedValue (&table)[N], const char* name, int otherwise)
{
    for (const STNamedValue& entry : table)
    {
        if (std::strcmp(entry.name, name) == 0)
        {
            return entry.value;
        }
    }
    return otherwise;
}

// The reverse lookup; null tells the writer to use its fallback word.
template <size_t N> const char* NameOf(const STNamedValue (&table)[N], int value)
{
    for (const STNamedValue& entry : table)
    {
        if (entry.value == value)
        {
            return entry.name;
        }
    }
    return nullptr;
}

// The text after the key in the first line that holds it, or null.
const char* FindValue(const std::vector<std::string>& lines, const char* key)
{
    for (const std::string& line : lines)
    {
        // The match may start anywhere in the line. The tab and the space inside the keys keep
        // them apart: "\tKd " is not found in "\tmap_Kd wall.tga", where an underscore stands
        // before the "Kd".
        const char* found = std::strstr(line.c_str(), key);
        if (found != nullptr)
        {
            // The result points into the line's own buffer, so it must be used before the lines
            // are changed or freed.
            return found + std::strlen(key);
        }
    }
    return nullptr;
}

// One word of the value into a buffer of `size` bytes; a longer word is cut to fit.
bool ReadWord(const char* value, char* out, size_t size)
{
    // The carriage return counts as space here and below, so files with CR LF line ends give the
    // same words as files with LF alone.
    while (*value == ' ' || *value == '\t' || *value == '\r' || *value == '\n' || *value == '\v' ||
           *value == '\f')
    {
        ++value;
    }
    size_t length = 0;
    while (value[length] != '\0' && value[length] != ' ' && value[length] != '\t' &&
           value[length] != '\r' && value[length] != '\n' && value[length] != '\v' &&
           value[length] != '\f')
    {
        ++length;
    }
    // A key followed by nothing but space has no word; the caller then treats the value as absent.
    if (length == 0)
    {
        return false;
    }
    // Leaves room for the terminator, so `size` must be at least 1. With the 64 bytes of a block
    // name, a word of 70 characters keeps its first 63.
    if (length > size - 1)
    {
        length = size - 1;
    }
    std::memcpy(out, value, length);
    out[length] = '\0';
    return true;
}

// All three numbers must parse. After a failure some of them may already have been overwritten, so
// callers go by the returned flag and not by the values. The fourth component is left alone.
bool ReadColour(const std::vector<std::string>& lines, const char* key, float* rgb)
{
    const char* value = FindValue(lines, key);
    return value != nullptr && std::sscanf(value, " %f %f %f", &rgb[0], &rgb[1], &rgb[2]) == 3;
}

// Nine significant digits are enough to bring any finite float back unchanged. The longest such
// text, like " -3.40282347e+38", takes 16 characters, well inside the buffer.
void AppendFloat(std::string& out, float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), " %.9g", static_cast<double>(value));
    out += text;
}

// The fourth component is not written here; for the diffuse colour it travels as the separate
// "\tTr" line.
void AppendColour(std::string& out, const char* key, const float* rgb)
{
    out += key;
    AppendFloat(out, rgb[0]);
    AppendFloat(out, rgb[1]);
    AppendFloat(out, rgb[2]);
    out += '\n';
}

// One keyword line of a block: the value's name, or the fallback word when it has none.
void AppendNamed(std::string& out, const char* keyword, const char* name, const char* fallback)
{
    out += '\t';
    out += keyword;
    out += ' ';
    out += name != nullptr ? name : fallback;
    out += '\n';
}
} // namespace

int MaterialBlendFactorFromName(const char* name)
{
    return ValueOf(s_BlendFactors, name, MATERIAL_BLEND_OFF);
}

const char* MaterialBlendFactorName(int factor)
{
    return NameOf(s_BlendFactors, factor);
}

int MaterialFaceCullingFromName(const char* name)
{
    return ValueOf(s_CullingModes, name, 1);
}

const char* MaterialFaceCullingName(int mode)
{
    return NameOf(s_CullingModes, mode);
}

int MaterialShadowTypeFromName(const char* name)
{
    return ValueOf(s_ShadowTypes, name, 0);
}

const char* MaterialShadowTypeName(int type)
{
    return NameOf(s_ShadowTypes, type);
}

CMaterialFile::CMaterialFile(const char* path, CFilePacker* archives)
{
    if (path == nullptr)
    {
        return;
    }
    if (archives != nullptr)
    {
        char* data = nullptr;
        int size = 0;
        // The second archive is asked only when the first does not deliver the file.
        if (archives->ReadFile("Resources.cvk", path, &data, &size) ||
            archives->ReadFile("Resources_ext.cvk", path, &data, &size))
        {
            m_bOpen = true;
            SplitLines(data, static_cast<size_t>(size));
        }
        // Runs whether or not the file was found: SplitLines has copied the text by now, and
        // freeing a null pointer does nothing.
        std::free(data);
        return;
    }
    // Binary mode keeps the bytes as they are on every platform; the carriage returns this lets
    // through are skipped as space when values are read.
    FILE* file = Sys_OpenFile(path, "rb");
    if (file == nullptr)
    {
        return;
    }
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
    {
        // Appends by count, so a zero byte in the file does not cut the text short; SplitLines
        // deals with it line by line.
        text.append(chunk, got);
    }
    std::fclose(file);
    m_bOpen = true;
    SplitLines(text.data(), text.size());
}

CMaterialFile::CMaterialFile(const char* text, size_t size)
{
    // Empty text that is not null still counts as open; it just gives no blocks.
    m_bOpen = text != nullptr;
    if (m_bOpen)
    {
        SplitLines(text, size);
    }
}

void CMaterialFile::SplitLines(const char* text, size_t size)
{
    size_t start = 0;
    for (size_t i = 0; i < size; ++i)
    {
        if (text[i] == '\n')
        {
            m_Lines.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    // Keeps a last line that has no newline, and adds no empty line when there is one: "a\nb"
    // gives two lines, "a\n" gives one.
    if (start < size)
    {
        m_Lines.emplace_back(text + start, size - start);
    }
    // A zero inside a line ends it, as it would for the C string functions that read it.
    for (std::string& line : m_Lines)
    {
        const size_t zero = line.find('\0');
        if (zero != std::string::npos)
        {
            line.resize(zero);
        }
    }
}

const STMaterialBlock* CMaterialFile::NextMaterial()
{
    if (m_nNextLine >= m_Lines.size())
    {
        return nullptr;
    }
    const size_t first = m_nNextLine;
    size_t end = first + 1;
    while (end < m_Lines.size() && m_Lines[end].find("newmtl") == std::string::npos)
    {
        ++end;
    }
    m_nNextLine = end;
    // Only this block's lines are handed on, so a key it lacks cannot be picked up from the block
    // after it.
    const std::vector<std::string> lines(m_Lines.begin() + static_cast<ptrdiff_t>(first),
                                         m_Lines.begin() + static_cast<ptrdiff_t>(end));
    ParseBlock(lines, &m_Block);
    return &m_Block;
}

// Starts from a fresh block, so nothing carries over from the one parsed before it into the same
// storage. The keys may come in any order in the text; each is searched for separately.
void CMaterialFile::ParseBlock(const std::vector<std::string>& lines, STMaterialBlock* block)
{
    *block = STMaterialBlock();
    char word[128];

    const char* value = FindValue(lines, "newmtl ");
    block->hasName = value != nullptr && ReadWord(value, block->name, sizeof(block->name));
    if (!block->hasName)
    {
        std::snprintf(block->name, sizeof(block->name), "%s", MATERIAL_BLOCK_NO_NAME);
    }

    // Read before the diffuse colour, whose alpha takes this value below.
    value = FindValue(lines, "\tTr ");
    block->hasTransparency =
        value != nullptr && std::sscanf(value, " %f", &block->transparency) == 1;
    // Puts back 1, fully opaque, so that the alpha is defined even without a usable "\tTr " line.
    if (!block->hasTransparency)
    {
        block->transparency = 1.0f;
    }

    block->hasDiffuse = ReadColour(lines, "\tKd ", block->diffuse);
    block->diffuse[3] = block->transparency;
    block->hasAmbient = ReadColour(lines, "\tKa ", block->ambient);
    block->hasSpecular = ReadColour(lines, "\tKs ", block->specular);
    block->hasEmission = ReadColour(lines, "\tKe ", block->emission);

    value = FindValue(lines, "\tNs ");
    block->hasShininess = value != nullptr && std::sscanf(value, " %f", &block->shininess) == 1;

    value = FindValue(lines, "\tmap_Kd ");
    block->hasTexture = value != nullptr && ReadWord(value, block->texture, sizeof(block->texture));

    // For this and the three keys below, the flag says that a word was there, not that it was
    // known. An unknown factor still sets the flag, with MATERIAL_BLEND_OFF as its value, and so
    // can turn blending off in a material that had it on.
    value = FindValue(lines, "\tALPHA_SRC ");
    if (value != nullptr && ReadWord(value, word, sizeof(word)))
    {
        block->hasBlendSource = true;
        block->blendSource = MaterialBlendFactorFromName(word);
    }
    value = FindValue(lines, "\tALPHA_DEST ");
    if (value != nullptr && ReadWord(value, word, sizeof(word)))
    {
        block->hasBlendDestination = true;
        block->blendDestination = MaterialBlendFactorFromName(word);
    }
    value = FindValue(lines, "\tFACE_CULLING ");
    if (value != nullptr && ReadWord(value, word, sizeof(word)))
    {
        block->hasFaceCulling = true;
        block->faceCulling = MaterialFaceCullingFromName(word);
    }
    value = FindValue(lines, "\tSHADOW_TYPE ");
    if (value != nullptr && ReadWord(value, word, sizeof(word)))
    {
        block->hasShadowType = true;
        block->shadowType = MaterialShadowTypeFromName(word);
    }
}

std::string WriteMaterialFile(const std::vector<STMaterialBlock>& blocks)
{
    std::string out;
    for (const STMaterialBlock& block : blocks)
    {
        out += "newmtl ";
        out += block.hasName ? block.name : MATERIAL_BLOCK_NO_NAME;
        out += '\n';
        if (block.hasAmbient)
        {
            AppendColour(out, "\tKa", block.ambient);
        }
        if (block.hasDiffuse)
        {
            AppendColour(out, "\tKd", block.diffuse);
        }
        if (block.hasSpecular)
        {
            AppendColour(out, "\tKs", block.specular);
        }
        if (block.hasEmission)
        {
            AppendColour(out, "\tKe", block.emission);
        }
        // The key is written without a trailing space because AppendFloat puts one before each
        // number; the reader needs that space to find "\tNs ".
        if (block.hasShininess)
        {
            out += "\tNs";
            AppendFloat(out, block.shininess);
            out += '\n';
        }
        if (block.hasTransparency)
        {
            out += "\tTr";
            AppendFloat(out, block.transparency);
            out += '\n';
        }
        if (block.hasTexture)
        {
            out += "\tmap_Kd ";
            out += block.texture;
            out += '\n';
        }
        // A factor without a name is written as a word the reader turns into "blending off".
        if (block.hasBlendSource)
        {
            AppendNamed(out, "ALPHA_SRC", MaterialBlendFactorName(block.blendSource), "NONE");
        }
        if (block.hasBlendDestination)
        {
            AppendNamed(out, "ALPHA_DEST", MaterialBlendFactorName(block.blendDestination), "NONE");
        }
        if (block.hasFaceCulling)
        {
            AppendNamed(out, "FACE_CULLING", MaterialFaceCullingName(block.faceCulling),
                        "BACK_CULLING");
        }
        // "CAST_AND_RECEIVE" is not in the table, so it reads back as type 0, the type that has no
        // name.
        if (block.hasShadowType)
        {
            AppendNamed(out, "SHADOW_TYPE", MaterialShadowTypeName(block.shadowType),
                        "CAST_AND_RECEIVE");
        }
    }
    return out;
}
