/*
 * CViewProjection: the device's view and projection state. It keeps the viewport, the clip
 * planes, the projection mode and the nine matrices built from them, loads the modelview and
 * projection matrices into OpenGL, and answers the geometric questions of the device: the six
 * frustum planes, point visibility, the pick ray through a pixel and the pixel of a point.
 *
 * Projection modes: 0 perspective, 1 window pixels (y down), 2 orthographic. The projections
 * are left-handed with depth mapped to 0..1; the camera looks along +z of its direction.
 * Matrices are in OpenGL element order and points are row vectors (CMatrix4x4).
 */
#pragma once

#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Vector3D.h"

class CPlane;

constexpr int PROJECTION_PERSPECTIVE = 0;
constexpr int PROJECTION_PIXELS = 1;
constexpr int PROJECTION_ORTHOGRAPHIC = 2;
// ScreenToWorld: use the current projection mode.
constexpr int PROJECTION_CURRENT = 3;

class CViewProjection
{
  public:
    CViewProjection();

    // Resets everything to a viewport of width x height: clip planes 1 and 20000, identity
    // matrices, orthographic mode. 0, or 2 when the perspective cannot be built.
    int SetViewport(int width, int height);
    // rect: x, y, width, height; also the GL viewport.
    void SetViewportRect(const int* rect);
    // Near <= 0 becomes 0.01, far <= 1 becomes 1, and a far plane not beyond the near one
    // moves both to (far, far + 1). The GL matrices are not reloaded.
    void SetClipPlanes(float nearPlane, float farPlane);
    void SetProjectionMode(int mode);
    void SetView(const CVector3D& right, const CVector3D& up, const CVector3D& direction,
                 const CVector3D& position);
    void SetWorld(const CMatrix4x4& world);
    void SetZoom(float zoom);
    // fov is the vertical field of view in radians, aspect height / width. 0, or 2 when the
    // clip planes or the angle are too close to degenerate.
    int BuildPerspective(float fov, float aspect);
    void BuildScreenMatrices();
    void UpdateViewProjectionMatrix();
    void UpdateWorldViewProjectionMatrix();

    // The six planes in the order left, right, top, bottom, near, far, in the form
    // n . v + d = 0 with the normals pointing out of the frustum. Returns 0.
    int GetFrustumPlanes(CPlane* planes) const;
    // Frustum plane (a, b, c, d) number index: 0 left, 1 right, 2 top, 3 bottom, 4 near,
    // 5 far, normalised by the length of (a, b, c), the normal pointing out of the frustum.
    void GetFrustumPlane(int index, float* plane) const;
    // Strictly inside all six planes; a point on a plane is not visible.
    bool IsPointVisible(const CVector3D& point) const;
    // The ray through a pixel (window pixels, y down) for a mode, PROJECTION_CURRENT for the
    // current one.
    void ScreenToWorld(const int* pixel, CVector3D& origin, CVector3D& direction, int mode) const;
    // The pixel of a point, truncated toward zero. Points behind the camera are not told apart:
    // they come out mirrored.
    void WorldToScreen(const CVector3D& point, int* pixel) const;

    int GetProjectionMode() const { return m_nProjectionMode; }
    CMatrix4x4* GetViewMatrix() { return &m_View; }
    CMatrix4x4* GetWorldMatrix() { return &m_World; }

    // The mode's view and projection: pixel view and pixel projection in mode 1, the view and
    // the perspective or orthographic projection otherwise.
    const CMatrix4x4& GetModeView() const;
    const CMatrix4x4& GetModeProjection() const;

    int m_nWidth;
    int m_nHeight;
    float m_fOrthoWidth;
    float m_fOrthoHeight;
    float m_fNear;
    float m_fFar;
    int m_nProjectionMode;
    int m_nViewportX;
    int m_nViewportY;
    int m_nViewportWidth;
    int m_nViewportHeight;
    CMatrix4x4 m_PixelView;
    CMatrix4x4 m_View;
    CMatrix4x4 m_PixelProjection;
    CMatrix4x4 m_PerspectiveProjection;
    CMatrix4x4 m_OrthoProjection;
    CMatrix4x4 m_World;
    CMatrix4x4 m_ViewProjection;
    CMatrix4x4 m_WorldView;
    CMatrix4x4 m_WorldViewProjection;

  private:
    // Every matrix back to the identity.
    void ResetMatrices();
    void LoadModelView() const;
    void LoadProjection(const CMatrix4x4& projection) const;
};
