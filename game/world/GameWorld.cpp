// The game world's life cycle, frame, mode switch and fade (see GameWorld.h).
#include "world/GameWorld.h"

#include "V7R/IRenderDevice.h"
#include "app/ConfigPadMode.h"
#include "app/CreditsMode.h"
#include "app/GameModeBase.h"
#include "app/IngameMenuMode.h"
#include "app/IngameMode.h"
#include "app/IntroTitle.h"
#include "app/OptionsMenuMode.h"
#include "app/SteamManager.h"
#include "app/ViewControlsMode.h"
#include "app/gui/GUIButton.h"
#include "app/sound/ISoundWorld.h"
#include "app/sound/MusicPlayer.h"
#include "app/sound/SoundGroupManager.h"
#include "app/sound/SoundManager.h"
#include "platform/Platform.h"
#include "player/CameraSet.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/Scenario.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

namespace
{
// The reserved name of a quit request: it never becomes a mode.
constexpr const char* EXIT_GAME_NAME = "EXITGAME";
// A fade closer than this to its target is at the target.
constexpr float FADE_SNAP = 0.001f;
constexpr int FLOOR_COUNT = 8;
// The title picture starts at this height (and 1/aspect of it wide); the intro zooms it down.
constexpr float TITLE_START_HEIGHT = 1.25f;

// What the sound code asks of the game: answered from the world and the game camera.
class CWorldSoundView : public ISoundWorld
{
  public:
    bool IsFloorChangePending() override
    {
        return CGameWorld::GetInstance()->IsFloorChangePending();
    }
    bool IsFading() override
    {
        CGameWorld* pWorld = CGameWorld::GetInstance();
        return pWorld->renderDevice && pWorld->IsFading();
    }
    bool GetPlayer(CVector3D& position, const CScenario*& floor) override
    {
        const CPlayer* pPlayer = CGameWorld::GetInstance()->player;
        if (!pPlayer)
            return false;
        position = pPlayer->position;
        floor = pPlayer->floor;
        return true;
    }
    void GetCamera(CVector3D& position, CVector3D& direction) override
    {
        const CGameCamera* pCamera = CGameCamera::GetInstance();
        position = pCamera->position;
        direction = pCamera->direction;
    }
    CKvoString GetModeName() override { return CGameWorld::GetInstance()->GetModeName(); }
};

CWorldSoundView g_SoundView;
} // namespace

CGameWorld::CGameWorld() : floors(101)
{
    floors.SetCaseSensitive(false); // file names, as the floor files are found on disk
    nextFloorRequest = "";
    modeRequest = "";
    previousModeName = "";
}

CGameWorld::~CGameWorld()
{
    // The music first: deleting the player stops and joins its stream.
    if (CMusicPlayer::HasInstance())
        CMusicPlayer::DestroyInstance();
    if (CSoundManager::HasInstance())
        CSoundManager::DestroyInstance();
    if (GetSoundWorld() == &g_SoundView)
        SetSoundWorld(nullptr);
    for (auto* pNode = gameModes.GetHead(); pNode; pNode = pNode->next)
        delete pNode->value;
    gameModes.Clear();
    currentMode = nullptr;
    delete titleCard;
    titleCard = nullptr;
    currentScenario = nullptr;
    for (auto* pEntry = floors.GetHead(); pEntry; pEntry = pEntry->next)
        delete pEntry->value;
    floors.Clear();
}

void CGameWorld::Init(IRenderDevice* pRenderDevice)
{
    KvoSrand(static_cast<unsigned int>(std::time(nullptr)));
    GameOptions::Load(options);
    renderDevice = pRenderDevice;

    gameModes.PushBack(new CIngameMode(pRenderDevice));
    gameModes.PushBack(new CIntroTitle(pRenderDevice));
    gameModes.PushBack(new CIngameMenuMode(pRenderDevice));
    gameModes.PushBack(new COptionsMenuMode(pRenderDevice));
    gameModes.PushBack(new CGamePlayOptionsMode(pRenderDevice));
    gameModes.PushBack(new CGraphicsOptionsMode(pRenderDevice));
    gameModes.PushBack(new CSoundOptionsMode(pRenderDevice));
    gameModes.PushBack(new CConfirmRestartCheckPointMode(pRenderDevice));
    gameModes.PushBack(new CConfirmStartNewGameMode(pRenderDevice));
    gameModes.PushBack(new CConfirmExitGameMode(pRenderDevice));
    gameModes.PushBack(new CCreditsMode(pRenderDevice));
    gameModes.PushBack(new CViewControlsMode(pRenderDevice));
    gameModes.PushBack(new CConfigPadMode(pRenderDevice));

    CTimeLineManager::GetInstance()->RegisterAll();
    CCameraSet::GetInstance()->Setup(pRenderDevice);

    SetSoundWorld(&g_SoundView);
    CSoundManager* pSound = CSoundManager::GetInstance();
    pSound->Init(); // without a sound device the game runs silent
    CMusicPlayer* pMusic = CMusicPlayer::GetInstance();
    pMusic->m_fGain = pMusic->m_fTargetGain; // a fresh player: nothing plays, nothing fades
    CSoundGroupManager::GetInstance()->CreateGroups();

    pMusic->m_fVolume = static_cast<float>(options.musicVolume) * 0.1f;
    if (pMusic->m_pStream)
        pMusic->ApplyGain();
    float fSoundVolume = static_cast<float>(options.soundVolume) * 0.1f;
    fSoundVolume = fSoundVolume < 0.0f ? 0.0f : (fSoundVolume > 1.0f ? 1.0f : fSoundVolume);
    pSound->SetVolume(fSoundVolume);

    // The title picture, hidden until the intro's loading shows it.
    float fWidth = 0.0f, fHeight = 0.0f;
    pRenderDevice->GetScreenSizeF(&fWidth, &fHeight);
    const float fAspect = fHeight > 0.0f ? fWidth / fHeight : 1.0f;
    const float fTitleWidth = TITLE_START_HEIGHT / fAspect;
    titleCard = new CGUIButton(pRenderDevice, 0.5f - fTitleWidth * 0.5f,
                               0.5f - TITLE_START_HEIGHT * 0.5f, fTitleWidth, TITLE_START_HEIGHT);
    titleCard->m_bFocusable = false;
    titleCard->SetImage("textures/scorer/title.tga");
    titleCard->SetVisible(false);
}

void CGameWorld::Update(float dt)
{
    if (currentMode)
        currentMode->Update(dt);
    CSoundManager::GetInstance()->ReleaseStoppedSources();
    CMusicPlayer::GetInstance()->Update(dt);
    UpdateFade(dt);
}

void CGameWorld::Render()
{
    renderDevice->BeginScene(true, true, true);
    if (currentMode)
        currentMode->Render();
    renderDevice->EndScene();
}

void CGameWorld::ApplyModeChange()
{
    if (modeRequest.GetLength() == 0 || modeRequest == EXIT_GAME_NAME)
        return;
    CGameModeBase* pFound = nullptr;
    for (auto* pNode = gameModes.GetHead(); pNode && !pFound; pNode = pNode->next)
        if (pNode->value->GetName() == modeRequest)
            pFound = pNode->value;
    if (!pFound)
        return; // stays pending; tried again after the next frame

    // The very first switch has no mode to leave.
    if (currentMode)
    {
        previousModeName = currentMode->GetName();
        currentMode->OnLeave();
    }
    currentMode = pFound;
    currentMode->OnEnter();
    modeRequest = "";
}

CKvoString CGameWorld::GetModeName() const
{
    return currentMode ? currentMode->GetName() : CKvoString("");
}

void CGameWorld::StartFade(float target, float seconds, bool drivesOverlay)
{
    if (renderDevice->GetFadePower() == target)
        return;
    fadeDuration = seconds;
    fadeTarget = target;
    fadeElapsed = 0.0f;
    fadeStart = renderDevice->GetFadePower();
    fadeDrivesOverlay = drivesOverlay;
}

// Within the step's own snap distance: a device may read the power back less exactly than it
// was set, and a wait for the end of the fade must still end.
bool CGameWorld::IsFading() const
{
    return std::fabs(renderDevice->GetFadePower() - fadeTarget) >= FADE_SNAP;
}

void CGameWorld::UpdateFade(float dt)
{
    const float fPower = renderDevice->GetFadePower();
    if (std::fabs(fPower - fadeTarget) < FADE_SNAP)
    {
        FinishFade();
        return;
    }
    fadeElapsed += dt;
    float f = fadeDuration > 0.0f ? fadeElapsed / fadeDuration : 1.0f;
    f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    const float fNew = (1.0f - f) * fadeStart + f * fadeTarget;
    renderDevice->SetFadePower(fNew);
    // The highlight pass fades the other way.
    renderDevice->SetHighlightFadePower((1.0f - f) * fadeTarget + f * fadeStart);
    if (fadeDrivesOverlay)
        renderDevice->SetOverlayFadePower(fNew);
}

void CGameWorld::FinishFade()
{
    // Land exactly on the target: callers wait for the power to equal it.
    fadeElapsed = 0.0f;
    renderDevice->SetFadePower(fadeTarget);
    if (fadeTarget == 0.0f && exitAfterFade)
    {
        quitRequested = true;
        CSteamManager::DestroyInstance();
        Sys_EndProcess();
    }
}

void CGameWorld::UpdateScene(float dt) {}

void CGameWorld::UpdateMessageBoxes(float dt) {}

void CGameWorld::UpdateHint(float dt) {}

void CGameWorld::ClearMessageBoxes() {}

bool CGameWorld::IsHudVisible() const
{
    return true;
}

void CGameWorld::RestartFromCheckpoint()
{
    CMusicPlayer::GetInstance()->Stop();
    renderDevice->ClearHighlights();
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    cleanupRequested = true;
    CGameStateManager::GetInstance()->ContinueFromCheckpoint();
    StartFade(1.0f, 1.0f, true);
}

void CGameWorld::LoadFloors()
{
    for (int i = 0; i < FLOOR_COUNT; ++i)
    {
        char szPath[64];
        std::snprintf(szPath, sizeof(szPath), "scenarios/floor%i.ssd", i);
        CScenario* pFloor = new CScenario();
        std::string reason;
        if (!pFloor->Load(szPath, &reason))
            std::fprintf(stderr, "MRVN: floor file %s %s; the floor stays empty\n", szPath,
                         reason.c_str());
        if (FindFloor(pFloor->fileName.GetText()))
        {
            delete pFloor; // loaded before: the first one stays
            continue;
        }
        floors.Add(pFloor->fileName.GetText(), pFloor);
    }
}

CScenario* CGameWorld::FindFloor(const char* pszFileName)
{
    auto* pEntry = floors.Find(pszFileName);
    return pEntry ? pEntry->value : nullptr;
}

void CGameWorld::StartLevel(const char* pszFloorFile)
{
    if (CScenario* pFloor = FindFloor(pszFloorFile))
        currentScenario = pFloor;
    modeRequest = "INGAME";
}

void CGameWorld::StartNewGame()
{
    CMusicPlayer::GetInstance()->Stop();
    renderDevice->ClearHighlights();
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    cleanupRequested = true;
    StartFade(1.0f, 2.0f, true);
}
