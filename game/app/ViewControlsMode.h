/*
 * CViewControlsMode ("VIEWCONTROLS"): the controls screen of the pause menu. Over the greyed
 * floor it shows one picture of the controls (the keyboard's while the keyboard plays, the
 * pad's otherwise) with labels placed on it, a heading and a "Back" button. Start returns
 * straight to the game; B or "Back" returns to the pause menu.
 */
#pragma once

#include "app/MenuMode.h"
#include "app/GameModeNames.h"

class CViewControlsMode : public CMenuMode
{
  public:
    explicit CViewControlsMode(IRenderDevice* pRenderDevice) : CMenuMode(pRenderDevice)
    {
        m_strName = GameModeName::VIEW_CONTROLS;
    }

    void OnEnter() override;
    void Update(float dt) override;

    // "menu_off", then the pause menu.
    void Back(CGUIControl* pControl);

  private:
    // The backing, the picture, its labels, the heading and "Back" for a w x h screen.
    void BuildWindow(float w, float h);
};
