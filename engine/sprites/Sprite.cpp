// CSprite: the pixel quad, its rotation and hit test, and its three ways of being drawn.
#include "sprites/Sprite.h"

#include "batch/BatchRenderer.h"
#include "device/V7REngineOGL.h"
#include "skins/SkinManager.h"

#include <GL/glew.h>

#include <cmath>

namespace
{
// Two triangles over the corners 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
const uint32_t kSpriteIndices[6] = {2, 1, 0, 3, 1, 2};

void ScreenSize(float* width, float* height)
{
    CV7REngineOGL::GetInstance()->GetScreenSizeF(width, height);
}

void SetVertex(float* v, float x, float y, float z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}
} // namespace

// The skin is settled first, then the place, size and texture part, because BuildGeometry reads
// those fields. The two skin calls differ only in whether colours are given.
CSprite::CSprite(float x, float y, float width, float height, const char* texture,
                 const float* colour, const float* uvRect, int blendMode)
{
    CSkinManager* skins = CSkinManager::GetInstance();
    int skin = SKIN_NONE;
    if (colour == nullptr)
    {
        skins->CreateTexturedSkin(texture, &skin);
    }
    else
    {
        // The one given colour serves as ambient, diffuse and emission alike; only the specular
        // colour is fixed here.
        const float specular[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        skins->CreateSkinWithColours(colour, colour, colour, specular, 1.0f, texture, &skin);
    }
    m_nGeometryId = skin;

    m_fX = x;
    m_fY = y;
    m_fWidth = width;
    m_fHeight = height;
    if (uvRect != nullptr)
    {
        for (int i = 0; i < 4; ++i)
        {
            m_fTexRect[i] = uvRect[i];
        }
    }
    else
    {
        m_fTexRect[0] = 0.0f;
        m_fTexRect[1] = 0.0f;
        m_fTexRect[2] = 1.0f;
        m_fTexRect[3] = 1.0f;
    }

    BuildGeometry();

    // The mode is written into the skin's own record, so it replaces the mode the skin was created
    // with. When no record comes back for the index, the sprite is still built and the mode is
    // dropped.
    if (V7R_SKIN* record = skins->GetSkin(skin))
    {
        record->blendMode = blendMode;
    }
}

// The arrays belong to the geometric object, which frees them.
CSprite::~CSprite() = default;

// Replaces all three arrays, so each pointer must be null or own its array on entry. The texture
// coordinates start again from m_fTexRect, which discards earlier scrolling.
void CSprite::BuildGeometry()
{
    m_nVertexCount = 4;
    m_nIndexCount = 6;
    delete[] m_pPositions;
    delete[] m_pTexCoords;
    delete[] m_pIndices;
    m_pPositions = new float[12];
    m_pTexCoords = new float[8];
    m_pIndices = new uint32_t[6];
    for (int i = 0; i < 6; ++i)
    {
        m_pIndices[i] = kSpriteIndices[i];
    }

    BuildCorners();

    // The rectangle holds a size, not a far corner: {0.5, 0.25, 0.25, 0.5} gives u from 0.5 to
    // 0.75 and v from 0.25 to 0.75.
    const float u = m_fTexRect[0];
    const float v = m_fTexRect[1];
    const float u1 = u + m_fTexRect[2];
    const float v1 = v + m_fTexRect[3];
    const float uv[8] = {u, v, u1, v, u, v1, u1, v1};
    for (int i = 0; i < 8; ++i)
    {
        m_pTexCoords[i] = uv[i];
    }
}

// Writes into the existing position array, so BuildGeometry must have allocated it. On a 1000 by
// 800 screen, x 0.1, y 0.25, width 0.2 and height 0.5 give left 100, top 200, right 300 and bottom
// 600.
void CSprite::BuildCorners()
{
    float sw, sh;
    ScreenSize(&sw, &sh);
    const float left = sw * m_fX;
    const float top = sh * m_fY;
    const float right = sw * m_fWidth + left;
    const float bottom = sh * m_fHeight + top;
    SetVertex(m_pPositions + 0, left, top, m_fDepth);
    SetVertex(m_pPositions + 3, right, top, m_fDepth);
    SetVertex(m_pPositions + 6, left, bottom, m_fDepth);
    SetVertex(m_pPositions + 9, right, bottom, m_fDepth);
}

void CSprite::SetPosition(float x, float y)
{
    m_fX = x;
    m_fY = y;
    BuildCorners();
}

void CSprite::SetSize(float width, float height)
{
    m_fWidth = width;
    m_fHeight = height;
    // From the stored corner rather than from vertex 0, which is a turned corner after a
    // rotation and would skew the rectangle.
    BuildCorners();
}

// The angle is absolute: corners are worked out afresh from the stored place and size, so repeated
// calls do not add up. Turning is done in pixels around the centre, which keeps the angles right
// on a screen that is not square.
void CSprite::SetRotation(float radians)
{
    float sw, sh;
    ScreenSize(&sw, &sh);
    const float hw = sw * m_fWidth / 2.0f;
    const float hh = sh * m_fHeight / 2.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
    for (int i = 0; i < 4; ++i)
    {
        const float cx = corners[i][0];
        const float cy = corners[i][1];
        // For a 200 by 100 pixel sprite at the origin turned by a quarter circle, corner 0 goes
        // from (-100, -50) to (50, -100) about the centre, and so to (150, -50) on the screen.
        SetVertex(m_pPositions + 3 * i, c * cx - s * cy + hw + sw * m_fX,
                  c * cy + s * cx + hh + sh * m_fY, m_fDepth);
    }
    m_fRotation = radians;
}

// In screen fractions. Rotation turns around this point, so the result holds for a turned sprite
// too.
void CSprite::GetCenter(float* x, float* y)
{
    *x = m_fX + m_fWidth / 2.0f;
    *y = m_fY + m_fHeight / 2.0f;
}

void CSprite::GetPosition(float* x, float* y)
{
    *x = m_fX;
    *y = m_fY;
}

// Turns the pixel back around the centre by the opposite angle, then measures it against the
// unrotated rectangle. With the 1000 by 800 example of BuildCorners and no rotation, pixel (150,
// 300) gives u 0.25 and v 0.25. Results are not clamped, so values outside 0 to 1 lie outside the
// sprite.
void CSprite::ScreenToLocal(int px, int py, float* u, float* v)
{
    float sw, sh;
    ScreenSize(&sw, &sh);
    float cx, cy;
    GetCenter(&cx, &cy);
    const float dx = static_cast<float>(px) - sw * cx;
    const float dy = static_cast<float>(py) - sh * cy;
    const float a = -m_fRotation;
    const float c = std::cos(a);
    const float s = std::sin(a);
    *u = ((c * dx - s * dy + sw * cx) / sw - m_fX) / m_fWidth;
    *v = ((s * dx + c * dy + sh * cy) / sh - m_fY) / m_fHeight;
}

// The comparisons are strict, so a point exactly on an edge misses. Alpha plays no part.
bool CSprite::HitTest(int px, int py)
{
    float u, v;
    ScreenToLocal(px, py, &u, &v);
    return u > 0.0f && u < 1.0f && v > 0.0f && v < 1.0f;
}

// The offset is in pixels. Vertices are moved in place, which keeps a rotation, and the stored
// corner follows in fractions: 50 pixels on a screen 1000 wide add 0.05 to m_fX.
void CSprite::Translate(const CVector3D* offset)
{
    float sw, sh;
    ScreenSize(&sw, &sh);
    for (int i = 0; i < 4; ++i)
    {
        float* p = m_pPositions + 3 * i;
        p[0] += offset->x;
        p[1] += offset->y;
        p[2] += offset->z;
    }
    m_fX += offset->x / sw;
    m_fY += offset->y / sh;
}

// Shifts add up from call to call and are not wrapped; m_fTexRect keeps the original part.
void CSprite::ScrollUV(float du, float dv)
{
    for (int i = 0; i < 4; ++i)
    {
        m_pTexCoords[2 * i] += du;
        m_pTexCoords[2 * i + 1] += dv;
    }
}

// Both ways hand the quad to the batch renderer; only QueueSprite is given the sprite's alpha.
void CSprite::Draw(bool batched)
{
    if (batched)
    {
        Render();
        return;
    }
    CBatchRenderer::GetInstance()->QueueSprite(m_pPositions, m_pTexCoords, m_nGeometryId, GetTag(),
                                               m_fAlpha);
}

void CSprite::Render()
{
    CBatchRenderer::GetInstance()->QueueGeometry(4, m_pPositions, nullptr, 6, m_pIndices,
                                                 m_pTexCoords, m_nGeometryId, GetTag(), 3, 1);
}

// Draws at once instead of queueing. The array pointers are addresses in client memory, so no
// buffer object may be bound to the vertex or index target here.
void CSprite::RenderNow()
{
    CV7REngineOGL* device = CV7REngineOGL::GetInstance();
    // Kept so that the caller's projection comes back after the pixel-space draw.
    const int previous = device->GetProjectionMode();
    device->GetViewProjection().SetProjectionMode(1);
    CSkinManager::GetInstance()->ApplySkin(m_nGeometryId, GetTag());

    // The texture coordinate array belongs to the client-active unit, which is selected separately
    // from the unit that texture binding uses.
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, m_pTexCoords);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_pPositions);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, m_pIndices);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);

    device->GetViewProjection().SetProjectionMode(previous);
}
