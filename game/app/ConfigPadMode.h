/*
 * CConfigPadMode ("CONFIGPAD"): teaches the game a joystick's buttons. A picture of a pad
 * shows a pulsing icon on the button to press next; the player presses the matching joystick
 * button for A, B, X, Y and Start in turn (a button taken already is ignored). A test stage
 * then shows the icon of each captured button when it is pressed, moves a stick icon with the
 * left stick, lets Y invert the vertical axis and saves with Enter: the captured buttons become
 * the pad's mapping and go into "padconfig.cfg" with the invert flag. Escape leaves the
 * capture without configuring, or starts the test stage over.
 *
 * Reached from the intro (it fades in and, when done, fades out back to the intro) and from
 * the gameplay options (it returns at once, behind a dark backdrop). The device stays in its
 * capture mode, which reports raw joystick buttons, for as long as the screen is shown.
 */
#pragma once

#include "app/GameModeBase.h"
#include "shared/KvoList.h"

class CGUIButton;
class CGUIWindow;

class CConfigPadMode : public CGameModeBase
{
  public:
    explicit CConfigPadMode(IRenderDevice* pRenderDevice);
    ~CConfigPadMode() override;

    void OnEnter() override;
    void Update(float dt) override;
    void Render() override;
    void OnLeave() override;

    // The icon texture of button index (0 A, 1 B, 2 X, 3 Y, 4 Start) and its centre on the pad
    // picture; "" and (1, 1) for any other index.
    void GetButtonIcon(int nIndex, const char** ppszTexture, float* pX, float* pY);
    void UpdateCapture();
    void UpdateTest();

    float m_fAnimationClock = 0.0f; // seconds since entering
    bool m_bFinished = false;       // done; leaves as soon as allowed
    CGUIWindow* m_pWindow = nullptr;
    CGUIButton* m_pPadPicture = nullptr; // owned by the window
    CGUIButton* m_pButtonIcon = nullptr;
    CGUIButton* m_pStickIcon = nullptr;
    CGUIButton* m_pBackdrop = nullptr; // none when entered from the intro
    CKvoList<int> m_CapturedButtons;   // raw joystick buttons for A, B, X, Y, Start
    int m_nStep = 0;                   // 0..4: the button being captured; 5: the test stage
    bool m_bInvertY = true;            // kept from one visit to the next
    bool m_bCapturing = false;         // the icon of a just-captured button is fading out
    bool m_bFromIntro = false;

  private:
    void PrintLines();
    void SaveMapping();
};
