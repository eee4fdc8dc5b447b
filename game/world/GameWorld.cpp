// The game world's life cycle, frame, mode switch, fades and title card (see GameWorld.h).
#include "world/GameWorld.h"

#include "V7R/IRenderDevice.h"
#include "V7R/RenderValues.h"
#include "app/ConfigPadMode.h"
#include "app/CreditsMode.h"
#include "app/GameModeBase.h"
#include "app/GameModeNames.h"
#include "app/IngameMenuMode.h"
#include "app/IngameMode.h"
#include "app/IntroTitle.h"
#include "app/OptionsMenuMode.h"
#include "app/SteamManager.h"
#include "app/ViewControlsMode.h"
#include "gui/GUIButton.h"
#include "sound/ISoundWorld.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"
#include "entities/BaseEntity.h"
#include "entities/DebrisSpawner.h"
#include "platform/Platform.h"
#include "player/CameraSet.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "app/GameSingletons.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "floor/Scenario.h"
#include "floor/Trigger.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace
{
// The reserved name of a quit request: it never becomes a mode.
// The title picture starts at this height (and 1/aspect of it wide); the intro zooms it down.
constexpr float TITLE_START_HEIGHT = 1.25f;
constexpr float TITLE_START_TOP = -0.125f;
// The title card's shrink (screen heights per second) and the two fade rates of the banner.
constexpr float BANNER_SHRINK_RATE = 0.025f;
constexpr float TITLE_FADE_RATE = 0.25f;
constexpr float BLACK_SCREEN_FADE_RATE = 0.5f;
// Bucket counts asked of the world's hashes; the tables raise them to the next prime.
constexpr unsigned int ENTITY_BUCKETS = 2501;
constexpr unsigned int KIND_BUCKETS = 501;
constexpr unsigned int SMALL_BUCKETS = 101;
constexpr unsigned int FLAGGED_BUCKETS = 1001;
constexpr unsigned int FLOOR_BUCKETS = 7;
// The hint and game-over pictures.
constexpr float HINT_BACKGROUND_TOP = 0.2f;
constexpr float FAIL_LEFT = 0.2f;
constexpr float FAIL_WIDTH = 0.6f;
// Music and sound volumes are options of 0..10.
constexpr float VOLUME_STEP = 0.1f;

// The programs of the shared materials.
constexpr int SHADER_LIT = PROGRAM_DEFAULT_SKIN;
constexpr int SHADER_UNLIT = PROGRAM_DEFAULT_S;
struct STMaterialRow
{
    const char* name;
    const char* texture;
    int shader;
};
constexpr STMaterialRow MATERIALS[CGameWorld::MATERIAL_COUNT] = {
    {"furniture1", "textures/common/furniture1.bmp", SHADER_LIT},
    {"furniture2", "textures/common/furniture2.bmp", SHADER_LIT},
    {"furniture3", "textures/common/furniture3.bmp", SHADER_LIT},
    {"floors", "textures/common/floors.bmp", SHADER_UNLIT},
    {"floors2", "textures/common/floors2.bmp", SHADER_UNLIT},
    {"furniture1NS", "textures/common/furniture1.bmp", SHADER_UNLIT},
    {"furniture3NS", "textures/common/furniture3.bmp", SHADER_UNLIT},
    {"zombiedick", "textures/common/dickzombie.bmp", SHADER_LIT},
    {"walls", "textures/common/walls.bmp", SHADER_LIT},
    {"floor1S", "textures/common/floors.bmp", SHADER_LIT},
    {"floor2S", "textures/common/floors2.bmp", SHADER_LIT},
    {"agentmaterial", "textures/common/agent.bmp", SHADER_LIT},
    {"server2material", "textures/common/server2.bmp", SHADER_LIT},
    {"detonatormaterial", "textures/common/duvidiroride.bmp", SHADER_LIT},
};

constexpr const char* BUTTON_ICON_TEXTURES[CGameWorld::BUTTON_ICON_COUNT] = {
    "Textures/scorer/buttonA.tga", "Textures/scorer/buttonB.tga",   "Textures/scorer/buttonX.tga",
    "Textures/scorer/buttonY.tga", "Textures/scorer/ctrl.tga",      "Textures/scorer/shift.tga",
    "Textures/scorer/alt.tga",     "Textures/scorer/shiftctrl.tga",
};

float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

float GetAspect(IRenderDevice* pDevice)
{
    float fWidth = 0.0f, fHeight = 0.0f;
    pDevice->GetScreenSizeF(&fWidth, &fHeight);
    return fHeight > 0.0f ? fWidth / fHeight : 1.0f;
}

void DrawPicture(CGUIButton* pPicture)
{
    if (pPicture)
        pPicture->Render();
}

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

CGameWorld::CGameWorld()
    : entitiesByName(ENTITY_BUCKETS), zombiesByName(KIND_BUCKETS), pawnsByName(KIND_BUCKETS),
      agentsByName(SMALL_BUCKETS), flaggedByName(FLAGGED_BUCKETS), desksByName(SMALL_BUCKETS),
      usableByName(FLAGGED_BUCKETS), scenariosByName(FLOOR_BUCKETS), triggersByName(SMALL_BUCKETS),
      weaponDefinitions(SMALL_BUCKETS)
{
    gameOverText = "";
    nextFloorRequest = "";
    hintText = "";
    modeRequest = "";
    previousModeName = "";
    for (int32_t& id : materialIds)
        id = -1;
}

CGameWorld::~CGameWorld()
{
    // The music first (GameSingletons.h).
    DestroyGameSingletons(ESingletonPhase::WorldBeforeFloors);
    // Registered entities that never reached a floor (a player made before any floor was
    // loaded, for one) are the world's to free; the floors delete their own.
    for (auto* pEntry = entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        if (!pEntry->value->floor && !pEntry->value->pool)
        {
            pendingEntities.Remove(pEntry->value);
            delete pEntry->value;
        }
    // Entities made for a loaded floor but not yet registered on it (the floor was never
    // current since) are on none of its lists, so it would not free them.
    std::vector<CBaseEntity*> unregistered;
    for (auto* pNode = pendingEntities.GetHead(); pNode; pNode = pNode->next)
    {
        CBaseEntity* pEntity = pNode->value;
        CScenario* pFloor = pEntity->floor;
        bool bWorldFloor = false;
        for (auto* pEntry = scenariosByName.GetHead(); pEntry && !bWorldFloor;
             pEntry = pEntry->next)
            bWorldFloor = pEntry->value == pFloor;
        if (!pFloor || pEntity->pool || !bWorldFloor)
            continue;
        const char* pszName = pEntity->name.GetText() ? pEntity->name.GetText() : "";
        const auto* pOnFloor = pFloor->entitiesByName.Find(pszName);
        if (!pOnFloor || pOnFloor->value != pEntity)
            unregistered.push_back(pEntity);
    }
    for (CBaseEntity* pEntity : unregistered)
        if (pendingEntities.RemoveFirst(pEntity))
            delete pEntity;
    // The floors delete their entities and triggers.
    currentScenario = nullptr;
    player = nullptr;
    for (auto* pEntry = scenariosByName.GetHead(); pEntry; pEntry = pEntry->next)
        delete pEntry->value;
    scenariosByName.Clear();
    DestroyGameSingletons(ESingletonPhase::WorldAfterFloors);
    if (GetSoundWorld() == &g_SoundView)
        SetSoundWorld(nullptr);
    entitiesByName.Clear();
    zombiesByName.Clear();
    pawnsByName.Clear();
    agentsByName.Clear();
    flaggedByName.Clear();
    desksByName.Clear();
    usableByName.Clear();
    triggersByName.Clear();
    // Entities made but never registered on a floor are the world's to free.
    for (auto* pNode = pendingEntities.GetHead(); pNode; pNode = pNode->next)
        if (!pNode->value->floor)
            delete pNode->value;
    pendingEntities.Clear();
    deleteQueue.Clear();
    floorTravellers.Clear();
    for (auto* pNode = gameModes.GetHead(); pNode; pNode = pNode->next)
        delete pNode->value;
    gameModes.Clear();
    currentMode = nullptr;
    DeleteWeaponDefinitions();
    delete hintBackground;
    hintBackground = nullptr;
    DeletePools();
    for (CGUIButton*& pIcon : buttonIcons)
    {
        delete pIcon;
        pIcon = nullptr;
    }
    // The title card, the black screen and the fail picture are the world's too.
    delete titleCard;
    titleCard = nullptr;
    delete blackScreen;
    blackScreen = nullptr;
    delete failPicture;
    failPicture = nullptr;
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

    pMusic->m_fVolume = static_cast<float>(options.musicVolume) * VOLUME_STEP;
    if (pMusic->m_pStream)
        pMusic->ApplyGain();
    pSound->SetVolume(Clamp01(static_cast<float>(options.soundVolume) * VOLUME_STEP));

    DebrisSpawner::GetInstance()->renderDevice = pRenderDevice;

    const float fAspect = GetAspect(pRenderDevice);
    hintBackground = new CGUIButton(pRenderDevice, 0.0f, HINT_BACKGROUND_TOP, 1.0f, 0.0f);
    hintBackground->SetImage("Textures/text_bkg.tga");
    const float fFailHeight = FAIL_WIDTH / fAspect;
    failPicture = new CGUIButton(pRenderDevice, FAIL_LEFT, 0.5f - fFailHeight / 2.0f, FAIL_WIDTH,
                                 fFailHeight);
    failPicture->SetImage("textures/scorer/fail.tga");
    failPicture->m_fAlpha = failPicture->m_fAlphaTarget = 0.0f;
    failPicture->SetVisible(false);
    for (int i = 0; i < BUTTON_ICON_COUNT; ++i)
    {
        buttonIcons[i] = new CGUIButton(pRenderDevice, 1.0f, 1.0f, 0.0f, 0.0f);
        buttonIcons[i]->SetImage(BUTTON_ICON_TEXTURES[i]);
        buttonIcons[i]->SetVisible(false);
    }

    CreatePools();
    CreateWeaponDefinitions();
    CreateMaterials();
    LoadFirstNames();

    // The title picture, hidden until the intro's loading shows it, and the black screen the
    // start of play fades out.
    const float fTitleWidth = TITLE_START_HEIGHT / fAspect;
    titleCard = new CGUIButton(pRenderDevice, 0.5f - fTitleWidth * 0.5f, TITLE_START_TOP,
                               fTitleWidth, TITLE_START_HEIGHT);
    titleCard->m_bFocusable = false;
    titleCard->SetImage("textures/scorer/title.tga");
    titleCard->SetVisible(false);
    blackScreen = new CGUIButton(pRenderDevice, 0.0f, 0.0f, 1.0f, 1.0f);
    blackScreen->SetImage("textures/scorer/black.bmp");
    blackScreen->m_bFocusable = false;
    blackScreen->m_bIgnoresMouse = true;
    blackScreen->m_fAlpha = blackScreen->m_fAlphaTarget = 1.0f;
}

void CGameWorld::CreateMaterials()
{
    for (int i = 0; i < MATERIAL_COUNT; ++i)
        materialIds[i] = renderDevice->GetTexturedMaterial(MATERIALS[i].name, MATERIALS[i].texture,
                                                           MATERIALS[i].shader);
}

void CGameWorld::Update(float dt)
{
    if (currentMode)
        currentMode->Update(dt);
    if (editorEnabled)
        UpdateEditor(dt);
    CSoundManager::GetInstance()->ReleaseStoppedSources();
    CMusicPlayer::GetInstance()->Update(dt);
    if (cleanupRequested)
    {
        // Killing may queue deletions but never changes the hash itself.
        for (auto* pEntry = entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
            if (!pEntry->value->fromFloorFile)
                pEntry->value->Kill();
        cleanupRequested = false;
    }
    FlushDeletedEntities();
    RegisterPendingEntities();
    UpdateFade(dt);
    if (nextFloorRequest.GetLength() > 0)
        ApplyFloorChange();
    UpdateGameOver(dt);
    UpdateBanner(dt);
}

void CGameWorld::Render()
{
    renderDevice->BeginScene(true, true, true);
    if (currentMode)
        currentMode->Render();
    if (editorEnabled)
        RenderEditor();
    renderDevice->EndScene();
}

void CGameWorld::ApplyModeChange()
{
    if (modeRequest.GetLength() == 0 || modeRequest == GameModeName::EXIT_GAME)
        return;
    CGameModeBase* pFound = nullptr;
    for (auto* pNode = gameModes.GetHead(); pNode && !pFound; pNode = pNode->next)
        if (pNode->value->GetName() == modeRequest)
            pFound = pNode->value;
    if (!pFound)
    {
        // Stays pending and is tried again after each frame; a misspelt name is said once.
        if (unknownModeReported != modeRequest.GetText())
        {
            unknownModeReported = modeRequest;
            fprintf(stderr, "game: no game mode is named \"%s\"; the switch waits\n",
                    modeRequest.GetText());
        }
        return;
    }

    // The very first switch has no mode to leave; the current mode asked again is left and
    // entered again.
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

void CGameWorld::UpdateScene(float dt)
{
    // Before the time scale: the story's sequences, which run unscaled, space their steps on it.
    playSeconds += dt;
    if (currentScenario)
        currentScenario->Update(dt * timeScale);
    // Watching a surveillance camera of another floor, the player keeps moving on his own.
    if (player && player->floor != currentScenario && player->watchingCameras)
        player->Update(dt);
    UpdatePools(dt * timeScale);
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

bool CGameWorld::IsFadingOut() const
{
    return IsFading() && renderDevice->GetFadePower() > fadeTarget;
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
    // A fade of no length is at its target at once.
    const float f = fadeDuration > 0.0f ? Clamp01(fadeElapsed / fadeDuration) : 1.0f;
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

void CGameWorld::UpdateBanner(float dt)
{
    if (!titleCard || titleCard->m_fAlphaTarget <= 0.0f || !currentMode ||
        !(currentMode->GetName() == GameModeName::INGAME))
        return;
    const float fAspect = GetAspect(renderDevice);
    titleCard->m_vSize.x -= dt * BANNER_SHRINK_RATE / fAspect;
    titleCard->m_vSize.z -= dt * BANNER_SHRINK_RATE;
    const CVector3D centred(0.5f - titleCard->m_vSize.x / 2.0f, 0.0f,
                            0.5f - titleCard->m_vSize.z / 2.0f);
    titleCard->SetPosition(&centred);
    const float fTitleAlpha = titleCard->m_fAlphaTarget - dt * TITLE_FADE_RATE;
    titleCard->m_fAlpha = titleCard->m_fAlphaTarget = fTitleAlpha > 0.0f ? fTitleAlpha : 0.0f;
    if (blackScreen)
    {
        const float fBlackAlpha = blackScreen->m_fAlphaTarget - dt * BLACK_SCREEN_FADE_RATE;
        blackScreen->m_fAlpha = blackScreen->m_fAlphaTarget =
            fBlackAlpha > 0.0f ? fBlackAlpha : 0.0f;
    }
    DrawPicture(blackScreen);
    DrawPicture(titleCard);
    if (titleCard->m_fAlphaTarget <= 0.0f)
    {
        titleCard->SetVisible(false);
        if (blackScreen)
            blackScreen->SetVisible(false);
    }
}

void FadeScreenIn()
{
    CGameWorld::GetInstance()->StartFade(1.0f, CGameWorld::SCREEN_FADE_SECONDS, true);
}

void FadeScreenOut()
{
    CGameWorld::GetInstance()->StartFade(0.0f, CGameWorld::SCREEN_FADE_SECONDS, true);
}

double PlayClock()
{
    return CGameWorld::GetInstance()->playSeconds;
}
