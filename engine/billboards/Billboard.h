/*
 * CBillboard: a textured quad that turns to face the camera. Every particle owns one: the
 * particle places and sizes it, and Draw turns its corners toward the camera and hands them to
 * the effects manager's particle caches. With lie flat set the quad lies horizontally, turned
 * only with the camera's heading (ground splats, rings).
 *
 * Vertex order: 0 lower left, 1 lower right, 2 upper left, 3 upper right, about the position.
 * The normal array carries the vertex colours (red, green, blue), as the particle caches do.
 */
#pragma once

#include "objects/DynamicGeometricObject.h"

class CBillboard : public CDynamicGeometricObject
{
  public:
    using CDynamicGeometricObject::Translate;

    CBillboard();
    ~CBillboard() override;

    // Material, place and texture rectangle; then the quad of the given size, in white.
    void Setup(const CVector3D* position, float width, float height, int material, float uMin,
               float vMin, float uMax, float vMax);
    // Faces the camera of the device's view matrix and adds the quad to a particle cache; with
    // ownCache the quad gets a cache of its own.
    virtual void Draw(float alpha, bool ownCache);
    // The quad of that size about the position, mapped with the stored texture rectangle.
    virtual void SetSize(float width, float height);
    // Maps the quad with another rectangle; the stored one is kept (SetSize brings it back).
    void SetUVRect(float uMin, float vMin, float uMax, float vMax);
    void SetColor(float red, float green, float blue, float alpha);

    // The unit quad.
    void BuildGeometry() override;
    // IMesh: moves the position.
    void Translate(const CVector3D* offset) override;

    // Turns the vertices toward the camera whose view matrix is given (its translation is
    // ignored) and places them at the position, into the transformed array.
    void FaceCamera(const CMatrix4x4& view);

    const float* GetTransformedVertices() const { return m_pTransformedPositions; }

    CVector3D m_Position{0.0f, 0.0f, 0.0f};
    float m_fColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fUV[4] = {0.0f, 0.0f, 1.0f, 1.0f}; // uMin, vMin, uMax, vMax
    unsigned char m_bLieFlat = 0;
    int m_nBillboardMaterial = NONE;

  protected:
    // The camera's inverse rotation, without its translation.
    static CMatrix4x4 CameraRotation(const CMatrix4x4& view);
    // Every vertex times rotation, then moved to the position.
    void PlaceVertices(const CMatrix4x4& rotation);
    void SetQuad(float left, float bottom, float right, float top);
    // Position and texture rectangle; then the unit quad of this kind and its size.
    void Place(const CVector3D* position, float width, float height, float uMin, float vMin,
               float uMax, float vMax);
};
