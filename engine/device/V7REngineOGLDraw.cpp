// CV7REngineOGL: debug drawing, visibility questions and shadows' settings. Debug lines and
// filled triangles go to the device's two immediate caches, coloured vertices and wire spheres
// to the batch renderer; the wire boxes, cylinders and boxes of the scene hand their edges to
// DrawLine, which draws nothing. The visibility questions are the view state's.
#include "device/V7REngineOGL.h"

#include "batch/BatchRenderer.h"
#include "batch/DebugDraw.h"
#include "batch/VertexCache.h"
#include "shadows/ShadowManager.h"
#include "shared/maths/Obb.h"
#include "shared/maths/Plane.h"
#include "shared/maths/Ray.h"
#include "shared/maths/Vector3D.h"

#include <GL/glew.h>

void CV7REngineOGL::DrawWireOBB(const CObb* box) {}

void CV7REngineOGL::DrawVertices(const float* vertices, int count, const float* colour)
{
    CBatchRenderer::GetInstance()->AddColouredVertices(count, vertices, colour);
}

void CV7REngineOGL::DrawRay(const CRay* ray)
{
    if (ray == nullptr)
    {
        return;
    }
    // At once, in whatever state the caller left.
    const CVector3D end = ray->origin + ray->direction * 500.0f;
    glBegin(GL_LINES);
    glVertex3f(ray->origin.x, ray->origin.y, ray->origin.z);
    glVertex3f(end.x, end.y, end.z);
    glEnd();
}

void CV7REngineOGL::DrawWireSphere(const CVector3D* centre, float radius, const float* colour,
                                   int segments, int rings)
{
    if (centre != nullptr)
    {
        QueueWireSphere(*CBatchRenderer::GetInstance(), *centre, radius, colour, segments, rings);
    }
}

// DrawLine, DrawTriangle and DebugPrint have empty bodies by design: the immediate caches
// (AddLine, AddFilledTriangle) and the text overlay are the ways to draw.
void CV7REngineOGL::DrawLine(const CVector3D* a, const CVector3D* b, const float* colour) {}

void CV7REngineOGL::AddLine(const CVector3D* a, const CVector3D* b, const float* colour)
{
    if (m_pLineCache != nullptr && a != nullptr && b != nullptr)
    {
        m_pLineCache->AddLine(*a, *b, colour);
    }
}

void CV7REngineOGL::DrawTriangle(const CVector3D* a, const CVector3D* b, const CVector3D* c,
                                 const float* colour)
{
}

void CV7REngineOGL::AddFilledTriangle(const CVector3D* a, const CVector3D* b, const CVector3D* c,
                                      const float* colour)
{
    if (m_pTriangleCache != nullptr && a != nullptr && b != nullptr && c != nullptr)
    {
        m_pTriangleCache->AddTriangle(*a, *b, *c, colour);
    }
}

void CV7REngineOGL::DrawWireBox(const CVector3D* position, const CVector3D* rotation,
                                const CVector3D* size, const float* colour)
{
}

void CV7REngineOGL::DrawWireCylinder(const CVector3D* position, const CVector3D* rotation,
                                     float radius, float height, const float* colour)
{
}

void CV7REngineOGL::DebugPrint(int font, float x, float y, float r, float g, float b, float a,
                               float scale, const char* format, ...)
{
}

void CV7REngineOGL::GetFrustumPlanes(CPlane* out)
{
    m_ViewProjection.GetFrustumPlanes(out);
}

bool CV7REngineOGL::IsPointVisible(const CVector3D* point)
{
    return m_ViewProjection.IsPointVisible(*point);
}

bool CV7REngineOGL::IsOBBVisible(const CObb* box)
{
    // A box reaching into the frustum counts as visible.
    CPlane planes[6];
    m_ViewProjection.GetFrustumPlanes(planes);
    return box->Cull(planes, 6) != CULL_OUTSIDE;
}

void CV7REngineOGL::ScreenToWorld(const int* pixel, CVector3D* origin, CVector3D* direction,
                                  int mode)
{
    m_ViewProjection.ScreenToWorld(pixel, *origin, *direction, mode);
}

void CV7REngineOGL::WorldToScreen(const CVector3D* point, int* pixelXY)
{
    m_ViewProjection.WorldToScreen(*point, pixelXY);
}

void CV7REngineOGL::SetShadowFrustum(float size, const CVector3D* direction,
                                     const CVector3D* centre)
{
    CShadowManager::GetInstance()->SetShadowFrustum(size, direction, centre);
}

void CV7REngineOGL::RestrictShadowCasters(float seconds)
{
    CShadowManager::GetInstance()->SetRestrictTime(seconds);
}

IModel* CV7REngineOGL::GetShadowSphere()
{
    // Null until the shadow target exists.
    return CShadowManager::HasInstance() ? CShadowManager::GetInstance()->GetShadowSphere()
                                         : nullptr;
}
