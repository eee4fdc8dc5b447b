// CDynamicGeometricObject: placement matrices, CPU transform and the per-frame queue.
#include "objects/DynamicGeometricObject.h"

#include "batch/BatchRenderer.h"
#include "shared/maths/Obb.h"

// The setters change separate scale, transform and translation matrices; Render combines them and
// refills the transformed arrays when the dirty byte is set, then queues the result. The source
// arrays of the base class are only read, so each rebuild starts from the original vertices and
// errors do not build up. AllocateTransformedArrays has to run once the vertex count is known,
// because Render draws nothing without its position array.
CDynamicGeometricObject::CDynamicGeometricObject()
{
    m_World.Identity();
    m_Transform.Identity();
    m_Translation.Identity();
    m_Scale.Identity();
    m_Rotation.Identity();
}

CDynamicGeometricObject::~CDynamicGeometricObject()
{
    delete[] m_pTransformedPositions;
    delete[] m_pTransformedNormals;
}

void CDynamicGeometricObject::Transform(const CMatrix4x4* m)
{
    // Multiplying on the right makes the new matrix act after what m_Transform already holds, so
    // repeated calls accumulate.
    m_Transform = m_Transform * *m;
}

void CDynamicGeometricObject::RotateBy(float x, float y, float z)
{
    m_LastVector.Set(x, y, z);
    m_Rotation.Rota(x, y, z);
    m_Transform = m_Transform * m_Rotation;
}

void CDynamicGeometricObject::SetPosition(float x, float y, float z)
{
    m_LastVector.Set(x, y, z);
    m_Translation.Translate(x, y, z);
}

void CDynamicGeometricObject::SetRotation(float x, float y, float z)
{
    // The angles go straight into m_Transform, whereas RotateBy builds its turn in m_Rotation and
    // multiplies it on.
    m_Transform.Rota(x, y, z);
    m_bDirty = 1;
}

CMatrix4x4* CDynamicGeometricObject::GetTransformMatrix()
{
    return &m_Transform;
}

void CDynamicGeometricObject::Translate(float x, float y, float z)
{
    m_Translation.Translate(x, y, z);
    m_bDirty = 1;
}

void CDynamicGeometricObject::SetScale(float x, float y, float z)
{
    // Elements 0, 5 and 10 are the diagonal. New factors replace the earlier ones instead of
    // multiplying them.
    m_Scale.m[0] = x;
    m_Scale.m[5] = y;
    m_Scale.m[10] = z;
    m_bDirty = 1;
}

void CDynamicGeometricObject::Stub7(int) {}

void CDynamicGeometricObject::ComputeOBB(CObb* out)
{
    // The box of the untransformed vertices. Its axes are the unit axes themselves: a flat quad
    // has no extent along one of them, and normalising that zero difference would leave a zero
    // axis.
    CVector3D low(0.0f, 0.0f, 0.0f);
    CVector3D high(0.0f, 0.0f, 0.0f);
    if (m_nVertexCount > 0 && m_pPositions != nullptr)
    {
        // Starting from the first vertex keeps the origin out of the box: x values from 2 to 6
        // give a half extent of 2 and a centre of 4, where starting from zero would give 3 and 3.
        // With no vertices the box is a point at the origin.
        low.Set(m_pPositions[0], m_pPositions[1], m_pPositions[2]);
        high = low;
        for (uint32_t i = 1; i < m_nVertexCount; ++i)
        {
            const float* p = m_pPositions + 3 * i;
            low.Set(p[0] < low.x ? p[0] : low.x, p[1] < low.y ? p[1] : low.y,
                    p[2] < low.z ? p[2] : low.z);
            high.Set(p[0] > high.x ? p[0] : high.x, p[1] > high.y ? p[1] : high.y,
                     p[2] > high.z ? p[2] : high.z);
        }
    }
    out->extent[0] = (high.x - low.x) / 2.0f;
    out->extent[1] = (high.y - low.y) / 2.0f;
    out->extent[2] = (high.z - low.z) / 2.0f;
    out->centre.Set((high.x + low.x) / 2.0f, (high.y + low.y) / 2.0f, (high.z + low.z) / 2.0f);
    out->axis[0].Set(1.0f, 0.0f, 0.0f);
    out->axis[1].Set(0.0f, 1.0f, 0.0f);
    out->axis[2].Set(0.0f, 0.0f, 1.0f);
}

void CDynamicGeometricObject::AllocateTransformedArrays()
{
    // Freeing the old pair lets this be called again after the vertex count changes, which is
    // needed when it grows, as UpdateTransformed writes up to the current count. The new arrays
    // hold zeros until the dirty byte makes the next Render fill them.
    delete[] m_pTransformedPositions;
    delete[] m_pTransformedNormals;
    m_pTransformedPositions = new float[3 * m_nVertexCount]();
    m_pTransformedNormals = new float[3 * m_nVertexCount]();
    m_bDirty = 1;
}

void CDynamicGeometricObject::UpdateTransformed()
{
    // With row vectors the leftmost matrix acts first, so the translation is not scaled: x = 1
    // with scale 2, no rotation and a translation of 5 lands at 7, not 12.
    m_World = m_Scale * (m_Transform * m_Translation);
    if (m_pTransformedPositions != nullptr && m_pPositions != nullptr)
    {
        for (uint32_t i = 0; i < m_nVertexCount; ++i)
        {
            const float* p = m_pPositions + 3 * i;
            const CVector3D t = m_World * SIMPLE_VERTEX{p[0], p[1], p[2]};
            m_pTransformedPositions[3 * i] = t.x;
            m_pTransformedPositions[3 * i + 1] = t.y;
            m_pTransformedPositions[3 * i + 2] = t.z;
        }
    }
    // Normals are directions: they turn and scale with the object but do not move with it.
    // Geometry without normals has none to transform.
    if (m_pTransformedNormals != nullptr && m_pNormals != nullptr)
    {
        for (uint32_t i = 0; i < m_nVertexCount; ++i)
        {
            const float* n = m_pNormals + 3 * i;
            CVector3D t(n[0], n[1], n[2]);
            t.RotateWith(m_World);
            m_pTransformedNormals[3 * i] = t.x;
            m_pTransformedNormals[3 * i + 1] = t.y;
            m_pTransformedNormals[3 * i + 2] = t.z;
        }
    }
    m_bDirty = 0;
}

void CDynamicGeometricObject::Render()
{
    if (m_bDirty)
    {
        UpdateTransformed();
    }
    if (m_pTransformedPositions == nullptr)
    {
        return;
    }
    // The transformed normal array exists even for geometry without normals, but then holds only
    // zeros, so null is passed in its place.
    CBatchRenderer::GetInstance()->QueueGeometry(
        m_nVertexCount, m_pTransformedPositions,
        m_pNormals != nullptr ? m_pTransformedNormals : nullptr, m_nIndexCount, m_pIndices,
        m_pTexCoords, m_nMaterial, GetTag(), 3, 3);
}

void CDynamicGeometricObject::RenderDepth()
{
    CGeometricObject::RenderDepth();
}
