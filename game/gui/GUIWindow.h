/*
 * CGUIWindow: the controls of one screen. The window owns them, updates and draws them in the
 * order they were added, and turns the first player's input into focus moves along the
 * controls' links, option changes on combos and clicks: the D-pad, the left stick or the
 * arrow keys navigate (one step per 0.2 s of clock time while held), A clicks once per press.
 * When no pad or keyboard fills the first player's record, the mouse works the window instead
 * (once a mouse has been used).
 *
 * Screens create a window when they are entered and delete it when they are left; deleting
 * the window deletes its controls. The window is not meant to be derived from.
 *
 * CGUIWindowManager: a registry of windows some modes treat together (the HUD, the pad set-up,
 * the credits). It does not own them; a screen removes its window before deleting it.
 */
#pragma once

#include "shared/KvoDList.h"
#include "shared/Singleton.h"

class CGUIControl;
class IRenderDevice;

class CGUIWindow final
{
  public:
    explicit CGUIWindow(IRenderDevice* pRenderDevice);
    // Deletes the controls.
    ~CGUIWindow();
    CGUIWindow(const CGUIWindow&) = delete;
    CGUIWindow& operator=(const CGUIWindow&) = delete;

    virtual void Render();
    virtual void SetVisible(bool bVisible);
    virtual bool IsVisible() { return m_bVisible; }
    virtual void Update(float dt);

    // Appends a control (the window owns it from now on).
    void AddControl(CGUIControl* pControl);
    // Removes the control from the window and deletes it at the end of the next update.
    void QueueDelete(CGUIControl* pControl);
    void DeleteControls();
    // Gives the focus to a control (blurring the one that had it, when another one).
    void SetFocus(CGUIControl* pControl);
    // The navigation repeat gate: true (and the time taken) once 0.2 s of clock time have
    // passed since the last step; always false while the device blocks input.
    bool CanNavigate();

    CKvoDList<CGUIControl*> m_DeletionQueue;
    IRenderDevice* m_pRenderDevice; // not owned
    bool m_bVisible;
    // Set by every update in which A is neither pressed nor held; a click needs it, so a
    // button still held when the screen opens clicks nothing.
    bool m_bAcceptArmed;
    CGUIControl* m_pHovered; // last control found under the mouse
    CGUIControl* m_pFocused;
    bool m_bMouseButtonHeld;
    float m_fLastNavigationTime;        // the timer's clock value at the last step
    CKvoDList<CGUIControl*> m_Controls; // owned; drawing and update order

  private:
    void UpdatePad(const struct STPlayerInput& player, float dt);
    void UpdateMouse(const struct STMouseInput& mouse, float dt);
    void MoveFocus(CGUIControl* pTarget);
};

class CGUIWindowManager : public ISingleton<CGUIWindowManager>
{
  public:
    virtual ~CGUIWindowManager() { m_Windows.Clear(); }

    // Registers a window unless it is registered already.
    void AddWindow(CGUIWindow* pWindow);

    CKvoDList<CGUIWindow*> m_Windows; // not owned
};
