// The game on the fake device with a helper to drive its menus: open a screen the way the
// player gets there, press pad buttons for one frame, read the focused item.
#pragma once

#include "GameHarness.h"
#include "GuiTestSupport.h"
#include "app/MenuMode.h"
#include "world/GameWorld.h"

#include <string>
#include <vector>

class CMenuHarness
{
  public:
    CMenuHarness()
    {
        world = CGameWorld::GetInstance();
        Go("INTROTITLE");
        Go("INGAME");
        game.device.fadePower = world->fadeTarget = 1.0f;
        game.device.input.players[0].filled = 1; // the keyboard plays the pad
    }

    // Requests a mode and runs the frame that switches to it.
    void Go(const char* pszMode)
    {
        world->modeRequest = pszMode;
        game.Frame();
    }
    // A fifth of a second without input (so the window's repeat gate is open: the clock value
    // loses up to a frame at each whole second), then one frame with the button pressed or
    // released in it.
    void Press(EPadButton button)
    {
        Frames(14);
        game.device.input.players[0].pressed[button] = 1;
        game.Frame();
    }
    void Release(EPadButton button)
    {
        Frames(14);
        game.device.input.players[0].released[button] = 1;
        game.Frame();
    }
    // Stops early once the program has ended (the application is shut down then).
    void Frames(int count)
    {
        for (int i = 0; i < count && game.app.IsRunning() && CGameHarness::s_ExitStatuses.empty();
             ++i)
            game.Frame();
    }

    CMenuMode* Menu() const { return dynamic_cast<CMenuMode*>(world->currentMode); }
    std::string Mode() const { return world->GetModeName().GetText(); }
    std::string Focused() const
    {
        CGUIWindow* window = Menu() ? Menu()->GetWindow() : nullptr;
        if (!window || !window->m_pFocused)
            return "";
        auto* button = static_cast<CGUIButton*>(window->m_pFocused);
        if (button->m_strTypeName == "COMBO")
            return static_cast<CGUICombo*>(button)->m_strLabel.GetText();
        return button->m_strText.GetText();
    }
    // The texts (or combo labels) of the rows in ring order.
    std::vector<std::string> Rows() const;

    CGuiSounds sounds;
    CGameHarness game;
    CGameWorld* world = nullptr;
};

inline std::vector<std::string> CMenuHarness::Rows() const
{
    std::vector<std::string> rows;
    CGUIWindow* window = Menu()->GetWindow();
    for (auto* node = window->m_Controls.GetHead(); node; node = node->next)
    {
        if (!node->value->m_bFocusable)
            continue;
        auto* button = static_cast<CGUIButton*>(node->value);
        rows.push_back(button->m_strTypeName == "COMBO"
                           ? static_cast<CGUICombo*>(button)->m_strLabel.GetText()
                           : button->m_strText.GetText());
    }
    return rows;
}
