// GUI windows and their registry (see GUIWindow.h).
#include "gui/GUIWindow.h"

#include "V7R/IRenderDevice.h"
#include "gui/GUICombo.h"
#include "gui/GuiSound.h"
#include "shared/Timer.h"

#include <cstring>

namespace
{
// Owns the controls of one screen and lets a single input source drive them on each visible
// update: the first player's record when it is filled, otherwise an active mouse, otherwise
// nothing. Whichever path is taken also updates the controls. Both input paths write m_pFocused,
// while m_pHovered is set by the mouse path alone. Controls queued for deletion are destroyed at
// the very end of Update, so a callback can queue one while the control list is still being
// walked.
constexpr float STICK_THRESHOLD = 0.25f;
// Seconds of clock time between two navigation steps while a direction is held.
constexpr double NAVIGATION_INTERVAL = static_cast<double>(0.2f);
} // namespace

CGUIWindow::CGUIWindow(IRenderDevice* pRenderDevice)
    : m_pRenderDevice(pRenderDevice), m_bVisible(true), m_bAcceptArmed(false), m_pHovered(nullptr),
      m_pFocused(nullptr), m_bMouseButtonHeld(false), m_fLastNavigationTime(0.0f)
{
}

CGUIWindow::~CGUIWindow()
{
    DeleteControls();
    // The queue is cleared without deleting: a queued control is still in m_Controls until Update
    // removes it, so DeleteControls has already destroyed it.
    m_DeletionQueue.Clear();
}

void CGUIWindow::AddControl(CGUIControl* pControl)
{
    m_Controls.PushBack(pControl);
    pControl->m_pOwnerWindow = this;
}

void CGUIWindow::QueueDelete(CGUIControl* pControl)
{
    // A control queued twice would be deleted twice. Until the end of the update it stays in
    // m_Controls and is drawn and updated as usual.
    if (pControl && !m_DeletionQueue.Contains(pControl))
        m_DeletionQueue.PushBack(pControl);
}

void CGUIWindow::DeleteControls()
{
    for (auto* pNode = m_Controls.GetHead(); pNode; pNode = pNode->next)
        delete pNode->value;
    m_Controls.Clear();
    m_pHovered = nullptr;
    m_pFocused = nullptr;
}

void CGUIWindow::Render()
{
    if (!m_bVisible)
        return;
    for (auto* pNode = m_Controls.GetHead(); pNode; pNode = pNode->next)
        pNode->value->Render();
}

void CGUIWindow::SetVisible(bool bVisible)
{
    // Overwrites the flag of each control, so showing the window also shows controls that had been
    // hidden one by one.
    for (auto* pNode = m_Controls.GetHead(); pNode; pNode = pNode->next)
        pNode->value->SetVisible(bVisible);
    m_bVisible = bVisible;
}

void CGUIWindow::SetFocus(CGUIControl* pControl)
{
    // Giving the focus to the control that already has it causes no blur, but its OnFocus runs
    // again.
    if (m_pFocused && m_pFocused != pControl)
        m_pFocused->OnBlur();
    m_pFocused = pControl;
    if (pControl)
        pControl->OnFocus();
}

bool CGUIWindow::CanNavigate()
{
    if (m_pRenderDevice->IsInputBlocked())
        return false;
    const float fNow = CTimer::GetInstance().m_fClock;
    // The clock value falls back at midnight; a step is then allowed at once.
    if (static_cast<double>(fNow - m_fLastNavigationTime) > NAVIGATION_INTERVAL ||
        fNow < m_fLastNavigationTime)
    {
        // The time is taken only when a step is granted. After a step at 10.0, a try at 10.1 fails
        // without pushing the limit back, and one at 10.25 passes.
        m_fLastNavigationTime = fNow;
        return true;
    }
    return false;
}

void CGUIWindow::MoveFocus(CGUIControl* pTarget)
{
    // Needs a focused control; UpdatePad calls this only after checking for one. Unlike SetFocus
    // it plays the selection sound.
    m_pFocused->OnBlur();
    m_pFocused = pTarget;
    PlayGuiSound("gui_select01");
    m_pFocused->OnFocus();
}

void CGUIWindow::Update(float dt)
{
    // While the window is hidden, its controls stand still and the deletion queue waits.
    if (!m_bVisible)
        return;

    // Everything below reads a copy: a callback may switch screens or change the record.
    STInputState input;
    std::memcpy(&input, m_pRenderDevice->GetInputState(), sizeof(input));

    const STPlayerInput& player = input.players[0];
    if (player.filled)
    {
        UpdatePad(player, dt);
    }
    else if (m_pRenderDevice->m_nFirstActiveMouse >= 0)
    {
        // An index past the records cannot come from the device; it is treated as no mouse.
        if (m_pRenderDevice->m_nFirstActiveMouse < INPUT_MOUSE_COUNT)
            UpdateMouse(input.mice[m_pRenderDevice->m_nFirstActiveMouse], dt);
        else
            for (auto* pNode = m_Controls.GetHead(); pNode; pNode = pNode->next)
                pNode->value->Update(dt);
    }
    else
    {
        for (auto* pNode = m_Controls.GetHead(); pNode; pNode = pNode->next)
            pNode->value->Update(dt);
    }

    for (auto* pNode = m_DeletionQueue.GetHead(); pNode; pNode = pNode->next)
    {
        CGUIControl* pControl = pNode->value;
        // Both pointers are dropped before the delete, otherwise the next update would call into a
        // destroyed control.
        if (m_pHovered == pControl)
            m_pHovered = nullptr;
        if (m_pFocused == pControl)
            m_pFocused = nullptr;
        m_Controls.Remove(pControl);
        delete pControl;
    }
    m_DeletionQueue.Clear();
}

void CGUIWindow::UpdatePad(const STPlayerInput& player, float dt)
{
    if (!player.pressed[PAD_BUTTON_A] && !player.held[PAD_BUTTON_A])
        m_bAcceptArmed = true;

    if (!m_pFocused)
    {
        for (auto* pNode = m_Controls.GetHead(); pNode; pNode = pNode->next)
        {
            if (pNode->value->m_bFocusable)
            {
                // The first focusable control in the order of adding takes the focus, without a
                // sound. This happens on a new window and again after the focused control was
                // deleted.
                m_pFocused = pNode->value;
                m_pFocused->OnFocus();
                break;
            }
        }
    }

    if (m_pFocused)
    {
        CGUIControl* pFocused = m_pFocused;
        // The first rule whose input is present applies, and only that one.
        if (player.pressed[PAD_BUTTON_DPAD_DOWN] || player.leftStickY < -STICK_THRESHOLD)
        {
            // The gate is asked before the link, so a push towards a missing neighbour uses up the
            // interval too.
            if (CanNavigate() && pFocused->m_pDown)
                MoveFocus(pFocused->m_pDown);
        }
        else if (player.pressed[PAD_BUTTON_DPAD_UP] || player.leftStickY > STICK_THRESHOLD)
        {
            if (CanNavigate() && pFocused->m_pUp)
                MoveFocus(pFocused->m_pUp);
        }
        else if (player.pressed[PAD_BUTTON_DPAD_LEFT] || player.leftStickX < -STICK_THRESHOLD)
        {
            if (CanNavigate())
            {
                if (pFocused->m_pLeft)
                {
                    MoveFocus(pFocused->m_pLeft);
                }
                else if (pFocused->m_bHasOptions)
                {
                    PlayGuiSound("gui_select01");
                    // The cast is unchecked and rests on m_bHasOptions alone, so that flag must be
                    // set only on a CGUICombo.
                    static_cast<CGUICombo*>(pFocused)->SelectPrevious();
                }
            }
        }
        else if (player.pressed[PAD_BUTTON_DPAD_RIGHT] || player.leftStickX > STICK_THRESHOLD)
        {
            if (CanNavigate())
            {
                if (pFocused->m_pRight)
                {
                    MoveFocus(pFocused->m_pRight);
                }
                else if (pFocused->m_bHasOptions)
                {
                    PlayGuiSound("gui_select01");
                    static_cast<CGUICombo*>(pFocused)->SelectNext();
                }
            }
        }
        else if (player.pressed[PAD_BUTTON_A] && m_bAcceptArmed && !pFocused->IsGliding() &&
                 CanNavigate())
        {
            // A has to be seen released in a later update before it can click again. The click
            // also passes the navigation gate, so it needs 0.2 s since the last step.
            m_bAcceptArmed = false;
            PlayGuiSound("gui_accept01");
            pFocused->OnClick();
        }
    }

    // Runs after the input, so a glide started by a click takes its first step in the same frame.
    for (auto* pNode = m_Controls.GetHead(); pNode; pNode = pNode->next)
        pNode->value->Update(dt);
}

void CGUIWindow::UpdateMouse(const STMouseInput& mouse, float dt)
{
    const int x = mouse.cursorX;
    const int y = mouse.cursorY;
    if (mouse.leftDown)
    {
        m_bMouseButtonHeld = true;
    }
    else if (mouse.leftUp)
    {
        // A release counts only if this window saw the button go down. The hovered control follows
        // the cursor while the button is held, so pressing on one button and dragging to another
        // clicks the second.
        if (m_bMouseButtonHeld && m_pHovered && m_pHovered->HitTest(x, y))
            m_pHovered->OnClick();
        m_bMouseButtonHeld = false;
    }
    else if (m_pHovered && !m_pHovered->HitTest(x, y))
    {
        // m_pHovered is kept, so the blur repeats on every such update until the cursor hits
        // another control; blur callbacks must bear repetition.
        m_pHovered->OnBlur();
    }

    for (auto* pNode = m_Controls.GetHead(); pNode; pNode = pNode->next)
    {
        CGUIControl* pControl = pNode->value;
        if (!pControl->IsGliding() && !pControl->m_bIgnoresMouse && pControl->HitTest(x, y))
        {
            // Where controls overlap, each one hit gets its event, and the one added last remains
            // as the hovered one.
            m_pHovered = pControl;
            if (m_bMouseButtonHeld)
            {
                pControl->OnPress();
            }
            else
            {
                // Runs on every update while the cursor rests here with the button up, not just on
                // entry, so focus callbacks repeat as well.
                pControl->OnFocus();
                m_pFocused = pControl;
            }
        }
        pControl->Update(dt);
    }
}

void CGUIWindowManager::AddWindow(CGUIWindow* pWindow)
{
    // A window listed twice would be handled twice by code that walks the registry.
    if (!m_Windows.Contains(pWindow))
        m_Windows.PushBack(pWindow);
}
