// CVertexCache: storing immediate geometry and drawing it once per frame.
#include "batch/VertexCache.h"

#include "materials/MaterialManager.h"
#include "settings/EngineSettings.h"
#include "shaders/ShaderManager.h"
#include "shared/EngineLog.h"
#include "shared/maths/Vector3D.h"
#include "state/GLState.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Stores geometry in arrays of a fixed size and draws it with OpenGL from client memory. The kind
// chosen at construction decides which arrays exist and which calls are accepted: Append for
// meshes, AddLine and AddTriangle for coloured vertices. When the room runs out, new geometry is
// refused and what is stored stays, without an early draw. A mesh cache needs its material set
// before Flush, or its contents are discarded undrawn. Filled triangles go through FlushTriangles,
// which turns culling off around the draw it shares with lines.
template <class T> T* Zeroed(size_t count)
{
    return static_cast<T*>(std::calloc(count, sizeof(T)));
}

} // namespace

CVertexCache::CVertexCache(const char* name, int capacity, int kind)
    : m_nMaterial(MATERIAL_NONE), m_nCapacity(capacity > 0 ? capacity : 0), m_nKind(kind)
{
    // A null name becomes an empty one, and a name longer than 127 characters is cut to fit with
    // its terminator.
    std::snprintf(m_szName, sizeof(m_szName), "%s", name != nullptr ? name : "");
    const size_t n = static_cast<size_t>(m_nCapacity);
    m_pPositions = Zeroed<float>(3 * n);
    m_pNormals = Zeroed<float>(3 * n);
    // Only the arrays of the kind are allocated. The others stay null, which free accepts in the
    // destructor and which FlushLines uses to recognise a cache without colours.
    if (m_nKind == VERTEX_CACHE_MESH)
    {
        m_pIndices = Zeroed<unsigned int>(3 * n);
        m_pTexCoords = Zeroed<float>(2 * n);
    }
    else
    {
        m_pColours = Zeroed<float>(4 * n);
    }
    // Without its arrays the cache holds nothing.
    if (m_pPositions == nullptr || m_pNormals == nullptr ||
        (m_nKind == VERTEX_CACHE_MESH ? m_pIndices == nullptr || m_pTexCoords == nullptr
                                      : m_pColours == nullptr))
    {
        // With no capacity the room checks turn away any vertices, so the missing arrays are not
        // written to.
        m_nCapacity = 0;
    }
}

CVertexCache::~CVertexCache()
{
    std::free(m_pIndices);
    std::free(m_pPositions);
    std::free(m_pNormals);
    std::free(m_pColours);
    std::free(m_pTexCoords);
}

// Checks everything before the first write, so a refused call leaves the stored geometry as it
// was. Indices are shifted behind the stored vertices, and the counts move only after the copies
// that use them as offsets.
bool CVertexCache::Append(int vertexCount, const float* positions, const float* normals,
                          int indexCount, const unsigned int* indices, const float* texCoords,
                          float alpha)
{
    if (m_nKind != VERTEX_CACHE_MESH)
    {
        g_EngineLog.Write(
            "WARNING: Intentando añadir triangulos a una cache de lineas - DESC: %s\n", m_szName);
        return false;
    }
    if (vertexCount < 0 || indexCount < 0 || positions == nullptr ||
        (indexCount > 0 && indices == nullptr))
    {
        return false;
    }
    // This piece would not fit even an empty cache, whereas the next test is about the room left.
    // With a capacity of 100, one call may bring at most 100 vertices and 300 indices.
    if (vertexCount > m_nCapacity || indexCount > 3 * m_nCapacity)
    {
        g_EngineLog.Write("WARNING: Intentando añadir mas vertices de los que caben en la cache "
                          "(de una sola vez) DESC: %s\n",
                          m_szName);
        return false;
    }
    // The index array holds three indices per vertex of room; it is checked like the vertices.
    if (m_nVertexCount + vertexCount > m_nCapacity || m_nIndexCount + indexCount > 3 * m_nCapacity)
    {
        g_EngineLog.Write("WARNING: Sobrepasando limite de cache de vertices DESC: %s\n", m_szName);
        return false;
    }

    std::memcpy(m_pPositions + 3 * m_nVertexCount, positions,
                sizeof(float) * 3 * static_cast<size_t>(vertexCount));
    for (int i = 0; i < indexCount; ++i)
    {
        // With 8 vertices stored, the new geometry's index 0 becomes 8, so it points at its own
        // first vertex and not at the cache's.
        m_pIndices[m_nIndexCount + i] = indices[i] + static_cast<unsigned int>(m_nVertexCount);
    }
    if (normals != nullptr)
    {
        std::memcpy(m_pNormals + 3 * m_nVertexCount, normals,
                    sizeof(float) * 3 * static_cast<size_t>(vertexCount));
        m_bHasNormals = true;
    }
    if (texCoords != nullptr)
    {
        std::memcpy(m_pTexCoords + 2 * m_nVertexCount, texCoords,
                    sizeof(float) * 2 * static_cast<size_t>(vertexCount));
    }
    m_nVertexCount += vertexCount;
    m_nIndexCount += indexCount;
    // There is one alpha for the whole cache: the value of the last accepted call applies to
    // everything drawn by the next Flush.
    m_fAlphaFactor = alpha;
    return true;
}

// Copies points behind the stored ones and repeats the colour for each vertex, as the colour array
// is read per vertex. It tests neither the kind nor the room nor null, so callers must do that
// first.
bool CVertexCache::AddColoured(const CVector3D* const* points, int count, const float* colour)
{
    for (int i = 0; i < count; ++i)
    {
        float* position = m_pPositions + 3 * (m_nVertexCount + i);
        position[0] = points[i]->x;
        position[1] = points[i]->y;
        position[2] = points[i]->z;
        std::memcpy(m_pColours + 4 * (m_nVertexCount + i), colour, sizeof(float) * 4);
    }
    m_nVertexCount += count;
    return true;
}

bool CVertexCache::AddLine(const CVector3D& a, const CVector3D& b, const float* colour)
{
    if (m_nKind != VERTEX_CACHE_LINES)
    {
        g_EngineLog.Write(
            "WARNING: Intentando añadir lineas a una cache de triangulos - DESC: %s\n", m_szName);
        return false;
    }
    // A line is stored with both ends or not at all, which keeps the vertex count even and the
    // pairs aligned for GL_LINES.
    if (m_nVertexCount + 2 > m_nCapacity)
    {
        g_EngineLog.Write("WARNING: Sobrepasando limite de cache de lineas DESC: %s\n", m_szName);
        return false;
    }
    const CVector3D* points[2] = {&a, &b};
    // A null colour gives false without storing anything, and without a warning.
    return colour != nullptr && AddColoured(points, 2, colour);
}

bool CVertexCache::AddTriangle(const CVector3D& p, const CVector3D& q, const CVector3D& r,
                               const float* colour)
{
    if (m_nKind != VERTEX_CACHE_TRIANGLES)
    {
        g_EngineLog.Write(
            "WARNING: Intentando añadir triangulos a una cache de lineas - DESC: %s\n", m_szName);
        return false;
    }
    // Whole triangles only, so the vertex count stays a multiple of three. With a capacity of 100
    // the cache takes 33 triangles, and the last vertex place stays unused.
    if (m_nVertexCount + 3 > m_nCapacity)
    {
        g_EngineLog.Write("WARNING: Sobrepasando limite de cache de vertices DESC: %s\n", m_szName);
        return false;
    }
    const CVector3D* points[3] = {&p, &q, &r};
    return colour != nullptr && AddColoured(points, 3, colour);
}

bool CVertexCache::KeepContents() const
{
    const CEngineSettings* settings = CEngineSettings::GetInstance();
    return settings->m_bKeepCaches && settings->m_bKeepCachesThisFrame;
}

// Draws the mesh from its index array, then empties the cache unless its contents are to be kept.
// The material is applied first because the texture coordinates and the alpha uniform depend on
// which material it is.
void CVertexCache::Flush()
{
    // With nothing to draw or no material to draw it with, the cache is emptied even when the
    // keep-caches settings are on.
    if (m_nVertexCount == 0 || m_nMaterial == MATERIAL_NONE)
    {
        m_nVertexCount = 0;
        m_nIndexCount = 0;
        m_nMaterial = MATERIAL_NONE;
        return;
    }
    CMaterialManager* materials = CMaterialManager::GetInstance();
    materials->ApplyMaterial(m_nMaterial);
    const CMaterial* material = materials->GetMaterial(m_nMaterial);
    if (material != nullptr && material->GetTexture() != nullptr)
    {
        // The coordinates are fed to texture unit 1, and the client unit has to be selected before
        // the array is enabled and pointed.
        glClientActiveTexture(GL_TEXTURE1);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, m_pTexCoords);
    }
    // Only materials using shader 6 are given the stored alpha; for others it has no effect here.
    if (material != nullptr && material->m_nShaderId == 6)
    {
        CShaderManager::GetInstance()->SetUniform1f(6, "alphafactor", m_fAlphaFactor);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_pPositions);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, m_pNormals);
    glDrawElements(GL_TRIANGLES, m_nIndexCount, GL_UNSIGNED_INT, m_pIndices);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // Client state is kept per texture unit, so unit 1 is selected again to switch its array off.
    // Disabling it is harmless when the material had no texture and it was not enabled.
    glClientActiveTexture(GL_TEXTURE1);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // Later code that sets texture coordinates without choosing a unit expects unit 0, the OpenGL
    // default.
    glClientActiveTexture(GL_TEXTURE0);
    // With a buffer bound, OpenGL would read later client-memory pointers as offsets into that
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    // Three indices make a triangle, so 12 indices add 4 to the counter.
    CEngineSettings::GetInstance()->m_fDynamicTrianglesRendered +=
        static_cast<float>(m_nIndexCount / 3);
    if (!KeepContents())
    {
        m_nVertexCount = 0;
        m_nIndexCount = 0;
        m_bHasNormals = false;
        // The material goes with the geometry, so an emptied cache needs SetMaterial again before
        // its next draw. A kept cache holds on to both and draws the same again.
        m_nMaterial = MATERIAL_NONE;
    }
}

// Draws both coloured kinds straight from the vertex order, without indices. A mesh cache has no
// colour array and leaves early, with only the material reset.
void CVertexCache::FlushLines()
{
    CMaterialManager* materials = CMaterialManager::GetInstance();
    if (m_nVertexCount == 0 || m_pColours == nullptr)
    {
        materials->ApplyMaterial(MATERIAL_NONE);
        return;
    }
    materials->ApplyMaterial(MATERIAL_NONE);
    CShaderManager::GetInstance()->UseProgram(1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_pPositions);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, m_pColours);
    CGLState& state = CGLState::GetInstance();
    state.SetBlend(true);
    state.SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(m_nKind == VERTEX_CACHE_TRIANGLES ? GL_TRIANGLES : GL_LINES, 0, m_nVertexCount);
    // Blending is switched off whatever it was before, so code that draws afterwards must turn it
    // on itself if it needs it.
    state.SetBlend(false);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (!KeepContents())
    {
        // The coloured kinds store no indices or material, so the vertex count is all there is to
        // reset.
        m_nVertexCount = 0;
    }
}

void CVertexCache::FlushTriangles()
{
    // Leaving here keeps the culling mode untouched when there is nothing to draw.
    if (m_nVertexCount == 0)
    {
        CMaterialManager::GetInstance()->ApplyMaterial(MATERIAL_NONE);
        return;
    }
    // Filled debug triangles show both faces; culling comes back afterwards (back faces when
    // the mode before was not known).
    CGLState& state = CGLState::GetInstance();
    // The mode has to be read before the next line overwrites it.
    const int culling = state.GetCulling();
    state.SetCulling(GL_CULLING_NONE);
    FlushLines();
    state.SetCulling(culling == GL_CULLING_FRONT ? GL_CULLING_FRONT : GL_CULLING_BACK);
}
