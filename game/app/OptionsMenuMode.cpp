// The options menu and the option screens (see OptionsMenuMode.h).
#include "app/OptionsMenuMode.h"
#include "app/GameModeNames.h"

#include "V7R/IRenderDevice.h"
#include "gui/GuiSound.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundManager.h"
#include "player/Player.h"
#include "shared/KvoList.h"
#include "shared/Timer.h"
#include "world/GameWorld.h"

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr float SCREEN_TOP = 0.35f;
// The rows start 0.1 below the panel's top, and BeginLayout makes the panel 0.1 higher than its
// rows. It therefore ends level with the last row: 0.35 + 0.1 + n rows equals 0.45 + n rows.
// Change one of these numbers only with the others.
constexpr float FIRST_ROW = 0.45f;

void Request(const char* pszMode)
{
    CGameWorld::GetInstance()->RequestMode(pszMode);
}

// Returns a reference into the world's block, so assigning to a field changes the live options at
// once; only GameOptions::Save writes them to the file.
GameOptions& Options()
{
    return CGameWorld::GetInstance()->options;
}

// Sets a combo's index the way the screens do: directly, then the change callback (when one
// is attached already) once.
void SetIndex(CGUICombo* pCombo, int nIndex)
{
    // The index comes first because the callbacks read the new choice from the combo itself.
    pCombo->m_nIndex = nIndex;
    if (pCombo->m_pOnChange)
        pCombo->m_pOnChange->Invoke(pCombo);
}

// Replaces the combo's single change callback, deleting the one it had. It does not invoke the new
// one, so a caller can choose whether setting the index has an effect by doing it before or after.
template <class T> void OnChange(CGUICombo* pCombo, T* pScreen, void (T::*pfnChange)(CGUICombo*))
{
    delete pCombo->m_pOnChange;
    pCombo->m_pOnChange = new CParamFunctor<T, CGUICombo*>(pfnChange, pScreen);
}

// The position in each of these lists is the value stored in the options: difficulty 0 is Easy, 1
// Normal, 2 Hard. Reordering or inserting an entry changes the meaning of options files already
// saved. The counts passed to AddCombo must match the lists.
const char* const DIFFICULTIES[] = {" Easy ", "Normal", " Hard "};
const char* const ON_OFF[] = {" Disabled ", " Enabled  "};
const char* const TEXT_SIZES[] = {" Adaptable ", "   Small   ", "   Normal  ", "    Big    "};
const char* const TEXT_SPEEDS[] = {" Slow ", "Normal", " Fast "};
const char* const FRAME_RATES[] = {"  Adaptable ", "Fixed 30 FPS", "Fixed 60 FPS"};
} // namespace

// The choices are positions in FRAME_RATES. Fixed 30 gives 1/30 s and fixed 60 gives 1/60 s; an
// index outside the list falls back to no minimum, like adaptable.
float FrameRateMinimumFrameTime(int nChoice)
{
    switch (nChoice)
    {
    case 1:
        return 0.033333335f;
    case 2:
        return 0.016666668f;
    default:
        return -1.0f;
    }
}

// ---- Options menu -----------------------------------------------------------------------------

void COptionsMenuMode::OnEnter()
{
    m_pRenderDevice->SetGrayness(0.5f);
    // The row count must match the rows added below, as it sets the height of the panel.
    BeginLayout("       Gameplay options        ", SCREEN_TOP, 4, "Game Options");
    CGUIButton* pGameplay = AddItem("Gameplay options", FIRST_ROW, &COptionsMenuMode::OnGameplay);
    AddItem("Graphics options", FIRST_ROW + m_fRowHeight, &COptionsMenuMode::OnGraphics);
    AddItem("Sound options", FIRST_ROW + 2 * m_fRowHeight, &COptionsMenuMode::OnSound);
    AddItem("Back", FIRST_ROW + 3 * m_fRowHeight, &COptionsMenuMode::OnBack);
    FinishLayout(pGameplay);
}

// Start wins over B, and the window is updated only when neither was released, so one frame never
// leads to both a shortcut and a click.
void COptionsMenuMode::Update(float dt)
{
    DrawFloorBehind(dt);
    if (StartReleased())
    {
        Request(GameModeName::INGAME);
    }
    else if (BReleased())
    {
        PlayGuiSound("gui_back01");
        // The click handler is reused with no control, which works because it never looks at its
        // argument.
        OnBack(nullptr);
    }
    else if (m_pWindow)
    {
        m_pWindow->Update(dt);
    }
}

void COptionsMenuMode::OnGameplay(CGUIControl* pControl)
{
    PlayMenuOff();
    Request(GameModeName::GAMEPLAY_OPTIONS_MENU);
}

void COptionsMenuMode::OnGraphics(CGUIControl* pControl)
{
    PlayMenuOff();
    Request(GameModeName::GRAPHICS_OPTIONS_MENU);
}

void COptionsMenuMode::OnSound(CGUIControl* pControl)
{
    PlayMenuOff();
    Request(GameModeName::SOUND_OPTIONS_MENU);
}

void COptionsMenuMode::OnBack(CGUIControl* pControl)
{
    PlayMenuOff();
    Request(GameModeName::INGAME_MENU);
}

// ---- Shared handling of the option screens ----------------------------------------------------

void COptionScreenMode::Update(float dt)
{
    DrawFloorBehind(dt);
    HandleInput(dt);
}

// The same order of precedence as in the options menu. It draws nothing itself, so the graphics
// screen can hold input back while the floor goes on being drawn.
void COptionScreenMode::HandleInput(float dt)
{
    if (StartReleased())
    {
        Request(GameModeName::INGAME);
    }
    else if (BReleased())
    {
        PlayGuiSound("gui_back01");
        BackToOptionsMenu(nullptr);
    }
    else if (m_pWindow)
    {
        m_pWindow->Update(dt);
    }
}

// ---- Gameplay options -------------------------------------------------------------------------

CGamePlayOptionsMode::CGamePlayOptionsMode(IRenderDevice* pRenderDevice)
    : COptionScreenMode(pRenderDevice)
{
    m_strName = GameModeName::GAMEPLAY_OPTIONS_MENU;
}

// Copies the stored options into working members, which the combo callbacks then change. The
// world's block keeps its old values until OnLeave writes the members back.
void CGamePlayOptionsMode::OnEnter()
{
    const GameOptions& options = Options();
    m_nDifficulty = options.difficulty;
    m_nTextSpeed = options.textSpeed;
    m_nTextSize = options.textSize;
    m_nPadVibration = options.padVibration;
    m_nMeleeCamera = options.meleeCamera;
    const bool bJoystick = m_pRenderDevice->IsJoystickPresent();

    m_pRenderDevice->SetGrayness(0.5f);
    // Six rows in either case: the fifth is the pad set-up button or the vibration combo, never
    // both.
    BeginLayout("Conversation text speed  <   Adaptable   >         ", SCREEN_TOP, 6,
                "Gameplay Options");

    // Each index is set before its callback is attached, so entering changes nothing.
    CGUICombo* pDifficulty = AddCombo("Difficulty", FIRST_ROW, DIFFICULTIES, 3);
    pDifficulty->m_nIndex = m_nDifficulty;
    OnChange(pDifficulty, this, &CGamePlayOptionsMode::OnDifficulty);

    CGUICombo* pMelee = AddCombo("Melee camera", FIRST_ROW + m_fRowHeight, ON_OFF, 2);
    pMelee->m_nIndex = m_nMeleeCamera;
    OnChange(pMelee, this, &CGamePlayOptionsMode::OnMeleeCamera);

    CGUICombo* pTextSize =
        AddCombo("Conversation text size", FIRST_ROW + 2 * m_fRowHeight, TEXT_SIZES, 4);
    pTextSize->m_nIndex = m_nTextSize;
    OnChange(pTextSize, this, &CGamePlayOptionsMode::OnTextSize);

    CGUICombo* pTextSpeed =
        AddCombo("Conversation text speed", FIRST_ROW + 3 * m_fRowHeight, TEXT_SPEEDS, 3);
    pTextSpeed->m_nIndex = m_nTextSpeed;
    OnChange(pTextSpeed, this, &CGamePlayOptionsMode::OnTextSpeed);

    // A joystick is set up on its own screen; a pad offers vibration instead.
    if (bJoystick)
    {
        AddItem("Configure pad buttons", FIRST_ROW + 4 * m_fRowHeight,
                &CGamePlayOptionsMode::OnConfigurePad);
    }
    else
    {
        CGUICombo* pVibration = AddCombo("Pad vibration", FIRST_ROW + 4 * m_fRowHeight, ON_OFF, 2);
        pVibration->m_nIndex = m_nPadVibration;
        OnChange(pVibration, this, &CGamePlayOptionsMode::OnPadVibration);
    }

    AddItem("Back", FIRST_ROW + 5 * m_fRowHeight, &CGamePlayOptionsMode::BackToOptionsMenu);
    FinishLayout(pDifficulty);
}

// Every way out passes here, the pad set-up included, so there is no cancelling. The values come
// from the members, not from the combos.
void CGamePlayOptionsMode::OnLeave()
{
    ApplyAndSave();
    COptionScreenMode::OnLeave();
}

// Writes all five values, changed or not. With a joystick there is no vibration combo, so that
// value goes back as OnEnter read it.
void CGamePlayOptionsMode::ApplyAndSave()
{
    GameOptions& options = Options();
    options.difficulty = m_nDifficulty;
    options.textSpeed = m_nTextSpeed;
    options.textSize = m_nTextSize;
    options.padVibration = m_nPadVibration;
    options.meleeCamera = m_nMeleeCamera;
    GameOptions::Save(options);
}

void CGamePlayOptionsMode::OnConfigurePad(CGUIControl* pControl)
{
    Request(GameModeName::CONFIG_PAD);
}

// ---- Graphics options -------------------------------------------------------------------------

CGraphicsOptionsMode::CGraphicsOptionsMode(IRenderDevice* pRenderDevice)
    : COptionScreenMode(pRenderDevice)
{
    m_strName = GameModeName::GRAPHICS_OPTIONS_MENU;
}

void CGraphicsOptionsMode::OnEnter()
{
    // Clears any apply request left from an earlier visit, which would otherwise switch the mode
    // as soon as no fade runs.
    m_bApplyPending = false;
    m_pRenderDevice->SetGrayness(0.5f);
    BeginLayout("Frame rate <   Adaptable   >        ", SCREEN_TOP, 4, "Graphics Options");

    // Starts with no options; the loop below fills it from the device's list.
    m_pResolution = AddCombo("Resolution", FIRST_ROW, nullptr, 0);
    // The modes the engine accepts (800 x 480 and larger), in the device's order; the stored
    // display mode is a position in this list.
    float fScreenWidth = 0.0f, fScreenHeight = 0.0f;
    m_pRenderDevice->GetScreenSizeF(&fScreenWidth, &fScreenHeight);
    const int nCurrentWidth = static_cast<int>(fScreenWidth);
    const int nCurrentHeight = static_cast<int>(fScreenHeight);
    CKvoList<CKvoString> modes;
    m_pRenderDevice->GetDisplayModes(modes);
    int nSelected = 0;
    for (auto* pMode = modes.GetHead(); pMode; pMode = pMode->next)
    {
        CKvoList<CKvoString> parts;
        // "1280 x 720" gives the parts "1280" and "720". Entries that do not split in exactly two
        // are skipped, and a part that is not a number reads as 0 and fails the size test.
        CKvoString::Split(pMode->value.GetText(), " x ", parts);
        if (parts.GetCount() != 2)
            continue;
        const int nWidth = std::atoi(parts.GetHead()->value.GetText());
        const int nHeight = std::atoi(parts.GetHead()->next->value.GetText());
        if (nWidth < 800 || nHeight < 480)
            continue;
        // The count before the push is the index this mode is about to get. With 640 x 480, 800 x
        // 600 and 1280 x 720 listed and 1280 x 720 in use, the first is dropped and the selection
        // is 1. If the same size is listed twice the last one wins; without a match the first
        // entry stays selected.
        if (nWidth == nCurrentWidth && nHeight == nCurrentHeight)
            nSelected = m_pResolution->m_Options.GetCount();
        m_pResolution->m_Options.PushBack(pMode->value);
    }
    // This combo gets no change callback: browsing the resolutions has no effect until "Apply
    // resolution" is clicked.
    m_pResolution->m_nIndex = nSelected;

    m_pFrameRate = AddCombo("Frame rate", FIRST_ROW + m_fRowHeight, FRAME_RATES, 3);
    m_pFrameRate->m_nIndex = Options().frameRateMode;
    OnChange(m_pFrameRate, this, &CGraphicsOptionsMode::OnFrameRate);

    AddItem("Apply resolution", FIRST_ROW + 2 * m_fRowHeight,
            &CGraphicsOptionsMode::OnApplyResolution);
    AddItem("Back", FIRST_ROW + 3 * m_fRowHeight, &CGraphicsOptionsMode::BackToOptionsMenu);
    FinishLayout(m_pResolution);
}

// Three phases: waiting for black after an apply request, waiting for any other fade, then normal
// input. The floor is drawn in all of them.
void CGraphicsOptionsMode::Update(float dt)
{
    DrawFloorBehind(dt);
    if (m_bApplyPending)
    {
        // The mode changes only once the screen is black. The return below also skips input in the
        // frame of the change, as the screen is about to be rebuilt.
        if (IsFadeSettled())
            ApplyResolution();
        return;
    }
    // While a fade runs the screen takes no input.
    if (!IsFadeSettled())
        return;
    HandleInput(dt);
}

// The choice is read from the combo, so this must come before the shared leave deletes the window.
// The null test covers a leave without a built screen, and clearing both pointers keeps them from
// outliving their controls.
void CGraphicsOptionsMode::OnLeave()
{
    if (m_pFrameRate)
    {
        Options().frameRateMode = m_pFrameRate->m_nIndex;
        GameOptions::Save(Options());
    }
    m_pResolution = nullptr;
    m_pFrameRate = nullptr;
    COptionScreenMode::OnLeave();
}

// Acts on the timer alone; the options block gets the choice in OnLeave.
void CGraphicsOptionsMode::OnFrameRate(CGUICombo* pCombo)
{
    CTimer::GetInstance().m_fMinFrameTime = FrameRateMinimumFrameTime(pCombo->m_nIndex);
}

// Only starts the sequence: the flag makes Update ignore input and call ApplyResolution when the
// fade has settled. On a screen already black, FadeToBlack leaves the fade settled, so the wait
// still ends.
void CGraphicsOptionsMode::OnApplyResolution(CGUIControl* pControl)
{
    m_bApplyPending = true;
    FadeToBlack();
    PlayMenuOff();
}

void CGraphicsOptionsMode::ApplyResolution()
{
    m_bApplyPending = false;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // The text is taken once and tested twice below, so switching and storing depend on the same
    // choice.
    const CKvoString strMode = m_pResolution ? m_pResolution->GetCurrentOption() : CKvoString("");
    // No mode the engine accepts is listed: nothing to switch to, nothing to store.
    if (strMode.GetLength() > 0)
    {
        m_pRenderDevice->SetDisplayMode(strMode.GetText());
        // The HUD is laid out after the switch, so that it can use the new screen size. Without a
        // player there is none to lay out.
        if (pWorld->player)
            pWorld->player->LayoutHud();
    }
    // Left and entered again, so the screen is rebuilt for the new size.
    Request(GameModeName::GRAPHICS_OPTIONS_MENU);
    if (strMode.GetLength() > 0)
    {
        // Stores the position in the filtered list, not in the device's own. In the example of
        // OnEnter, 1280 x 720 is stored as 1 although it is the device's third entry. The combo is
        // still read after the request, which relies on this screen not being left inside that
        // call.
        Options().displayMode = m_pResolution->m_nIndex;
        GameOptions::Save(Options());
    }
    // Brings the picture back over 1 s, also when no mode was switched; without it the screen
    // would stay black. Update takes no input until this fade is over.
    pWorld->StartFade(1.0f, 1.0f, true);
}

// ---- Sound options ----------------------------------------------------------------------------

CSoundOptionsMode::CSoundOptionsMode(IRenderDevice* pRenderDevice)
    : COptionScreenMode(pRenderDevice)
{
    m_strName = GameModeName::SOUND_OPTIONS_MENU;
}

// Builds eleven choices: index 0 is OFF and index i reads i * 10, so 7 shows "70" and 10 shows
// "100". The index is both what is stored and the volume in tenths.
void CSoundOptionsMode::OnEnter()
{
    // Eight characters hold the longest text, "100", with its terminator. These arrays end with
    // the call, while the combos get their own CKvoString for each entry.
    char szVolumes[11][8];
    const char* volumes[11];
    std::snprintf(szVolumes[0], sizeof(szVolumes[0]), "OFF");
    volumes[0] = szVolumes[0];
    for (int i = 1; i <= 10; ++i)
    {
        std::snprintf(szVolumes[i], sizeof(szVolumes[i]), "%i", i * 10);
        volumes[i] = szVolumes[i];
    }

    m_pRenderDevice->SetGrayness(0.5f);
    BeginLayout("Music volume <   100   >     ", SCREEN_TOP, 3, "Sound Options");
    // Here the callbacks come first: entering applies the stored volumes once.
    m_pSoundVolume = AddCombo("Sound volume", FIRST_ROW, volumes, 11);
    OnChange(m_pSoundVolume, this, &CSoundOptionsMode::OnSoundVolume);
    // Runs OnSoundVolume through the callback attached just above; swapping the two lines would
    // show the stored volume without applying it.
    SetIndex(m_pSoundVolume, Options().soundVolume);
    m_pMusicVolume = AddCombo("Music volume", FIRST_ROW + m_fRowHeight, volumes, 11);
    OnChange(m_pMusicVolume, this, &CSoundOptionsMode::OnMusicVolume);
    SetIndex(m_pMusicVolume, Options().musicVolume);
    AddItem("Back", FIRST_ROW + 2 * m_fRowHeight, &CSoundOptionsMode::BackToOptionsMenu);
    FinishLayout(m_pSoundVolume);
}

// The order matters: the save reads the combos, the pointers are then cleared, and only after that
// does the shared leave delete the window that owns them.
void CSoundOptionsMode::OnLeave()
{
    ApplyAndSave();
    m_pSoundVolume = nullptr;
    m_pMusicVolume = nullptr;
    COptionScreenMode::OnLeave();
}

// Without the combos, before the first entry or after a leave, the stored volumes are left alone
// and nothing is saved.
void CSoundOptionsMode::ApplyAndSave()
{
    if (!m_pSoundVolume || !m_pMusicVolume)
        return;
    Options().soundVolume = m_pSoundVolume->m_nIndex;
    Options().musicVolume = m_pMusicVolume->m_nIndex;
    GameOptions::Save(Options());
}

void CSoundOptionsMode::OnSoundVolume(CGUICombo* pCombo)
{
    // In tenths, as a float: an integer division would silence every step below 100.
    float fVolume = static_cast<float>(pCombo->m_nIndex) / 10.0f;
    // Keeps an index outside the list within 0 to 1: 7 gives 0.7, while 12 would give 1.0.
    fVolume = fVolume < 0.0f ? 0.0f : (fVolume > 1.0f ? 1.0f : fVolume);
    CSoundManager::GetInstance()->SetVolume(fVolume);
}

// The volume is kept in the player even when no stream exists; the gain is applied at once only to
// a stream that is there. Index 4 gives 0.4.
void CSoundOptionsMode::OnMusicVolume(CGUICombo* pCombo)
{
    CMusicPlayer* pMusic = CMusicPlayer::GetInstance();
    pMusic->m_fVolume = static_cast<float>(pCombo->m_nIndex) / 10.0f;
    if (pMusic->m_pStream)
        pMusic->ApplyGain();
}
