/*
 * CVertexCache: a named buffer of immediate geometry of one kind, filled during a frame and
 * drawn and emptied in one call: the device's line cache and filled-triangle cache, and the
 * particle caches (mesh kind, drawn with a material). A primitive that does not fit, or that
 * is of the wrong kind, is dropped with a warning to the engine log.
 *
 * The arrays are allocated zeroed at construction; the system commits their pages only as
 * geometry is written into them.
 */
#pragma once

class CVector3D;

constexpr int VERTEX_CACHE_MESH = 0;
constexpr int VERTEX_CACHE_LINES = 1;
constexpr int VERTEX_CACHE_TRIANGLES = 2;

class CVertexCache
{
  public:
    // kind: 0 mesh (indexed, textured, with a material), 1 lines, 2 filled triangles.
    CVertexCache(const char* name, int capacity, int kind);
    ~CVertexCache();
    CVertexCache(const CVertexCache&) = delete;
    CVertexCache& operator=(const CVertexCache&) = delete;

    // Mesh kind: the material the geometry is drawn with.
    void SetMaterial(int material) { m_nMaterial = material; }
    int GetMaterial() const { return m_nMaterial; }

    // Mesh kind. Indices are relative to the new vertices; normals and texture coordinates may
    // be null. The geometry is stored whole or not at all: false when it does not fit (vertices
    // or indices, which hold three per vertex) or the cache is of another kind.
    bool Append(int vertexCount, const float* positions, const float* normals, int indexCount,
                const unsigned int* indices, const float* texCoords, float alpha);
    // Lines kind: two vertices; filled-triangles kind: three, all of the colour (r, g, b, a).
    bool AddLine(const CVector3D& a, const CVector3D& b, const float* colour);
    bool AddTriangle(const CVector3D& p, const CVector3D& q, const CVector3D& r,
                     const float* colour);

    // Draw and empty the cache (the mesh kind with its material; lines and triangles blended
    // with their colours).
    void Flush();
    void FlushLines();
    void FlushTriangles();

    const char* GetName() const { return m_szName; }
    int GetCapacity() const { return m_nCapacity; }
    int GetKind() const { return m_nKind; }
    int GetVertexCount() const { return m_nVertexCount; }
    int GetIndexCount() const { return m_nIndexCount; }
    bool HasNormals() const { return m_bHasNormals; }
    float GetAlphaFactor() const { return m_fAlphaFactor; }
    const float* GetPositions() const { return m_pPositions; }
    const float* GetColours() const { return m_pColours; }
    const unsigned int* GetIndices() const { return m_pIndices; }

  private:
    // Empties the cache unless both keep-caches settings are on.
    bool KeepContents() const;
    bool AddColoured(const CVector3D* const* points, int count, const float* colour);

    char m_szName[128];
    int m_nMaterial;
    int m_nCapacity;
    int m_nVertexCount = 0;
    int m_nIndexCount = 0;
    unsigned int* m_pIndices = nullptr; // 3 x capacity, mesh kind
    float* m_pPositions = nullptr;      // 3 x capacity
    bool m_bHasNormals = false;
    float* m_pNormals = nullptr;   // 3 x capacity
    float* m_pColours = nullptr;   // 4 x capacity, line and triangle kinds
    float* m_pTexCoords = nullptr; // 2 x capacity, mesh kind
    int m_nKind;
    float m_fAlphaFactor = 1.0f;
};
