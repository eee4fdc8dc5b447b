/*
 * CGUIButton: a control with a picture made of three sprites (normal, focused, pressed) and a
 * line of outlined text. Its alpha fades towards a target and applies to the pictures and the
 * text. Without text it is a plain picture, without pictures a plain label.
 *
 * The sprites are made by the device and taken out of the device's own sprite list at once:
 * the button draws the current one itself. They go back to the device when the button gets
 * new pictures, when ReleaseSprites is called and when the button is deleted.
 *
 * Text metrics: a character is 0.04 x 256 / W of the screen wide (10.24 pixels) and a line 15
 * pixels high at scale 1.
 */
#pragma once

#include "gui/GUIControl.h"

class ISprite;

class CGUIButton : public CGUIControl
{
  public:
    // A height of -1 goes with auto height: the height is then taken from the text when the
    // button is first drawn.
    CGUIButton(IRenderDevice* pRenderDevice, float x, float y, float width, float height);
    ~CGUIButton() override;

    void Render() override;
    void OnFocus() override;
    void OnBlur() override;
    void OnPress() override;
    void OnClick() override;
    // Also stops any glide: the button stands still at the point.
    void SetPosition(const CVector3D* pPosition) override;
    virtual void ReleaseSprites();

    // All three pictures from one texture; null leaves the button without a picture.
    void SetImage(const char* pszTexture);
    // One picture per given texture (each may be null); the normal one is shown when given.
    void SetImages(const char* pszNormal, const char* pszFocused, const char* pszPressed);
    void DeleteSprites();
    void ApplyAlpha();
    // Size of the text in screen fractions at the button's text scale.
    void MeasureText(float* pWidth, float* pHeight);
    // Applies auto width and auto height and returns where the text is printed.
    void LayoutText(float* pX, float* pY);

    bool m_bCentreText;
    float m_fSpriteRotation; // radians
    bool m_bFocusedLook;     // white text while set, grey otherwise
    bool m_bAutoWidth;
    bool m_bAutoHeight;
    ISprite* m_pNormalSprite;
    ISprite* m_pFocusedSprite;
    ISprite* m_pPressedSprite;
    ISprite* m_pCurrentSprite; // the one drawn; null draws no picture
    CKvoString m_strText;
    float m_fTextScale;
    float m_fAlphaTarget;
    float m_fAlpha;
    float m_fFadeSpeed; // the alpha moves towards the target at this rate per second

  private:
    ISprite* MakeSprite(const char* pszTexture);
};

// Size of a text at scale 1 in screen fractions, on the game world's device (the menus size
// their panels with it).
void MeasureGuiText(const char* pszText, float* pWidth, float* pHeight);
