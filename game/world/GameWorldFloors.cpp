// The world's floors: loading the eight floors, the floor change with its travellers, the
// player's creation, the level start and the objective texts (see GameWorld.h).
#include "V7R/IRenderDevice.h"
#include "app/GameModeNames.h"
#include "floor/FloorFiles.h"
#include "entities/BaseEntity.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "shared/KvoString.h"
#include "supply/EntityFactory.h"
#include "world/GameWorld.h"
#include "world/Objectives.h"
#include "floor/Scenario.h"
#include "story/kit/StorySettings.h"

#include <cstdio>
#include <string>

namespace
{
constexpr int FLOOR_COUNT = 8;
// Showing this state's objective on this floor counts how often the player came to find him.
constexpr int ZOMBIE_DICK_FLOOR = 5;
} // namespace

void CGameWorld::LoadFloors()
{
    for (int i = 0; i < FLOOR_COUNT; ++i)
    {
        const CKvoString path = FloorFilePath(i);
        CScenario* pFloor = new CScenario();
        std::string reason;
        if (!pFloor->Load(i, path.GetText(), renderDevice, &reason))
            std::fprintf(stderr, "MRVN: floor file %s %s; the floor stays empty\n", path.GetText(),
                         reason.c_str());
        if (FindFloor(pFloor->name.GetText()))
        {
            delete pFloor; // loaded before: the first one stays
            continue;
        }
        scenariosByName.Add(pFloor->name.GetText(), pFloor);
    }
}

CScenario* CGameWorld::FindFloor(const char* pszFileName)
{
    if (!pszFileName)
        return nullptr;
    if (CScenario* pExact = FindScenario(pszFileName))
        return pExact;
    // File names are case-blind on disk; so is this look-up.
    for (auto* pEntry = scenariosByName.GetHead(); pEntry; pEntry = pEntry->next)
        if (pEntry->value->name == pszFileName)
            return pEntry->value;
    return nullptr;
}

void CGameWorld::ApplyFloorChange()
{
    CScenario* pNew = FindFloor(nextFloorRequest.GetText());
    if (!pNew)
    {
        // A floor that was never loaded: the current floor stays as it is, with its travellers.
        std::fprintf(stderr, "MRVN: no floor \"%s\" to change to; play stays on %s\n",
                     nextFloorRequest.GetText(),
                     currentScenario ? currentScenario->name.GetText() : "no floor");
        nextFloorRequest = "";
        floorChangeByStairs = false;
        floorTravellers.Clear();
        return;
    }
    if (currentScenario && currentScenario != pNew)
    {
        for (auto* pNode = floorTravellers.GetHead(); pNode; pNode = pNode->next)
            currentScenario->RemoveEntity(pNode->value);
        currentScenario->Deactivate();
    }
    for (auto* pNode = floorTravellers.GetHead(); pNode; pNode = pNode->next)
    {
        pNew->AddEntity(pNode->value);
        pNode->value->floor = pNew;
    }
    currentScenario = pNew;
    // On his own floor the lift panel starts at the floor he is on (a camera view is not a visit).
    if (player && !player->watchingCameras)
        player->selectedFloor = pNew->floorIndex;
    // The pools give back what may not ride along in the lift, or else everything.
    ReleasePools(StorySetting(EStorySetting::LiftRideUnderWay));
    pNew->Activate();
    nextFloorRequest = "";
    floorChangeByStairs = false;
    floorTravellers.Clear();
}

void CGameWorld::AddFloorTraveller(CBaseEntity* pEntity)
{
    if (pEntity && !floorTravellers.Contains(pEntity))
        floorTravellers.PushBack(pEntity);
}

void CGameWorld::ClearFloorTravellers()
{
    floorTravellers.Clear();
}

void CGameWorld::CreatePlayer()
{
    if (editorEnabled || player)
        return;
    CScenario* pFloor = currentScenario ? currentScenario : FindFloor(nextFloorRequest.GetText());
    // The factory's creator also queues him for registration at the next update.
    CPlayer* pPlayer = CEntityFactory::GetInstance()->CreatePlayer(renderDevice);
    player = pPlayer;
    pPlayer->floor = pFloor;
    pPlayer->name = "orrin";
    pPlayer->SetPositionNow(CVector3D(150.0f, 0.0f, 18.0f));
    pPlayer->SetRotation(CVector3D(0.0f, 0.0f, 0.0f));
    pPlayer->Init("orrin_final");
}

void CGameWorld::StartLevel(const CVector3D* pPosition, int storyState, const char* pszFloorFile)
{
    if (hintText.GetLength() > 0)
    {
        hintText = "";
        hintDuration = hintElapsed = 0.0f;
    }
    nextFloorRequest = pszFloorFile ? pszFloorFile : "";
    floorChangeByLift = false;
    floorChangeByStairs = false;
    CreatePlayer();
    if (player)
    {
        if (pPosition)
            player->SetPositionNow(*pPosition);
        player->ResetState();
        MoveEntityToScenario(player, FindFloor(pszFloorFile));
    }
    modeRequest = GameModeName::INGAME;
    CGameCamera::GetInstance()->positionRate = 1.0f;
    if (renderDevice && renderDevice->GetFadePower() != 1.0f)
        StartFade(1.0f, 2.0f, true);
    ShowObjective(pszFloorFile, storyState);
}

void CGameWorld::ShowObjective(const char* pszFloorFile, int storyState)
{
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    if (storyState == STORY_STATE_ZOMBIE_DICK_LOCATED && pszFloorFile &&
        KvoCompareNoCase(pszFloorFile, FloorFileName(ZOMBIE_DICK_FLOOR).GetText()) == 0)
        ++pStory->m_zombieDickObjectiveCount;
    STObjectiveCounters counters;
    counters.bradZombies = pStory->m_bradZombieCount;
    counters.zombieDickShown = pStory->m_zombieDickObjectiveCount;
    const STObjective objective = ChooseObjective(pszFloorFile, storyState, counters);
    if (objective.startsTimeLine)
        CTimeLineManager::GetInstance()->Play(objective.timeLine);
    else if (objective.text)
        ShowHint(objective.text, objective.seconds);
}
