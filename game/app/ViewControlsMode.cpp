// The controls screen (see ViewControlsMode.h).
#include "app/ViewControlsMode.h"
#include "app/GameModeNames.h"

#include "V7R/IRenderDevice.h"
#include "gui/GuiSound.h"
#include "world/GameWorld.h"

#include <iterator>

namespace
{
struct STLabel
{
    const char* text;
    float x, y; // pixels from the picture's top-left corner
};

// A caption too long for one line is split into two entries 15 pixels apart, such as "Pick/leave"
// at 115 and "weapon" at 130; move both together.
const STLabel KEYBOARD_LABELS[] = {
    {"Move", 90, 25},      {"Wide attack", 90, 75},    {"Pick/leave", 90, 115},
    {"weapon", 90, 130},   {"Interact", 90, 170},      {"Direct attack/", 340, 40},
    {"finisher", 340, 55}, {"Throw weapon", 340, 142},
};
const STLabel PAD_LABELS[] = {
    {"Move", 36, 160},         {"Direct attack/finisher", 10, 50}, {"Wide attack", 370, 16},
    {"Throw weapon", 70, 364}, {"Pick/leave weapon", 104, 394},    {"Interact", 230, 430},
};

constexpr const char* PANEL_TEXTURE = "textures/black.bmp";
constexpr const char* FOCUS_TEXTURE = "textures/red.bmp";
} // namespace

void CViewControlsMode::OnEnter()
{
    m_pRenderDevice->SetGrayness(0.5f);
    float w = 0.0f, h = 0.0f;
    m_pRenderDevice->GetScreenSizeF(&w, &h);
    // OnLeave deletes the window, so every visit builds it anew.
    if (!m_pWindow)
        BuildWindow(w, h);
    m_pWindow->SetVisible(true);
}

// Positions and sizes are fractions of the screen, so pixel measures are divided by w or h. The
// window is kept in m_pWindow, and OnEnter calls this only while that is null.
void CViewControlsMode::BuildWindow(float w, float h)
{
    m_pWindow = new CGUIWindow(m_pRenderDevice);

    const bool bKeyboard = m_pRenderDevice->IsKeyboardInUse();
    // The picture is 512 pixels wide, and 256 high for the keyboard or 512 for the pad. On a
    // 1280x720 screen W is 0.4 and H is about 0.356 or 0.711.
    const float W = 512.0f / w;
    const float H = (w / h) * W * (bKeyboard ? 0.5f : 1.0f);
    const float X = 0.5f - W / 2.0f;
    // The picture sits 20 pixels below the screen's centre. For the keyboard at 1280x720, Y is
    // 0.35, which is pixel 252.
    const float Y = 0.5f - H / 2.0f + 20.0f / h;

    CGUIButton* pBacking = new CGUIButton(m_pRenderDevice, X, Y, W, H);
    pBacking->m_bFocusable = false;
    pBacking->m_fAlpha = pBacking->m_fAlphaTarget = 0.33f;
    pBacking->SetImage(PANEL_TEXTURE);
    m_pWindow->AddControl(pBacking);

    CGUIButton* pPicture = new CGUIButton(m_pRenderDevice, X, Y, W, H);
    pPicture->m_bFocusable = false;
    pPicture->m_fAlpha = pPicture->m_fAlphaTarget = 0.9f;
    pPicture->SetImage(bKeyboard ? "textures/scorer/keyboardcontrols.tga"
                                 : "textures/scorer/padcontrols.tga");
    m_pWindow->AddControl(pPicture);

    // The table and its count are picked by the same flag and must stay paired, or the loop would
    // run past the shorter table.
    const STLabel* pLabels = bKeyboard ? KEYBOARD_LABELS : PAD_LABELS;
    const int nLabels = bKeyboard ? int(std::size(KEYBOARD_LABELS)) : int(std::size(PAD_LABELS));
    for (int i = 0; i < nLabels; ++i)
    {
        // Label offsets are added to the picture's corner: the keyboard's "Move" lands at pixel
        // (474, 277) on a 1280x720 screen. With zero size and centring off, the text is placed
        // from that point.
        CGUIButton* pLabel =
            new CGUIButton(m_pRenderDevice, X + pLabels[i].x / w, Y + pLabels[i].y / h, 0.0f, 0.0f);
        pLabel->m_bFocusable = false;
        pLabel->m_bCentreText = false;
        pLabel->m_fAlpha = pLabel->m_fAlphaTarget = 0.9f;
        pLabel->m_strText = pLabels[i].text;
        m_pWindow->AddControl(pLabel);
    }

    // The heading is 32 pixels high and starts 32 above the picture, so its bottom edge meets the
    // picture's top.
    CGUIButton* pHeading =
        new CGUIButton(m_pRenderDevice, 0.5f - W / 2.0f, Y - 32.0f / h, W, 32.0f / h);
    pHeading->m_bFocusable = false;
    pHeading->SetImage(PANEL_TEXTURE);
    pHeading->m_strText = bKeyboard ? "Keyboard controls" : "Pad controls";
    pHeading->m_fTextScale = 1.25f;
    pHeading->m_fAlpha = pHeading->m_fAlphaTarget = 0.9f;
    m_pWindow->AddControl(pHeading);

    // Half the picture's width and centred, starting 35 pixels above the picture's bottom edge.
    // The height of -1 goes with m_bAutoHeight below.
    CGUIButton* pBack =
        new CGUIButton(m_pRenderDevice, 0.5f - W / 4.0f, Y + H - 35.0f / h, W / 2.0f, -1.0f);
    pBack->m_bAutoHeight = true;
    pBack->m_strText = "Back";
    pBack->m_fAlpha = pBack->m_fAlphaTarget = 0.8f;
    // Only the focused picture: the red bar stays hidden until the button is focused anew.
    pBack->SetImages(nullptr, FOCUS_TEXTURE, nullptr);
    pBack->m_pOnClick =
        new CParamFunctor<CViewControlsMode, CGUIControl*>(&CViewControlsMode::Back, this);
    m_pWindow->AddControl(pBack);
    // The only control A can click; it is made the focus without the focus look.
    m_pWindow->m_pFocused = pBack;
}

// Start is tested before B, so it wins when both are released in one frame. The window is updated
// only when neither was, which keeps a click on "Back" from adding a second mode request in that
// frame.
void CViewControlsMode::Update(float dt)
{
    DrawFloorBehind(dt);
    if (StartReleased())
    {
        CGameWorld::GetInstance()->RequestMode(GameModeName::INGAME);
    }
    else if (BReleased())
    {
        PlayGuiSound("gui_back01");
        Back(nullptr);
    }
    else if (m_pWindow)
    {
        m_pWindow->Update(dt);
    }
}

// The control is not used, which is why the B path can pass null. Only a request is made here; the
// application applies the mode change after drawing the frame.
void CViewControlsMode::Back(CGUIControl* pControl)
{
    PlayMenuOff();
    CGameWorld::GetInstance()->RequestMode(GameModeName::INGAME_MENU);
}
