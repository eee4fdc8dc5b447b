// The intro: logo, pad advice, pad check, loading and the title zoom (see IntroTitle.h).
#include "app/IntroTitle.h"
#include "app/GameModeNames.h"

#include "V7R/IRenderDevice.h"
#include "app/ArchiveSet.h"
#include "app/SteamManager.h"
#include "gui/GUIButton.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundManager.h"
#include "platform/Platform.h"
#include "shared/FilePacker.h"
#include "shared/KvoList.h"
#include "shared/Timer.h"
#include "story/GameStateManager.h"
#include "story/ProgressFile.h"
#include "world/GameWorld.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr float STATE_SECONDS = 3.0f; // the logo and the advice stay this long
constexpr float FADE_SECONDS = 1.0f;
constexpr float LOADING_FRAME_TIME = 0.016666668f; // 1/60 s
// Limits how far the animations jump after a slow file: at most 0.5 radians for the splat and
// 0.0025 of the screen height for the title.
constexpr float MAX_LOADING_FRAME_DELTA = 0.1f;
constexpr float SPLAT_TURN_RATE = -5.0f;    // radians per second
// From fully transparent, the title takes 20 seconds to become opaque.
constexpr float TITLE_ALPHA_RATE = 0.05f;   // per second
constexpr float TITLE_SHRINK_RATE = 0.025f; // of the screen height per second
constexpr const char* INTRO_MUSIC = "music/00.ogg";

// Position and size are fractions of the screen. The caller owns the button.
CGUIButton* MakePicture(IRenderDevice* pDevice, float x, float y, float w, float h,
                        const char* pszTexture, bool bVisible)
{
    CGUIButton* pButton = new CGUIButton(pDevice, x, y, w, h);
    pButton->m_bFocusable = false;
    pButton->SetImage(pszTexture);
    pButton->SetVisible(bVisible);
    return pButton;
}

// The model an animation belongs to: an animation in a model's folder ("models/zombie/Anm/
// walk.anm") belongs to the ".cds" file named after that folder ("models/zombie/zombie.cds").
// A leading "." piece is dropped; false when fewer than two pieces remain.
bool AnimationOwner(const char* pszName, CKvoString* pOwner)
{
    CKvoList<CKvoString> pieces;
    CKvoString::Split(pszName, "/", pieces);
    const CKvoListNode<CKvoString>* pFirst = pieces.GetHead();
    // "./models/zombie/Anm/walk.anm" thus gives the same owner as the name without "./".
    if (pFirst && pFirst->value == ".")
        pFirst = pFirst->next;
    // A bare "walk.anm" has no folder to name a model after.
    if (!pFirst || !pFirst->next)
        return false;
    const CKvoString& folder = pFirst->next->value;
    *pOwner = pFirst->value + "/" + folder + "/" + folder + ".cds";
    return true;
}

// The last piece of a path ("sounds/metal/metalhit01.wav" -> "metalhit01.wav").
const char* LastPiece(const char* pszName)
{
    // A name that ends in a slash gives an empty string, which Preload skips.
    const char* pSlash = std::strrchr(pszName, '/');
    return pSlash ? pSlash + 1 : pszName;
}
} // namespace

CIntroTitle::CIntroTitle(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
{
    m_strName = GameModeName::INTRO_TITLE;
}

CIntroTitle::~CIntroTitle()
{
    DeleteButtons();
}

// Walks over the addresses of the members, so that the pointers themselves become null; Update and
// Render test for that. The title card belongs to the world and is not touched.
void CIntroTitle::DeleteButtons()
{
    for (CGUIButton** ppButton : {&m_pLogo, &m_pBackground, &m_pRecommendation, &m_pLoadingSplat})
    {
        delete *ppButton;
        *ppButton = nullptr;
    }
}

// 1920 by 1080 gives about 1.78. A screen without height gives 1, so callers can divide by the
// result.
float CIntroTitle::GetAspect() const
{
    float w = 0.0f, h = 0.0f;
    m_pRenderDevice->GetScreenSizeF(&w, &h);
    return h > 0.0f ? w / h : 1.0f;
}

// Sizes are fractions of the screen, so dividing the width by the aspect makes the resting title
// square in pixels: at 16:9 the width is 0.5625 of the height value.
void CIntroTitle::GetTitleRestSize(float fAspect, float* pWidth, float* pHeight)
{
    *pWidth = TITLE_REST_HEIGHT / fAspect;
    *pHeight = TITLE_REST_HEIGHT;
}

bool CIntroTitle::HasMode(const char* pszName)
{
    for (auto* pNode = CGameWorld::GetInstance()->gameModes.GetHead(); pNode; pNode = pNode->next)
        if (pNode->value->GetName() == pszName)
            return true;
    return false;
}

// Fades to black unless the screen is black already. Update does nothing during a fade, so the new
// state first runs on a black screen, and the zero timer tells it that this is its first pass.
void CIntroTitle::SetState(int nState)
{
    if (m_pRenderDevice->GetFadePower() != 0.0f)
        CGameWorld::GetInstance()->StartFade(0.0f, FADE_SECONDS, true);
    m_fStateTimer = 0.0f;
    m_nState = nState;
}

void CIntroTitle::OnEnter()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    m_pRenderDevice->Set2DOnly(true);
    if (m_pRenderDevice->GetFadePower() != 1.0f)
        pWorld->StartFade(1.0f, FADE_SECONDS, true);
    // Lets this visit continue the game once more.
    m_bContinued = false;

    // Back from the pad set-up: straight on to the loading, the logo and advice are done.
    if (pWorld->previousModeName == GameModeName::CONFIG_PAD)
    {
        // Set directly, because SetState would start a fade to black against the fade-in begun
        // above. The pictures of the first visit are kept.
        m_nState = STATE_LOADING;
        m_fStateTimer = 0.0f;
        return;
    }

    const float fAspect = GetAspect();
    float w = 0.0f, h = 0.0f;
    m_pRenderDevice->GetScreenSizeF(&w, &h);
    DeleteButtons(); // a second visit builds them anew

    m_pBackground =
        MakePicture(m_pRenderDevice, 0.0f, 0.0f, 1.0f, 1.0f, "textures/scorer/black.bmp", true);
    m_pBackground->m_fAlpha = m_pBackground->m_fAlphaTarget = 1.0f;

    // The height is scaled by the aspect to make the logo square: on 1920 by 1080 it is 0.4 by
    // 0.711, which is 768 pixels both ways.
    float fWidth = 0.4f, fHeight = 0.4f * fAspect;
    m_pLogo = MakePicture(m_pRenderDevice, 0.5f - fWidth / 2.0f, 0.5f - fHeight / 2.0f, fWidth,
                          fHeight, "Textures/scorer/zentrafo.tga", true);

    // Four times as wide as high in pixels, whatever the aspect.
    fWidth = 0.64f, fHeight = 0.16f * fAspect;
    m_pRecommendation = MakePicture(m_pRenderDevice, 0.5f - fWidth / 2.0f, 0.5f - fHeight / 2.0f,
                                    fWidth, fHeight, "Textures/recommend.bmp", false);

    fWidth = 0.04f, fHeight = 0.04f * fAspect;
    // Leaves 16 pixels to the right and bottom edges; on a screen 1920 wide, x is about 0.952.
    m_pLoadingSplat =
        MakePicture(m_pRenderDevice, 1.0f - (fWidth + 16.0f / w), 1.0f - (fHeight + 16.0f / h),
                    fWidth, fHeight, "Textures/scorer/loadingsplat.tga", false);
}

void CIntroTitle::Update(float dt)
{
    // Stored before the early return, because Render needs it during fades too.
    m_fFrameDelta = dt;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (pWorld->IsFading())
        return;

    switch (m_nState)
    {
    case STATE_LOGO:
        // The timer is set to exactly zero on a state change, so the exact comparison is sound.
        // The three seconds start to count after the fade-in, since fades stop this update.
        if (m_fStateTimer == 0.0f)
            pWorld->StartFade(1.0f, FADE_SECONDS, true);
        m_fStateTimer += dt;
        if (m_fStateTimer > STATE_SECONDS)
            SetState(STATE_RECOMMENDATION);
        break;

    case STATE_RECOMMENDATION:
        if (m_pLogo)
            m_pLogo->SetVisible(false);
        // Without a keyboard in use there is no advice to give. The screen is still black then, so
        // SetState starts no fade and the pad check follows on the next update.
        if (!m_pRenderDevice->IsKeyboardInUse())
        {
            SetState(STATE_PAD_CHECK);
            break;
        }
        if (m_fStateTimer == 0.0f)
        {
            pWorld->StartFade(1.0f, FADE_SECONDS, true);
            if (m_pRecommendation)
                m_pRecommendation->SetVisible(true);
        }
        m_fStateTimer += dt;
        if (m_fStateTimer > STATE_SECONDS)
            SetState(STATE_PAD_CHECK);
        break;

    case STATE_PAD_CHECK:
        if (m_pRecommendation)
            m_pRecommendation->SetVisible(false);
        if (!m_pRenderDevice->IsJoystickPresent())
        {
            SetState(STATE_LOADING);
            break;
        }
        // Opened just to learn whether a pad set-up has been saved; the contents are not read
        // here.
        if (FILE* pFile = Sys_OpenFile((GetSaveFolder() + "padconfig.cfg").GetText(), "rb"))
        {
            std::fclose(pFile);
            SetState(STATE_LOADING);
        }
        else if (HasMode(GameModeName::CONFIG_PAD))
        {
            pWorld->RequestMode(GameModeName::CONFIG_PAD); // it comes back here when done
        }
        else
        {
            // A request for a mode the world lacks would stay pending for ever.
            SetState(STATE_LOADING);
        }
        break;

    case STATE_LOADING:
        // The first pass shows the splat and starts the fade-in, then leaves. The long load below
        // blocks this update, so it must wait for a later pass, when the fade is over and the
        // timer is no longer zero.
        if (m_fStateTimer == 0.0f)
        {
            CMusicPlayer::GetInstance()->PlayNow(INTRO_MUSIC);
            pWorld->StartFade(1.0f, FADE_SECONDS, true);
            if (m_pLoadingSplat)
                m_pLoadingSplat->SetVisible(true);
            if (CGUIButton* pTitle = pWorld->titleCard)
            {
                // Starts fully transparent; Render raises the alpha bit by bit.
                pTitle->m_fAlpha = pTitle->m_fAlphaTarget = 0.0f;
                pTitle->SetVisible(true);
            }
            m_fStateTimer += dt;
            break;
        }
        {
            CArchiveSet* pArchives = CArchiveSet::GetInstance();
            Preload(pArchives->GetResources(), pArchives->GetSounds());
        }
        pWorld->LoadFloors();
        // SetState is not used, as it would fade the title to black.
        m_fStateTimer = 0.0f;
        m_nState = STATE_TITLE;
        break;

    case STATE_TITLE:
    {
        CSteamManager::GetInstance()->RequestStats();
        m_pRenderDevice->Set2DOnly(false);
        CGUIButton* pTitle = pWorld->titleCard;
        float fRestWidth = 0.0f, fRestHeight = 0.0f;
        GetTitleRestSize(GetAspect(), &fRestWidth, &fRestHeight);
        // Render clamps the zoom at the resting size; at or below it counts as arrived, so a
        // size that is off by a rounding step cannot keep the title waiting.
        const bool bArrived =
            !pTitle || (pTitle->m_vSize.x <= fRestWidth && pTitle->m_vSize.z <= fRestHeight);
        // A world without a title card counts as arrived, so the game still starts. The state does
        // not change afterwards, and the flag keeps later updates from continuing the game again.
        if (bArrived && !m_bContinued)
        {
            m_bContinued = true;
            CGameStateManager::GetInstance()->ContinueFromCheckpoint();
        }
        break;
    }

    default:
        break;
    }
}

// The splat and the title are moved here and not in Update, because the loading frames call Render
// while Update is still busy in Preload. The background is drawn first, so that it lies behind the
// rest.
void CIntroTitle::Render()
{
    for (CGUIButton* pButton : {m_pBackground, m_pLogo, m_pRecommendation})
        if (pButton)
            pButton->Render();

    if (m_nState != STATE_LOADING && m_nState != STATE_TITLE)
        return;

    if (m_pLoadingSplat)
    {
        // A full turn takes about 1.26 seconds.
        m_pLoadingSplat->m_fSpriteRotation += SPLAT_TURN_RATE * m_fFrameDelta;
        m_pLoadingSplat->Render();
    }

    CGUIButton* pTitle = CGameWorld::GetInstance()->titleCard;
    if (!pTitle)
        return;
    const float fAspect = GetAspect();
    float fRestWidth = 0.0f, fRestHeight = 0.0f;
    GetTitleRestSize(fAspect, &fRestWidth, &fRestHeight);

    float fAlpha = pTitle->m_fAlpha + TITLE_ALPHA_RATE * m_fFrameDelta;
    fAlpha = fAlpha > 1.0f ? 1.0f : fAlpha;
    pTitle->m_fAlpha = pTitle->m_fAlphaTarget = fAlpha;

    // The width shrinks more slowly by the aspect, so that both sides lose the same number of
    // pixels. Both stop at the resting size, which is what Update waits for.
    float fWidth = pTitle->m_vSize.x - TITLE_SHRINK_RATE / fAspect * m_fFrameDelta;
    float fHeight = pTitle->m_vSize.z - TITLE_SHRINK_RATE * m_fFrameDelta;
    pTitle->m_vSize.x = fWidth < fRestWidth ? fRestWidth : fWidth;
    pTitle->m_vSize.z = fHeight < fRestHeight ? fRestHeight : fHeight;

    // The position is the top left corner, so it has to follow the shrinking size: a width of 0.5
    // gives x = 0.25.
    const CVector3D centred(0.5f - pTitle->m_vSize.x / 2.0f, 0.0f, 0.5f - pTitle->m_vSize.z / 2.0f);
    pTitle->SetPosition(&centred);
    pTitle->Render();
}

void CIntroTitle::RenderLoadingFrame()
{
    const float fElapsed = CTimer::GetInstance().GetElapsed();
    // A negative mark means that no measurement is open.
    if (m_fLoadingMark < 0.0f)
    {
        m_fLoadingMark = fElapsed;
    }
    else
    {
        m_fLoadingAccumulator += fElapsed - m_fLoadingMark;
        m_fLoadingMark = -1.0f;
    }

    if (m_fLoadingAccumulator < LOADING_FRAME_TIME)
        return;
    m_fFrameDelta = m_fLoadingAccumulator > MAX_LOADING_FRAME_DELTA ? MAX_LOADING_FRAME_DELTA
                                                                    : m_fLoadingAccumulator;
    // What is left to wait for is counted from the overshoot: a long step holds the next
    // frame back by about as long.
    m_fLoadingAccumulator = LOADING_FRAME_TIME - m_fLoadingAccumulator;
    // Preload runs inside Update, so the scene is opened and closed here around the drawing.
    m_pRenderDevice->BeginScene(true, true, true);
    Render();
    m_pRenderDevice->EndScene();
}

// Either packer may be null and is then skipped. Frames are drawn between files, so one slow file
// holds the animation still while it loads.
void CIntroTitle::Preload(CFilePacker* pResources, CFilePacker* pSounds)
{
    if (pResources)
    {
        for (auto* pNode = pResources->m_FileNames.GetHead(); pNode; pNode = pNode->next)
        {
            RenderLoadingFrame();
            const char* pszName = pNode->value.GetText();
            if (!pszName)
                continue;
            // The extension is searched for anywhere in the name and in lower case; the first
            // match decides, and names without a match are passed over.
            if (std::strstr(pszName, ".cds"))
            {
                m_pRenderDevice->GetModelResource(pszName);
            }
            else if (std::strstr(pszName, ".tga") || std::strstr(pszName, ".bmp"))
            {
                m_pRenderDevice->LoadTexture(pszName);
            }
            else if (std::strstr(pszName, ".anm"))
            {
                CKvoString owner;
                if (AnimationOwner(pszName, &owner))
                    m_pRenderDevice->LoadAnimation(owner.GetText(), pszName);
            }
        }
    }

    if (pSounds)
    {
        CSoundManager* pSound = CSoundManager::GetInstance();
        for (auto* pNode = pSounds->m_FileNames.GetHead(); pNode; pNode = pNode->next)
        {
            RenderLoadingFrame();
            const char* pszName = pNode->value.GetText();
            // The sound is loaded under its bare file name, with the full path as the source:
            // "sounds/metal/metalhit01.wav" becomes "metalhit01.wav".
            if (pszName && *LastPiece(pszName))
                pSound->Load(LastPiece(pszName), pszName);
        }
    }
}
