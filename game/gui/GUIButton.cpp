// Buttons: pictures, alpha fade and outlined text (see GUIButton.h).
#include "gui/GUIButton.h"

#include "V7R/IRenderDevice.h"
#include "V7R/RenderValues.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"

#include <cmath>
#include <cstring>

namespace
{
// Draws a button as one of up to three sprites plus a line of outlined text, all under one alpha.
// The focus, blur, press and click handlers pick the current sprite (focus and blur also the
// text's grey) and then pass the event to the base control. Render advances the fade, lays out the
// text and only then draws the sprite, because the layout may write m_vSize. m_pCurrentSprite
// merely points at one of the three owned sprites, so code that deletes them has to reset it as
// well.
constexpr float CHARACTER_WIDTH = 0.04f;     // of 256 pixels
constexpr float LINE_HEIGHT = 15.0f;         // pixels
constexpr int SPRITE_TAG = PROGRAM_NO_LIGHT; // the program the sprite is drawn with

// Turns the pixel metrics into screen fractions. Ten characters at scale 1 on a 1024 x 768 screen
// give 10 x 0.04 x 256 / 1024 = 0.1 wide and 15 / 768 = 0.0195 high. The length is counted in
// bytes, and null text has no width but still the height of a line.
void Measure(IRenderDevice* pDevice, const char* pszText, float fScale, float* pWidth,
             float* pHeight)
{
    float fScreenWidth = 0.0f, fScreenHeight = 0.0f;
    pDevice->GetScreenSizeF(&fScreenWidth, &fScreenHeight);
    const int nLength = pszText ? static_cast<int>(std::strlen(pszText)) : 0;
    *pHeight = LINE_HEIGHT / fScreenHeight * fScale;
    *pWidth = static_cast<float>(nLength) * CHARACTER_WIDTH * (256.0f / fScreenWidth) * fScale;
}
} // namespace

CGUIButton::CGUIButton(IRenderDevice* pRenderDevice, float x, float y, float width, float height)
    : CGUIControl(pRenderDevice, x, y, width, height), m_bCentreText(true), m_fSpriteRotation(0.0f),
      m_bFocusedLook(false), m_bAutoWidth(false), m_bAutoHeight(false), m_pNormalSprite(nullptr),
      m_pFocusedSprite(nullptr), m_pPressedSprite(nullptr), m_pCurrentSprite(nullptr),
      m_strText(""), m_fTextScale(1.0f), m_fAlphaTarget(1.0f), m_fAlpha(1.0f), m_fFadeSpeed(1.0f)
{
    m_strTypeName = "BUTTON";
}

CGUIButton::~CGUIButton()
{
    DeleteSprites();
}

void CGUIButton::ReleaseSprites()
{
    DeleteSprites();
    m_pCurrentSprite = nullptr;
}

void CGUIButton::DeleteSprites()
{
    // Holds the addresses of the members, so the loop can null each one; a second call, such as
    // the destructor's after ReleaseSprites, then finds nothing to delete.
    ISprite** sprites[3] = {&m_pNormalSprite, &m_pFocusedSprite, &m_pPressedSprite};
    for (ISprite** ppSprite : sprites)
    {
        if (*ppSprite)
            m_pRenderDevice->DeleteSprite(*ppSprite);
        *ppSprite = nullptr;
    }
}

ISprite* CGUIButton::MakeSprite(const char* pszTexture)
{
    // Without a device (headless, before the display exists) the button has no pictures.
    if (!m_pRenderDevice)
        return nullptr;
    // The position and size given here are only a start: Render sends the current ones before each
    // draw.
    ISprite* pSprite =
        m_pRenderDevice->CreateSprite(m_vPosition.x, m_vPosition.z, m_vSize.x, m_vSize.z,
                                      pszTexture, nullptr, nullptr, SPRITE_TAG);
    // The button draws it; the device must not draw it a second time.
    if (pSprite)
        m_pRenderDevice->RemoveSprite(pSprite);
    return pSprite;
}

void CGUIButton::SetImage(const char* pszTexture)
{
    DeleteSprites();
    // DeleteSprites nulls the three owners but not this pointer; left alone, it would make Render
    // draw a deleted sprite.
    m_pCurrentSprite = nullptr;
    if (!pszTexture)
        return;
    // Three separate sprites even though the texture is the same, because DeleteSprites hands each
    // pointer back to the device and a shared one would be deleted three times.
    m_pNormalSprite = MakeSprite(pszTexture);
    m_pFocusedSprite = MakeSprite(pszTexture);
    m_pPressedSprite = MakeSprite(pszTexture);
    m_pCurrentSprite = m_pNormalSprite;
}

void CGUIButton::SetImages(const char* pszNormal, const char* pszFocused, const char* pszPressed)
{
    DeleteSprites();
    m_pCurrentSprite = nullptr;
    if (pszNormal)
        m_pNormalSprite = MakeSprite(pszNormal);
    if (pszFocused)
        m_pFocusedSprite = MakeSprite(pszFocused);
    if (pszPressed)
        m_pPressedSprite = MakeSprite(pszPressed);
    // Without a normal picture nothing is shown until a focus, press or click selects its own
    // sprite.
    if (pszNormal)
        m_pCurrentSprite = m_pNormalSprite;
}

void CGUIButton::ApplyAlpha()
{
    // The sprites that are not showing get the alpha too, so a change of picture in the middle of
    // a fade does not jump in brightness.
    for (ISprite* pSprite : {m_pNormalSprite, m_pFocusedSprite, m_pPressedSprite})
        if (pSprite)
            pSprite->SetAlpha(m_fAlpha);
}

void CGUIButton::MeasureText(float* pWidth, float* pHeight)
{
    Measure(m_pRenderDevice, m_strText.GetText(), m_fTextScale, pWidth, pHeight);
}

void CGUIButton::LayoutText(float* pX, float* pY)
{
    float fTextWidth = 0.0f, fTextHeight = 0.0f;
    MeasureText(&fTextWidth, &fTextHeight);
    float fScreenWidth = 0.0f, fScreenHeight = 0.0f;
    m_pRenderDevice->GetScreenSizeF(&fScreenWidth, &fScreenHeight);

    // The 32 pixels are split evenly when the text is centred. With a text width of 0.1 on a 1024
    // pixel screen the button becomes 0.13125 wide and the text starts 16 pixels in.
    if (m_bAutoWidth)
        m_vSize.x = fTextWidth + 32.0f / fScreenWidth;
    // The 12 pixels of margin are taken of the width, like the auto width's.
    if (m_bAutoHeight)
        m_vSize.z = fTextHeight + 12.0f / fScreenWidth;

    if (m_bCentreText)
    {
        *pX = m_vPosition.x + m_vSize.x / 2.0f - fTextWidth / 2.0f;
        *pY = m_vPosition.z + m_vSize.z / 2.0f - fTextHeight / 2.0f;
    }
    else
    {
        // One character in from the left edge, half a line down from the top.
        *pX = m_vPosition.x + (256.0f / fScreenWidth) * CHARACTER_WIDTH * m_fTextScale;
        *pY = m_vPosition.z + (LINE_HEIGHT / fScreenHeight) * m_fTextScale * 0.5f;
    }
}

void CGUIButton::Render()
{
    if (!m_bVisible)
        return;
    if (m_fAlpha != m_fAlphaTarget)
    {
        // Each frame covers a share of what is left: at speed 1 and frames of 0.1 s, a fade from 1
        // to 0 goes 0.9, 0.81 and so on. The steps keep shrinking, so the last 0.01 is jumped; the
        // exact test against zero below depends on that.
        m_fAlpha = Lerp(m_fAlpha, m_fAlphaTarget, CTimer::GetInstance().GetDelta() * m_fFadeSpeed);
        if (std::fabs(m_fAlpha - m_fAlphaTarget) <= 0.01f)
            m_fAlpha = m_fAlphaTarget;
    }
    ApplyAlpha();
    // A fully faded button also skips the layout, so its automatic size is not refreshed until it
    // shows again.
    if (m_fAlpha == 0.0f)
        return;

    float x = 0.0f, y = 0.0f;
    LayoutText(&x, &y);
    if (m_pCurrentSprite)
    {
        // Sent on every draw, since a glide moves the position and the layout may have just
        // changed the size.
        m_pCurrentSprite->SetSize(m_vSize.x, m_vSize.z);
        m_pCurrentSprite->SetPosition(m_vPosition.x, m_vPosition.z);
        m_pCurrentSprite->SetRotation(m_fSpriteRotation);
        m_pCurrentSprite->Draw(false);
    }

    float fScreenWidth = 0.0f, fScreenHeight = 0.0f;
    m_pRenderDevice->GetScreenSizeF(&fScreenWidth, &fScreenHeight);
    const float p = 1.0f / fScreenWidth;
    const float q = 1.0f / fScreenHeight;
    const char* pszText = m_strText.GetText() ? m_strText.GetText() : "";
    // A one-pixel black outline under the text; the text is never a format.
    const float outline[4][2] = {{x + p, y}, {x - p, y}, {x, y + q}, {x, y - q}};
    // The four black copies go first so that the grey or white text lands on top of them.
    for (const auto& at : outline)
        m_pRenderDevice->PrintTextScaled(0, at[0], at[1], 0.0f, 0.0f, 0.0f, m_fAlpha, m_fTextScale,
                                         "%s", pszText);
    const float fGrey = m_bFocusedLook ? 1.0f : 0.7f;
    m_pRenderDevice->PrintTextScaled(0, x, y, fGrey, fGrey, fGrey, m_fAlpha, m_fTextScale, "%s",
                                     pszText);
}

void CGUIButton::OnFocus()
{
    // This may be null when no focused texture was given; the button then draws its text alone.
    m_pCurrentSprite = m_pFocusedSprite;
    m_bFocusedLook = true;
    CGUIControl::OnFocus();
}

void CGUIButton::OnBlur()
{
    m_pCurrentSprite = m_pNormalSprite;
    m_bFocusedLook = false;
    CGUIControl::OnBlur();
}

void CGUIButton::OnPress()
{
    // The pressed picture stays until a focus, a blur or new images replace it.
    m_pCurrentSprite = m_pPressedSprite;
    CGUIControl::OnPress();
}

void CGUIButton::OnClick()
{
    m_pCurrentSprite = m_pPressedSprite;
    CGUIControl::OnClick();
}

void CGUIButton::SetPosition(const CVector3D* pPosition)
{
    m_vPosition = *pPosition;
    // With the target moved as well, the next update has no distance left to glide. The home
    // position keeps its old value, so arrival is still tested against the place of construction.
    m_vGlideTarget = *pPosition;
}

void MeasureGuiText(const char* pszText, float* pWidth, float* pHeight)
{
    Measure(CGameWorld::GetInstance()->renderDevice, pszText, 1.0f, pWidth, pHeight);
}
