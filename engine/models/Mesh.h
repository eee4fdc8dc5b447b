/*
 * CMesh: one mesh of a model. It reads its record from the model file, keeps its vertex data
 * in memory (positions already moved by the model's load matrix), stores it once on the GPU
 * through CGPUMeshManager, derives packed tangents for normal-mapped materials, attaches the
 * packed skin data of the skeleton file, and queues itself for drawing with the shading
 * values of its model.
 *
 * A record whose counts do not fit the bytes that hold it, or whose indices name vertices it
 * does not have, is refused before anything is allocated or stored.
 */
#pragma once

#include "models/ModelFile.h"
#include "shared/maths/Obb.h"

class CMatrix4x4;
class CSkeletonInstance;
struct STMemoryFile;

// The program skinned meshes draw with.
constexpr int SKINNED_SHADER_ID = 31;

class CMesh
{
  public:
    CMesh();
    ~CMesh();
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;

    // Reads one mesh record at the file's read position and prepares the mesh. False (with
    // a message on stderr naming `sourceName`) for a damaged record; the mesh stays empty.
    bool Load(STMemoryFile* source, const CMatrix4x4* loadMatrix, const char* sourceName = "");
    // Reads the mesh's skin block from the skeleton file. Records beyond the vertex count are
    // skipped, so the next mesh's block is read from its own place; vertices without a record
    // follow their first bone entirely. False for a damaged block.
    bool LoadSkin(STMemoryFile* source, const char* sourceName = "");

    void ComputeBoundingBox();
    void ComputeTangents();

    void Render(const CMatrix4x4* world, CSkeletonInstance* skeleton, int material, float burning,
                float emergency, float extraBrightness);
    void RenderDepth(const CMatrix4x4* world, CSkeletonInstance* skeleton);
    void DrawBoundingBox(const CMatrix4x4* world);

    const char* GetName() const { return m_szName; }
    const char* GetMaterialName() const { return m_szMaterialName; }
    int GetMaterial() const { return m_nMaterial; }
    unsigned int GetVertexCount() const { return m_nVertexCount; }
    unsigned int GetIndexCount() const { return m_nIndexCount; }
    const float* GetPositions() const { return m_pPositions; }
    const float* GetNormals() const { return m_pNormals; }
    const float* GetTextureCoordinates() const { return m_pUVs; }
    const unsigned int* GetIndices() const { return m_pIndices; }
    const float* GetTangents() const { return m_pTangents; }
    const float* GetSkinWeights() const { return m_pSkinWeights; }
    const float* GetSkinBones() const { return m_pSkinBones; }
    int GetGeometryId() const { return m_nGeometryId; }
    const CObb& GetBoundingBox() const { return m_Box; }

    float m_fReceiveShadowFactor = 0.5f;
    float m_fOutlineWidth = 0.25f;
    int m_nToonShadeMode = 0;

  private:
    void Free();

    char m_szName[MODEL_NAME_FIELD] = {};
    char m_szMaterialName[MODEL_NAME_FIELD] = {};
    unsigned int m_nVertexCount = 0;
    float* m_pPositions = nullptr;
    unsigned int m_nIndexCount = 0;
    unsigned int* m_pIndices = nullptr;
    float* m_pTangents = nullptr;
    float* m_pSkinWeights = nullptr;
    float* m_pSkinBones = nullptr;
    float* m_pNormals = nullptr;
    float* m_pUVs = nullptr;
    int m_nGeometryId = -1;
    int m_nMaterial = 0xffff;
    CObb m_Box;
};
