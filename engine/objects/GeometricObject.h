/*
 * CGeometricObject: geometry the engine builds in memory itself (sprites, billboards, grass)
 * rather than loading onto the GPU. It owns its arrays; a derived class fills them in
 * BuildGeometry. Drawn through the batch renderer by the id under which it stored a copy there
 * (none by default).
 */
#pragma once

#include "V7R/IMesh.h"

#include <cstdint>

// One triangle: its three vertex indices, then its face normal (written by ComputeNormals).
struct STGeometryFace
{
    uint32_t index[3];
    float normal[3];
};
static_assert(sizeof(STGeometryFace) == 24, "a face is six 32-bit words");

class CGeometricObject : public virtual IMesh
{
  public:
    static constexpr int NONE = 0xffff;

    CGeometricObject();
    ~CGeometricObject() override;
    CGeometricObject(const CGeometricObject&) = delete;
    CGeometricObject& operator=(const CGeometricObject&) = delete;

    // Allocates and fills positions, texture coordinates and indices.
    virtual void BuildGeometry() = 0;
    // Face normals from the face records, summed into per-vertex normals (not renormalised).
    // Without face records the normals are left as they are.
    virtual void ComputeNormals();

    // IMesh: the stored copy in the batch renderer, when there is one.
    void Render() override;
    void RenderDepth() override;

    uint32_t m_nVertexCount = 0;
    uint32_t m_nIndexCount = 0;
    uint32_t m_nTriangleCount = 0; // face records
    float* m_pPositions = nullptr; // 3 per vertex
    float* m_pNormals = nullptr;   // 3 per vertex
    float* m_pTexCoords = nullptr; // 2 per vertex
    uint32_t* m_pIndices = nullptr;
    STGeometryFace* m_pFaces = nullptr;
    int m_nMaterial = NONE;
    // The batch renderer's id of the stored copy. Sprites and grass keep their skin here.
    int m_nGeometryId = NONE;
};
