/*
 * CViewProjection: viewport, clip planes, the three projections and the picking maths.
 *
 * Sizes are kept as int pixels, but every ratio of them (the aspect, the pick ray's pixel
 * fractions) is taken in float: an int division would give an aspect of 0 and a pick ray that
 * jumps from pixel to pixel.
 */
#include "view/ViewProjection.h"

#include "shared/maths/Plane.h"

#include <GL/glew.h>

#include <climits>
#include <cmath>

namespace
{

// Vertical angle in radians, about 46 degrees. SetViewport and SetViewportRect both build the
// perspective with it, so an angle passed to BuildPerspective lasts only until the next call of
// either.
constexpr float DEFAULT_FOV = 0.8f;

// Float to int, truncated toward zero; values beyond the int range (a point in the camera's
// plane divides by zero) are clamped instead of being undefined.
int TruncateToInt(float value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // 2147483520 is the largest float below 2^31. The next float up is 2^31 itself, which an int
    // cannot hold.
    if (value >= 2147483520.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

CViewProjection::CViewProjection()
    : m_nWidth(0), m_nHeight(0), m_fOrthoWidth(0.0f), m_fOrthoHeight(0.0f), m_fNear(1.0f),
      m_fFar(20000.0f), m_nProjectionMode(PROJECTION_PERSPECTIVE), m_nViewportX(0), m_nViewportY(0),
      m_nViewportWidth(0), m_nViewportHeight(0)
{
    ResetMatrices();
}

const CMatrix4x4& CViewProjection::GetModeView() const
{
    // Perspective and orthographic modes share the camera's view; window pixels have a view of
    // their own that ignores the camera.
    return m_nProjectionMode == PROJECTION_PIXELS ? m_PixelView : m_View;
}

const CMatrix4x4& CViewProjection::GetModeProjection() const
{
    switch (m_nProjectionMode)
    {
    case PROJECTION_PIXELS:
        return m_PixelProjection;
    case PROJECTION_ORTHOGRAPHIC:
        return m_OrthoProjection;
    // An unknown mode counts as perspective here.
    default:
        return m_PerspectiveProjection;
    }
}

// Sends m_WorldView as it stands, so callers must refresh it from m_World and the mode's view
// first.
void CViewProjection::LoadModelView() const
{
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m_WorldView.m);
}

void CViewProjection::LoadProjection(const CMatrix4x4& projection) const
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.m);
    // Back to the modelview stack, so that matrix calls made afterwards do not change the
    // projection by accident.
    glMatrixMode(GL_MODELVIEW);
}

void CViewProjection::ResetMatrices()
{
    m_PixelView.Identity();
    m_View.Identity();
    m_PixelProjection.Identity();
    m_PerspectiveProjection.Identity();
    m_OrthoProjection.Identity();
    m_World.Identity();
    m_ViewProjection.Identity();
    m_WorldView.Identity();
    m_WorldViewProjection.Identity();
}

int CViewProjection::SetViewport(int width, int height)
{
    m_fNear = 1.0f;
    m_fFar = 20000.0f;
    m_nWidth = width;
    m_nHeight = height;
    m_nViewportX = 0;
    m_nViewportY = 0;
    m_nViewportWidth = width;
    m_nViewportHeight = height;
    // Must come before the projections are built, since it wipes them too.
    ResetMatrices();

    if (BuildPerspective(DEFAULT_FOV, static_cast<float>(height) / static_cast<float>(width)) != 0)
        return 2;

    // The orthographic extents start as the viewport size; render targets set their own.
    m_fOrthoWidth = static_cast<float>(width);
    m_fOrthoHeight = static_cast<float>(height);
    // An 800 pixel width gives 2 / 800 = 0.0025, so x from -400 to 400 fills clip space from -1 to
    // 1. Elements 10 and 14 map depth the same way: z = near gives 0 and z = far gives 1.
    m_OrthoProjection.m[0] = 2.0f / m_fOrthoWidth;
    m_OrthoProjection.m[5] = 2.0f / m_fOrthoHeight;
    m_OrthoProjection.m[10] = 1.0f / (m_fFar - m_fNear);
    m_OrthoProjection.m[14] = m_fNear / (m_fNear - m_fFar);
    m_OrthoProjection.m[15] = 1.0f;

    const int rect[4] = {0, 0, width, height};
    // Divides by the orthographic extents, so these have to be set by now.
    SetViewportRect(rect);
    SetProjectionMode(PROJECTION_ORTHOGRAPHIC);
    return 0;
}

void CViewProjection::SetViewportRect(const int* rect)
{
    m_nViewportX = rect[0];
    m_nViewportY = rect[1];
    m_nViewportWidth = rect[2];
    m_nViewportHeight = rect[3];
    // The aspect of the rectangle's own size: its origin has no bearing on its shape.
    const float aspect =
        static_cast<float>(m_nViewportHeight) / static_cast<float>(m_nViewportWidth);
    // The orthographic scale follows the stored extents, not the rectangle: a smaller rectangle
    // shows the same stretch of world at a smaller size.
    m_OrthoProjection.m[0] = 2.0f / m_fOrthoWidth;
    m_OrthoProjection.m[5] = 2.0f / m_fOrthoHeight;
    UpdateViewProjectionMatrix();
    BuildPerspective(DEFAULT_FOV, aspect);
    // OpenGL measures the rectangle's y from the bottom edge of the window, unlike the y-down
    // pixels of ScreenToWorld and WorldToScreen.
    glViewport(m_nViewportX, m_nViewportY, m_nViewportWidth, m_nViewportHeight);
}

void CViewProjection::SetClipPlanes(float nearPlane, float farPlane)
{
    m_fNear = nearPlane;
    m_fFar = farPlane;
    if (m_fNear <= 0.0f)
        m_fNear = 0.01f;
    if (m_fFar <= 1.0f)
        m_fFar = 1.0f;
    // Keeps far - near above zero for the divisions below. Planes of 50 and 10 end up as 10 and
    // 11.
    if (m_fFar <= m_fNear)
    {
        m_fNear = m_fFar;
        m_fFar = m_fFar + 1.0f;
    }
    BuildScreenMatrices();
    m_OrthoProjection.m[10] = 1.0f / (m_fFar - m_fNear);
    m_OrthoProjection.m[14] = m_fNear / (m_fNear - m_fFar);
    // Only the two depth elements are replaced, so the perspective keeps its angle and aspect.
    // They equal those of BuildPerspective: z = near gives depth 0 and z = far gives 1 after the
    // division by w.
    m_PerspectiveProjection.m[10] = m_fFar / (m_fFar - m_fNear);
    m_PerspectiveProjection.m[14] = -m_fNear * m_fFar / (m_fFar - m_fNear);
}

int CViewProjection::BuildPerspective(float fov, float aspect)
{
    // Both checks come before the first write, so a failed call leaves the previous perspective in
    // place.
    if (std::fabs(m_fFar - m_fNear) < 0.01f)
        return 2;
    const float s = std::sin(fov / 2.0f);
    if (std::fabs(s) < 0.01f)
        return 2;
    // The cotangent of half the angle: for 0.8 it is about 2.365. With an aspect of 600 / 800 the
    // x scale becomes about 1.774, which keeps squares square on the wider axis.
    const float c = std::cos(fov / 2.0f) / s;
    CMatrix4x4& p = m_PerspectiveProjection;
    for (float& e : p.m)
        e = 0.0f;
    p.m[0] = c * aspect;
    p.m[5] = c;
    p.m[10] = m_fFar / (m_fFar - m_fNear);
    // Copies the view depth into w, so the division by w shrinks things with distance. Element 15
    // stays 0 for the same reason.
    p.m[11] = 1.0f;
    p.m[14] = -p.m[10] * m_fNear;
    return 0;
}

void CViewProjection::BuildScreenMatrices()
{
    // Window pixels, y down, with the origin at the top-left corner. The halves are whole
    // pixels so that pixel centres stay where sprites expect them.
    m_PixelView.Identity();
    // Flips y. In an 800 x 600 window, pixel (0, 0) moves to (-400, 300), which the projection
    // below scales to (-1, 1), the top-left corner of clip space.
    m_PixelView.m[5] = -1.0f;
    m_PixelView.m[12] = static_cast<float>(m_nWidth / 2 - m_nWidth);
    m_PixelView.m[13] = static_cast<float>(m_nHeight - m_nHeight / 2);
    // Puts sprites drawn at z = 0 just behind the near plane, where they are not clipped.
    m_PixelView.m[14] = m_fNear + 0.1f;

    m_PixelProjection.Identity();
    m_PixelProjection.m[0] = 2.0f / static_cast<float>(m_nWidth);
    m_PixelProjection.m[5] = 2.0f / static_cast<float>(m_nHeight);
    m_PixelProjection.m[10] = 1.0f / (m_fFar - m_fNear);
    m_PixelProjection.m[14] = -m_fNear / (m_fFar - m_fNear);
}

void CViewProjection::UpdateViewProjectionMatrix()
{
    // Points are row vectors, so the matrix applied first stands on the left: view, then
    // projection.
    m_ViewProjection = GetModeView() * GetModeProjection();
}

void CViewProjection::UpdateWorldViewProjectionMatrix()
{
    m_WorldViewProjection = m_World * m_ViewProjection;
}

void CViewProjection::SetProjectionMode(int mode)
{
    m_nProjectionMode = mode;
    // The mode also selects the view, so the world-view matrix has to follow a change of mode.
    m_WorldView = m_World * GetModeView();
    UpdateViewProjectionMatrix();
    UpdateWorldViewProjectionMatrix();
    if (mode == PROJECTION_PIXELS)
    {
        BuildScreenMatrices();
        LoadModelView();
        LoadProjection(m_PixelProjection);
        return;
    }
    if (mode == PROJECTION_ORTHOGRAPHIC)
    {
        // SetZoom overwrites these elements, so choosing the mode again drops the zoom and returns
        // to the stored extents. The combined matrix was made from the old elements above and is
        // therefore built a second time.
        m_OrthoProjection.m[0] = 2.0f / m_fOrthoWidth;
        m_OrthoProjection.m[5] = 2.0f / m_fOrthoHeight;
        m_OrthoProjection.m[10] = 1.0f / (m_fFar - m_fNear);
        m_OrthoProjection.m[14] = m_fNear / (m_fNear - m_fFar);
        m_OrthoProjection.m[15] = 1.0f;
        UpdateViewProjectionMatrix();
    }
    LoadModelView();
    LoadProjection(GetModeProjection());
}

void CViewProjection::SetView(const CVector3D& right, const CVector3D& up,
                              const CVector3D& direction, const CVector3D& position)
{
    // The axes fill the columns and the translation is minus the position measured along each of
    // them. This inverts the camera's placement only if the axes are perpendicular unit vectors. A
    // camera at (0, 0, -10) looking along +z gets v[14] = 10, so the world origin lies at depth
    // 10.
    float* v = m_View.m;
    v[0] = right.x;
    v[4] = right.y;
    v[8] = right.z;
    v[12] = -(right * position);
    v[1] = up.x;
    v[5] = up.y;
    v[9] = up.z;
    v[13] = -(up * position);
    v[2] = direction.x;
    v[6] = direction.y;
    v[10] = direction.z;
    v[14] = -(direction * position);
    v[3] = 0.0f;
    v[7] = 0.0f;
    v[11] = 0.0f;
    v[15] = 1.0f;
    // In pixel mode this picks the pixel view, so the new camera view is stored but has no effect
    // until another mode is set.
    m_WorldView = m_World * GetModeView();
    LoadModelView();
    UpdateViewProjectionMatrix();
    UpdateWorldViewProjectionMatrix();
}

void CViewProjection::SetWorld(const CMatrix4x4& world)
{
    m_World = world;
    UpdateWorldViewProjectionMatrix();
    m_WorldView = m_World * GetModeView();
    LoadModelView();
}

void CViewProjection::SetZoom(float zoom)
{
    if (m_nProjectionMode == PROJECTION_ORTHOGRAPHIC)
    {
        m_fNear = 0.1f;
        // Zoom works from the viewport size, not the orthographic extents. At zoom 2 an 800 pixel
        // viewport spans 400 world units. The GL projection is not reloaded here.
        m_OrthoProjection.m[0] = 2.0f / static_cast<float>(m_nViewportWidth) * zoom;
        m_OrthoProjection.m[5] = 2.0f / static_cast<float>(m_nViewportHeight) * zoom;
        m_OrthoProjection.m[10] = 1.0f / (m_fFar - 0.1f);
        m_OrthoProjection.m[14] = 0.1f / (0.1f - m_fFar);
        m_OrthoProjection.m[15] = 1.0f;
        m_ViewProjection = m_View * m_OrthoProjection;
    }
    else if (m_nProjectionMode == PROJECTION_PERSPECTIVE)
    {
        // Only the stored value: the perspective keeps the near plane of the last
        // SetClipPlanes until the next one.
        m_fNear = 0.1f;
    }
}

void CViewProjection::GetFrustumPlane(int index, float* plane) const
{
    // Each plane is -(a r3 + b rk) with the rows r of the view-projection matrix.
    struct STFrustumRow
    {
        float a;
        float b;
        int k;
    };
    // A point is inside while -w < x < w, -w < y < w and 0 < z < w. The near row has a = 0 because
    // depth starts at 0 rather than at -w.
    static const STFrustumRow ROWS[6] = {
        {1.0f, 1.0f, 0},  // left
        {1.0f, -1.0f, 0}, // right
        {1.0f, -1.0f, 1}, // top
        {1.0f, 1.0f, 1},  // bottom
        {0.0f, 1.0f, 2},  // near
        {1.0f, -1.0f, 2}, // far
    };
    // An index out of range gives the far plane.
    const STFrustumRow& row = ROWS[index >= 0 && index < 6 ? index : 5];
    const float* m = m_ViewProjection.m;
    // The elements i * 4 + k hold what each coordinate adds to clip component k. With an identity
    // matrix the left plane is (-1, 0, 0, -1): negative at the origin, which is inside, and zero
    // at x = -1.
    for (int i = 0; i < 4; ++i)
        plane[i] = -(row.a * m[i * 4 + 3] + row.b * m[i * 4 + row.k]);
    const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    // A plane without a normal is left unscaled to avoid dividing by zero.
    if (length > 0.0f)
    {
        for (int i = 0; i < 4; ++i)
            plane[i] /= length;
    }
}

int CViewProjection::GetFrustumPlanes(CPlane* planes) const
{
    for (int i = 0; i < 6; ++i)
    {
        float p[4];
        GetFrustumPlane(i, p);
        const CVector3D normal(p[0], p[1], p[2]);
        // Stored as n . v + d = 0, with the point of the plane nearest the origin.
        planes[i].Set(normal, normal * -p[3], p[3]);
    }
    return 0;
}

bool CViewProjection::IsPointVisible(const CVector3D& point) const
{
    for (int i = 0; i < 6; ++i)
    {
        float p[4];
        GetFrustumPlane(i, p);
        // The normals point outwards, so zero or more means on or beyond the plane.
        if (p[0] * point.x + p[1] * point.y + p[2] * point.z + p[3] >= 0.0f)
            return false;
    }
    return true;
}

void CViewProjection::ScreenToWorld(const int* pixel, CVector3D& origin, CVector3D& direction,
                                    int mode) const
{
    if (mode == PROJECTION_CURRENT)
        mode = m_nProjectionMode;
    const CMatrix4x4* projection = &m_PerspectiveProjection;
    if (mode == PROJECTION_ORTHOGRAPHIC)
        projection = &m_OrthoProjection;
    else if (mode == PROJECTION_PIXELS)
        projection = &m_PixelProjection;

    // Undoes the projection: pixel to -1..1, then divided by the scale, giving a point at view
    // depth 1. Pixel (0, 0) of an 800 x 600 window with scales 1.774 and 2.365 gives about
    // (-0.564, 0.423).
    const float sx = (static_cast<float>(pixel[0]) * 2.0f / static_cast<float>(m_nWidth) - 1.0f) /
                     projection->m[0];
    const float sy = -(static_cast<float>(pixel[1]) * 2.0f / static_cast<float>(m_nHeight) - 1.0f) /
                     projection->m[5];
    const float sz = 1.0f;

    CMatrix4x4 inverse;
    inverse.InverseOf(m_View);
    if (m_nProjectionMode == PROJECTION_ORTHOGRAPHIC)
    {
        // Orthographic rays are parallel: the pixel moves the origin, and the direction is the
        // camera's own.
        const CVector3D p(sx, sy, 1.0f);
        const float* i = inverse.m;
        origin.Set(p.x * i[0] + p.y * i[4] + p.z * i[8] + i[12],
                   p.x * i[1] + p.y * i[5] + p.z * i[9] + i[13],
                   p.x * i[2] + p.y * i[6] + p.z * i[10] + i[14]);
        direction.Set(m_View.m[2], m_View.m[6], m_View.m[10]);
        return;
    }
    CVector3D d(sx, sy, sz);
    // Perspective rays all start at the camera, whose position is the translation of the inverse
    // view; the pixel only changes the direction.
    d.RotateWith(inverse);
    d.Normalize();
    direction = d;
    origin.Set(inverse.m[12], inverse.m[13], inverse.m[14]);
}

void CViewProjection::WorldToScreen(const CVector3D& point, int* pixel) const
{
    // Relies on m_ViewProjection being current.
    const float* m = m_ViewProjection.m;
    int w = m_nViewportWidth;
    int h = m_nViewportHeight;
    if (m_nProjectionMode == PROJECTION_PIXELS)
    {
        w = m_nWidth;
        h = m_nHeight;
    }
    const float x = point.x;
    const float y = point.y;
    const float z = point.z;
    // The reciprocal of w. It is infinite for a point in the camera's plane, which TruncateToInt
    // then copes with.
    const float q = 1.0f / (m[3] * x + m[7] * y + m[11] * z + m[15]);
    const float px =
        ((m[0] * x + m[4] * y + m[8] * z + m[12]) * q + 1.0f) * static_cast<float>(w / 2);
    // Flips y: in a 600 pixel high viewport, 0.5 in clip space becomes 0.5 * 300 = 150. The
    // rectangle's origin is not added, so pixels count from its own top-left corner.
    const float py =
        (1.0f - q * (m[1] * x + m[5] * y + m[9] * z + m[13])) * static_cast<float>(h / 2);
    pixel[0] = TruncateToInt(px);
    pixel[1] = TruncateToInt(py);
}
