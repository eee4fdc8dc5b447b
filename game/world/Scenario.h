/*
 * CScenario: one floor of the building. So far it holds the registry of every entity put on
 * it, in the order they were added, which the menus walk to keep the floor drawn behind them,
 * and the floor file's name. The floor file's layout is in FloorFileRecords.h; the reader
 * here checks it and places nothing yet: the entity factory and the triggers build on it.
 */
#pragma once

#include "shared/KvoHash.h"
#include "shared/KvoString.h"

#include <cstddef>
#include <string>
#include <vector>

class CBaseEntity;
class CTile;
class CTrigger;

class CScenario
{
  public:
    // Longest type, entity or trigger name a floor file may hold.
    static constexpr size_t MAX_NAME_LENGTH = 255;

    CScenario();
    // Deletes the floor's entities and triggers.
    ~CScenario();
    CScenario(const CScenario&) = delete;
    CScenario& operator=(const CScenario&) = delete;

    // Registers the entity on this floor under its name (it must have one).
    void AddEntity(CBaseEntity* pEntity);
    // Takes the entity out of the floor's registry (it is not deleted).
    void RemoveEntity(CBaseEntity* pEntity);
    // Once per frame while current: the floor's entities.
    void Update(float dt);
    // The tile of grid index column + 42 x row; null off the grid or without tiles.
    CTile* GetTile(int index) const;

    // Reads the floor file at `path` (relative to the working directory); the floor's name
    // becomes the file's name ("floor2.ssd"). False, with the reason in *pReason, when the
    // file cannot be read or does not hold the floor layout; the floor then stays empty.
    bool Load(const char* path, std::string* pReason);
    // Checks a floor file's records in memory. False, with the reason, for a damaged file.
    bool ReadSsd(const unsigned char* pData, size_t nSize, std::string* pReason);

    // The file of a floor without entities or triggers (what the content builder writes until
    // floors are made).
    static std::vector<unsigned char> MakeEmptyFloorFile();

    CKvoHash<CBaseEntity*> entitiesByName; // every entity of the floor, walked from head to tail
    CKvoHash<CBaseEntity*> usableByName;   // its usable entities
    CKvoHash<CTrigger*> triggersByName;    // its triggers
    CKvoString fileName;                   // "floor2.ssd"; "" until loaded
    unsigned int entityRecords = 0;        // records read from the file
    unsigned int triggerRecords = 0;
};
