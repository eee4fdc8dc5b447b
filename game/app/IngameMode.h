/*
 * CIngameMode ("INGAME"): the gameplay mode. Its update drives the floor, the camera, the
 * story state and the current scripted sequence, and opens the pause menu when Start is let go
 * while nothing else holds the game (a fade, a game over, a floor change, the level editor, a
 * sequence that hides the HUD).
 */
#pragma once

#include "app/GameModeBase.h"

class CGUIWindow;

class CIngameMode : public CGameModeBase
{
  public:
    explicit CIngameMode(IRenderDevice* pRenderDevice);

    void Update(float dt) override;
    void Render() override;
    void OnEnter() override;
    void OnLeave() override;

    // Whether the last update found a floor change pending (the floor was not moved then).
    bool WasFloorChangePending() const { return m_bFloorChangePending; }

  private:
    CGUIWindow* m_pWindow = nullptr; // the mode's HUD window; none is made yet
    bool m_bFloorChangePending = false;
};
