// The base GUI control: glide, callbacks and hit test (see GUIControl.h).
#include "gui/GUIControl.h"

#include "V7R/IRenderDevice.h"

namespace
{
// Longest frame a control moves by: a stalled frame must not throw it across the screen.
constexpr float MAX_FRAME_TIME = 0.033333335f;

// Glides a screen rectangle towards a target, forwards events to optional callbacks and tests
// pixel points against the rectangle. Update runs the update callback before the glide step, so a
// MoveTo made there already counts in the same frame, and tests for arrival after the step.
// Arrival means being at the fixed home position, whatever the glide target is.
void Notify(IParamFunctor<CGUIControl*>* pCallback, CGUIControl* pControl)
{
    if (pCallback)
        pCallback->Invoke(pControl);
}
} // namespace

CGUIControl::CGUIControl(IRenderDevice* pRenderDevice, float x, float y, float width, float height)
    : m_pRenderDevice(pRenderDevice), m_bVisible(true), m_vPosition(x, 0.0f, y),
      m_vSize(width, 0.0f, height), m_fLastFrameTime(0.0f), m_fGlideSpeed(5.0f), m_bFocusable(true),
      m_pOwnerWindow(nullptr), m_fRunningTime(0.0f), m_bIgnoresMouse(false), m_bHasOptions(false),
      m_strTypeName("CONTROL"), m_vGlideTarget(x, 0.0f, y), m_pOnFocus(nullptr), m_pOnBlur(nullptr),
      m_pOnPress(nullptr), m_pOnClick(nullptr), m_pOnUpdate(nullptr), m_pOnArrived(nullptr),
      m_vHomePosition(x, 0.0f, y), m_pUp(nullptr), m_pDown(nullptr), m_pLeft(nullptr),
      m_pRight(nullptr)
{
}

CGUIControl::~CGUIControl()
{
    delete m_pOnFocus;
    delete m_pOnBlur;
    delete m_pOnPress;
    delete m_pOnClick;
    delete m_pOnUpdate;
    delete m_pOnArrived;
}

void CGUIControl::Update(float dt)
{
    if (dt > MAX_FRAME_TIME)
        dt = MAX_FRAME_TIME;
    m_fRunningTime += dt;
    m_fLastFrameTime = dt;
    Notify(m_pOnUpdate, this);

    // Squared distances are enough here, as they are only compared with zero and with each other.
    const float fRemaining = CVector3D::SqrDist(m_vGlideTarget, m_vPosition);
    if (fRemaining > 0.0f)
    {
        CVector3D vDirection = m_vGlideTarget - m_vPosition;
        vDirection.Normalize();
        // At speed 5 and a 1/60 s frame the step is 0.083. With 0.03 left it would end 0.053 past
        // the target, so the control lands on it; with 0.05 left the overshoot of 0.033 is kept.
        const CVector3D vCandidate = m_vPosition + vDirection * (dt * m_fGlideSpeed);
        // Only a step that would end farther away than it started lands on the target; a
        // smaller overshoot is taken and corrected by the next frames.
        if (fRemaining < CVector3D::SqrDist(m_vGlideTarget, vCandidate))
            m_vPosition = m_vGlideTarget;
        else
            m_vPosition = vCandidate;
    }
    else
    {
        m_vPosition = m_vGlideTarget;
    }

    // A new control starts at home, so the callback runs from the first update until the control
    // leaves.
    if (m_vPosition == m_vHomePosition)
        Notify(m_pOnArrived, this);
}

void CGUIControl::OnFocus()
{
    Notify(m_pOnFocus, this);
}

void CGUIControl::OnBlur()
{
    Notify(m_pOnBlur, this);
}

void CGUIControl::OnPress()
{
    Notify(m_pOnPress, this);
}

void CGUIControl::OnClick()
{
    Notify(m_pOnClick, this);
}

void CGUIControl::MoveTo(float x, float y, float speed)
{
    // Nothing moves until the next Update. At speed 0 the control stays where it is and goes on
    // counting as gliding.
    m_vGlideTarget = CVector3D(x, 0.0f, y);
    m_fGlideSpeed = speed;
}

bool CGUIControl::HitTest(int x, int y)
{
    int nWidth = 0, nHeight = 0;
    m_pRenderDevice->GetScreenSize(&nWidth, &nHeight);
    // A screen without area would make the divisions below divide by zero.
    if (nWidth <= 0 || nHeight <= 0)
        return false;
    const float fx = static_cast<float>(x) / static_cast<float>(nWidth);
    const float fy = static_cast<float>(y) / static_cast<float>(nHeight);
    return m_vPosition.x <= fx && fx <= m_vPosition.x + m_vSize.x && m_vPosition.z <= fy &&
           fy <= m_vPosition.z + m_vSize.z;
}
