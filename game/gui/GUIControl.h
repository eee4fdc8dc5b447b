/*
 * CGUIControl: a rectangle of a menu, dialog or HUD picture. Positions and sizes are fractions
 * of the screen's client area (x 0 at the left edge, 1 at the right; y 0 at the top, 1 at the
 * bottom), kept in CVector3D with the screen y in the vector's z and 0 in its y. A control can
 * glide to a target, takes part in focus navigation through its four links and reports focus,
 * blur, press, click, update and arrival through callbacks it owns.
 *
 * Controls are created by a screen and owned, updated and drawn by the GUI window they are
 * added to.
 */
#pragma once

#include "shared/Functor.h"
#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

class CGUIWindow;
class IRenderDevice;

class CGUIControl
{
  public:
    CGUIControl(IRenderDevice* pRenderDevice, float x, float y, float width, float height);
    // Deletes the six callbacks.
    virtual ~CGUIControl();
    CGUIControl(const CGUIControl&) = delete;
    CGUIControl& operator=(const CGUIControl&) = delete;

    virtual void Render() {}
    virtual void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    // One frame: the frame time is capped at 1/30 s, the update callback runs, the control
    // glides towards its target and, while it rests at its home position, the arrived
    // callback runs (every such frame).
    virtual void Update(float dt);
    virtual void OnFocus();
    virtual void OnBlur();
    virtual void OnPress();
    virtual void OnClick();
    // Glide to (x, y) at `speed` screen fractions per second.
    virtual void MoveTo(float x, float y, float speed);
    // Whether a point in client pixels lies inside the control, edges included.
    virtual bool HitTest(int x, int y);
    // Moves the control there at once; a glide in progress goes on from there.
    virtual void SetPosition(const CVector3D* pPosition) { m_vPosition = *pPosition; }

    // Still on its way to the glide target.
    bool IsGliding() const { return m_vPosition != m_vGlideTarget; }

    IRenderDevice* m_pRenderDevice; // not owned
    bool m_bVisible;
    CVector3D m_vPosition;  // top-left corner (x, 0, y)
    CVector3D m_vSize;      // (width, 0, height)
    float m_fLastFrameTime; // seconds, after the cap
    float m_fGlideSpeed;    // screen fractions per second
    bool m_bFocusable;
    CGUIWindow* m_pOwnerWindow; // not owned
    float m_fRunningTime;       // capped frame times summed since construction
    bool m_bIgnoresMouse;
    // Set by combos: left and right change the option when there is no left or right link.
    bool m_bHasOptions;
    CKvoString m_strTypeName; // "CONTROL", "BUTTON" or "COMBO"
    CVector3D m_vGlideTarget;
    IParamFunctor<CGUIControl*>* m_pOnFocus;
    IParamFunctor<CGUIControl*>* m_pOnBlur;
    IParamFunctor<CGUIControl*>* m_pOnPress;
    IParamFunctor<CGUIControl*>* m_pOnClick;
    IParamFunctor<CGUIControl*>* m_pOnUpdate;
    IParamFunctor<CGUIControl*>* m_pOnArrived;
    const CVector3D m_vHomePosition; // where the control was made; arrival is tested against it
    CGUIControl* m_pUp;              // focus neighbours; not owned
    CGUIControl* m_pDown;
    CGUIControl* m_pLeft;
    CGUIControl* m_pRight;
};
