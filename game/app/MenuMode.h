/*
 * CMenuMode: what the pause menu, its dialogs and the option screens share. Each builds its
 * GUI window anew when it is entered and deletes it when it is left, greys the scene while it
 * is shown and keeps the floor's own geometry drawn behind it (the floor's entities are not
 * updated meanwhile).
 *
 * Layout of a menu screen, in screen fractions: a row is 32 pixels high; the reference text's
 * width sets the width of the items; a translucent black panel and a caption sit above the
 * items, which are linked in a ring (down from the last goes to the first) and show a red bar
 * only while they have the focus.
 */
#pragma once

#include "app/GameModeBase.h"
#include "gui/GUIButton.h"
#include "gui/GUICombo.h"
#include "gui/GUIWindow.h"
#include "shared/KvoDList.h"

struct STInputState;

// The device's fade power has reached the world's fade target (no fade runs). Tested within a
// hair, never for equality: the power read back need not be bit-equal to the target.
bool IsScreenFadeSettled();

class CMenuMode : public CGameModeBase
{
  public:
    explicit CMenuMode(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice) {}
    ~CMenuMode() override;

    void Render() override;
    // Grayness off; the window goes with its controls.
    void OnLeave() override;

    // Click actions shared by several screens.
    void BackToPauseMenu(CGUIControl* pControl);
    void BackToOptionsMenu(CGUIControl* pControl);

    CGUIWindow* GetWindow() const { return m_pWindow; }

  protected:
    // The floor's own geometry, queued again for this frame behind the menu.
    void DrawFloorBehind(float dt);
    const STPlayerInput& FirstPlayer() const;
    bool StartReleased() const;
    bool BReleased() const;

    // A new window with the panel (rows rows high) and the caption; the item rows start at
    // firstRow.
    void BeginLayout(const char* pszReference, float fTop, int nRows, const char* pszCaption);
    template <class T>
    CGUIButton* AddItem(const char* pszText, float y, void (T::*pfnClick)(CGUIControl*))
    {
        CGUIButton* pItem = MakeItem(pszText, y);
        pItem->m_pOnClick = new CParamFunctor<T, CGUIControl*>(pfnClick, static_cast<T*>(this));
        return pItem;
    }
    // A combo row with its options in order; it joins the ring like an item.
    CGUICombo* AddCombo(const char* pszLabel, float y, const char* const* ppszOptions,
                        int nOptions);
    // Links the items and combos in a ring, focuses pFirstFocus and shows the window.
    void FinishLayout(CGUIControl* pFirstFocus);

    // Fades to black over 1 s. When the screen is black already no fade starts, and the
    // world's fade is pinned at black instead, so whatever waits for the end of the fade (the
    // program's end after "Exit game" among them) still sees it.
    void FadeToBlack();
    bool IsFadeSettled() const { return IsScreenFadeSettled(); }

    CGUIWindow* m_pWindow = nullptr;
    float m_fRowHeight = 0.0f;      // U
    float m_fItemWidth = 0.0f;      // tw
    float m_fItemLeft = 0.0f;       // X0
    CKvoDList<CGUIControl*> m_Ring; // the items in row order, not owned

  private:
    CGUIButton* MakeItem(const char* pszText, float y);
};

// Plays "menu_off" (which the start-up may not have loaded; then nothing sounds).
void PlayMenuOff();
