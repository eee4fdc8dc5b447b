/*
 * CEditorCamera: the level editor's perspective camera. It is a free camera that does not fly:
 * the editor moves it itself and with the step and mouse-look handlers.
 */
#pragma once

#include "cameras/FreeCamera.h"

class CEditorCamera : public CFreeCamera
{
  public:
    CEditorCamera();

    void HandleFlyInput(STInputState* input) override {}

    float m_fOrthoWidth;
    float m_fOrthoHeight;
};
