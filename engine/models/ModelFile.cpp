// Checks, parser and writers of the model folder's files.
#include "models/ModelFile.h"

#include "models/FileFields.h"
#include "shared/ByteCursor.h"
#include "shared/MemoryFile.h"

#include <bit>
#include <cstdio>
#include <cstring>

// Checks the binary files of a model folder before they are used, reads the text settings and
// writes the same formats. CheckModelFile walks the data with a cursor and hands each mesh to
// CheckMeshRecord, whose measured size leads to the next record; failures are explained through
// why. ParseModelIni has no failure result: a line it cannot use is reported or passed over and
// the default stays. The writers append to a byte vector in the order the checks walk it. Numbers
// are copied as they lie in memory, without swapping bytes, hence the assertion.
static_assert(std::endian::native == std::endian::little,
              "model files are read and written as little-endian memory images");

namespace
{

// The format may use up to two %llu, and the parameter types make every argument match them. A
// message with a third number is joined from two calls. Text beyond 159 characters is cut.
std::string Describe(const char* format, unsigned long long a, unsigned long long b = 0)
{
    char text[160];
    snprintf(text, sizeof text, format, a, b);
    return text;
}

// The first word of a line (leading blanks skipped); false when there is none or it is longer
// than the field holds.
enum class EWord
{
    None,
    Word,
    TooLong
};

// The word is cleared first, so None and TooLong both leave it empty, which readers of STModelIni
// take as "not given".
EWord FirstWord(const char* line, char (&word)[MODEL_NAME_FIELD])
{
    memset(word, 0, sizeof word);
    while (*line == ' ' || *line == '\t')
        ++line;
    size_t length = 0;
    while (line[length] && line[length] != ' ' && line[length] != '\t' && line[length] != '\n' &&
           line[length] != '\r')
        ++length;
    if (length == 0)
        return EWord::None;
    // One byte must remain for the terminator, which is left over from the memset.
    if (length >= MODEL_NAME_FIELD)
        return EWord::TooLong;
    memcpy(word, line, length);
    return EWord::Word;
}

// An empty string counts as blank too.
bool IsBlank(const char* line)
{
    for (; *line; ++line)
        if (*line != ' ' && *line != '\t' && *line != '\n' && *line != '\r')
            return false;
    return true;
}

} // namespace

// Copies the full field, so MODEL_NAME_FIELD bytes must be readable at the source. A name that
// fills the field without a terminator loses its last character.
void CopyNameField(char (&out)[MODEL_NAME_FIELD], const char* field)
{
    memcpy(out, field, MODEL_NAME_FIELD);
    out[MODEL_NAME_FIELD - 1] = '\0';
}

// Walks two name fields, the vertex count and data, then the index count and indices. The record
// size is set only on success.
bool CheckMeshRecord(const char* data, size_t size, size_t* recordSize, std::string* why)
{
    CByteCursor cursor(data, size);
    uint32_t n = 0;
    cursor.Skip(2 * MODEL_NAME_FIELD);
    if (!cursor.ReadU32(&n))
    {
        *why = "mesh record cut short before its vertex count, " + cursor.Error();
        return false;
    }
    // 32 bytes per vertex, then the index count.
    const uint64_t vertexBytes = 32 * uint64_t(n);
    // The product is 64 bits wide, as 134217728 vertices times 32 would wrap to 0 in 32 bits. The
    // extra 4 bytes are the index count, so reading it below cannot run short: one vertex needs 36
    // bytes here.
    if (vertexBytes + 4 > cursor.Remaining())
    {
        *why = Describe("mesh record of %llu vertices holds only %llu bytes of vertex data", n,
                        cursor.Remaining()) +
               Describe(", at byte %llu", cursor.Position());
        return false;
    }
    cursor.Skip(size_t(vertexBytes));
    uint32_t m = 0;
    cursor.ReadU32(&m);
    if (4 * uint64_t(m) > cursor.Remaining())
    {
        *why = Describe("mesh record of %llu indices holds only %llu bytes of them", m,
                        cursor.Remaining()) +
               Describe(", at byte %llu", cursor.Position());
        return false;
    }
    // Valid indices are 0 to n - 1, so a mesh without vertices may have no indices either. The
    // cursor already stands behind the index it read, hence the 4 taken off in the message.
    for (uint32_t i = 0; i < m; ++i)
    {
        uint32_t index = 0;
        cursor.ReadU32(&index);
        if (index >= n)
        {
            *why = Describe("mesh record index %llu names a vertex beyond its %llu vertices", index,
                            n) +
                   Describe(", at byte %llu", cursor.Position() - 4);
            return false;
        }
    }
    *recordSize = cursor.Position();
    return true;
}

// Follows the same path through the file as the CModel constructor, so a change to the layout has
// to be made in both. Bytes after the last mesh are not looked at.
bool CheckModelFile(const char* data, size_t size, std::string* why)
{
    CByteCursor cursor(data, size);
    uint32_t materials = 0;
    cursor.Skip(MODEL_NAME_FIELD);
    if (!cursor.ReadU32(&materials))
    {
        *why = "file cut short before its material count, " + cursor.Error();
        return false;
    }
    for (uint32_t i = 0; i < materials; ++i)
    {
        unsigned char textured = 0;
        // The texture flag is the last byte of the fixed part of the record, so everything before
        // it is skipped.
        cursor.Skip(MODEL_MATERIAL_RECORD - 1);
        if (!cursor.ReadBytes(&textured, 1))
        {
            *why = Describe("material record %llu of %llu is cut short, ", i + 1, materials) +
                   cursor.Error();
            return false;
        }
        if (textured && !cursor.Skip(MODEL_NAME_FIELD))
        {
            *why = Describe("texture name of material record %llu of %llu is cut short, ", i + 1,
                            materials) +
                   cursor.Error();
            return false;
        }
    }
    uint32_t meshes = 0;
    if (!cursor.ReadU32(&meshes))
    {
        *why = "file cut short before its mesh count, " + cursor.Error();
        return false;
    }
    for (uint32_t i = 0; i < meshes; ++i)
    {
        const size_t at = cursor.Position();
        size_t recordSize = 0;
        std::string reason;
        // The mesh check sees only the data from this record on, so its positions count from the
        // record's start. The message therefore adds where the record begins.
        if (!CheckMeshRecord(data + at, size - at, &recordSize, &reason))
        {
            *why = Describe("mesh %llu of %llu ", i + 1, meshes) + Describe("at byte %llu: ", at) +
                   reason;
            return false;
        }
        cursor.Skip(recordSize);
    }
    return true;
}

// Checks the size alone, not bone indices or weights. The block size includes the 4 bytes of the
// count, so it leads straight to what follows; a block of no records is valid and 4 bytes long.
bool CheckSkinBlock(const char* data, size_t size, size_t* blockSize, std::string* why)
{
    CByteCursor cursor(data, size);
    uint32_t k = 0;
    if (!cursor.ReadU32(&k))
    {
        *why = "skin block cut short before its record count, " + cursor.Error();
        return false;
    }
    if (SKIN_RECORD * uint64_t(k) > cursor.Remaining())
    {
        *why = Describe("skin block of %llu records holds only %llu bytes of them", k,
                        cursor.Remaining());
        return false;
    }
    *blockSize = 4 + SKIN_RECORD * size_t(k);
    return true;
}

// Lines have meaning by position: scale, vertical offset, shader, texture. The file may end after
// any of them, and the rest keeps its defaults.
void ParseModelIni(STMemoryFile* file, const char* path, STModelIni* ini)
{
    *ini = STModelIni();
    char line[1024];
    for (int number = 1; number <= 4; ++number)
    {
        if (!file->ReadLine(line, sizeof line))
            return;
        const size_t length = strlen(line);
        // A full buffer without a newline means the line goes on. Left unread, the remainder would
        // be taken for the next line and shift the meaning of all later ones.
        if (length == sizeof line - 1 && line[length - 1] != '\n')
        {
            // An over-long line: the rest of it is dropped, not read as the next line.
            char rest[256];
            while (file->ReadLine(rest, sizeof rest))
            {
                const size_t restLength = strlen(rest);
                if (restLength > 0 && rest[restLength - 1] == '\n')
                    break;
            }
        }
        switch (number)
        {
        case 1:
        {
            float x, y, z;
            // Read into locals first, so that a partial match such as "2,3" changes none of the
            // three scales.
            if (sscanf(line, "%f,%f,%f", &x, &y, &z) == 3)
            {
                ini->scale[0] = x;
                ini->scale[1] = y;
                ini->scale[2] = z;
            }
            else
            {
                fprintf(stderr,
                        "V7REngine: %s: line 1 is not a scale \"x,y,z\"; the model keeps "
                        "the scale 1, 1, 1\n",
                        path);
            }
            break;
        }
        case 2:
        {
            float offset;
            // A blank line is accepted silently as no offset; only other text is reported.
            if (sscanf(line, "%f", &offset) == 1)
                ini->offset = offset;
            else if (!IsBlank(line))
                fprintf(stderr, "V7REngine: %s: line 2 is not a vertical offset; 0 is used\n",
                        path);
            break;
        }
        default:
        {
            char(&word)[MODEL_NAME_FIELD] = number == 3 ? ini->shader : ini->texture;
            if (FirstWord(line, word) == EWord::TooLong)
                fprintf(stderr,
                        "V7REngine: %s: the word on line %d is longer than 63 "
                        "characters and is ignored\n",
                        path, number);
            break;
        }
        }
    }
}

bool WriteMeshRecord(const STModelFileMesh& mesh, std::vector<char>* out, std::string* why)
{
    // The division rounds down, so comparing with 3 * n also catches a size that is no multiple of
    // 3: 7 floats give n = 2, and 6 is not 7.
    const size_t n = mesh.positions.size() / 3;
    if (mesh.positions.size() != 3 * n || mesh.normals.size() != 3 * n || mesh.uvs.size() != 2 * n)
    {
        *why = "mesh \"" + mesh.name + "\": positions, normals and texture coordinates disagree";
        return false;
    }
    for (uint32_t index : mesh.indices)
    {
        if (index >= n)
        {
            *why = "mesh \"" + mesh.name + "\": an index names a vertex it does not have";
            return false;
        }
    }
    if (!PutNameField(out, mesh.name, "mesh name", why) ||
        !PutNameField(out, mesh.material, "material name", why))
        return false;
    // Whole arrays follow one another, not vertex by vertex: 3 + 3 + 2 floats make the 32 bytes
    // per vertex that CheckMeshRecord counts.
    PutU32(out, static_cast<uint32_t>(n));
    PutBytes(out, mesh.positions.data(), mesh.positions.size() * 4);
    PutBytes(out, mesh.normals.data(), mesh.normals.size() * 4);
    PutBytes(out, mesh.uvs.data(), mesh.uvs.size() * 4);
    PutU32(out, static_cast<uint32_t>(mesh.indices.size()));
    PutBytes(out, mesh.indices.data(), mesh.indices.size() * 4);
    return true;
}

bool WriteModelFile(const std::string& name, const std::vector<STModelFileMaterial>& materials,
                    const std::vector<STModelFileMesh>& meshes, std::vector<char>* out,
                    std::string* why)
{
    // Built aside and appended only when complete, so a failure leaves the caller's bytes as they
    // were, even if some records had already been written.
    std::vector<char> file;
    if (!PutNameField(&file, name, "model name", why))
        return false;
    PutU32(&file, static_cast<uint32_t>(materials.size()));
    for (const STModelFileMaterial& material : materials)
    {
        if (!PutNameField(&file, material.name, "material name", why))
            return false;
        PutBytes(&file, material.colours, sizeof material.colours);
        PutBytes(&file, &material.value, 4);
        // The flag and the name field must agree, since readers decide by the flag alone whether a
        // name follows.
        const char textured = material.texture.empty() ? 0 : 1;
        PutBytes(&file, &textured, 1);
        if (textured && !PutNameField(&file, material.texture, "texture name", why))
            return false;
    }
    PutU32(&file, static_cast<uint32_t>(meshes.size()));
    for (const STModelFileMesh& mesh : meshes)
    {
        if (!WriteMeshRecord(mesh, &file, why))
            return false;
    }
    out->insert(out->end(), file.begin(), file.end());
    return true;
}

// Appends to what is there, so the blocks of several meshes can be written one after another into
// the same vector.
void WriteSkinBlock(const std::vector<STSkinRecord>& records, std::vector<char>* out)
{
    PutU32(out, static_cast<uint32_t>(records.size()));
    for (const STSkinRecord& record : records)
    {
        PutBytes(out, record.bones, sizeof record.bones);
        PutBytes(out, record.weights, sizeof record.weights);
    }
}

std::string WriteModelIni(const STModelIni& ini)
{
    char text[512];
    // Nine significant digits are enough for a 32-bit float to be read back as the same value.
    // Four such numbers stay far below the buffer size, so the length is that of the whole text.
    int length = snprintf(text, sizeof text, "%.9g,%.9g,%.9g\n%.9g\n", ini.scale[0], ini.scale[1],
                          ini.scale[2], ini.offset);
    std::string result(text, static_cast<size_t>(length));
    if (ini.shader[0] || ini.texture[0])
        result += std::string(ini.shader) + "\n";
    if (ini.texture[0])
        result += std::string(ini.texture) + "\n";
    return result;
}
