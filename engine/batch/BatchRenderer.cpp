// CBatchRenderer: choosing a batch for each geometry, the sprite queue and the flushes.
#include "batch/BatchRenderer.h"

#include <cstring>
#include <initializer_list>

namespace
{
// The slot of the first batch of the group that matches, or -1; the slots scanned before a
// match give the last empty batch (-1 when none) and the first of the fullest.
template <class Batch, class Matches>
int FindBatchSlot(Batch* const* group, Matches matches, int* lastEmpty, int* fullest)
{
    // Starts below any count, so slot 0 is taken as the fullest even when it is empty. For counts
    // 0, 12, 12, 0 without a match, lastEmpty ends as 3 and fullest as 1, because a tie keeps the
    // earlier slot.
    int most = -1;
    for (int i = 0; i < BATCH_GROUP_SIZE; ++i)
    {
        const Batch* batch = group[i];
        if (matches(batch))
            return i;
        if (batch->GetVertexCount() == 0)
            *lastEmpty = i;
        if (batch->GetVertexCount() > most)
        {
            most = batch->GetVertexCount();
            *fullest = i;
        }
    }
    return -1;
}
} // namespace

CBatchRenderer::CBatchRenderer() : m_pDrawer(GetOpenGLBatchDrawer()) {}

CBatchRenderer::~CBatchRenderer()
{
    Release();
}

void CBatchRenderer::Init(int geometryVertices, int screenVertices, int colourVertices)
{
    // A second Init starts afresh: the old batches are freed and whatever they still held is
    // dropped without being drawn.
    Release();
    for (int i = 0; i < BATCH_GROUP_SIZE; ++i)
    {
        // The batches get the address of m_pDrawer, not its value, so they can follow a later
        // SetDrawer. That address belongs to this object, which must outlive its batches.
        m_World[i] = new CGeometryBatch(i, geometryVertices, &m_pDrawer);
        m_Ortho[i] = new CGeometryBatch(i, geometryVertices, &m_pDrawer);
        m_Perspective[i] = new CGeometryBatch(i, geometryVertices, &m_pDrawer);
        m_Colour[i] = new CColourBatch(colourVertices, &m_pDrawer);
        m_Screen[i] = new CGeometryBatch(i, screenVertices, &m_pDrawer);
    }
    SetPolygonMode(BATCH_POLYGON_FILLED);
}

void CBatchRenderer::Release()
{
    for (int i = 0; i < BATCH_GROUP_SIZE; ++i)
    {
        delete m_World[i];
        delete m_Ortho[i];
        delete m_Perspective[i];
        delete m_Colour[i];
        delete m_Screen[i];
        // Null pointers make a repeated Release harmless and mark the renderer as not initialised
        // for the queue and flush methods.
        m_World[i] = m_Ortho[i] = m_Perspective[i] = m_Screen[i] = nullptr;
        m_Colour[i] = nullptr;
    }
    for (STQueuedSprite*& sprite : m_Sprites)
    {
        delete sprite;
        sprite = nullptr;
    }
    m_nQueuedSprites = 0;
    m_pLastFlushed = nullptr;
}

void CBatchRenderer::SetDrawer(IBatchDrawer* drawer)
{
    m_pDrawer = drawer != nullptr ? drawer : GetOpenGLBatchDrawer();
}

// Maps a kind to its group. For kinds 0, 1 and 2 the number is also the projection mode the group
// is drawn in, which is why the flushes pass kind straight to SetProjectionMode.
CGeometryBatch** CBatchRenderer::GroupOf(int kind)
{
    switch (kind)
    {
    case 0:
        return m_Perspective;
    case 1:
        return m_Screen;
    case 2:
        return m_Ortho;
    case 3:
        return m_World;
    default:
        return nullptr;
    }
}

CGeometryBatch* CBatchRenderer::GetBatch(int kind, int slot)
{
    CGeometryBatch** group = GroupOf(kind);
    if (group == nullptr || slot < 0 || slot >= BATCH_GROUP_SIZE)
    {
        return nullptr;
    }
    return group[slot];
}

CColourBatch* CBatchRenderer::GetColourBatch(int slot)
{
    return slot >= 0 && slot < BATCH_GROUP_SIZE ? m_Colour[slot] : nullptr;
}

// Finds the slot for the geometry and makes sure it has room, but adds nothing; the caller appends
// to the returned slot. The caller must have checked the kind and that the batches exist.
int CBatchRenderer::Queue(int kind, bool colour, int skin, const float* colourValue, int program,
                          int primitive, int vertexCount, int indexCount, bool hasIndices)
{
    CGeometryBatch** group = GroupOf(kind);
    int lastEmpty = -1;
    int fullest = 0;
    int found = FindBatchSlot(
        group,
        [&](const CGeometryBatch* batch)
        {
            // A colour batch matches by colour and a skinned one by skin, never one for the other.
            // An empty batch can match too, by the look it was last given.
            const bool sameLook = colour ? batch->IsColourBatch() &&
                                               BatchColoursEqual(batch->GetColour(), colourValue)
                                         : batch->GetSkin() == skin && !batch->IsColourBatch();
            return sameLook && batch->GetProgram() == program && batch->GetPrimitive() == primitive;
        },
        &lastEmpty, &fullest);

    if (found < 0)
    {
        // An empty slot costs no draw call, so the fullest batch is given up only when all 30 hold
        // geometry.
        const bool reuse = lastEmpty < 0;
        found = reuse ? fullest : lastEmpty;
        if (reuse)
        {
            // The old geometry has to be drawn before the look is changed below, or it would
            // appear with the new skin or colour.
            FlushBatch(found, kind);
        }
        // A reused batch takes the new skin even without texture coordinates: it must not draw
        // this geometry with the look of the last.
        CGeometryBatch* batch = group[found];
        if (colour)
        {
            batch->SetColour(colourValue);
        }
        else
        {
            batch->SetSkin(skin);
        }
        batch->SetProgram(program);
        batch->SetPrimitive(primitive);
        if (reuse)
        {
            // The flush above may have changed the current skin, so the skin manager and the
            // batches of kinds 3, 2 and 0 must not rely on what was applied before. Taking an
            // empty slot draws nothing and needs no reset.
            ResetSkinFlags();
        }
    }

    // A batch with no room left is drawn in its kind's projection before it takes more.
    const CGeometryBatch* batch = group[found];
    // An empty batch is not flushed even if the geometry is too big for it; Append then refuses it
    // and its result goes back to the caller.
    if (batch->GetVertexCount() > 0 && batch->WouldOverflow(vertexCount, indexCount, hasIndices))
    {
        FlushForRoom(found, kind);
    }
    return found;
}

int CBatchRenderer::QueueGeometry(int vertexCount, const float* positions, const float* normals,
                                  int indexCount, const unsigned int* indices,
                                  const float* texCoords, int skin, int program, int primitive,
                                  int kind)
{
    CGeometryBatch** group = GroupOf(kind);
    // Init fills every slot and Release clears every slot, so testing slot 0 is enough for the
    // whole group.
    if (group == nullptr || group[0] == nullptr)
    {
        return 2;
    }
    const int slot = Queue(kind, false, skin, nullptr, program, primitive, vertexCount, indexCount,
                           indices != nullptr);
    return group[slot]->Append(vertexCount, positions, normals, indexCount, indices, texCoords);
}

int CBatchRenderer::QueueColoured(int vertexCount, const float* positions, const float* normals,
                                  int indexCount, const unsigned int* indices, const float* colour,
                                  int program, int primitive, int kind)
{
    CGeometryBatch** group = GroupOf(kind);
    if (group == nullptr || group[0] == nullptr || colour == nullptr)
    {
        return 2;
    }
    const int slot = Queue(kind, true, SKIN_NONE, colour, program, primitive, vertexCount,
                           indexCount, indices != nullptr);
    return group[slot]->Append(vertexCount, positions, normals, indexCount, indices, nullptr);
}

int CBatchRenderer::AddColouredVertices(int vertexCount, const float* positions,
                                        const float* colour)
{
    if (m_Colour[0] == nullptr || colour == nullptr)
    {
        return 2;
    }
    int lastEmpty = -1;
    int fullest = 0;
    int found = FindBatchSlot(
        m_Colour,
        [&](const CColourBatch* batch) { return BatchColoursEqual(batch->GetColour(), colour); },
        &lastEmpty, &fullest);
    if (found < 0)
    {
        // As with geometry, an empty batch is preferred and the fullest is given up only when none
        // is empty.
        found = lastEmpty >= 0 ? lastEmpty : fullest;
        m_Colour[found]->SetColour(colour); // draws the lines it held first
    }
    return m_Colour[found]->Append(vertexCount, positions);
}

void CBatchRenderer::QueueSprite(const float* corners, const float* texCoords, int skin,
                                 int program, float alpha)
{
    if (m_nQueuedSprites >= BATCH_MAX_SPRITES || corners == nullptr || texCoords == nullptr)
    {
        return;
    }
    // A reference to the slot, so a record made below is stored in the queue. Records are kept
    // after a flush and filled again in later frames, so each slot allocates once until Release.
    STQueuedSprite*& sprite = m_Sprites[m_nQueuedSprites];
    if (sprite == nullptr)
    {
        sprite = new STQueuedSprite();
    }
    sprite->alpha = alpha;
    sprite->skin = skin;
    sprite->program = program;
    // The data is copied, so the caller's arrays need not last until FlushScreen. Both must be
    // full length, as the whole field is read.
    std::memcpy(sprite->corners, corners, sizeof(sprite->corners));
    std::memcpy(sprite->texCoords, texCoords, sizeof(sprite->texCoords));
    ++m_nQueuedSprites;
}

const STQueuedSprite* CBatchRenderer::GetQueuedSprite(int index) const
{
    // Slots past the count may still hold records of earlier frames, so they are reported as null.
    return index >= 0 && index < m_nQueuedSprites ? m_Sprites[index] : nullptr;
}

void CBatchRenderer::DrawGeometry(int index, const CMatrix4x4* model)
{
    // The stored geometry list stays empty: every index is outside it.
}

void CBatchRenderer::DrawGeometryDepth(int index) {}

void CBatchRenderer::FlushBatch(int slot, int kind)
{
    CGeometryBatch* batch = GetBatch(kind, slot);
    if (batch == nullptr)
    {
        return;
    }
    // World geometry uses the projection already set. The other kinds switch to their own mode and
    // put the previous one back, so a flush in the middle of queuing does not disturb the caller.
    if (kind == 3)
    {
        batch->Flush(true);
    }
    else
    {
        const int previous = m_pDrawer->GetProjectionMode();
        m_pDrawer->SetProjectionMode(kind);
        batch->Flush(true);
        m_pDrawer->SetProjectionMode(previous);
    }
    m_pLastFlushed = batch;
}

void CBatchRenderer::FlushForRoom(int slot, int kind)
{
    CGeometryBatch* batch = GetBatch(kind, slot);
    if (kind == 3)
    {
        // False leaves the current colour alone, unlike FlushBatch. The batch keeps its look,
        // since more geometry of the same kind follows.
        batch->Flush(false);
        return;
    }
    const int previous = m_pDrawer->GetProjectionMode();
    m_pDrawer->SetProjectionMode(kind);
    batch->Flush(false);
    m_pDrawer->SetProjectionMode(previous);
}

int CBatchRenderer::FlushAll()
{
    if (m_World[0] == nullptr)
    {
        return 0;
    }
    // Kind 1 is left out: screen geometry waits for FlushScreen.
    for (int kind : {3, 2, 0})
    {
        CGeometryBatch** group = GroupOf(kind);
        for (int i = 0; i < BATCH_GROUP_SIZE; ++i)
        {
            if (group[i]->GetVertexCount() > 0)
            {
                FlushBatch(i, kind);
            }
        }
    }
    // Colour batches come last and share one bracket, which keeps the depth test and lighting off
    // for all of them and is closed even when none holds lines.
    m_pDrawer->BeginColourBatches();
    for (CColourBatch* batch : m_Colour)
    {
        if (batch->GetVertexCount() > 0)
        {
            batch->Flush();
        }
    }
    m_pDrawer->EndColourBatches();
    // The colour lines are drawn without the skin manager, so its idea of the current skin no
    // longer holds.
    ResetSkinFlags();
    m_pDrawer->SetProjectionMode(m_pDrawer->GetCameraProjectionMode());
    return 0;
}

void CBatchRenderer::FlushScreen()
{
    if (m_Screen[0] == nullptr)
    {
        return;
    }
    const int previous = m_pDrawer->GetProjectionMode();
    m_pDrawer->SetProjectionMode(1);
    // Sprites are drawn in the order they were queued, so later ones cover earlier ones where they
    // overlap, and the screen batches go on top of them all.
    for (int i = 0; i < m_nQueuedSprites; ++i)
    {
        m_pDrawer->DrawSprite(*m_Sprites[i]);
    }
    // Only the count is reset; the records stay allocated for the next frame.
    m_nQueuedSprites = 0;
    for (CGeometryBatch* batch : m_Screen)
    {
        if (batch->GetVertexCount() > 0)
        {
            batch->Flush(true);
        }
    }
    // ResetSkinFlags does not reach the kind 1 batches, so their flags are cleared here along with
    // the current skin.
    m_pDrawer->ForgetCurrentSkin();
    for (CGeometryBatch* batch : m_Screen)
    {
        batch->ClearSkinApplied();
    }
    m_pDrawer->SetProjectionMode(previous);
}

void CBatchRenderer::ResetSkinFlags()
{
    m_pDrawer->ForgetCurrentSkin();
    for (int kind : {3, 2, 0})
    {
        CGeometryBatch** group = GroupOf(kind);
        for (int i = 0; i < BATCH_GROUP_SIZE; ++i)
        {
            // The slots are null before Init and after Release, when this may still be called.
            if (group[i] != nullptr)
            {
                group[i]->ClearSkinApplied();
            }
        }
    }
}

void CBatchRenderer::SetPolygonMode(int mode)
{
    m_nPolygonMode = mode;
    m_pDrawer->SetPolygonMode(mode);
}
