// The world's hint line at the bottom of the screen with its button icons, and the rule for
// showing the HUD (see GameWorld.h). A hint is text split at "|": the pieces in between are
// highlighted, and a highlighted A, B, X or Y is drawn as the button's icon.
#include "V7R/IRenderDevice.h"
#include "gui/GUIButton.h"
#include "player/Player.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <string>
#include <strings.h>
#include <vector>

namespace
{
constexpr float HINT_LINE = 0.85f;
constexpr float HINT_SCALE = 1.1f;
// Used at both ends of a hint. The alpha equals the seconds, so this is also the highest alpha a
// hint reaches.
constexpr float HINT_FADE_SECONDS = 0.8f;
constexpr float CHARACTER_PIXELS = 256.0f;
constexpr float CHARACTER_WIDTH = 0.04f;
constexpr float HINT_GREY = 0.8f;
constexpr float ICON_PIXELS = 32.0f;
// The icon sits a little up and left of where its letter would be.
constexpr float ICON_SHIFT = 0.4f;

// Indices into buttonIcons.
enum EButtonIcon
{
    // These values index buttonIcons, and PadIconOf returns the first four, so the order must
    // match the icons stored there.
    ICON_A,
    ICON_B,
    ICON_X,
    ICON_Y,
    ICON_CTRL,
    ICON_SHIFT_KEY,
    ICON_ALT,
    ICON_SHIFT_CTRL,
};

// The pad button a piece names, as its icon index; -1 for a piece that is text.
int PadIconOf(const std::string& piece)
{
    if (piece.size() != 1)
        return -1;
    switch (piece[0])
    {
    case 'A':
    case 'a':
        return ICON_A;
    case 'B':
    case 'b':
        return ICON_B;
    case 'X':
    case 'x':
        return ICON_X;
    case 'Y':
    case 'y':
        return ICON_Y;
    default:
        return -1;
    }
}

// On the keyboard the same actions sit on these keys.
int KeyboardIconOf(int padIcon)
{
    switch (padIcon)
    {
    case ICON_A:
        return ICON_CTRL;
    case ICON_B:
        return ICON_ALT;
    case ICON_X:
        return ICON_SHIFT_CTRL;
    default:
        return ICON_SHIFT_KEY;
    }
}

// Starts with one empty piece and adds one per bar, so the highlighted pieces have odd indices:
// "Press |A| now" gives "Press ", "A" and " now". A leading bar leaves piece 0 empty, which keeps
// this order. The text must not be null.
std::vector<std::string> SplitAtBars(const char* pszText)
{
    std::vector<std::string> pieces(1);
    for (const char* p = pszText; *p; ++p)
        if (*p == '|')
            pieces.emplace_back();
        else
            pieces.back() += *p;
    return pieces;
}
} // namespace

// The same text again, whatever its case, changes nothing: the clock runs on and the new seconds
// are ignored, so repeating a hint does not prolong it. Null or empty text clears the hint.
void CGameWorld::ShowHint(const char* pszText, float seconds)
{
    const char* pszNew = pszText ? pszText : "";
    const char* pszOld = hintText.GetText() ? hintText.GetText() : "";
    if (strcasecmp(pszNew, pszOld) == 0)
        return;
    hintText = pszNew;
    hintDuration = seconds;
    hintElapsed = 0.0f;
}

bool CGameWorld::IsHintVisible() const
{
    return hintDuration > hintElapsed && hintText.GetLength() > 0;
}

void CGameWorld::UpdateHint(float dt)
{
    // The clock does not advance on this path, so a hint held back by the title card or a game
    // over keeps its remaining time.
    if (hintText.GetLength() == 0 || (titleCard && titleCard->m_fAlpha > 0.0f) ||
        gameOverDuration >= 0.0f || !renderDevice)
        return;
    hintElapsed += dt;
    // For a 5 second hint the alpha is 0.3 at 0.3 s, holds at 0.8, and is back to 0.3 at 4.7 s,
    // where it equals the time left.
    float fAlpha = std::min(hintElapsed, HINT_FADE_SECONDS);
    if (hintDuration < hintElapsed + HINT_FADE_SECONDS)
        fAlpha = hintDuration - hintElapsed;
    // Must come before the split: an expired hint is emptied first, so its text is not drawn with
    // the negative alpha computed above.
    if (hintDuration < hintElapsed)
        ShowHint("", 0.0f);
    const std::vector<std::string> pieces =
        SplitAtBars(hintText.GetText() ? hintText.GetText() : "");

    float w = 0.0f, h = 0.0f;
    renderDevice->GetScreenSizeF(&w, &h);
    // Width as a share of the screen: 20 characters at 1280 pixels take 0.2 x 0.8 x 1.1 = 0.176,
    // so a line of that length starts at x = 0.412.
    const auto widthOf = [w](size_t length) {
        return (CHARACTER_PIXELS / w) * (static_cast<float>(length) * CHARACTER_WIDTH) * HINT_SCALE;
    };
    size_t total = 0;
    for (const std::string& piece : pieces)
        total += piece.size();
    float x = 0.5f - widthOf(total) / 2.0f;
    const float y = HINT_LINE;
    const bool bKeyboard = renderDevice->IsKeyboardInUse();
    for (size_t k = 0; k < pieces.size(); ++k)
    {
        const char* pszPiece = pieces[k].c_str();
        const int padIcon = PadIconOf(pieces[k]);
        if (padIcon < 0)
        {
            const float outline[4][2] = {
                {x - 1.0f / w, y}, {x + 1.0f / w, y}, {x, y - 1.0f / h}, {x, y + 1.0f / h}};
            for (const auto& at : outline)
                renderDevice->PrintTextScaled(0, at[0], at[1], 0.0f, 0.0f, 0.0f, fAlpha, HINT_SCALE,
                                              "%s", pszPiece);
        }
        if (k % 2 == 0)
            renderDevice->PrintTextScaled(0, x, y, HINT_GREY, HINT_GREY, HINT_GREY, fAlpha,
                                          HINT_SCALE, "%s", pszPiece);
        else if (padIcon >= 0)
        {
            CGUIButton* pIcon = buttonIcons[bKeyboard ? KeyboardIconOf(padIcon) : padIcon];
            if (pIcon)
            {
                pIcon->m_vSize = CVector3D(ICON_PIXELS / w, 0.0f, ICON_PIXELS / h);
                const CVector3D at(x - pIcon->m_vSize.x * ICON_SHIFT, 0.0f,
                                   y - pIcon->m_vSize.z * ICON_SHIFT);
                pIcon->SetPosition(&at);
                pIcon->SetVisible(true);
                pIcon->m_fAlpha = pIcon->m_fAlphaTarget = fAlpha;
                pIcon->Render();
            }
        }
        else
            renderDevice->PrintTextScaled(0, x, y, 1.0f, 1.0f, 0.0f, fAlpha, HINT_SCALE, "%s",
                                          pszPiece);
        // An icon also advances by one letter's width, just as the total counted it, so the line
        // stays centred.
        x += widthOf(pieces[k].size());
    }
}

// A running time line decides alone; the camera view counts only when there is none.
bool CGameWorld::IsHudVisible() const
{
    if (const CTimeLine* pCurrent = CTimeLineManager::GetInstance()->GetCurrent())
        return !pCurrent->m_hideHud;
    return !(player && player->watchingCameras);
}

void CGameWorld::UpdateMessageBoxes(float dt) {}

void CGameWorld::ClearMessageBoxes() {}
