// The credits screen (see CreditsMode.h).
#include "app/CreditsMode.h"
#include "app/GameModeNames.h"

#include "V7R/IRenderDevice.h"
#include "gui/GUIButton.h"
#include "gui/GUIWindow.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundManager.h"
#include "world/GameWorld.h"

namespace
{
// Plays a fixed table of timed cards and then hands over to gameplay. OnEnter builds the window
// and copies the table into m_Cards; Update moves m_pCurrentCard along by the card timer, keeps
// the music going and prints the texts, while Render draws only the windows. A null m_pCurrentCard
// means the list is done and starts the closing fade. OnLeave drops the window, which makes the
// next OnEnter refill the cards and begin again at the first.
struct STCardText
{
    const char* caption;
    const char* name;
    float seconds;
};

constexpr const char* DEVELOPERS = "the MRVN developers";

// About 48.6 seconds in all. The blank first card holds back both text and music for four seconds,
// since Update returns early on an empty caption.
const STCardText CARDS[] = {
    {"", "", 4.0f},
    {"A game by", "Zentrafo Ulmquist", 5.0f},
    {"", "", 0.2f},
    {"Core and engine programming", DEVELOPERS, 4.0f},
    {"", "", 0.2f},
    {"Additional programming and scripting", "the MRVN developers, with SDL2 and GLEW", 4.0f},
    {"", "", 0.2f},
    {"Story and design", DEVELOPERS, 4.0f},
    {"", "", 0.2f},
    {"Art, models and texturing", "the MRVN developers and the DejaVu fonts", 4.0f},
    {"", "", 0.2f},
    {"Rigging and animations", DEVELOPERS, 4.0f},
    {"", "", 0.2f},
    {"Sound recording and engineering", "the MRVN developers, with OpenAL Soft and ALUT", 4.0f},
    {"", "", 0.2f},
    {"Music composed and produced by", "the MRVN developers, with Ogg Vorbis", 4.0f},
    {"", "", 0.2f},
    {"Animated texture FX courtesy of", "the MRVN developers, with OpenGL and GLU", 4.0f},
    {"", "", 1.0f},
    {"THE END", "Thanks for playing!", 5.0f},
};

constexpr float CHARACTER_WIDTH = 0.04f; // of 256 pixels, at scale 1
constexpr float CAPTION_ALPHA = 0.6f;
constexpr float NAME_ALPHA = 0.8f;
constexpr float OUTLINE_ALPHA = 0.6f;
constexpr float NAME_SCALE = 1.25f;
constexpr float END_FADE_SECONDS = 2.0f;
constexpr float NEXT_TRACK_DELAY = 0.5f;
} // namespace

CCreditsMode::CCreditsMode(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
{
    m_strName = GameModeName::CREDITS;
}

CCreditsMode::~CCreditsMode()
{
    // The window is unlisted before it is deleted, as the manager's list holds plain pointers.
    // After OnLeave the pointer is null and this is skipped.
    if (m_pWindow && CGUIWindowManager::HasInstance())
        CGUIWindowManager::GetInstance()->m_Windows.Remove(m_pWindow);
    delete m_pWindow;
    m_Cards.Clear();
}

void CCreditsMode::FillCards()
{
    // m_pCurrentCard points at a node of this list, so it has to be set again whenever the list is
    // refilled.
    m_Cards.Clear();
    for (const STCardText& card : CARDS)
        m_Cards.PushBack(
            STCreditNameTime{CKvoString(card.caption), CKvoString(card.name), card.seconds});
    m_pCurrentCard = m_Cards.GetHead();
}

void CCreditsMode::OnEnter()
{
    CSoundManager* pSound = CSoundManager::GetInstance();
    // Comes before Play2D, which would otherwise have its sound stopped at once.
    pSound->StopAll();
    pSound->Play2D("dead", 1.0f, false);

    CGUIWindowManager* pWindows = CGUIWindowManager::GetInstance();
    pWindows->m_Windows.Clear();
    m_fCardTimer = 0.0f;
    m_bEnded = false;

    // OnLeave clears the pointer, so a new visit builds everything afresh and rewinds the cards.
    if (!m_pWindow)
    {
        m_pWindow = new CGUIWindow(m_pRenderDevice);
        float w = 0.0f, h = 0.0f;
        m_pRenderDevice->GetScreenSizeF(&w, &h);
        const float fAspect = h > 0.0f ? w / h : 1.0f;

        m_pBackground = new CGUIButton(m_pRenderDevice, 0.0f, 0.0f, 1.0f, 1.0f);
        m_pBackground->m_bFocusable = false;
        m_pBackground->SetImage("textures/black.bmp");
        m_pWindow->AddControl(m_pBackground);

        // Makes the title as wide in pixels as it is high: at 1024 by 768 the width is 0.675, and
        // both sides are 691 pixels.
        const float fWidth = 0.9f / fAspect;
        m_pTitle = new CGUIButton(m_pRenderDevice, 0.5f - fWidth / 2.0f, 0.05f, fWidth, 0.9f);
        m_pTitle->m_bFocusable = false;
        m_pTitle->SetImage("textures/scorer/title.tga");
        m_pWindow->AddControl(m_pTitle);

        FillCards();
    }

    pWindows->AddWindow(m_pWindow);
    m_pWindow->SetVisible(true);
}

void CCreditsMode::Update(float dt)
{
    m_fCardTimer += dt;
    // At most one card passes per update, and time beyond its end is dropped, so a long frame
    // delays the list but skips no card.
    if (m_pCurrentCard && m_fCardTimer > m_pCurrentCard->value.seconds)
    {
        m_fCardTimer = 0.0f;
        m_pCurrentCard = m_pCurrentCard->next;
    }

    CGameWorld* pWorld = CGameWorld::GetInstance();
    CMusicPlayer* pMusic = CMusicPlayer::GetInstance();
    if (!m_pCurrentCard)
    {
        // Passes during the fade stop here, as do those after the return to gameplay was
        // requested, which keeps the restart from running twice.
        if (m_bEnded || pWorld->IsFading())
            return;
        pMusic->FadeOut(1.0f);
        pWorld->StartFade(0.0f, END_FADE_SECONDS, true);
        // The first pass starts the fade and returns here. Once it has ended, StartFade is called
        // again, and if no new fade results the code goes on to the restart.
        if (pWorld->IsFading())
            return;
        // Black: back to the game at the last checkpoint, once.
        m_bEnded = true;
        pWorld->RequestMode(GameModeName::INGAME);
        pWorld->RestartFromCheckpoint();
        return;
    }

    const STCreditNameTime& card = m_pCurrentCard->value;
    if (card.caption.GetLength() == 0)
        return;

    // Starts the track only when another one is current, so it is not restarted on every frame or
    // card.
    if (!(pMusic->m_CurrentTrack == CREDITS_MUSIC))
    {
        pMusic->m_PendingTrack = CREDITS_MUSIC;
        pMusic->PlayNext();
    }
    pMusic->m_fNextTrackDelay = NEXT_TRACK_DELAY;

    float h = 0.0f, w = 0.0f;
    m_pRenderDevice->GetScreenSizeF(&w, &h);
    PrintCentred(card.caption, 0.5f - 10.0f / h, CAPTION_ALPHA, OUTLINE_ALPHA, 1.0f);
    PrintCentred(card.name, 0.5f + 20.0f / h, NAME_ALPHA, OUTLINE_ALPHA, NAME_SCALE);
}

void CCreditsMode::PrintCentred(const CKvoString& text, float y, float fAlpha, float fOutlineAlpha,
                                float fScale)
{
    float w = 0.0f, h = 0.0f;
    m_pRenderDevice->GetScreenSizeF(&w, &h);
    const char* pszText = text.GetText() ? text.GetText() : "";
    // "THE END" at scale 1 on a 1024-pixel screen: 7 * 0.04 * 0.25 = 0.07, so x is 0.465. The
    // scale must be included, or the larger names would sit too far right.
    const float fWidth =
        static_cast<float>(text.GetLength()) * CHARACTER_WIDTH * (256.0f / w) * fScale;
    const float x = 0.5f - fWidth / 2.0f;
    const float p = 1.0f / w, q = 1.0f / h;
    const float outline[4][2] = {{x - p, y}, {x + p, y}, {x, y - q}, {x, y + q}};
    // The four shifted black copies are printed first, so that the coloured text lands on top of
    // them.
    for (const auto& at : outline)
        m_pRenderDevice->PrintTextScaled(0, at[0], at[1], 0.0f, 0.0f, 0.0f, fOutlineAlpha, fScale,
                                         "%s", pszText);
    m_pRenderDevice->PrintTextScaled(0, x, y, 1.0f, 0.8f, 0.8f, fAlpha, fScale, "%s", pszText);
}

void CCreditsMode::Render()
{
    for (auto* pNode = CGUIWindowManager::GetInstance()->m_Windows.GetHead(); pNode;
         pNode = pNode->next)
        pNode->value->Render();
}

void CCreditsMode::OnLeave()
{
    // Emptied before the window is deleted, so the manager keeps no pointer to it.
    CGUIWindowManager::GetInstance()->m_Windows.Clear();
    delete m_pWindow;
    m_pWindow = nullptr;
    m_pBackground = m_pTitle = nullptr;
}
