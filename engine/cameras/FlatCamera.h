/*
 * CFlatCamera: an orthographic free camera (projection mode 2), also the shadow code's light
 * camera. Its pan-and-zoom handler moves it in its own plane and keeps the zoom in 0.1..3000.
 */
#pragma once

#include "cameras/FreeCamera.h"

class CFlatCamera : public CFreeCamera
{
  public:
    CFlatCamera();

    void HandlePanZoomInput(STInputState* input) override;

    // The orthographic extents the render-target code copies into the view state; -1 for the
    // viewport's own.
    float m_fOrthoWidth;
    float m_fOrthoHeight;
};
