/*
 * ISprite: a textured screen rectangle the game gets from IRenderDevice::CreateSprite.
 * Positions and sizes are fractions of the screen; ScreenToLocal takes pixels.
 */
#pragma once

#include "V7R/IMesh.h"

class ISprite : public virtual IDynamicMesh
{
  public:
    using IDynamicMesh::SetPosition;
    using IDynamicMesh::SetRotation;

    virtual void Draw(bool batched) = 0;
    virtual void RenderNow() = 0;
    virtual void SetSize(float width, float height) = 0;
    virtual void SetRotation(float radians) = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    virtual float GetAlpha() = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual void GetCenter(float* x, float* y) = 0;
    virtual void GetPosition(float* x, float* y) = 0;
    virtual int GetSkin() = 0;
    virtual void ScreenToLocal(int px, int py, float* u, float* v) = 0;
};
