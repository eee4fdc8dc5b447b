/*
 * CSprite: a textured rectangle on the screen (GUI buttons, HUD pieces, icons, overlays, the
 * engine's full-screen quads). Its place and size are fractions of the screen; its four
 * vertices are built in pixels (projection mode 1) from the screen size at the time they are
 * built, so a new screen size shows at the next SetPosition, SetSize or SetRotation.
 *
 * Vertex order: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right; no normals. The skin is
 * kept in the geometry id; the tag is the shader program the quad is drawn with. The matrices
 * of the dynamic base are kept but not used by a sprite's drawing.
 */
#pragma once

#include "V7R/ISprite.h"
#include "objects/DynamicGeometricObject.h"

class CSprite : public ISprite, public CDynamicGeometricObject
{
  public:
    using CDynamicGeometricObject::SetPosition;
    using CDynamicGeometricObject::SetRotation;
    using CDynamicGeometricObject::Translate;

    // colour (four floats) gives the skin those colours; uvRect (u, v, width, height) maps part
    // of the texture, the whole of it when null. The skin's blend mode becomes blendMode, for
    // every object that shares that skin.
    CSprite(float x, float y, float width, float height, const char* texture, const float* colour,
            const float* uvRect, int blendMode);
    ~CSprite() override;

    // CGeometricObject.
    void BuildGeometry() override;

    // IMesh.
    void Render() override;
    bool HitTest(int px, int py) override;
    void Translate(const CVector3D* offset) override;
    void ScrollUV(float du, float dv) override;

    // ISprite.
    void Draw(bool batched) override;
    void RenderNow() override;
    void SetSize(float width, float height) override;
    void SetRotation(float radians) override;
    void SetPosition(float x, float y) override;
    float GetWidth() override { return m_fWidth; }
    float GetHeight() override { return m_fHeight; }
    float GetAlpha() override { return m_fAlpha; }
    void SetAlpha(float alpha) override { m_fAlpha = alpha; }
    void GetCenter(float* x, float* y) override;
    void GetPosition(float* x, float* y) override;
    int GetSkin() override { return m_nGeometryId; }
    void ScreenToLocal(int px, int py, float* u, float* v) override;

    float GetRotation() const { return m_fRotation; }
    float GetDepth() const { return m_fDepth; }
    const float* GetTextureRect() const { return m_fTexRect; }

  private:
    // The four vertices of the unrotated rectangle from x, y, width and height.
    void BuildCorners();

    float m_fX;
    float m_fY;
    float m_fWidth;
    float m_fHeight;
    float m_fTexRect[4]; // u, v, width, height
    float m_fRotation = 0.0f;
    float m_fDepth = 10.0f;
    float m_fAlpha = 1.0f;
};
