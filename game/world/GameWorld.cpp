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
#include "platform/Platform.h"
#include "player/CameraSet.h"
#include "shared/Random.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"

#include <cmath>
#include <ctime>

namespace
{
// The reserved name of a quit request: it never becomes a mode.
constexpr const char* EXIT_GAME_NAME = "EXITGAME";
} // namespace

CGameWorld::CGameWorld()
{
    nextFloorRequest = "";
    modeRequest = "";
    previousModeName = "";
}

CGameWorld::~CGameWorld()
{
    for (auto* pNode = gameModes.GetHead(); pNode; pNode = pNode->next)
        delete pNode->value;
    gameModes.Clear();
    currentMode = nullptr;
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
}

void CGameWorld::Update(float dt)
{
    if (currentMode)
        currentMode->Update(dt);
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

bool CGameWorld::IsFading() const { return renderDevice->GetFadePower() != fadeTarget; }

void CGameWorld::UpdateFade(float dt)
{
    const float fPower = renderDevice->GetFadePower();
    if (std::fabs(fPower - fadeTarget) < 0.001f)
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

bool CGameWorld::IsHudVisible() const { return true; }

void CGameWorld::RestartFromCheckpoint()
{
    renderDevice->ClearHighlights();
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    cleanupRequested = true;
    CGameStateManager::GetInstance()->ContinueFromCheckpoint();
    StartFade(1.0f, 1.0f, true);
}

void CGameWorld::StartNewGame()
{
    renderDevice->ClearHighlights();
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    cleanupRequested = true;
    StartFade(1.0f, 2.0f, true);
}
