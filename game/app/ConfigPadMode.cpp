// The pad configuration screen (see ConfigPadMode.h).
#include "app/ConfigPadMode.h"
#include "app/GameModeNames.h"

#include "V7R/IRenderDevice.h"
#include "app/MenuMode.h"
#include "gui/GUIButton.h"
#include "gui/GUIWindow.h"
#include "gui/GuiSound.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"

#include <cmath>
#include <cstring>

namespace
{
// Teaches the game a pad's buttons in two stages that share one step counter. Update prints the
// help text, runs UpdateCapture while m_nStep is below TEST_STEP and UpdateTest from there on,
// then updates the windows and looks at m_bFinished. UpdateCapture appends raw button numbers to
// m_CapturedButtons; a number's place in that list is its button index, on which UpdateTest and
// SaveMapping rely. OnEnter must run first, since it builds the controls that both stages use
// without a null check; OnLeave takes them down again.
constexpr int KEY_ESCAPE = 0x1B; // Windows virtual-key codes of the input record's key table
constexpr int KEY_ENTER = 0x0D;
constexpr int KEY_Y = 0x59;
constexpr int TEST_STEP = 5;
constexpr int CAPTURED_BUTTONS = 5;

// PrintLines reads five rows from whichever table it picks, so both tables need five entries; the
// empty string fills the last row here.
const char* const CAPTURE_LINES[5] = {
    "Config your gamepad!",
    "Press the button in your gamepad that matches",
    "the highlighted one on the image.",
    "Press <ESC> to continue without configuring.",
    "",
};
const char* const TEST_LINES[5] = {
    "Time to test your gamepad!",
    "Check the buttons you configured and test the analog stick.",
    "Press <Y> to invert your analog Y-axis if necessary.",
    "Press <ESC> to start over.",
    "Press <ENTER> to save your configuration and continue!",
};

bool KeyReleased(const STInputState* pInput, int nKey)
{
    return pInput->keys[nKey][1] != 0;
}

// Position of a raw button in the captured list, -1 when absent.
int FindCaptured(const CKvoList<int>& captured, int nButton)
{
    // The place in the list is also the index GetButtonIcon takes. With 7, 2, 9 captured, button 2
    // gives 1 (B) and button 4 gives -1.
    int nIndex = 0;
    for (auto* pNode = captured.GetHead(); pNode; pNode = pNode->next, ++nIndex)
        if (pNode->value == nButton)
            return nIndex;
    return -1;
}
} // namespace

CConfigPadMode::CConfigPadMode(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
{
    m_strName = GameModeName::CONFIG_PAD;
}

CConfigPadMode::~CConfigPadMode()
{
    // The manager's list holds plain pointers, so the window leaves it before being deleted. After
    // OnLeave the pointer is null and neither step does anything.
    if (m_pWindow && CGUIWindowManager::HasInstance())
        CGUIWindowManager::GetInstance()->m_Windows.Remove(m_pWindow);
    delete m_pWindow;
    m_CapturedButtons.Clear();
}

// Offsets are pixels from the screen centre divided by the screen size, so the icons stay on the
// centred, fixed-pixel-size pad picture at any resolution. For index 0 on a screen 1024 wide, x is
// 0.5 + 74 / 1024, about 0.572.
void CConfigPadMode::GetButtonIcon(int nIndex, const char** ppszTexture, float* pX, float* pY)
{
    float w = 0.0f, h = 0.0f;
    m_pRenderDevice->GetScreenSizeF(&w, &h);
    switch (nIndex)
    {
    case 0:
        *ppszTexture = "textures/scorer/buttonA.tga";
        *pX = 0.5f + 74.0f / w;
        *pY = 0.5f + 24.0f / h;
        break;
    case 1:
        *ppszTexture = "textures/scorer/buttonB.tga";
        *pX = 0.5f + 112.0f / w;
        *pY = 0.5f - 12.0f / h;
        break;
    case 2:
        *ppszTexture = "textures/scorer/buttonX.tga";
        *pX = 0.5f + 37.0f / w;
        *pY = 0.5f - 13.0f / h;
        break;
    case 3:
        *ppszTexture = "textures/scorer/buttonY.tga";
        *pX = 0.5f + 74.0f / w;
        *pY = 0.5f - 51.0f / h;
        break;
    case 4:
        *ppszTexture = "textures/scorer/buttonStart.tga";
        *pX = 0.5f;
        *pY = 0.5f + 34.0f / h;
        break;
    // Also reached with -1 from FindCaptured; UpdateTest takes the empty texture name as "show no
    // icon".
    default:
        *ppszTexture = "";
        *pX = 1.0f;
        *pY = 1.0f;
        break;
    }
}

void CConfigPadMode::OnEnter()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // Decides how the whole visit runs: whether there is a backdrop, whether leaving waits for a
    // fade, and which mode follows.
    m_bFromIntro = pWorld->previousModeName == GameModeName::INTRO_TITLE;
    m_bCapturing = false;
    if (m_bFromIntro)
        pWorld->StartFade(1.0f, 1.0f, true);

    // Emptied before the old window is deleted below, so the list cannot keep a pointer to it.
    CGUIWindowManager::GetInstance()->m_Windows.Clear();
    m_fAnimationClock = 0.0f;
    m_nStep = 0;
    m_CapturedButtons.Clear();
    m_bFinished = false;

    m_pRenderDevice->SetPadCaptureMode(true);
    m_pRenderDevice->ResetFrameInput(true);

    float w = 0.0f, h = 0.0f;
    m_pRenderDevice->GetScreenSizeF(&w, &h);
    delete m_pWindow;
    m_pWindow = new CGUIWindow(m_pRenderDevice);

    m_pBackdrop = nullptr;
    if (!m_bFromIntro)
    {
        // Keeps the press that opened the screen from acting here.
        m_pRenderDevice->BlockInput(0.25f);
        // A 600 by 500 pixel box centred on the screen: at 1200 pixels wide it starts at 0.25 and
        // is 0.5 wide.
        m_pBackdrop = new CGUIButton(m_pRenderDevice, 0.5f - 300.0f / w, 0.5f - 250.0f / h,
                                     600.0f / w, 500.0f / h);
        m_pBackdrop->m_fAlpha = m_pBackdrop->m_fAlphaTarget = 0.5f;
        m_pBackdrop->m_bFocusable = false;
        m_pBackdrop->SetImage("textures/black.bmp");
        m_pWindow->AddControl(m_pBackdrop);
    }

    m_pPadPicture = new CGUIButton(m_pRenderDevice, 0.5f - 256.0f / w,
                                   0.5f - 256.0f / h + 20.0f / h, 512.0f / w, 512.0f / h);
    m_pPadPicture->m_bFocusable = false;
    m_pPadPicture->SetImage("textures/scorer/padconfig.tga");
    m_pPadPicture->m_bIgnoresMouse = true;
    m_pWindow->AddControl(m_pPadPicture);

    // Position and size are only placeholders; the stages set the real ones, with the image,
    // before they show the icon.
    m_pButtonIcon = new CGUIButton(m_pRenderDevice, 1.0f, 1.0f, 0.035f, 0.035f);
    m_pButtonIcon->m_bFocusable = false;
    m_pButtonIcon->SetImage("textures/scorer/buttonA.tga");
    m_pButtonIcon->m_fAlpha = m_pButtonIcon->m_fAlphaTarget = 1.0f;
    m_pButtonIcon->SetVisible(false);
    m_pButtonIcon->m_bIgnoresMouse = true;
    m_pWindow->AddControl(m_pButtonIcon);

    // The same corner as the resting target in UpdateTest; the two must agree, or the icon drifts
    // when the test stage starts with the stick centred.
    m_pStickIcon =
        new CGUIButton(m_pRenderDevice, 0.5f - 115.0f / w, 0.5f - 52.0f / h, 75.0f / w, 75.0f / h);
    m_pStickIcon->m_bFocusable = false;
    m_pStickIcon->SetVisible(true);
    m_pStickIcon->m_fAlpha = m_pStickIcon->m_fAlphaTarget = 0.85f;
    m_pStickIcon->SetImage("textures/scorer/analogstick.tga");
    m_pStickIcon->m_bIgnoresMouse = true;
    m_pWindow->AddControl(m_pStickIcon);

    CGUIWindowManager::GetInstance()->AddWindow(m_pWindow);
    m_pWindow->SetVisible(true);
}

void CConfigPadMode::PrintLines()
{
    int nWidth = 0, nHeight = 0;
    m_pRenderDevice->GetScreenSize(&nWidth, &nHeight);
    const float w = static_cast<float>(nWidth), h = static_cast<float>(nHeight);
    const char* const* ppszLines = m_nStep < TEST_STEP ? CAPTURE_LINES : TEST_LINES;
    const float y[5] = {0.5f - 205.0f / h, 0.5f - 170.0f / h, 0.5f - 150.0f / h, 0.5f + 160.0f / h,
                        0.5f + 185.0f / h};
    for (int i = 0; i < 5; ++i)
    {
        const float n = static_cast<float>(std::strlen(ppszLines[i]));
        // Centres by an estimated 10.24 pixels per character. The 20 characters of "Config your
        // gamepad!" take 204.8 pixels, which is 0.2 of a 1024-pixel screen, so x is 0.4.
        const float x = 0.5f - (n * 0.04f * 256.0f / w) / 2.0f;
        const float fBlue = i == 0 ? 0.0f : 1.0f; // the first line in yellow
        m_pRenderDevice->PrintTextScaled(0, x, y[i], 1.0f, 1.0f, fBlue, 1.0f, 1.0f, "%s",
                                         ppszLines[i]);
    }
}

void CConfigPadMode::Update(float dt)
{
    m_fAnimationClock += CTimer::GetInstance().GetDelta();
    PrintLines();
    if (m_nStep < TEST_STEP)
        UpdateCapture();
    else
        UpdateTest();

    for (auto* pNode = CGUIWindowManager::GetInstance()->m_Windows.GetHead(); pNode;
         pNode = pNode->next)
        pNode->value->Update(dt);

    // Checked after the stage has run, so a key that finishes the screen can request the next mode
    // in the same update. From the intro the request waits until the fade has settled.
    if (m_bFinished)
    {
        CGameWorld* pWorld = CGameWorld::GetInstance();
        if (!m_bFromIntro)
            pWorld->RequestMode(GameModeName::GAMEPLAY_OPTIONS_MENU);
        else if (IsScreenFadeSettled())
            pWorld->RequestMode(GameModeName::INTRO_TITLE);
    }
}

void CConfigPadMode::Render()
{
    if (m_pWindow)
        m_pWindow->Render();
}

void CConfigPadMode::OnLeave()
{
    m_pRenderDevice->SetPadCaptureMode(false);
    CGUIWindowManager::GetInstance()->m_Windows.Remove(m_pWindow);
    delete m_pWindow;
    m_pWindow = nullptr;
    m_pPadPicture = m_pButtonIcon = m_pStickIcon = m_pBackdrop = nullptr;
}

void CConfigPadMode::UpdateCapture()
{
    float w = 0.0f, h = 0.0f;
    m_pRenderDevice->GetScreenSizeF(&w, &h);
    const float fAspect = w / h;
    const char* pszTexture = "";
    float cx = 0.0f, cy = 0.0f;
    GetButtonIcon(m_nStep, &pszTexture, &cx, &cy);

    // Swings by 0.01 of the screen width around 64 pixels, about once every 2.1 seconds.
    float s = 64.0f / w + 0.01f * std::sin(3.0f * m_fAnimationClock); // the icon pulses
    m_pButtonIcon->SetImage(pszTexture);
    m_pButtonIcon->SetVisible(true);

    if (m_bCapturing)
    {
        // The icon of the button just taken grows towards a fifth of the screen and fades.
        float t = CTimer::GetInstance().GetDelta() * 3.0f;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        // Closes part of the gap to 0.2 each frame. At 60 frames a second t is 0.05, so a width of
        // 0.0625 becomes 0.0694.
        s = (1.0f - t) * m_pButtonIcon->m_vSize.x + t * 0.2f;
        m_pButtonIcon->m_fAlphaTarget = 0.0f;
        m_pButtonIcon->m_fFadeSpeed = 4.0f;
        // The step moves on only once the icon has nearly vanished. After the fifth button m_nStep
        // is 5, and the next Update runs the test stage.
        if (m_pButtonIcon->m_fAlpha < 0.1f)
        {
            ++m_nStep;
            m_bCapturing = false;
            return;
        }
    }
    else
    {
        // Undoes the fade of the previous capture, which left the target at 0, so the next
        // button's icon is fully visible.
        m_pButtonIcon->m_fAlpha = m_pButtonIcon->m_fAlphaTarget = 1.0f;
    }

    // Widths are fractions of the screen width and heights of its height, so the aspect factor
    // keeps the icon square: at 1024 by 768, 0.0625 and 0.0833 are both 64 pixels.
    m_pButtonIcon->m_vSize = CVector3D(s, 0.0f, s * fAspect);
    const CVector3D vPosition(cx - m_pButtonIcon->m_vSize.x / 2.0f, 0.0f,
                              cy - m_pButtonIcon->m_vSize.z / 2.0f);
    m_pButtonIcon->SetPosition(&vPosition);

    // No input is read while the icon fades, so one step cannot take two buttons.
    if (m_bCapturing)
        return;
    const STInputState* pInput = m_pRenderDevice->GetInputState();
    if (KeyReleased(pInput, KEY_ESCAPE))
    {
        if (m_bFromIntro)
            CGameWorld::GetInstance()->StartFade(0.0f, 1.0f, true);
        m_bFinished = true;
        return;
    }
    const int nButton = pInput->players[0].rawJoystickButton;
    // -1 means no button. Refusing known buttons also keeps one still held from the last step from
    // filling the next.
    if (nButton != -1 && FindCaptured(m_CapturedButtons, nButton) < 0)
    {
        PlayGuiSound("gui_slide01");
        m_CapturedButtons.PushBack(nButton);
        m_bCapturing = true;
    }
}

void CConfigPadMode::UpdateTest()
{
    float w = 0.0f, h = 0.0f;
    m_pRenderDevice->GetScreenSizeF(&w, &h);
    const float fAspect = w / h;
    m_pButtonIcon->SetVisible(false);

    const STInputState* pInput = m_pRenderDevice->GetInputState();
    // Stands outside the fade check below, so the axis can be inverted while the screen is still
    // fading.
    if (KeyReleased(pInput, KEY_Y))
        m_bInvertY = !m_bInvertY;

    // Saving and starting over wait for the fade, so neither key acts while the fade-out begun by
    // Enter is running.
    if (IsScreenFadeSettled())
    {
        if (KeyReleased(pInput, KEY_ENTER))
        {
            SaveMapping();
            if (m_bFromIntro)
                CGameWorld::GetInstance()->StartFade(0.0f, 1.0f, true);
            m_bFinished = true;
            return;
        }
        if (KeyReleased(pInput, KEY_ESCAPE))
        {
            // List and step are reset together, because each new entry's place must equal the step
            // it was captured for.
            m_CapturedButtons.Clear();
            m_nStep = 0;
            return;
        }
    }

    const STPlayerInput& player = pInput->players[0];
    const float sx = player.leftStickX;
    // Negated once here and again when m_bInvertY is set, so with the initial setting a leftStickY
    // of 1 gives sy = 1 and moves the icon down.
    float sy = -player.leftStickY;
    if (m_bInvertY)
        sy = -sy;
    // A stick value of 1 shifts the icon 10 pixels from its resting corner.
    const CVector3D vTarget(0.5f - 115.0f / w + 10.0f * sx / w, 0.0f,
                            0.5f - 52.0f / h + 10.0f * sy / h);
    // Eases towards the target instead of jumping: at 60 frames a second it covers about a sixth
    // of the remaining distance per frame.
    const CVector3D vStick =
        LerpVector(m_pStickIcon->m_vPosition, vTarget, CTimer::GetInstance().GetDelta() * 10.0f);
    m_pStickIcon->SetPosition(&vStick);

    const char* pszTexture = "";
    float cx = 0.0f, cy = 0.0f;
    GetButtonIcon(FindCaptured(m_CapturedButtons, player.rawJoystickButton), &pszTexture, &cx, &cy);
    // Without a captured button pressed, the icon stays hidden, as set at the top of this method.
    if (pszTexture[0] != '\0')
    {
        m_pButtonIcon->SetImage(pszTexture);
        m_pButtonIcon->m_vSize = CVector3D(64.0f / w, 0.0f, 64.0f / w * fAspect);
        const CVector3D vPosition(cx - m_pButtonIcon->m_vSize.x / 2.0f, 0.0f,
                                  cy - m_pButtonIcon->m_vSize.z / 2.0f);
        m_pButtonIcon->SetPosition(&vPosition);
        m_pButtonIcon->SetVisible(true);
        m_pButtonIcon->m_fAlpha = m_pButtonIcon->m_fAlphaTarget = 1.0f;
    }
}

void CConfigPadMode::SaveMapping()
{
    // The captured buttons become the pad's mapping before it is written, so what the screen
    // says it saves is what the pad uses from now on.
    int buttons[CAPTURED_BUTTONS];
    int nCount = 0;
    for (auto* pNode = m_CapturedButtons.GetHead(); pNode && nCount < CAPTURED_BUTTONS;
         pNode = pNode->next)
        buttons[nCount++] = pNode->value;
    // The mapping is replaced only by a full set of five; the invert flag is written in either
    // case.
    if (nCount == CAPTURED_BUTTONS)
        m_pRenderDevice->SetPadButtons(buttons, nCount);
    m_pRenderDevice->SavePadConfig(m_bInvertY);
}
