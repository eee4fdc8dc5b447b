/*
 * The "material.mtl" text files of the model folders: a reader that splits a file into blocks
 * (one per "newmtl" line) and reads each block's keys, and the writer the content builder makes
 * the files with.
 *
 * Keys are found anywhere in a line and include their leading tab and trailing space
 * ("\tKd "); the first line of the block that holds a key gives its value. Lines and blocks
 * may be of any length: nothing is cut or dropped, and every value is read into a field of
 * fixed, checked size.
 */
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CFilePacker;

// The name given to the lines before the first "newmtl" line (and to a block whose "newmtl"
// line holds no name); such blocks count as having no name.
constexpr const char* MATERIAL_BLOCK_NO_NAME = "ERROR_MATERIAL";

// What the blend factor names give; any other name turns blending off.
constexpr int MATERIAL_BLEND_OFF = 0xffff;

// The values of one block. Colours are R, G, B, A.
struct STMaterialBlock
{
    bool hasName = false;
    char name[64] = {};

    bool hasDiffuse = false;
    float diffuse[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // A is the block's transparency
    bool hasAmbient = false;
    float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    bool hasSpecular = false;
    float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    bool hasEmission = false;
    float emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    bool hasShininess = false;
    float shininess = 0.0f;
    bool hasTransparency = false;
    float transparency = 1.0f; // "\tTr ", 1 when absent or unreadable

    bool hasTexture = false;
    char texture[128] = {}; // "\tmap_Kd ", as written

    bool hasBlendSource = false;
    int blendSource = MATERIAL_BLEND_OFF;
    bool hasBlendDestination = false;
    int blendDestination = MATERIAL_BLEND_OFF;

    bool hasFaceCulling = false;
    int faceCulling = 1; // 0 front, 1 back, 2 none

    bool hasShadowType = false;
    int shadowType = 0; // 0 casts and receives, 1 no receive, 2 no cast, 3 neither
};

// Blend factor name ("GL_SRC_ALPHA") to its OpenGL value, MATERIAL_BLEND_OFF for other words;
// the names are case-sensitive. The reverse gives null for values without a name.
int MaterialBlendFactorFromName(const char* name);
const char* MaterialBlendFactorName(int factor);

// "FRONT_CULLING" 0, "BACK_CULLING" 1, "NO_CULLING" 2, any other word 1.
int MaterialFaceCullingFromName(const char* name);
const char* MaterialFaceCullingName(int mode);

// "NO_RECEIVE" 1, "NO_CAST" 2, "NO_CAST_NO_RECEIVE" 3, any other word 0.
int MaterialShadowTypeFromName(const char* name);
const char* MaterialShadowTypeName(int type);

class CMaterialFile
{
  public:
    // Reads the file: from "Resources.cvk" and then "Resources_ext.cvk" through the archive
    // reader when one is given (no file on disk is tried then), else from disk. A file that
    // cannot be opened gives no blocks.
    CMaterialFile(const char* path, CFilePacker* archives = nullptr);
    // Reads text already in memory (no terminator needed).
    CMaterialFile(const char* text, size_t size);

    bool IsOpen() const { return m_bOpen; }

    // The next block, or null after the last. The block belongs to the reader and is replaced
    // by the next call.
    const STMaterialBlock* NextMaterial();

    // Parses the lines of one block (the first line is the block's own).
    static void ParseBlock(const std::vector<std::string>& lines, STMaterialBlock* block);

  private:
    void SplitLines(const char* text, size_t size);

    bool m_bOpen = false;
    std::vector<std::string> m_Lines;
    size_t m_nNextLine = 0;
    STMaterialBlock m_Block;
};

// The text of a material file holding the blocks in order; a block writes only the keys it
// has. Blocks without a name are written under "newmtl ERROR_MATERIAL". Numbers are written so
// that the reader gets the same floats back.
std::string WriteMaterialFile(const std::vector<STMaterialBlock>& blocks);
