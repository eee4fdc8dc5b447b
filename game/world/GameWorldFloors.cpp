// The world's floors: loading the eight floors, the floor change with its travellers, the
// player's creation, the level start and the objective texts (see GameWorld.h). So far the
// floors are read as empty floors, the level start only makes the floor current and asks for
// the gameplay mode, and nothing else happens.
#include "entities/BaseEntity.h"
#include "shared/KvoString.h"
#include "world/GameWorld.h"
#include "world/Scenario.h"

#include <cstdio>
#include <string>

namespace
{
constexpr int FLOOR_COUNT = 8;
} // namespace

void CGameWorld::LoadFloors()
{
    for (int i = 0; i < FLOOR_COUNT; ++i)
    {
        char szPath[64];
        std::snprintf(szPath, sizeof(szPath), "scenarios/floor%i.ssd", i);
        CScenario* pFloor = new CScenario();
        std::string reason;
        if (!pFloor->Load(i, szPath, renderDevice, &reason))
            std::fprintf(stderr, "MRVN: floor file %s %s; the floor stays empty\n", szPath,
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
    nextFloorRequest = "";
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

void CGameWorld::CreatePlayer() {}

void CGameWorld::StartLevel(const CVector3D* pPosition, int storyState, const char* pszFloorFile)
{
    if (CScenario* pFloor = FindFloor(pszFloorFile))
        currentScenario = pFloor;
    modeRequest = "INGAME";
}

void CGameWorld::ShowObjective(const char* pszFloorFile, int storyState) {}
