// CV7REngineOGL: debug drawing, visibility questions, shadows' settings and text. The shapes,
// the shadow manager and the text queues come with their own work; until then those slots draw
// and queue nothing. The visibility questions are the view state's.
#include "device/V7REngineOGL.h"

#include "shared/maths/Obb.h"
#include "shared/maths/Plane.h"

void CV7REngineOGL::DrawWireOBB(const CObb* box) {}

void CV7REngineOGL::DrawVertices(const float* vertices, int count, const float* colour) {}

void CV7REngineOGL::DrawRay(const CRay* ray) {}

void CV7REngineOGL::DrawWireSphere(const CVector3D* centre, float radius, const float* colour,
                                   int segments, int rings)
{
}

// DrawLine, DrawTriangle and DebugPrint have empty bodies by design: the immediate caches
// (AddLine, AddFilledTriangle) and the text overlay are the ways to draw.
void CV7REngineOGL::DrawLine(const CVector3D* a, const CVector3D* b, const float* colour) {}

void CV7REngineOGL::AddLine(const CVector3D* a, const CVector3D* b, const float* colour) {}

void CV7REngineOGL::DrawTriangle(const CVector3D* a, const CVector3D* b, const CVector3D* c,
                                 const float* colour)
{
}

void CV7REngineOGL::AddFilledTriangle(const CVector3D* a, const CVector3D* b, const CVector3D* c,
                                      const float* colour)
{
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

int CV7REngineOGL::CreateFont(const char* face, int weight, bool italic, bool underline,
                              bool strikeout, int points, int* outIndex)
{
    // 2: the font cannot be made yet.
    return 2;
}

int CV7REngineOGL::CreateTextureFont(const char* texture, int* outIndex)
{
    // 2: the font cannot be made yet.
    return 2;
}

int CV7REngineOGL::PrintText(int font, float x, float y, float r, float g, float b,
                             const char* format, ...)
{
    return 0;
}

int CV7REngineOGL::PrintTextScaled(int font, float x, float y, float r, float g, float b, float a,
                                   float scale, const char* format, ...)
{
    return 0;
}

void CV7REngineOGL::SetShadowFrustum(float size, const CVector3D* direction,
                                     const CVector3D* centre)
{
}

void CV7REngineOGL::RestrictShadowCasters(float seconds) {}

IModel* CV7REngineOGL::GetShadowSphere()
{
    // Null until the shadow target exists.
    return nullptr;
}
