/*
 * CGameStateManager: the progress of the story: its state number (-1 until play starts, then
 * 0 to 36), the progress flags and counters saved with a checkpoint, and the unsaved flags and
 * game-over countdowns. A singleton created on first use. The fields are public: sequences,
 * props and characters read and write them directly. It chooses the music of each state, runs
 * the misconduct countdowns of the first office day and writes and reads the checkpoint
 * (ProgressFile.h). The floor set-ups are partly stand-ins until the story code gives them
 * bodies; the scripted world changes live in story/world/.
 */
#pragma once

#include "story/StoryStates.h"

#include "shared/KvoList.h"
#include "shared/Singleton.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CBaseEntity;
class CDuvidiRoride;
class CScenario;
class CTile;

class CGameStateManager : public ISingleton<CGameStateManager>
{
  public:
    // The floor a game without a checkpoint starts on.
    static constexpr int START_FLOOR = 2;
    static constexpr int CAMERA_COMMENT_FLOORS = 7;

    // Only when the state differs: the kills and seconds in the state restart at 0, the state
    // is stored and the music of the new state is asked for.
    void SetState(int state);
    // Once per gameplay frame: the time in the story state, then the four game-over countdowns
    // in the order assets, computer, co-worker, annoying, each held while the screen fades or
    // a game over is pending. The first that runs out ends the game (fired, 5 s) and the rest
    // wait for the next frame; with none run out, state 21 tends the whisky fire.
    void Update(float dt);
    // Empties the music playlist, asks for the track of the current story state and queues
    // its playlist; the playlist always cycles afterwards.
    void UpdateMusic();
    // Appends a track to the music playlist unless it holds that name (letter case ignored).
    static void QueueMusicTrack(const char* pszName);
    // Starts play from the checkpoint in "progress.sav": every counter, flag and countdown but
    // the state and the state-13 objective count restarts at 0, the record is read back, and
    // play starts at its place. Without a usable record: (-25, 100, 0) on the start floor in
    // state 0. Then the music of the state.
    void ContinueFromCheckpoint();
    // Writes "progress.sav": the position (null: the player's) on the floor (null: current).
    void SaveCheckpoint(const CVector3D* pPosition, CScenario* pFloor);
    // The story set-up of a floor when it becomes current.
    void OnLevelLoaded(CScenario* pFloor);
    // The new-game reset of every progress field (the state is set separately).
    void ResetForNewGame();
    bool IsBuildingDestroyed() const;
    // States 7 to 34.
    bool IsBuildingSealed() const;
    // Whether a zombie a group spawn makes is a runner: by chance in states 12 to 35, more
    // often later in the story; never while HelicopterArnold plays.
    bool RollRunnerZombie();
    bool AreLiftsWorking() const;
    void OnPlayerCaughtByAgent();
    void OnCoworkerAttacked();
    void OnPlaceTaken();
    void GameOverZombieDickKilled();
    void GameOverDickheadSmashed();

    // --- Scripted world changes (story/world/, one file per topic) ------------------------
    // The same change whether a sequence, a trigger or the floor set-up asks for it. Named
    // entities are looked up first and made only when missing, unless a comment says so.
    // Dead bodies (StoryBodies.cpp): a dead "zombie_final" of that name (made when missing)
    // lying in the pose with eight lasting splats of blood around its head.
    CBaseEntity* PlaceDeadZombie(const CVector3D& position, const char* pszName,
                                 const CVector3D& direction, const char* pszPose);
    // The six corpses of Brad's fight, the basement door gone and the smashed furniture.
    void PlaceBradZombieCorpses();
    // Brad and his bench go; zombie Brad stands in their place.
    void TurnBradIntoZombie();
    // Mike's body outside the building, seen from every floor above the basement; gone
    // before he is met and after the roof battle.
    void PlaceDeadMike(CScenario* pFloor);
    // Guards (StoryGuards.cpp): the ground floor's patrol and infected agents; every agent of
    // the floor after the player; Arnold on the roof; the roof's zombie generator.
    void SpawnFloor1Agents();
    void AlertAgents();
    CDuvidiRoride* GetOrCreateArnold();
    void CreateRoofZombieGenerator();
    void RemoveRoofZombieGenerator();
    // Power and light (StoryLights.cpp): the power cut on floor 3 and the red emergency
    // lighting (on from state 24 to 34 below the roof).
    void ApplyPowerOff();
    void SetEmergencyLights(bool on);
    void RefreshEmergencyLights();
    void SwitchOnEmergencyLights();
    // The whisky fire on floor 2 (StoryFire.cpp) and the floor it leaves burnt.
    void SetUpWhiskyFire(bool withSpills);
    bool IsWhiskyFireBurning() const;
    // Every frame of state 21.
    void UpdateWhiskyFire();
    // State 22 and a checkpoint where the player stands.
    void EndWhiskyFire();
    void SpawnBurningZombie();
    // The floor (null: the current one) burnt from state 21 on.
    void UpdateBurntFloor(CScenario* pFloor);
    // Tile blockers (StoryTileBlockers.cpp): the tiles in m_blockedTiles opened again, and
    // on floor 3 the blocker bits of the cells that close off its west wing.
    void ClearTileBlockers();
    void SetFloor3TileBlockers(uint16_t blocker);
    // True while any of the four game-over countdowns runs.
    bool IsGameOverCountdownRunning() const;

    CKvoList<CTile*> m_blockedTiles; // not owned
    int32_t m_state = STORY_STATE_NOTHING_LOADED;
    // Saved.
    int32_t m_bradTalkCount = 0;
    int32_t m_bradZombieCount = 0;
    int32_t m_mikeCount = 0; // times the Mike sequence ended
    bool m_mikeMet = false;  // met Mike on the roof and took the lighter
    bool m_dynamitePicked = false;
    bool m_dickSeenOnCamera = false;
    bool m_dickZombieFound = false;
    bool m_dickheadFound = false;
    bool m_quitJobEndingSeen = false; // left by the entrance door in states 0 to 6
    bool m_cameraCommentHeard[CAMERA_COMMENT_FLOORS] = {};
    // Not saved.
    int32_t m_arnoldCatchCount = 0;
    bool m_powerOff = false;
    bool m_emergencyLighting = false;
    // Saved.
    bool m_whereIsMikeDone = false;
    bool m_regroupHintShown = false;
    bool m_sodaHintShown = false;
    bool m_coffeeHintShown = false;
    bool m_speedUpHintShown = false;
    // Not saved.
    bool m_settingUpFloor = false; // while a floor's set-up runs
    int32_t m_zombieDickObjectiveCount = 0;
    float m_assetsCountdown = 0.0f; // game-over countdowns: armed by writing 1.0, off at 0
    float m_coworkerCountdown = 0.0f;
    float m_computerCountdown = 0.0f;
    float m_annoyingCountdown = 0.0f;
    int32_t m_complaintCount = 0;
    int32_t m_killsInState = 0;
    float m_secondsInState = 0.0f;
};
