// CGeometricObject: owned CPU geometry, face normals and the draw of its stored copy.
#include "objects/GeometricObject.h"

#include "batch/BatchRenderer.h"
#include "shared/maths/Vector3D.h"

// The vertex, index and face arrays belong to the object and are released with delete[], so
// derived classes must allocate them with new[]. ComputeNormals reads the positions and face
// records, which have to be filled before it is called. Drawing does not touch these arrays: it
// passes the stored copy's id to the batch renderer.
CGeometricObject::CGeometricObject()
{
    m_nTag = 0;
}

CGeometricObject::~CGeometricObject()
{
    delete[] m_pPositions;
    delete[] m_pTexCoords;
    delete[] m_pNormals;
    delete[] m_pIndices;
    delete[] m_pFaces;
}

void CGeometricObject::ComputeNormals()
{
    if (m_pFaces == nullptr)
    {
        return;
    }
    delete[] m_pNormals;
    // Zeroed, because the loop below adds into it.
    m_pNormals = new float[3 * m_nVertexCount]();

    for (uint32_t f = 0; f < m_nTriangleCount; ++f)
    {
        STGeometryFace& face = m_pFaces[f];
        const float* a = m_pPositions + 3 * face.index[0];
        const float* b = m_pPositions + 3 * face.index[1];
        const float* c = m_pPositions + 3 * face.index[2];
        const CVector3D e1(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
        const CVector3D e2(c[0] - b[0], c[1] - b[1], c[2] - b[2]);
        CVector3D n;
        // The order of the two edges decides which side the normal points to; swapping them flips
        // it.
        n.Cross(e2, e1);
        n.Normalize();
        face.normal[0] = n.x;
        face.normal[1] = n.y;
        face.normal[2] = n.z;
        // Each face counts equally whatever its area, since its normal is already unit length. A
        // vertex shared by two coplanar faces with the same winding ends up with a normal of
        // length 2.
        for (uint32_t corner : face.index)
        {
            m_pNormals[3 * corner] += n.x;
            m_pNormals[3 * corner + 1] += n.y;
            m_pNormals[3 * corner + 2] += n.z;
        }
    }
}

void CGeometricObject::Render()
{
    if (m_nGeometryId != NONE)
    {
        CBatchRenderer::GetInstance()->DrawGeometry(m_nGeometryId, nullptr);
    }
}

void CGeometricObject::RenderDepth()
{
    if (m_nGeometryId != NONE)
    {
        CBatchRenderer::GetInstance()->DrawGeometryDepth(m_nGeometryId);
    }
}
