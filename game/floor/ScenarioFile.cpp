// The floor's file: reading it into entities and triggers, and saving the floor back (see
// Scenario.h; the layout is in FloorFileRecords.h).
#include "floor/Scenario.h"

#include "entities/BaseEntity.h"
#include "entities/EntityKind.h"
#include "platform/Platform.h"
#include "floor/FloorFileRecords.h"
#include "world/GameWorld.h"
#include "world/LoadingScreen.h"
#include "floor/Trigger.h"

#include <cstdio>
#include <utility>

namespace
{
// A floor file is far smaller than this; anything bigger is not one.
constexpr long MAX_FILE_SIZE = 64L * 1024 * 1024;

std::string Text(const CKvoString& text)
{
    return text.GetText() ? text.GetText() : "";
}

STFloorEntityRecord RecordOf(const CBaseEntity* pEntity)
{
    STFloorEntityRecord record;
    record.typeName = Text(pEntity->typeName);
    record.name = Text(pEntity->name);
    record.position = pEntity->position;
    record.heading = pEntity->heading;
    record.facing = pEntity->facing;
    record.rotation = pEntity->rotation;
    record.health = pEntity->health;
    return record;
}

bool SameVector(const CVector3D& a, const CVector3D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool SameRecord(const STFloorEntityRecord& a, const STFloorEntityRecord& b)
{
    return a.typeName == b.typeName && a.name == b.name && SameVector(a.position, b.position) &&
           SameVector(a.heading, b.heading) && SameVector(a.facing, b.facing) &&
           SameVector(a.rotation, b.rotation) && a.health == b.health;
}

bool ReadWholeFile(const char* path, std::vector<unsigned char>* pData, std::string* pReason)
{
    FILE* pFile = Sys_OpenFile(path, "rb");
    if (!pFile)
    {
        *pReason = "cannot be opened";
        return false;
    }
    bool bRead = std::fseek(pFile, 0, SEEK_END) == 0;
    const long nSize = bRead ? std::ftell(pFile) : -1;
    bRead = bRead && nSize >= 0 && nSize <= MAX_FILE_SIZE && std::fseek(pFile, 0, SEEK_SET) == 0;
    if (bRead)
    {
        pData->resize(static_cast<size_t>(nSize));
        bRead = std::fread(pData->data(), 1, pData->size(), pFile) == pData->size();
    }
    std::fclose(pFile);
    if (!bRead)
        *pReason = "cannot be read";
    return bRead;
}
} // namespace

bool CScenario::ReadSsd(const char* path, std::string* pReason)
{
    std::vector<unsigned char> data;
    if (!ReadWholeFile(path, &data, pReason))
        return false;
    return ReadSsd(data.data(), data.size(), pReason);
}

bool CScenario::ReadSsd(const unsigned char* pData, size_t nSize, std::string* pReason)
{
    STFloorFile file;
    std::string why;
    if (!ReadFloorFile(pData, nSize, &file, &why))
    {
        *pReason = "is damaged (" + why + ")";
        return false;
    }
    CIntroTitle* pScreen = GetLoadingScreen();
    CGameWorld* pWorld = CGameWorld::GetInstance();
    m_LoadedRecords.clear();
    std::vector<std::pair<CBaseEntity*, const STFloorEntityRecord*>> made;
    for (const STFloorEntityRecord& record : file.entities)
    {
        if (record.typeName.empty())
            continue;
        bool bQueued = false;
        CBaseEntity* pEntity = pWorld->CreateEntity(record.typeName.c_str(), &record.position,
                                                    &record.rotation, this, &bQueued);
        if (!pEntity)
            continue; // point markers make nothing
        // A closable wall's leaf is made unregistered for its wall, which owns it: one on its
        // own in a floor file would belong to nobody. An entity the factory registered is kept,
        // also when its set-up queued others after it.
        if (!bQueued)
        {
            delete pEntity;
            continue;
        }
        // A prop that made itself usable in its set-up is registered again under this name.
        const bool usable = pEntity->usable;
        if (usable)
            pEntity->SetUsable(false);
        pEntity->name = record.name.c_str();
        if (usable)
            pEntity->SetUsable(true);
        pEntity->SetPositionNow(record.position);
        pEntity->heading = record.heading;
        pEntity->SetDirection(record.facing);
        pEntity->SetRotation(record.rotation);
        pEntity->SetHealth(record.health);
        pEntity->fromFloorFile = true;
        pEntity->Update(0.0f);
        pEntity->OccupyCurrentTile();
        made.emplace_back(pEntity, &record);
        DrawLoadingFrame(pScreen);
    }
    for (const STFloorTriggerRecord& record : file.triggers)
    {
        CTrigger* pTrigger = pWorld->CreateTrigger(record.name.c_str());
        if (!pTrigger)
            continue;
        pTrigger->centre = record.centre;
        pTrigger->size = record.size;
        if (pTrigger->size.x < CTrigger::MIN_EXTENT)
            pTrigger->size.x = CTrigger::MIN_EXTENT;
        if (pTrigger->size.z < CTrigger::MIN_EXTENT)
            pTrigger->size.z = CTrigger::MIN_EXTENT;
        pWorld->RegisterTrigger(pTrigger, this);
        DrawLoadingFrame(pScreen);
    }
    // Every entity made since the world last registered its pending ones, this floor's and
    // those of floors read before it. The floor's tree is cut first, so that items come to
    // rest on the furniture they stand on, as its saved records remember them.
    BuildCollisionTree();
    pWorld->ForEachPendingEntity(
        [pScreen](CBaseEntity* pEntity)
        {
            pEntity->ApplyWeaponDefinition();
            DrawLoadingFrame(pScreen);
        });
    for (const auto& [pEntity, pRecord] : made)
        m_LoadedRecords.emplace(pRecord->name, STLoadedRecord{*pRecord, RecordOf(pEntity)});
    return true;
}

std::vector<CBaseEntity*> CScenario::EntitiesAsLoaded()
{
    std::vector<CBaseEntity*> untouched;
    for (auto* pEntry = entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pEntity = pEntry->value;
        if (!pEntity->fromFloorFile)
            continue;
        const auto loaded = m_LoadedRecords.find(Text(pEntity->name));
        if (loaded != m_LoadedRecords.end() && SameRecord(RecordOf(pEntity), loaded->second.loaded))
            untouched.push_back(pEntity);
    }
    return untouched;
}

void CScenario::KeepAsLoaded(const std::vector<CBaseEntity*>& entities)
{
    for (CBaseEntity* pEntity : entities)
    {
        const auto loaded = m_LoadedRecords.find(Text(pEntity->name));
        if (loaded != m_LoadedRecords.end())
            loaded->second.loaded = RecordOf(pEntity);
    }
}

bool CScenario::Save(const char* path, std::string* pReason)
{
    STFloorFile file;
    for (auto* pEntry = entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        const CBaseEntity* pEntity = pEntry->value;
        // Use points are made by their props at every set-up: no floor file holds them.
        if (pEntity->kind == EEntityKind::Player || pEntity->kind == EEntityKind::Unsaved ||
            pEntity->kind == EEntityKind::SmartPoint || pEntity->killed ||
            pEntity->lifetime > -1.0f)
            continue;
        const STFloorEntityRecord record = RecordOf(pEntity);
        const auto loaded =
            pEntity->fromFloorFile ? m_LoadedRecords.find(record.name) : m_LoadedRecords.end();
        const bool untouched =
            loaded != m_LoadedRecords.end() && SameRecord(record, loaded->second.loaded);
        file.entities.push_back(untouched ? loaded->second.record : record);
    }
    for (auto* pEntry = triggersByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        STFloorTriggerRecord record;
        record.name = Text(pEntry->value->name);
        record.centre = pEntry->value->centre;
        record.size = pEntry->value->size;
        file.triggers.push_back(record);
    }
    std::vector<std::string> cut;
    const std::vector<unsigned char> bytes = WriteFloorFile(file, &cut);
    for (const std::string& longName : cut)
        std::fprintf(stderr,
                     "MRVN: floor file %s: the name \"%.32s...\" has %zu bytes; the first %zu "
                     "were saved\n",
                     path, longName.c_str(), longName.size(), FLOOR_FILE_MAX_NAME);
    std::string why;
    if (!Sys_WriteFileReplacing(path, bytes.data(), bytes.size(), &why))
    {
        *pReason = why;
        return false;
    }
    return true;
}
