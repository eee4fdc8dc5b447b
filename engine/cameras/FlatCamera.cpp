// CFlatCamera: the orthographic camera and its pan-and-zoom handler.
#include "cameras/FlatCamera.h"

#include "V7R/STInputState.h"

CFlatCamera::CFlatCamera() : m_fOrthoWidth(-1.0f), m_fOrthoHeight(-1.0f)
{
    m_nProjectionMode = 2;
}

void CFlatCamera::HandlePanZoomInput(STInputState* input)
{
    // The step shrinks as the view is zoomed in, so a press moves about as far on screen.
    const float s = 50.0f / m_fZoom;
    if (CameraInput::KeyWentDown(input, 'D') || CameraInput::Right(input))
        StrafeRight(s);
    if (CameraInput::KeyWentDown(input, 'A') || CameraInput::Left(input))
        StrafeLeft(s);
    if (CameraInput::KeyWentDown(input, 'W') || CameraInput::Up(input))
        m_Position += m_Up * s;
    if (CameraInput::KeyWentDown(input, 'S') || CameraInput::Down(input))
        m_Position -= m_Up * s;
    const STMouseInput& mouse = input->mice[0];
    if (mouse.reservedFloat == CameraInput::WHEEL_LOCKED)
        return;
    if (mouse.wheel > 0.0f)
    {
        m_fZoom = m_fZoom + m_fZoom * 0.1f;
        if (m_fZoom > 3000.0f)
            m_fZoom = 3000.0f;
    }
    else if (mouse.wheel < 0.0f)
    {
        m_fZoom = m_fZoom - m_fZoom * 0.1f;
        if (m_fZoom < 0.1f)
            m_fZoom = 0.1f;
    }
}
