// The story-state manager's state switch and its stand-in story operations (see
// GameStateManager.h).
#include "story/GameStateManager.h"

#include "ai/core/AIBase.h"
#include "entities/BaseEntity.h"
#include "entities/EntityKind.h"
#include "player/Player.h"
#include "props/Building.h"
#include "props/Walls.h"
#include "shared/Random.h"
#include "story/ProgressFile.h"
#include "story/StoryNames.h"
#include "story/TimeLineManager.h"
#include "story/sequences/TimeLineBuildingExplodes.h"
#include "story/sequences/TimeLineOrrinWarnsDick.h"
#include "floor/FloorFiles.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "story/kit/SequenceKit.h"
#include "world/GameOverKinds.h"
#include "entities/Gaits.h"

namespace
{
// Story states in which hitting a co-worker, or a third complaint, ends the game.
constexpr int COWORKER_STATES[] = {STORY_STATE_OFFICE_DAY, STORY_STATE_SENT_TO_DICK,
                                   STORY_STATE_AT_DICKS_OFFICE, STORY_STATE_DICK_WENT_DOWN};
constexpr int COMPLAINTS_BEFORE_ANNOYING = 2;
// The step of OrrinWarnsDick after which the doors stay shut.
constexpr int32_t WARNING_SEALED_PHASE = 8;
constexpr float COUNTDOWN_START = 1.0f; // seconds
constexpr int MOST_ZOMBIES_FOR_LIFTS = 10;
// Co-workers this near the player (squared) run from him when he attacks one of them.
constexpr float COWORKER_FLEE_SQUARED = 22500.0f;
const CVector3D AGENT_CATCH_CHECKPOINT(13.0f, 0.0f, -182.0f);
// The story's game overs: misconduct gets the player fired; the others fail the story.
constexpr float STORY_GAME_OVER_SECONDS = 5.0f;
// Play without a checkpoint starts here, the player dropping in above the floor.
const CVector3D NEW_GAME_POSITION(-25.0f, 100.0f, 0.0f);

// The misconduct countdowns, in the order they are tried, with the message each one ends the
// game with.
struct STCountdown
{
    float CGameStateManager::*seconds;
    const char* message;
    bool clearsComplaints;
};
const STCountdown COUNTDOWNS[] = {
    {&CGameStateManager::m_assetsCountdown,
     "Orrin purposedly destroyed valuable assets of the company", false},
    {&CGameStateManager::m_computerCountdown, "Orrin smashed a computer more valuable than him",
     false},
    {&CGameStateManager::m_coworkerCountdown, "Orrin insanely attacked a fellow co-worker", false},
    {&CGameStateManager::m_annoyingCountdown, "Orrin is an annoying asshole", true},
};

// The chance that a group spawn's zombie is a runner, by story state; the states after these
// rows up to 35 have the late chance.
struct STRunnerChance
{
    int firstState, lastState;
    float chance;
};
const STRunnerChance RUNNER_CHANCES[] = {
    {STORY_STATE_LOCATE_ZOMBIE_DICK, STORY_STATE_LOCATE_ZOMBIE_DICK, 0.25f},
    {STORY_STATE_ZOMBIE_DICK_LOCATED, STORY_STATE_ZOMBIE_DICK_LOCATED, 0.33f},
    {STORY_STATE_DICKS_HEAD_OFF, STORY_STATE_DICKHEAD_ESCAPED, 0.5f},
};
constexpr float LATE_RUNNER_CHANCE = 0.75f;

bool IsGameOverPending()
{
    return CGameWorld::GetInstance()->gameOverDuration >= 0.0f;
}
} // namespace

void CGameStateManager::SetState(int state)
{
    if (state == m_state)
        return;
    m_killsInState = 0;
    m_secondsInState = 0.0f;
    m_state = state;
    UpdateMusic();
}

void CGameStateManager::Update(float dt)
{
    m_secondsInState += dt;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    const bool held = (pWorld->renderDevice && pWorld->IsFading()) || IsGameOverPending();
    for (const STCountdown& countdown : COUNTDOWNS)
    {
        float& seconds = this->*countdown.seconds;
        if (seconds <= 0.0f || held)
            continue;
        seconds -= dt;
        if (seconds > 0.0f)
            continue;
        seconds = 0.0f;
        if (countdown.clearsComplaints)
            m_complaintCount = 0;
        pWorld->SetGameOver(countdown.message, STORY_GAME_OVER_SECONDS, GAME_OVER_FIRED);
        return;
    }
    if (m_state == STORY_STATE_WHISKY_FIRE)
        UpdateWhiskyFire();
}

void CGameStateManager::ContinueFromCheckpoint()
{
    // Whatever the last life did is forgotten; the state is read back below, and the count of
    // state 13's objective requests only restarts with a new game.
    const int32_t state = m_state;
    const int32_t zombieDickObjectiveCount = m_zombieDickObjectiveCount;
    CKvoList<CTile*> blockedTiles = m_blockedTiles;
    *this = CGameStateManager();
    m_state = state;
    m_zombieDickObjectiveCount = zombieDickObjectiveCount;
    m_blockedTiles = blockedTiles;

    CVector3D position;
    CKvoString floorFile;
    if (!LoadProgress(&m_state, PROGRESS_FILE_NAME, &position, &floorFile))
    {
        position = NEW_GAME_POSITION;
        m_state = STORY_STATE_OFFICE_DAY;
        floorFile = FloorFileName(START_FLOOR);
    }
    CGameWorld::GetInstance()->StartLevel(&position, m_state, floorFile.GetText());
    UpdateMusic();
}

void CGameStateManager::SaveCheckpoint(const CVector3D* pPosition, CScenario* pFloor)
{
    SaveProgress(pPosition, PROGRESS_FILE_NAME, pFloor);
}

void CGameStateManager::OnLevelLoaded(CScenario* pFloor)
{
    // Once the agents have arrived the zombies force the window on floor 6: it starts forced.
    constexpr int LEG_WINDOW_FLOOR = 6;
    if (pFloor && pFloor->floorIndex == LEG_WINDOW_FLOOR && m_state >= STORY_STATE_AGENTS_ARRIVE)
        if (auto* pWindow =
                SequenceKit::FindOnFloor<CExteriorBlockableWindow>(pFloor, StoryName::LEGWALL))
            pWindow->BreakBlockingLeg();
    // The roof door stands swung open whenever the roof is entered.
    constexpr int ROOF_FLOOR = 7;
    if (!pFloor || pFloor->floorIndex != ROOF_FLOOR)
        return;
    if (auto* pDoor = SequenceKit::FindOnFloor<CDoor>(pFloor, StoryName::ROOFDOOR))
        pDoor->swingOpenRequest = true;
}

void CGameStateManager::ResetForNewGame()
{
    // Everything a checkpoint carries, the countdowns and the counters; the state stays.
    const int32_t state = m_state;
    CKvoList<CTile*> blockedTiles = m_blockedTiles;
    *this = CGameStateManager();
    m_state = state;
    m_blockedTiles = blockedTiles;
}

bool CGameStateManager::IsBuildingDestroyed() const
{
    // Only while the explosion plays and has blown the shell away: the roof battle before it
    // is fought on a standing building.
    auto* pExplosion =
        dynamic_cast<CTimeLineBuildingExplodes*>(CTimeLineManager::GetInstance()->GetCurrent());
    return pExplosion && pExplosion->exteriorDestroyed;
}

bool CGameStateManager::IsBuildingSealed() const
{
    auto* pWarning =
        dynamic_cast<CTimeLineOrrinWarnsDick*>(CTimeLineManager::GetInstance()->GetCurrent());
    if (pWarning && pWarning->phase > WARNING_SEALED_PHASE)
        return true;
    return m_state >= STORY_STATE_BUILDING_SEALED && m_state <= STORY_STATE_ROOF_BATTLE;
}

bool CGameStateManager::RollRunnerZombie()
{
    if (m_state < STORY_STATE_LOCATE_ZOMBIE_DICK || m_state > STORY_STATE_BUILDING_EXPLODES ||
        CTimeLineManager::GetInstance()->IsPlaying(ETimeLine::HelicopterArnold))
        return false;
    float chance = LATE_RUNNER_CHANCE;
    for (const STRunnerChance& row : RUNNER_CHANCES)
        if (m_state >= row.firstState && m_state <= row.lastState)
            chance = row.chance;
    const float draw = float(KvoRand() & KVO_RAND_MAX) / float(KVO_RAND_MAX);
    return chance >= draw;
}

bool CGameStateManager::AreLiftsWorking() const
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pFloor = pWorld->currentScenario;
    if (pWorld->editorEnabled || !pFloor ||
        int(pFloor->zombiesByName.GetCount()) > MOST_ZOMBIES_FOR_LIFTS)
        return false;
    return m_state >= STORY_STATE_BUILDING_SEALED && m_state <= STORY_STATE_HACK_SERVER;
}

void CGameStateManager::OnPlayerCaughtByAgent()
{
    if (m_state != STORY_STATE_FIRST_AGENT)
        return;
    SetState(STORY_STATE_CAUGHT_BY_AGENT);
    SaveCheckpoint(&AGENT_CATCH_CHECKPOINT, nullptr);
}

void CGameStateManager::OnCoworkerAttacked()
{
    bool inState = false;
    for (int state : COWORKER_STATES)
        inState = inState || state == m_state;
    if (!inState)
        return;
    m_coworkerCountdown = COUNTDOWN_START;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pFloor = pWorld->currentScenario;
    CPlayer* pPlayer = pWorld->player;
    if (!pFloor || !pPlayer)
        return;
    const CVector3D from = pPlayer->position;
    for (auto* pEntry = pFloor->pawnsByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pWorker = pEntry->value;
        if (pWorker->kind != EEntityKind::OfficeWorker || pWorker->hidden ||
            pWorker->health <= 0.0f || !pWorker->ai ||
            CVector3D::SqrDist(pWorker->position, from) >= COWORKER_FLEE_SQUARED)
            continue;
        pWorker->ai->Flee(from, GAIT_SPRINT);
    }
}

void CGameStateManager::OnPlaceTaken()
{
    if (m_state < STORY_STATE_OFFICE_DAY || m_state > STORY_STATE_AT_DICKS_OFFICE)
        return;
    if (m_complaintCount++ == COMPLAINTS_BEFORE_ANNOYING)
        m_annoyingCountdown = COUNTDOWN_START;
}

void CGameStateManager::GameOverZombieDickKilled()
{
    if (IsGameOverPending())
        return;
    CGameWorld::GetInstance()->SetGameOver("Orrin killed Mr. Zombie Dick", STORY_GAME_OVER_SECONDS,
                                           GAME_OVER_STORY_FAILED);
}

void CGameStateManager::GameOverDickheadSmashed()
{
    if (CTimeLineManager::GetInstance()->IsPlaying(ETimeLine::FirstAgent) || IsGameOverPending())
        return;
    CGameWorld::GetInstance()->SetGameOver("Orrin smashed Mr. Dickhead into pieces",
                                           STORY_GAME_OVER_SECONDS, GAME_OVER_STORY_FAILED);
}

bool CGameStateManager::IsGameOverCountdownRunning() const
{
    return m_assetsCountdown > 0.0f || m_coworkerCountdown > 0.0f || m_computerCountdown > 0.0f ||
           m_annoyingCountdown > 0.0f;
}
