// The geometry and colour batches of the batch renderer.
#include "batch/GeometryBatch.h"

#include "skins/SkinManager.h"

#include <cstdlib>
#include <cstring>

// Gathers vertices in CPU arrays and hands them to a drawer in one call. Appending checks the
// size, allocates on first use, draws what is queued when there is no room behind it, and copies
// the new data in; flushing calls the drawer and sets the counts back to zero, keeping the arrays
// for reuse. A geometry batch does not draw when its skin, colour, program or primitive is set, so
// queued vertices take whatever is set at the time of the flush and have to be flushed before a
// change. A colour batch does that flush itself.
bool BatchColoursEqual(const float* a, const float* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// A negative capacity becomes 0, and such a batch refuses any vertices. The drawer is held through
// a pointer to a pointer and looked up at each draw, so it can be exchanged while the batch lives;
// the outer pointer must outlive the batch's last draw.
CGeometryBatch::CGeometryBatch(int slot, int capacity, IBatchDrawer** drawer)
    : m_nSlot(slot), m_nCapacity(capacity > 0 ? capacity : 0), m_ppDrawer(drawer)
{
}

CGeometryBatch::~CGeometryBatch()
{
    std::free(m_pIndices);
    std::free(m_pPositions);
    std::free(m_pNormals);
    std::free(m_pTexCoords);
}

bool CGeometryBatch::Allocate()
{
    // The position array stands for all four: they are either all present or all null.
    if (m_pPositions != nullptr)
    {
        return true;
    }
    // calloc hands out zero pages the system commits only when written.
    const size_t n = static_cast<size_t>(m_nCapacity);
    // Room for four indices per vertex, the same limit that WouldOverflow and Append test against.
    m_pIndices = static_cast<unsigned int*>(std::calloc(4 * n, sizeof(unsigned int)));
    m_pPositions = static_cast<float*>(std::calloc(3 * n, sizeof(float)));
    m_pNormals = static_cast<float*>(std::calloc(3 * n, sizeof(float)));
    m_pTexCoords = static_cast<float*>(std::calloc(2 * n, sizeof(float)));
    if (m_pIndices == nullptr || m_pPositions == nullptr || m_pNormals == nullptr ||
        m_pTexCoords == nullptr)
    {
        // A partial failure gives everything back, so the next Append starts the allocation afresh
        // and does not take a half-built batch for a ready one.
        std::free(m_pIndices);
        std::free(m_pPositions);
        std::free(m_pNormals);
        std::free(m_pTexCoords);
        m_pIndices = nullptr;
        m_pPositions = m_pNormals = m_pTexCoords = nullptr;
        return false;
    }
    return true;
}

void CGeometryBatch::SetSkin(int skin)
{
    m_nSkin = skin;
    // The record is looked up once here and kept for the drawer; the batch does not free it.
    m_pSkin = CSkinManager::GetInstance()->GetSkin(skin);
    m_bColour = false;
    m_bSkinApplied = false; // a new look is given to OpenGL at the next draw
}

void CGeometryBatch::SetColour(const float colour[4])
{
    m_nSkin = SKIN_NONE;
    m_pSkin = nullptr;
    m_bColour = true;
    m_bSkinApplied = false;
    std::memcpy(m_Colour, colour, sizeof(m_Colour));
}

bool CGeometryBatch::WouldOverflow(int vertexCount, int indexCount, bool hasIndices) const
{
    // Without indices Append generates one per vertex, so the vertex count is what the index array
    // has to hold. With a capacity of 100 and 90 vertices queued, 10 more still fit and 11 do not.
    const int indices = hasIndices ? indexCount : vertexCount;
    return m_nVertexCount + vertexCount > m_nCapacity || m_nIndexCount + indices > 4 * m_nCapacity;
}

int CGeometryBatch::Append(int vertexCount, const float* positions, const float* normals,
                           int indexCount, const unsigned int* indices, const float* texCoords)
{
    const int newIndices = indices != nullptr ? indexCount : vertexCount;
    // Geometry that could not fit even an empty batch is refused before the flush below, so a
    // refused call leaves the queued geometry undrawn and intact.
    if (vertexCount < 0 || newIndices < 0 || vertexCount > m_nCapacity ||
        newIndices > 4 * m_nCapacity || positions == nullptr || !Allocate())
    {
        return 2;
    }
    if (WouldOverflow(vertexCount, indexCount, indices != nullptr))
    {
        // Passing false keeps the colour flag for ordinary programs, so the geometry that follows
        // goes on with the same look.
        Flush(false);
    }

    std::memcpy(m_pPositions + 3 * m_nVertexCount, positions,
                sizeof(float) * 3 * static_cast<size_t>(vertexCount));
    unsigned int* outIndices = m_pIndices + m_nIndexCount;
    const unsigned int base = static_cast<unsigned int>(m_nVertexCount);
    for (int i = 0; i < newIndices; ++i)
    {
        // Indices arrive counted from the caller's first vertex and are moved behind the queued
        // ones: with 4 vertices already stored, index 2 becomes 6.
        outIndices[i] = (indices != nullptr ? indices[i] : static_cast<unsigned int>(i)) + base;
    }
    float* outNormals = m_pNormals + 3 * m_nVertexCount;
    if (normals != nullptr)
    {
        std::memcpy(outNormals, normals, sizeof(float) * 3 * static_cast<size_t>(vertexCount));
    }
    else
    {
        for (int i = 0; i < vertexCount; ++i)
        {
            outNormals[3 * i + 0] = 0.0f;
            outNormals[3 * i + 1] = 1.0f;
            outNormals[3 * i + 2] = 0.0f;
        }
    }
    if (texCoords != nullptr)
    {
        std::memcpy(m_pTexCoords + 2 * m_nVertexCount, texCoords,
                    sizeof(float) * 2 * static_cast<size_t>(vertexCount));
    }
    // The counts move last, because all the offsets above are taken from their old values.
    m_nVertexCount += vertexCount;
    m_nIndexCount += newIndices;
    return 0;
}

void CGeometryBatch::Flush(bool resetColour)
{
    // Depth-only geometry is drawn without a skin, so the applied flag stays as it was, while the
    // colour flag is dropped whatever resetColour says.
    if (m_nProgram == BATCH_DEPTH_ONLY_PROGRAM)
    {
        if (m_nVertexCount > 0)
        {
            (*m_ppDrawer)->DrawGeometry(*this, false, false);
        }
        m_nVertexCount = 0;
        m_nIndexCount = 0;
        m_bColour = false;
        return;
    }
    if (m_nVertexCount == 0)
    {
        return;
    }
    // The skin is passed on only at the first draw after a look was set; later flushes skip it
    // until SetSkin, SetColour or ClearSkinApplied clears the flag.
    const bool applySkin = !m_bSkinApplied;
    m_bSkinApplied = true;
    (*m_ppDrawer)->DrawGeometry(*this, applySkin, resetColour);
    m_nVertexCount = 0;
    m_nIndexCount = 0;
    if (resetColour)
    {
        m_bColour = false;
    }
}

CColourBatch::CColourBatch(int capacity, IBatchDrawer** drawer)
    : m_nCapacity(capacity > 0 ? capacity : 0), m_ppDrawer(drawer)
{
}

CColourBatch::~CColourBatch()
{
    std::free(m_pPositions);
}

void CColourBatch::SetColour(const float colour[4])
{
    // The drawer reads the colour from the batch, so the waiting lines must go out before the new
    // colour overwrites it.
    if (m_nVertexCount > 0)
    {
        Flush();
    }
    std::memcpy(m_Colour, colour, sizeof(m_Colour));
}

int CColourBatch::Append(int vertexCount, const float* positions)
{
    // Checked before the allocation and the flush, so a refused call changes nothing. It also
    // ensures that the vertices fit once the batch has been emptied.
    if (vertexCount < 0 || vertexCount > m_nCapacity || positions == nullptr)
    {
        return 2;
    }
    if (m_pPositions == nullptr)
    {
        m_pPositions =
            static_cast<float*>(std::calloc(3 * static_cast<size_t>(m_nCapacity), sizeof(float)));
        if (m_pPositions == nullptr)
        {
            return 2;
        }
    }
    // A batch filled exactly to its capacity is not drawn yet; it goes out with the next vertices
    // that do not fit or with an explicit Flush.
    if (m_nVertexCount + vertexCount > m_nCapacity)
    {
        Flush();
    }
    std::memcpy(m_pPositions + 3 * m_nVertexCount, positions,
                sizeof(float) * 3 * static_cast<size_t>(vertexCount));
    m_nVertexCount += vertexCount;
    return 0;
}

void CColourBatch::Flush()
{
    if (m_nVertexCount == 0)
    {
        return;
    }
    (*m_ppDrawer)->DrawColourLines(*this);
    m_nVertexCount = 0;
}
