/*
 * The batches of the batch renderer. A geometry batch collects CPU-side geometry of one skin (or
 * one colour), one shader program and one primitive, and draws it in one call; a colour batch
 * collects lines of one colour. A batch's arrays are allocated, zeroed, the first time it
 * receives geometry: most batches of the renderer are never used, and the used ones touch only
 * the part of their room they fill.
 *
 * Drawing goes through an IBatchDrawer (OpenGL by default), so which batch receives what and
 * when it is drawn can be followed without a context.
 */
#pragma once

#include "V7R/ISkinManager.h"

class CGeometryBatch;
class CColourBatch;

// Primitives of a geometry batch.
constexpr int BATCH_POINTS = 0;
constexpr int BATCH_LINES = 1;
constexpr int BATCH_LINE_STRIP = 2;
constexpr int BATCH_TRIANGLES = 3;      // indexed
constexpr int BATCH_TRIANGLE_STRIP = 4; // indexed
// A batch of this program holds depth-only geometry (the shadow passes).
constexpr int BATCH_DEPTH_ONLY_PROGRAM = 23;

// A screen quad drawn at the end of the frame, in queue order.
struct STQueuedSprite
{
    float alpha;
    int skin;
    int program;
    float corners[4][3];
    float texCoords[4][2];
};

class IBatchDrawer
{
  public:
    virtual ~IBatchDrawer() = default;
    // Draws what the batch holds with its skin or colour, program and primitive; applySkin
    // when the skin is to be given to OpenGL first, resetColour when the GL colour goes back to
    // white afterwards. A depth-only batch is drawn from its positions alone.
    virtual void DrawGeometry(const CGeometryBatch& batch, bool applySkin, bool resetColour) = 0;
    virtual void DrawColourLines(const CColourBatch& batch) = 0;
    virtual void DrawSprite(const STQueuedSprite& sprite) = 0;
    // The projection mode of the device's view (0 perspective, 1 pixels, 2 orthographic).
    virtual int GetProjectionMode() = 0;
    virtual void SetProjectionMode(int mode) = 0;
    // The mode of the active camera; the current mode when there is no camera.
    virtual int GetCameraProjectionMode() = 0;
    // Around the colour batches of a full flush: depth test and lighting off, then depth test
    // on again.
    virtual void BeginColourBatches() = 0;
    virtual void EndColourBatches() = 0;
    // 10 wire frame, anything else filled.
    virtual void SetPolygonMode(int mode) = 0;
    // The skin manager's current skin is forgotten.
    virtual void ForgetCurrentSkin() = 0;
};

// The drawer that issues OpenGL (BatchDrawerGL.cpp).
IBatchDrawer* GetOpenGLBatchDrawer();

class CGeometryBatch
{
  public:
    CGeometryBatch(int slot, int capacity, IBatchDrawer** drawer);
    ~CGeometryBatch();
    CGeometryBatch(const CGeometryBatch&) = delete;
    CGeometryBatch& operator=(const CGeometryBatch&) = delete;

    // Takes a skin (the record looked up) and drops the colour flag. A batch that takes a look
    // applies it again at its next draw.
    void SetSkin(int skin);
    // Skin none, colour flag on, the colour.
    void SetColour(const float colour[4]);
    void SetProgram(int program) { m_nProgram = program; }
    void SetPrimitive(int primitive) { m_nPrimitive = primitive; }

    // True when n vertices and m indices (n without indices) do not fit behind what is queued.
    bool WouldOverflow(int vertexCount, int indexCount, bool hasIndices) const;
    // 2 (nothing stored) when the geometry is larger than the batch; a batch that cannot take
    // it behind its queued geometry is drawn first. Indices are relative to the new vertices;
    // without indices every vertex gets one; without normals they point up. 0 otherwise.
    int Append(int vertexCount, const float* positions, const float* normals, int indexCount,
               const unsigned int* indices, const float* texCoords);
    // Draws and empties the batch (nothing when it is empty, except for depth-only batches).
    void Flush(bool resetColour);

    int GetSlot() const { return m_nSlot; }
    int GetCapacity() const { return m_nCapacity; }
    int GetVertexCount() const { return m_nVertexCount; }
    int GetIndexCount() const { return m_nIndexCount; }
    int GetSkin() const { return m_nSkin; }
    const V7R_SKIN* GetSkinRecord() const { return m_pSkin; }
    const float* GetColour() const { return m_Colour; }
    bool IsColourBatch() const { return m_bColour; }
    int GetProgram() const { return m_nProgram; }
    int GetPrimitive() const { return m_nPrimitive; }
    bool IsSkinApplied() const { return m_bSkinApplied; }
    void ClearSkinApplied() { m_bSkinApplied = false; }
    bool IsAllocated() const { return m_pPositions != nullptr; }
    const unsigned int* GetIndices() const { return m_pIndices; }
    const float* GetPositions() const { return m_pPositions; }
    const float* GetNormals() const { return m_pNormals; }
    const float* GetTexCoords() const { return m_pTexCoords; }

  private:
    bool Allocate();

    int m_nSkin = SKIN_NONE;
    float m_Colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    bool m_bColour = false;
    V7R_SKIN* m_pSkin = nullptr;
    int m_nSlot;
    int m_nCapacity;
    int m_nVertexCount = 0;
    int m_nIndexCount = 0;
    unsigned int* m_pIndices = nullptr; // 4 x capacity
    float* m_pPositions = nullptr;      // 3 x capacity
    float* m_pNormals = nullptr;        // 3 x capacity
    float* m_pTexCoords = nullptr;      // 2 x capacity
    bool m_bSkinApplied = false;
    int m_nProgram = 0;
    int m_nPrimitive = BATCH_POINTS;
    IBatchDrawer** m_ppDrawer;
};

class CColourBatch
{
  public:
    CColourBatch(int capacity, IBatchDrawer** drawer);
    ~CColourBatch();
    CColourBatch(const CColourBatch&) = delete;
    CColourBatch& operator=(const CColourBatch&) = delete;

    // A batch holding lines is drawn before its colour changes.
    void SetColour(const float colour[4]);
    // 2 when the vertices are more than the batch holds; a batch that cannot take them behind
    // its lines is drawn first. 0 otherwise.
    int Append(int vertexCount, const float* positions);
    // Draws the lines (GL_LINES) and empties the batch.
    void Flush();

    const float* GetColour() const { return m_Colour; }
    int GetCapacity() const { return m_nCapacity; }
    int GetVertexCount() const { return m_nVertexCount; }
    const float* GetPositions() const { return m_pPositions; }

  private:
    float m_Colour[4] = {0.5f, 0.5f, 1.0f, 0.7f};
    int m_nCapacity;
    int m_nVertexCount = 0;
    float* m_pPositions = nullptr; // 3 x capacity, allocated with the first lines
    IBatchDrawer** m_ppDrawer;
};

// Colours are equal when all four floats are.
bool BatchColoursEqual(const float* a, const float* b);
