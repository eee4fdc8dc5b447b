/*
 * CGrass: a grass patch, a billboard that stands on the middle of its base and leans only half
 * as far toward a camera that looks down on it. Drawn with the world geometry batches.
 *
 * STGrassRecord is a patch as a file stores it: 108 bytes, little-endian. ReadGrassRecord and
 * WriteGrassRecord are the one reader and writer of that record.
 */
#pragma once

#include "billboards/Billboard.h"

#include <cstdint>
#include <cstdio>
#include <string>

constexpr int GRASS_TEXTURE_NAME = 64;

struct STGrassRecord
{
    float position[4]; // x, y, z, and 1
    float width;
    float height;
    char texture[GRASS_TEXTURE_NAME]; // zero-terminated, the rest zero
    float uMin;
    float vMin;
    float uMax;
    float vMax;
    int32_t mode;
};
static_assert(sizeof(STGrassRecord) == 108, "a grass record is 108 bytes");

// One record at the file's position; false when it could not be written whole.
bool WriteGrassRecord(FILE* file, const STGrassRecord& record);
// The next record of the file; false, with the record untouched, at the end of the file or
// when less than a whole record is left (then error, when given, names the place). The
// texture name always ends within its field.
bool ReadGrassRecord(FILE* file, STGrassRecord* record, std::string* error = nullptr);

class CGrass : public CBillboard
{
  public:
    // The skin of the texture (its blend mode becomes mode) and the standing quad.
    CGrass(const CVector3D* position, float width, float height, const char* texture, float uMin,
           float vMin, float uMax, float vMax, int mode);

    // The standing unit quad, its base on the position.
    void BuildGeometry() override;
    // The standing quad of that size.
    void SetSize(float width, float height) override;
    // Writes the patch as one record; what fwrite returns (1 for a whole record).
    virtual size_t Save(FILE* file);
    // The record Save writes.
    STGrassRecord ToRecord() const;

    // IMesh: leans toward the device's camera and joins the world batches.
    void Render() override;
    // Turns the patch toward the camera of that view matrix, into the transformed array.
    void FaceCamera(const CMatrix4x4& view);

    const char* GetTexture() const { return m_szTexture; }
    int GetMode() const { return m_nMode; }

  private:
    char m_szTexture[GRASS_TEXTURE_NAME];
    int m_nMode;
};
