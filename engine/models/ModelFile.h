/*
 * The files of a model folder that the model loader reads: the model file (".cds": the model's
 * name, its material records and its mesh records), the skin blocks of the skeleton file and
 * "model.ini". Here are the checks made before anything of a file is used, the "model.ini"
 * parser, and the writers the content builder and the tests make the files with.
 *
 * All numbers are little-endian 32-bit; names are 64-byte zero-terminated fields; there are no
 * headers, magic numbers or padding.
 *
 *   model file     name[64], u32 c, c material records, u32 k, k mesh records
 *   material       name[64], 12 floats (four colours, ignored), float (ignored), u8 has-texture,
 *                  texture[64] only when has-texture is non-zero
 *   mesh record    name[64], material[64], u32 n, 3n floats positions, 3n floats normals,
 *                  2n floats texture coordinates, u32 m, m u32 indices (three per triangle)
 *   skin block     u32 k, k records of four u32 bone palette indices and four float weights
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct STMemoryFile;

constexpr size_t MODEL_NAME_FIELD = 64;
constexpr size_t MESH_RECORD_HEADER = 2 * MODEL_NAME_FIELD + 4;
constexpr size_t MODEL_MATERIAL_RECORD = MODEL_NAME_FIELD + 48 + 4 + 1; // without the texture
constexpr size_t SKIN_RECORD = 32;

// Copies a fixed name field into a string of at most 63 characters: a field without its
// terminator is cut at 63 rather than read beyond.
void CopyNameField(char (&out)[MODEL_NAME_FIELD], const char* field);

// The mesh record at the start of data: true when its counts fit the bytes there and every
// index names one of its vertices; *recordSize is then its length. Otherwise *why says what is
// wrong.
bool CheckMeshRecord(const char* data, size_t size, size_t* recordSize, std::string* why);

// The whole model file: its name, every material record and every mesh record present and
// sound. Bytes after the last mesh record are allowed (and ignored).
bool CheckModelFile(const char* data, size_t size, std::string* why);

// A skin block of a skeleton file at the start of data: true when its k records are all there;
// *blockSize is then its length.
bool CheckSkinBlock(const char* data, size_t size, size_t* blockSize, std::string* why);

// "model.ini": up to four lines, each read on its own, so one bad line costs only its value.
struct STModelIni
{
    float scale[3] = {1.0f, 1.0f, 1.0f}; // line 1, "x,y,z"
    float offset = 0.0f;                 // line 2, added to y
    char shader[MODEL_NAME_FIELD] = {};  // line 3, a shader type name; empty when not given
    char texture[MODEL_NAME_FIELD] = {}; // line 4, the texture override; empty when not given
};

// Reads the lines from the file's read position. Lines that do not parse, and words longer
// than 63 characters, keep their defaults; each is reported on stderr with the path.
void ParseModelIni(STMemoryFile* file, const char* path, STModelIni* ini);

// What the writers take. Names must fit their 64-byte fields (63 characters).
struct STModelFileMaterial
{
    std::string name;
    float colours[12] = {}; // kept for the record; the loader ignores them
    float value = 0.0f;     // likewise
    std::string texture;    // empty: no texture
};

struct STModelFileMesh
{
    std::string name;
    std::string material;
    std::vector<float> positions; // three per vertex
    std::vector<float> normals;   // three per vertex
    std::vector<float> uvs;       // two per vertex
    std::vector<uint32_t> indices;
};

struct STSkinRecord
{
    uint32_t bones[4];
    float weights[4];
};

// False, with *why, when a name does not fit or the arrays of a mesh disagree.
bool WriteMeshRecord(const STModelFileMesh& mesh, std::vector<char>* out, std::string* why);
bool WriteModelFile(const std::string& name, const std::vector<STModelFileMaterial>& materials,
                    const std::vector<STModelFileMesh>& meshes, std::vector<char>* out,
                    std::string* why);
void WriteSkinBlock(const std::vector<STSkinRecord>& records, std::vector<char>* out);

// The text of a "model.ini": the scale and the offset, then the shader and texture lines when
// given (a texture needs a shader line before it). Floats are written so they read back equal.
std::string WriteModelIni(const STModelIni& ini);
