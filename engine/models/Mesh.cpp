// CMesh: a mesh record read into memory and onto the GPU, its tangents and its skin data.
#include "models/Mesh.h"

#include "device/V7REngineOGL.h"
#include "materials/MaterialManager.h"
#include "models/GPUMeshManager.h"
#include "models/MeshPacking.h"
#include "shared/EngineLog.h"
#include "shared/MemoryFile.h"
#include "shared/maths/Matrix4x4.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// Turns a mesh record from a model file into arrays in memory and a stored geometry on the GPU.
// Load comes first: it checks the record, reads it, finds the material, computes the box, creates
// the geometry and, for normal-mapped materials, adds tangents. LoadSkin may follow and attaches
// bone data to the same geometry id, so it depends on the vertex count, id and material that Load
// has set. Render then only queues a draw with CGPUMeshManager, while RenderDepth draws
// immediately.
constexpr float BOX_START = 9999999.0f;

// The parentheses value-initialise the array, so its elements start at zero. A count of zero gives
// null, and CreateGeometry takes a null index array to mean a plain triangle list.
template <class T> T* NewZeroed(size_t count)
{
    return count ? new T[count]() : nullptr;
}

void ReadArray(STMemoryFile* source, void* out, size_t count, size_t itemSize)
{
    // An empty array is null here, so nothing is read into it and the file position stays put.
    if (count)
        source->Read(out, static_cast<int>(itemSize), static_cast<int>(count));
}

// The read position of a memory file (0 when negative), and the bytes from there to its end.
size_t ReadOffset(const STMemoryFile* source)
{
    return source->position >= 0 ? static_cast<size_t>(source->position) : 0;
}

size_t BytesLeft(const STMemoryFile* source, size_t at)
{
    // A position at or past the end gives 0 before the unsigned subtraction, which would otherwise
    // wrap round. With 100 bytes and a position of 40 the result is 60.
    return source->data && source->size > source->position ? static_cast<size_t>(source->size) - at
                                                           : 0;
}
} // namespace

CMesh::CMesh()
{
    for (float& e : m_Box.extent)
        e = 0.0f;
}

CMesh::~CMesh()
{
    Free();
}

// Clears the pointers as well as freeing them, because both Load and the destructor come through
// here and ComputeTangents takes a null m_pTangents to mean a first run. The GPU buffers are left
// alone, as they belong to CGPUMeshManager.
void CMesh::Free()
{
    delete[] m_pPositions;
    delete[] m_pIndices;
    delete[] m_pTangents;
    delete[] m_pSkinWeights;
    delete[] m_pSkinBones;
    delete[] m_pNormals;
    delete[] m_pUVs;
    m_pPositions = m_pTangents = m_pSkinWeights = m_pSkinBones = m_pNormals = m_pUVs = nullptr;
    m_pIndices = nullptr;
    m_nVertexCount = m_nIndexCount = 0;
}

bool CMesh::Load(STMemoryFile* source, const CMatrix4x4* loadMatrix, const char* sourceName)
{
    Free();
    const size_t at = ReadOffset(source);
    const size_t left = BytesLeft(source, at);
    size_t recordSize = 0;
    std::string why;
    // The check looks at the bytes directly and runs before the first Read, so a refused record
    // leaves the read position where it was. The reads below do not test their results and rely on
    // this check having passed.
    if (!CheckMeshRecord(source->data + at, left, &recordSize, &why))
    {
        fprintf(stderr, "V7REngine: %s: %s\n", sourceName, why.c_str());
        return false;
    }

    // The reads follow the record's layout and cannot be reordered: two name fields, the vertex
    // count, positions, normals, texture coordinates, the index count and the indices.
    char field[MODEL_NAME_FIELD];
    source->Read(field, 1, MODEL_NAME_FIELD);
    CopyNameField(m_szName, field);
    source->Read(field, 1, MODEL_NAME_FIELD);
    CopyNameField(m_szMaterialName, field);
    uint32_t count = 0;
    source->Read(&count, 4, 1);
    m_nVertexCount = count;

    m_pPositions = NewZeroed<float>(3 * size_t(m_nVertexCount));
    ReadArray(source, m_pPositions, 3 * size_t(m_nVertexCount), 4);
    for (unsigned int i = 0; i < m_nVertexCount; ++i)
    {
        float* p = m_pPositions + 3 * size_t(i);
        SIMPLE_VERTEX v = {p[0], p[1], p[2]};
        // Multiply changes v in place. Moving the positions now means that the bounding box, the
        // tangents and the GPU copy all use the moved ones.
        loadMatrix->Multiply(v);
        p[0] = v.x;
        p[1] = v.y;
        p[2] = v.z;
    }
    m_pNormals = NewZeroed<float>(3 * size_t(m_nVertexCount));
    ReadArray(source, m_pNormals, 3 * size_t(m_nVertexCount), 4);
    m_pUVs = NewZeroed<float>(2 * size_t(m_nVertexCount));
    ReadArray(source, m_pUVs, 2 * size_t(m_nVertexCount), 4);
    source->Read(&count, 4, 1);
    m_nIndexCount = count;
    m_pIndices = NewZeroed<unsigned int>(m_nIndexCount);
    ReadArray(source, m_pIndices, m_nIndexCount, 4);

    CMaterialManager* materials = CMaterialManager::GetInstance();
    // The order matters from here on: the geometry stores the material as its default, and
    // ComputeTangents needs the geometry id to attach its attribute.
    m_nMaterial = materials->FindMaterial(m_szMaterialName);
    ComputeBoundingBox();
    m_nGeometryId = CGPUMeshManager::GetInstance()->CreateGeometry(
        static_cast<int>(m_nVertexCount), m_pPositions, m_pNormals, static_cast<int>(m_nIndexCount),
        m_pIndices, m_pUVs, m_nMaterial);
    const CMaterial* material = materials->GetMaterial(m_nMaterial);
    if (material && material->m_nNormalMap != MATERIAL_NONE)
        ComputeTangents();
    return true;
}

void CMesh::ComputeBoundingBox()
{
    // The limits start inverted, so the first vertex replaces both of them. This holds for
    // coordinates between -BOX_START and BOX_START.
    CVector3D lo(BOX_START, BOX_START, BOX_START), hi(-BOX_START, -BOX_START, -BOX_START);
    for (unsigned int i = 0; i < m_nVertexCount; ++i)
    {
        const float* p = m_pPositions + 3 * size_t(i);
        lo.Set(std::fmin(lo.x, p[0]), std::fmin(lo.y, p[1]), std::fmin(lo.z, p[2]));
        hi.Set(std::fmax(hi.x, p[0]), std::fmax(hi.y, p[1]), std::fmax(hi.z, p[2]));
    }
    // Extents are half sizes. An x range from -2 to 4 gives an extent of 3 and a centre of 1.
    m_Box.extent[0] = (hi.x - lo.x) / 2;
    m_Box.extent[1] = (hi.y - lo.y) / 2;
    m_Box.extent[2] = (hi.z - lo.z) / 2;
    m_Box.centre = (hi + lo) / 2;
    m_Box.axis[0].Set(1, 0, 0);
    m_Box.axis[1].Set(0, 1, 0);
    m_Box.axis[2].Set(0, 0, 1);
}

// Derives one packed tangent per vertex from the triangles' edges and texture coordinates. Nothing
// is averaged: each triangle overwrites the values of its three corners, so a shared vertex keeps
// the result of the last triangle that names it.
void CMesh::ComputeTangents()
{
    const bool isNew = m_pTangents == nullptr;
    if (isNew)
        m_pTangents = NewZeroed<float>(m_nVertexCount);
    const auto position = [this](unsigned int i)
    { return CVector3D(m_pPositions[3 * i], m_pPositions[3 * i + 1], m_pPositions[3 * i + 2]); };
    // Stops before an incomplete last triangle: with 7 indices, t takes the values 0 and 3. The
    // indices are used unchecked, since Load refuses a record whose indices name vertices it does
    // not have.
    for (unsigned int t = 0; t + 2 < m_nIndexCount; t += 3)
    {
        const unsigned int i0 = m_pIndices[t], i1 = m_pIndices[t + 1], i2 = m_pIndices[t + 2];
        CVector3D e1 = position(i1) - position(i0);
        CVector3D e2 = position(i2) - position(i0);
        e1.Normalize();
        e2.Normalize();
        float du1 = m_pUVs[2 * i1] - m_pUVs[2 * i0], dv1 = m_pUVs[2 * i1 + 1] - m_pUVs[2 * i0 + 1];
        float du2 = m_pUVs[2 * i2] - m_pUVs[2 * i0], dv2 = m_pUVs[2 * i2 + 1] - m_pUVs[2 * i0 + 1];
        const float l1 = std::sqrt(du1 * du1 + dv1 * dv1);
        if (l1 != 0.0f)
        {
            du1 /= l1;
            dv1 /= l1;
        }
        const float l2 = std::sqrt(du2 * du2 + dv2 * dv2);
        if (l2 != 0.0f)
        {
            du2 /= l2;
            dv2 /= l2;
        }
        // This is the determinant of the two texture edges. Edges (1, 0) and (0, 1) give d = 1, so
        // the tangent is e1 and the bitangent e2. Parallel or zero-length edges bring d close to
        // 0, and the fixed axes above are kept to avoid dividing by it.
        const float d = dv2 * du1 - du2 * dv1;
        CVector3D tangent(1, 0, 0), bitangent(0, 1, 0);
        if (std::fabs(d) >= 0.0001f)
        {
            tangent = (e1 * dv2 - e2 * dv1) / d;
            bitangent = (e2 * du1 - e1 * du2) / d;
            tangent.Normalize();
            bitangent.Normalize();
        }
        const CVector3D normal(m_pNormals[3 * i0], m_pNormals[3 * i0 + 1], m_pNormals[3 * i0 + 2]);
        // Records on which side the bitangent lies, so it need not be stored: mirrored texture
        // coordinates flip the sign. The first corner's normal decides for the whole triangle.
        const float handedness =
            CVector3D::SCross(normal, tangent) * bitangent < 0.0f ? -1.0f : 1.0f;
        const float packed = PackDirection(tangent.x, tangent.y, tangent.z, handedness);
        m_pTangents[i0] = m_pTangents[i1] = m_pTangents[i2] = packed;
    }
    // AddVertexAttrib appends, so repeating it on a later call would give the geometry a second
    // attribute of the same name.
    if (isNew)
        CGPUMeshManager::GetInstance()->AddVertexAttrib(m_nGeometryId, "tangentPkg",
                                                        static_cast<int>(m_nVertexCount), GL_FLOAT,
                                                        1, m_pTangents, 4);
}

bool CMesh::LoadSkin(STMemoryFile* source, const char* sourceName)
{
    const size_t at = ReadOffset(source);
    const size_t left = BytesLeft(source, at);
    size_t blockSize = 0;
    std::string why;
    if (!CheckSkinBlock(source->data + at, left, &blockSize, &why))
    {
        fprintf(stderr, "V7REngine: %s: mesh %s: %s\n", sourceName, m_szName, why.c_str());
        return false;
    }
    uint32_t k = 0;
    source->Read(&k, 4, 1);
    // A differing count is logged but not refused; the two loops below handle a surplus or a
    // shortage of records.
    if (k != m_nVertexCount)
        g_EngineLog.Write("---------------ERROR: Mesh (%s) difiere en numero de vertices con "
                          "skinning--------------\n",
                          m_szName);

    delete[] m_pSkinWeights;
    delete[] m_pSkinBones;
    m_pSkinWeights = NewZeroed<float>(m_nVertexCount);
    m_pSkinBones = NewZeroed<float>(m_nVertexCount);
    // Runs over the file's count, not the mesh's, to consume the full block at 32 bytes per
    // record. With 5 records and 3 vertices, the last 2 are read and dropped.
    for (uint32_t i = 0; i < k; ++i)
    {
        STSkinRecord record;
        source->Read(record.bones, 4, 4);
        source->Read(record.weights, 4, 4);
        if (i >= m_nVertexCount)
            continue; // no vertex of this mesh to carry it
        const STPackedSkin packed = PackSkinRecord(record.bones, record.weights);
        m_pSkinWeights[i] = packed.weights;
        m_pSkinBones[i] = packed.bones;
        // A fourth influence is not carried to the GPU, so a model that uses one is reported in
        // the log.
        if (packed.percentages[3] > 0)
            g_EngineLog.Write("Ignorado cuarto peso (%.02f), en malla: %s\n",
                              static_cast<double>(packed.percentages[3]), m_szName);
    }
    // Vertices the block has no record for follow their first bone entirely.
    for (uint32_t i = k; i < m_nVertexCount; ++i)
    {
        // With 2 records and 4 vertices, vertices 2 and 3 get weight 1 on bone 0, and the two 255
        // entries are paired with weight 0.
        m_pSkinWeights[i] = PackFloat3(1.0f, 0.0f, 0.0f);
        m_pSkinBones[i] = PackBytes3(0, 255, 255);
    }

    CGPUMeshManager* gpu = CGPUMeshManager::GetInstance();
    // Uploaded after both loops, once each vertex has its value. Each attribute is a single 4-byte
    // float per vertex holding several packed numbers.
    gpu->AddVertexAttrib(m_nGeometryId, "skinInfoBoneIPkg", static_cast<int>(m_nVertexCount),
                         GL_FLOAT, 1, m_pSkinBones, 4);
    gpu->AddVertexAttrib(m_nGeometryId, "skinInfoBoneWPkg", static_cast<int>(m_nVertexCount),
                         GL_FLOAT, 1, m_pSkinWeights, 4);
    // This changes the material rather than the mesh, so it also affects other meshes that use the
    // same material.
    CMaterialManager::GetInstance()->SetShaderType(m_nMaterial, SKINNED_SHADER_ID);
    return true;
}

void CMesh::Render(const CMatrix4x4* world, CSkeletonInstance* skeleton, int material,
                   float burning, float emergency, float extraBrightness)
{
    // The queue keeps the world pointer until FlushQueue, so the matrix must not be a temporary.
    // The cast is needed because GeometryInfo stores a non-const pointer.
    CGPUMeshManager::GetInstance()->QueueGeometry(
        m_nGeometryId, const_cast<CMatrix4x4*>(world), skeleton, material, m_fReceiveShadowFactor,
        m_fOutlineWidth, m_nToonShadeMode, burning, emergency, extraBrightness);
}

void CMesh::RenderDepth(const CMatrix4x4* world, CSkeletonInstance* skeleton)
{
    CGPUMeshManager::GetInstance()->DrawDepth(m_nGeometryId, world, skeleton);
}

void CMesh::DrawBoundingBox(const CMatrix4x4* world)
{
    CObb box;
    // The result goes into a local box, so m_Box stays in the mesh's own space and can be used
    // with another matrix next time.
    box.DeTransform(m_Box, *world);
    CV7REngineOGL::GetInstance()->DrawWireOBB(&box);
}
