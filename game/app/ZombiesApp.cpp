// The application object: start-up, the frame, and the ordered tear-down (see ZombiesApp.h).
#include "app/ZombiesApp.h"
#include "shared/Singleton.h"

#include "V7R/IRenderDevice.h"
#include "app/ArchiveSet.h"
#include "app/GameSingletons.h"
#include "app/RenderDeviceLoader.h"
#include "app/ResourceStartup.h"
#include "app/SteamManager.h"
#include "gui/GUIWindow.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundGroupManager.h"
#include "player/CameraSet.h"
#include "player/GameCamera.h"
#include "shared/Singleton.h"
#include "shared/Timer.h"
#include "shared/maths/Vector3D.h"
#include "story/ProgressFile.h"
#include "story/StoryDispatcher.h"
#include "story/TimeLineManager.h"
#include "supply/EntityFactory.h"
#include "world/GameWorld.h"
#include "editor/LevelEditor.h"

CZombiesApp* g_pZombiesApp = nullptr;

CZombiesApp::~CZombiesApp()
{
    Shutdown();
}

bool CZombiesApp::Init(void* pWindow)
{
    m_pLoader = new CRenderDeviceLoader();
    // The loader has already said what went wrong; without a device nothing else can start.
    if (m_pLoader->Load("OPENGL") != S_OK || !m_pLoader->GetDevice())
        return false;
    return InitWithDevice(m_pLoader->GetDevice(), pWindow);
}

bool CZombiesApp::InitWithDevice(IRenderDevice* pRenderDevice, void* pWindow)
{
    if (pRenderDevice->Init(16, pWindow) != 0)
        return false; // the device has said why; m_pRenderDevice stays null
    m_pRenderDevice = pRenderDevice;
    m_pLightManager = m_pRenderDevice->GetLightManager();

    m_pRenderDevice->CreateTextureFont("Textures/fontx2.tga", &m_nFontIndex[0]);
    m_pRenderDevice->CreateTextureFont("Textures/font2x2.tga", &m_nFontIndex[1]);

    CVector3D vDirection(0.5f, -0.5f, 0.5f);
    vDirection.Normalize();
    const float ambient[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    const float diffuse[4] = {1.0f, 0.9f, 0.8f, 0.0f};
    if (m_pLightManager)
        m_pLightManager->AddLight(&vDirection, ambient, diffuse);

    CGameWorld::GetInstance()->Init(m_pRenderDevice);

    // After the world read the options: every run starts capped at 60 frames per second.
    CTimer::GetInstance().m_fMinFrameTime = 0.016666668f;

    CGameCamera* pCamera = CGameCamera::GetInstance();
    pCamera->renderDevice = m_pRenderDevice;
    pCamera->deviceCamera = m_pRenderDevice->CreateCamera(0);
    pCamera->direction = CVector3D(0.0f, 0.0f, 1.0f);
    if (pCamera->deviceCamera)
        pCamera->deviceCamera->SetDirection(&pCamera->direction);

    return CSteamManager::GetInstance()->Init();
}

void CZombiesApp::LoadResources()
{
    CResourceStartup::Run();
}

void CZombiesApp::DeleteMusicPlayer()
{
    if (CMusicPlayer::HasInstance())
        CMusicPlayer::DestroyInstance();
}

void CZombiesApp::Tick()
{
    Update(m_pRenderDevice->GetInputState());
}

void CZombiesApp::Update(STInputState* pInput)
{
    CTimer& timer = CTimer::GetInstance();
    timer.Update();
    float dt = timer.GetDelta();
    if (dt > MAX_FRAME_TIME)
        dt = MAX_FRAME_TIME;

    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->Update(dt);

    // Pumped whether or not Steam started; must exceed the interval, not only reach it.
    CSteamManager* pSteam = CSteamManager::GetInstance();
    pSteam->m_fCallbackAccumulator += dt;
    if (pSteam->m_fCallbackAccumulator > STEAM_CALLBACK_INTERVAL)
    {
        pSteam->m_fCallbackAccumulator = 0.0f;
        SteamAPI_RunCallbacks();
    }

    if (pWorld->quitRequested)
    {
        Shutdown();
        m_bRunning = false;
    }
}

void CZombiesApp::Render()
{
    if (m_pRenderDevice->IsRenderSuspended())
        return;
    CTimer::GetInstance().GetDelta();
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->Render();
    pWorld->ApplyModeChange();
    ++m_nFramesDrawn;
}

// The game's singletons go in the order of their one list (GameSingletons.cpp), then the
// engine.
void CZombiesApp::Shutdown()
{
    BeginSingletonTeardown();
    DestroyAllGameSingletons();
    if (m_pLoader)
    {
        m_pLoader->Release();
        delete m_pLoader;
        m_pLoader = nullptr;
    }
    m_pRenderDevice = nullptr;
    m_pLightManager = nullptr;
    EndSingletonTeardown();
}
