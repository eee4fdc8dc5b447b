// Shared forms of the menu screens (see MenuMode.h).
#include "app/MenuMode.h"
#include "app/GameModeNames.h"

#include "V7R/IRenderDevice.h"
#include "gui/GuiSound.h"
#include "entities/BaseEntity.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <cmath>

namespace
{
constexpr const char* PANEL_TEXTURE = "textures/black.bmp";
constexpr const char* FOCUS_TEXTURE = "textures/red.bmp";
} // namespace

void PlayMenuOff()
{
    PlayGuiSound("menu_off");
}

// Covers a mode destroyed while its window is still up. After OnLeave the pointer is null and the
// delete does nothing.
CMenuMode::~CMenuMode()
{
    delete m_pWindow;
}

void CMenuMode::Render()
{
    if (m_pWindow)
        m_pWindow->Render();
}

// The ring holds bare pointers to controls that go with the window, so it is emptied in the same
// step. The null pointer makes Render draw nothing until the next BeginLayout and keeps the
// destructor from deleting twice.
void CMenuMode::OnLeave()
{
    m_pRenderDevice->SetGrayness(0.0f);
    delete m_pWindow;
    m_pWindow = nullptr;
    m_Ring.Clear();
}

void CMenuMode::BackToPauseMenu(CGUIControl* pControl)
{
    CGameWorld::GetInstance()->RequestMode(GameModeName::INGAME_MENU);
}

void CMenuMode::BackToOptionsMenu(CGUIControl* pControl)
{
    PlayMenuOff();
    CGameWorld::GetInstance()->RequestMode(GameModeName::OPTIONS_MENU);
}

// Walks the current floor's name table and draws each entry, skipping names without an entity.
// Without a floor nothing is drawn.
void CMenuMode::DrawFloorBehind(float dt)
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
        return;
    for (auto* pEntry = pFloor->entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        if (pEntry->value)
            pEntry->value->Draw(dt);
}

const STPlayerInput& CMenuMode::FirstPlayer() const
{
    return m_pRenderDevice->GetInputState()->players[0];
}

bool CMenuMode::StartReleased() const
{
    return FirstPlayer().released[PAD_BUTTON_START] != 0;
}

bool CMenuMode::BReleased() const
{
    return FirstPlayer().released[PAD_BUTTON_B] != 0;
}

// Must run before MakeItem, AddCombo and FinishLayout, which use the window and the measures set
// here. With a screen height of 720 and a reference text 0.4 wide, a row is 32 / 720 = 0.044 high,
// the items start at 0.5 - 0.2 = 0.3, and the panel spans 0.25 to 0.75.
void CMenuMode::BeginLayout(const char* pszReference, float fTop, int nRows, const char* pszCaption)
{
    delete m_pWindow;
    m_Ring.Clear();
    m_pWindow = new CGUIWindow(m_pRenderDevice);

    float fScreenWidth = 0.0f, fScreenHeight = 0.0f;
    m_pRenderDevice->GetScreenSizeF(&fScreenWidth, &fScreenHeight);
    float fTextHeight = 0.0f;
    MeasureGuiText(pszReference, &m_fItemWidth, &fTextHeight);
    m_fRowHeight = 32.0f / fScreenHeight;
    m_fItemLeft = 0.5f - m_fItemWidth / 2.0f;

    CGUIButton* pPanel =
        new CGUIButton(m_pRenderDevice, m_fItemLeft - 0.05f, fTop, m_fItemWidth + 0.1f,
                       static_cast<float>(nRows) * m_fRowHeight + 0.1f);
    pPanel->m_fAlpha = pPanel->m_fAlphaTarget = 0.5f;
    // Panel and caption take no focus and stay out of the ring, so up and down pass only through
    // the rows.
    pPanel->m_bFocusable = false;
    pPanel->SetImage(PANEL_TEXTURE);
    m_pWindow->AddControl(pPanel);

    CGUIButton* pCaption = new CGUIButton(m_pRenderDevice, m_fItemLeft - 0.05f, fTop,
                                          m_fItemWidth + 0.1f, m_fRowHeight);
    pCaption->m_strText = pszCaption;
    pCaption->m_fTextScale = 1.25f;
    pCaption->m_fAlpha = pCaption->m_fAlphaTarget = 0.9f;
    pCaption->m_bFocusable = false;
    pCaption->SetImage(PANEL_TEXTURE);
    m_pWindow->AddControl(pCaption);
}

// The window owns the item; the ring only records its place. The order of the calls therefore
// decides where up and down lead, whatever y says.
CGUIButton* CMenuMode::MakeItem(const char* pszText, float y)
{
    CGUIButton* pItem = new CGUIButton(m_pRenderDevice, m_fItemLeft, y, m_fItemWidth, -1.0f);
    pItem->m_bAutoHeight = true;
    pItem->m_bAutoWidth = false;
    pItem->m_fAlpha = pItem->m_fAlphaTarget = 0.8f;
    pItem->m_strText = pszText;
    pItem->SetImages(nullptr, FOCUS_TEXTURE, nullptr);
    m_pWindow->AddControl(pItem);
    m_Ring.PushBack(pItem);
    return pItem;
}

CGUICombo* CMenuMode::AddCombo(const char* pszLabel, float y, const char* const* ppszOptions,
                               int nOptions)
{
    CGUICombo* pCombo =
        new CGUICombo(m_pRenderDevice, CKvoString(pszLabel), m_fItemLeft, y, m_fItemWidth, -1.0f);
    pCombo->m_bAutoHeight = true;
    for (int i = 0; i < nOptions; ++i)
        pCombo->m_Options.PushBack(CKvoString(ppszOptions[i]));
    pCombo->m_fAlpha = pCombo->m_fAlphaTarget = 0.8f;
    pCombo->SetImages(nullptr, FOCUS_TEXTURE, FOCUS_TEXTURE);
    m_pWindow->AddControl(pCombo);
    m_Ring.PushBack(pCombo);
    return pCombo;
}

// Call it after the last row is added, since later rows would stay unlinked. With rows A, B and C,
// down from C gives A and up from A gives C; a single row leads to itself in both directions.
void CMenuMode::FinishLayout(CGUIControl* pFirstFocus)
{
    for (auto* pNode = m_Ring.GetHead(); pNode; pNode = pNode->next)
    {
        pNode->value->m_pDown = pNode->next ? pNode->next->value : m_Ring.GetHead()->value;
        pNode->value->m_pUp = pNode->prev ? pNode->prev->value : m_Ring.GetTail()->value;
    }
    m_pWindow->SetFocus(pFirstFocus);
    m_pWindow->SetVisible(true);
}

void CMenuMode::FadeToBlack()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->StartFade(0.0f, 1.0f, true);
    // A target other than black after the call means that no fade was started. Target, start and
    // elapsed time are then set together, so the fade state reads as black and finished.
    if (pWorld->fadeTarget != 0.0f)
    {
        pWorld->fadeTarget = 0.0f;
        pWorld->fadeStart = 0.0f;
        pWorld->fadeElapsed = 0.0f;
    }
}

bool IsScreenFadeSettled()
{
    return !CGameWorld::GetInstance()->IsFading();
}
