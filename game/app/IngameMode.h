/*
 * CIngameMode ("INGAME"): the gameplay mode. Its update drives the floor, the camera, the
 * story state and the current scripted sequence, and opens the pause menu when Start is let go
 * while nothing else holds the game (a fade, a game over, a floor change, the level editor, a
 * sequence that hides the HUD).
 *
 * Its window is made and registered with the window manager on the first entry and taken out
 * of the manager's list on leaving; the mode itself updates and draws it, and deletes it.
 */
#pragma once

#include "app/GameModeBase.h"

class CGUIWindow;

class CIngameMode : public CGameModeBase
{
  public:
    explicit CIngameMode(IRenderDevice* pRenderDevice);
    ~CIngameMode() override;

    void Update(float dt) override;
    void Render() override;
    void OnEnter() override;
    void OnLeave() override;

    // Whether the last update found a floor change pending (the floor was not moved then).
    bool WasFloorChangePending() const { return m_bFloorChangePending; }
    // Null until the first entry.
    CGUIWindow* GetWindow() const { return m_pWindow; }

  private:
    CGUIWindow* m_pWindow = nullptr; // owned
    bool m_bFloorChangePending = false;
};
