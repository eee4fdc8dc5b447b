// The world's game-over screen and the restarts from a checkpoint or from the beginning (see
// GameWorld.h).
#include "V7R/IRenderDevice.h"
#include "floor/FloorFiles.h"
#include "app/SteamManager.h"
#include "gui/GUIButton.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundManager.h"
#include "entities/BaseEntity.h"
#include "platform/Platform.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "world/GameOverKinds.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// The pictures of the game-over kinds; any other kind shows the last one.
constexpr const char* FIRED_PICTURE = "textures/scorer/fired.tga";
constexpr const char* DEAD_PICTURE = "textures/scorer/dead.tga";
constexpr const char* GAME_OVER_PICTURE = "textures/scorer/gameover.tga";
constexpr const char* FAIL_PICTURE = "textures/scorer/fail.tga";

// The picture: 0.4 of the screen wide, square in pixels, its middle a little above the centre.
constexpr float PICTURE_LEFT = 0.3f;
constexpr float PICTURE_WIDTH = 0.4f;
constexpr float PICTURE_MIDDLE = 0.45f;
// The message under it: a character is 0.04 x 256 / W wide at scale 1.
constexpr float MESSAGE_SCALE = 1.15f;
constexpr float CHARACTER_PIXELS = 256.0f;
constexpr float CHARACTER_WIDTH = 0.04f;
constexpr float MESSAGE_GREY = 0.8f;
// Slow motion eases the time scale towards this over the first 4/3 s.
constexpr float SLOW_MOTION_SCALE = 0.05f;
constexpr float SLOW_MOTION_RATE = 0.75f;
constexpr float GREY_RATE = 0.5f;
constexpr float PICTURE_FADE_RATE = 1.5f;
// The fade to black takes the last second of the game over.
constexpr float FINAL_FADE_SECONDS = 1.0f;
constexpr float MUSIC_FADE_RATE = 5.0f;
// A game over of the last kind in this story state or later is the end of the game.
// The restarts fade the picture back in.
constexpr float RESTART_FADE_SECONDS = 1.0f;
constexpr float NEW_GAME_FADE_SECONDS = 2.0f;
constexpr int NEW_GAME_FLOOR = 2;

const char* PictureOfKind(int kind)
{
    switch (kind)
    {
    case GAME_OVER_FIRED:
        return FIRED_PICTURE;
    case GAME_OVER_DEAD:
        return DEAD_PICTURE;
    case GAME_OVER_THE_END:
        return GAME_OVER_PICTURE;
    default:
        return FAIL_PICTURE;
    }
}

// The music stops at once; the playlist keeps repeating afterwards unless told otherwise.
void CutMusic(bool stopPlaylist)
{
    CMusicPlayer* pMusic = CMusicPlayer::GetInstance();
    if (stopPlaylist)
        pMusic->m_bPlaylistActive = false;
    pMusic->Stop();
}

void SetPictureAlpha(CGUIButton* pPicture, float alpha)
{
    pPicture->m_fAlpha = pPicture->m_fAlphaTarget = alpha;
}

// The first steps of both restarts: silence, no highlights, no sequence.
void LeaveCurrentPlay(CGameWorld* pWorld)
{
    CutMusic(false);
    // Followers of the life that ended do not carry over into the restarted one.
    if (pWorld->player)
        pWorld->player->DisbandTeam();
    pWorld->renderDevice->ClearHighlights();
    CTimeLineManager* pTimeLines = CTimeLineManager::GetInstance();
    if (CTimeLine* pCurrent = pTimeLines->GetCurrent())
    {
        pCurrent->Stop();
        pTimeLines->SetCurrent(nullptr);
    }
}

// Both restarts fade the screen in from wherever it is, unless it is fully in already.
void FadeInAfterRestart(CGameWorld* pWorld, float seconds)
{
    const float fPower = pWorld->renderDevice->GetFadePower();
    if (fPower == 1.0f)
        return;
    pWorld->fadeStart = fPower;
    pWorld->fadeTarget = 1.0f;
    pWorld->fadeDuration = seconds;
    pWorld->fadeElapsed = 0.0f;
    pWorld->fadeDrivesOverlay = true;
}
} // namespace

void CGameWorld::SetGameOver(const char* pszMessage, float seconds, int kind)
{
    gameOverDuration = seconds;
    gameOverKind = kind;
    gameOverText = pszMessage ? pszMessage : "";
}

void CGameWorld::UpdateGameOver(float dt)
{
    if (gameOverDuration < 0.0f || !renderDevice || !failPicture)
        return;
    float w = 0.0f, h = 0.0f;
    renderDevice->GetScreenSizeF(&w, &h);

    if (gameOverElapsed == 0.0f)
    {
        CutMusic(true);
        CSoundManager::GetInstance()->Play2D("dead", 1.0f, false);
        failPicture->SetImage(PictureOfKind(gameOverKind));
        const float fAspect = h / w;
        const float fHeight = PICTURE_WIDTH / fAspect;
        const CVector3D position(PICTURE_LEFT, 0.0f, PICTURE_MIDDLE - fHeight / 2.0f);
        failPicture->SetPosition(&position);
        failPicture->m_vSize = CVector3D(PICTURE_WIDTH, 0.0f, fHeight);
        failPicture->SetVisible(true);
    }

    // The message, outlined in black one pixel each way, centred under the picture.
    const char* pszMessage = gameOverText.GetText() ? gameOverText.GetText() : "";
    const float fLength = static_cast<float>(std::strlen(pszMessage));
    const float fWidth = (CHARACTER_PIXELS / w) * (fLength * CHARACTER_WIDTH) * MESSAGE_SCALE;
    const float x = 0.5f - fWidth / 2.0f;
    const float y = failPicture->m_vPosition.z + failPicture->m_vSize.z;
    const float fAlpha = std::min(gameOverElapsed, 1.0f);
    const float outline[4][2] = {
        {x - 1.0f / w, y}, {x + 1.0f / w, y}, {x, y + 1.0f / h}, {x, y - 1.0f / h}};
    for (const auto& at : outline)
        renderDevice->PrintTextScaled(0, at[0], at[1], 0.0f, 0.0f, 0.0f, fAlpha, MESSAGE_SCALE,
                                      "%s", pszMessage);
    renderDevice->PrintTextScaled(0, x, y, MESSAGE_GREY, MESSAGE_GREY, MESSAGE_GREY, fAlpha,
                                  MESSAGE_SCALE, "%s", pszMessage);

    const float t = std::clamp(gameOverElapsed * SLOW_MOTION_RATE, 0.0f, 1.0f);
    timeScale = (1.0f - t) * timeScale + t * SLOW_MOTION_SCALE;

    gameOverElapsed += dt;
    renderDevice->SetGrayness(std::min(gameOverElapsed * GREY_RATE, 1.0f));
    SetPictureAlpha(failPicture, std::min(gameOverElapsed * PICTURE_FADE_RATE, 1.0f));
    failPicture->Render();

    if (gameOverElapsed >= gameOverDuration - FINAL_FADE_SECONDS)
    {
        timeScale = 0.0f;
        if (renderDevice->GetFadePower() == fadeTarget)
        {
            CSoundManager::GetInstance()->StopAll();
            CMusicPlayer* pMusic = CMusicPlayer::GetInstance();
            pMusic->FadeOut(MUSIC_FADE_RATE);
            pMusic->m_bPlaylistActive = false;
            StartFade(0.0f, FINAL_FADE_SECONDS, true);
        }
    }

    if (gameOverElapsed < gameOverDuration)
        return;
    SetPictureAlpha(failPicture, 0.0f);
    failPicture->SetVisible(false);
    renderDevice->SetGrayness(0.0f);
    timeScale = 1.0f;
    gameOverDuration = -1.0f;
    gameOverElapsed = 0.0f;
    if (gameOverKind != GAME_OVER_THE_END)
    {
        RestartFromCheckpoint();
        return;
    }
    if (CGameStateManager::GetInstance()->m_state >= STORY_STATE_AFTER_FINALE)
    {
        // The last sequence is over: the regular end of the game.
        quitRequested = true;
        CSteamManager::DestroyInstance();
        Sys_EndProcess();
        return;
    }
    CTimeLineManager::GetInstance()->Play(ETimeLine::ExitEntranceDoor);
}

void CGameWorld::RestoreLevelEntities()
{
    std::vector<CBaseEntity*> restored;
    for (auto* pEntry = entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        if (pEntry->value->fromFloorFile)
        {
            pEntry->value->RestoreSpawnState();
            restored.push_back(pEntry->value);
        }
    // The weapon values are applied only once every restored entity is back in place.
    for (CBaseEntity* pEntity : restored)
        pEntity->ApplyWeaponDefinition();
    // Restored walls and furniture bring their polygons back: every floor's tree is re-cut.
    for (auto* pEntry = scenariosByName.GetHead(); pEntry; pEntry = pEntry->next)
        pEntry->value->BuildCollisionTree();
}

void CGameWorld::RestartFromCheckpoint()
{
    LeaveCurrentPlay(this);
    RestoreLevelEntities();
    cleanupRequested = true;
    CGameStateManager::GetInstance()->ContinueFromCheckpoint();
    FadeInAfterRestart(this, RESTART_FADE_SECONDS);
}

void CGameWorld::StartNewGame()
{
    LeaveCurrentPlay(this);
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    pStory->ResetForNewGame();
    RestoreLevelEntities();
    cleanupRequested = true;
    if (pStory->m_state != STORY_STATE_OFFICE_DAY)
    {
        pStory->m_killsInState = 0;
        pStory->m_secondsInState = 0.0f;
        pStory->m_state = STORY_STATE_OFFICE_DAY;
        pStory->UpdateMusic();
    }
    nextFloorRequest = FloorFileName(NEW_GAME_FLOOR);
    floorChangeByLift = false;
    MoveEntityToScenario(player, FindFloor(FloorFileName(NEW_GAME_FLOOR).GetText()));
    FadeInAfterRestart(this, NEW_GAME_FADE_SECONDS);
}
