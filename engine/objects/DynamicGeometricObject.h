/*
 * CDynamicGeometricObject: CPU geometry with its own placement. The vertices are transformed
 * on the CPU when the placement changed (the dirty byte) and queued into the batch renderer's
 * world batches every frame.
 *
 * The world matrix is scale * (transform * translation), row vectors. Not every setter marks
 * the geometry for re-transformation: SetPosition, RotateBy and Transform change the matrices
 * but show only once Translate, SetRotation or SetScale sets the dirty byte.
 */
#pragma once

#include "objects/GeometricObject.h"
#include "shared/maths/Matrix4x4.h"

class CDynamicGeometricObject : public virtual IDynamicMesh, public CGeometricObject
{
  public:
    using IMesh::Translate;

    CDynamicGeometricObject();
    ~CDynamicGeometricObject() override;

    // IDynamicMesh.
    void Transform(const CMatrix4x4* m) override;
    void RotateBy(float x, float y, float z) override;
    void SetPosition(float x, float y, float z) override;
    void SetRotation(float x, float y, float z) override;
    CMatrix4x4* GetTransformMatrix() override;
    void Translate(float x, float y, float z) override;
    void SetScale(float x, float y, float z) override;
    void Stub7(int) override;
    void ComputeOBB(CObb* out) override;

    // IMesh: transformed when dirty, then queued into the world batches.
    void Render() override;
    void RenderDepth() override;

    // The transformed arrays for the current vertex count (after BuildGeometry).
    void AllocateTransformedArrays();
    // Recomputes the world matrix and the transformed vertices, and clears the dirty byte.
    void UpdateTransformed();

    CMatrix4x4 m_World;
    CMatrix4x4 m_Transform;
    CMatrix4x4 m_Translation; // only its translation row is used
    CMatrix4x4 m_Scale;       // only its diagonal is used
    float* m_pTransformedPositions = nullptr;
    float* m_pTransformedNormals = nullptr;
    unsigned char m_bDirty = 1;
    CMatrix4x4 m_Rotation; // scratch of RotateBy
    // The last angles given to RotateBy or the last position given to SetPosition.
    CVector3D m_LastVector{0.0f, 0.0f, 0.0f};
};
