/*
 * CBatchRenderer: the engine's immediate-draw batches and the ordered queue of 2D quads drawn at
 * the end of a frame. Geometry is grouped by skin, program and primitive (or by colour) into
 * five groups of 30 batches, each drawn in one call:
 *   kind 3  world geometry, drawn in the current projection;
 *   kind 2  drawn in the orthographic projection (mode 2);
 *   kind 0  drawn in the perspective projection (mode 0);
 *   colour  lines of one colour;
 *   kind 1  screen geometry, drawn in window pixels (mode 1) at the end of the frame.
 * When all 30 batches of a group are taken, the fullest is drawn and reused.
 *
 * Created on first use, initialised by the device, deleted by the device's shutdown.
 */
#pragma once

#include "V7R/RenderValues.h"
#include "batch/GeometryBatch.h"
#include "shared/Singleton.h"

class CMatrix4x4;

constexpr int BATCH_GROUP_SIZE = 30;
constexpr int BATCH_MAX_SPRITES = 1000;
constexpr int BATCH_POLYGON_FILLED = POLYGON_FILL;
constexpr int BATCH_POLYGON_WIRE = POLYGON_WIREFRAME;

class CBatchRenderer : public ISingleton<CBatchRenderer>
{
  public:
    CBatchRenderer();
    ~CBatchRenderer();
    CBatchRenderer(const CBatchRenderer&) = delete;
    CBatchRenderer& operator=(const CBatchRenderer&) = delete;

    // Room per batch: kinds 3, 2 and 0; kind 1; the colour batches. Makes the batches (their
    // arrays come with their first geometry) and sets filled polygons.
    void Init(int geometryVertices, int screenVertices, int colourVertices);
    // Frees every batch and queued-sprite record.
    void Release();

    // 0, or 2 when the kind is not 0 to 3, the renderer is not initialised or the geometry does
    // not fit in a batch.
    int QueueGeometry(int vertexCount, const float* positions, const float* normals, int indexCount,
                      const unsigned int* indices, const float* texCoords, int skin, int program,
                      int primitive, int kind);
    int QueueColoured(int vertexCount, const float* positions, const float* normals, int indexCount,
                      const unsigned int* indices, const float* colour, int program, int primitive,
                      int kind);
    // Lines of one colour; 2 when they are more than a colour batch holds.
    int AddColouredVertices(int vertexCount, const float* positions, const float* colour);
    // Four corners (3 floats each) and their texture coordinates (2 each). The 1,001st sprite of
    // a frame is dropped.
    void QueueSprite(const float* corners, const float* texCoords, int skin, int program,
                     float alpha);

    // Stored GPU geometries are drawn by index; none are ever stored, so nothing is drawn.
    void DrawGeometry(int index, const CMatrix4x4* model);
    void DrawGeometryDepth(int index);

    // Kinds 3, 2 and 0, then the colour batches; the active camera's projection afterwards. 0.
    int FlushAll();
    // The queued sprites, then the kind-1 batches, in window pixels.
    void FlushScreen();
    // Draws one batch of a kind in that kind's projection, the colour reset.
    void FlushBatch(int slot, int kind);
    // The skin manager's current skin is forgotten and the batches of kinds 3, 2 and 0 will
    // apply their skins again.
    void ResetSkinFlags();

    // 12 filled, 10 wire frame.
    void SetPolygonMode(int mode);
    int GetPolygonMode() const { return m_nPolygonMode; }

    // Tests draw into a recorder; null restores OpenGL.
    void SetDrawer(IBatchDrawer* drawer);

    // The batches of a kind (0 to 3), for inspection; null before Init or for another kind.
    CGeometryBatch* GetBatch(int kind, int slot);
    CColourBatch* GetColourBatch(int slot);
    int GetQueuedSpriteCount() const { return m_nQueuedSprites; }
    const STQueuedSprite* GetQueuedSprite(int index) const;

  private:
    CGeometryBatch** GroupOf(int kind);
    // The batch that takes geometry of these properties, or -1 when none matches; notes the
    // last empty batch and the first fullest one.
    int Queue(int kind, bool colour, int skin, const float* colourValue, int program, int primitive,
              int vertexCount, int indexCount, bool hasIndices);
    // Draws a batch in its kind's projection without touching its colour.
    void FlushForRoom(int slot, int kind);

    CGeometryBatch* m_World[BATCH_GROUP_SIZE] = {};       // kind 3
    CGeometryBatch* m_Ortho[BATCH_GROUP_SIZE] = {};       // kind 2
    CGeometryBatch* m_Perspective[BATCH_GROUP_SIZE] = {}; // kind 0
    CColourBatch* m_Colour[BATCH_GROUP_SIZE] = {};
    CGeometryBatch* m_Screen[BATCH_GROUP_SIZE] = {}; // kind 1
    const CGeometryBatch* m_pLastFlushed = nullptr;
    int m_nPolygonMode = BATCH_POLYGON_FILLED;
    STQueuedSprite* m_Sprites[BATCH_MAX_SPRITES] = {};
    int m_nQueuedSprites = 0;
    IBatchDrawer* m_pDrawer;
};
