// The floor's entity registry and its floor-file reader (see Scenario.h).
#include "world/Scenario.h"

#include "world/FloorFileRecords.h"

#include "entities/BaseEntity.h"
#include "world/Trigger.h"
#include "platform/Platform.h"

#include <cstdio>
#include <cstring>

namespace
{
// A floor file is far smaller than this; anything bigger is not one.
constexpr long MAX_FILE_SIZE = 64L * 1024 * 1024;
} // namespace

CScenario::CScenario() : entitiesByName(1001), usableByName(201), triggersByName(101) {}

CScenario::~CScenario()
{
    // The floor owns its entities, so one that must outlive it has to be taken out with
    // RemoveEntity first.
    for (auto* pEntry = entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        delete pEntry->value;
    entitiesByName.Clear();
    // These entries point to entities deleted above, so they are dropped without another delete.
    usableByName.Clear();
    for (auto* pEntry = triggersByName.GetHead(); pEntry; pEntry = pEntry->next)
        delete pEntry->value;
    triggersByName.Clear();
}

void CScenario::RemoveEntity(CBaseEntity* pEntity)
{
    if (!pEntity || !pEntity->name.GetText())
        return;
    auto* pEntry = entitiesByName.Find(pEntity->name.GetText());
    // Another entity may be registered under the same name; it stays, because the entry goes only
    // if it holds this very entity.
    if (pEntry && pEntry->value == pEntity)
        entitiesByName.Remove(pEntity->name.GetText());
    usableByName.Remove(pEntity->name.GetText());
}

void CScenario::Update(float dt)
{
    // The next entry is read after Update returns, so the current entry must outlast that call.
    for (auto* pEntry = entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        pEntry->value->Update(dt);
}

CTile* CScenario::GetTile(int index) const
{
    return nullptr;
}

void CScenario::AddEntity(CBaseEntity* pEntity)
{
    if (!pEntity)
        return;
    entitiesByName.Add(pEntity->name.GetText(), pEntity);
}

bool CScenario::Load(const char* path, std::string* pReason)
{
    // "floors/floor2.ssd" gives "floor2.ssd"; a path without a slash is taken whole. The name is
    // set before the file is opened, so it changes even when loading fails.
    const char* pSlash = std::strrchr(path, '/');
    fileName = pSlash ? pSlash + 1 : path;

    FILE* pFile = Sys_OpenFile(path, "rb");
    if (!pFile)
    {
        *pReason = "cannot be opened";
        return false;
    }
    std::vector<unsigned char> data;
    // The size comes from seeking to the end. Once a step fails, bRead stays false and the later
    // steps are skipped.
    bool bRead = std::fseek(pFile, 0, SEEK_END) == 0;
    const long nSize = bRead ? std::ftell(pFile) : -1;
    // The limit is checked before the buffer is allocated, so an oversized file costs no memory. A
    // failed ftell gives -1 and is refused here too.
    bRead = bRead && nSize >= 0 && nSize <= MAX_FILE_SIZE && std::fseek(pFile, 0, SEEK_SET) == 0;
    if (bRead)
    {
        data.resize(static_cast<size_t>(nSize));
        // An empty file passes, as 0 bytes wanted equals 0 read; ReadSsd then judges it.
        bRead = std::fread(data.data(), 1, data.size(), pFile) == data.size();
    }
    // Closed before the result is tested, so the failing path does not leak the handle.
    std::fclose(pFile);
    if (!bRead)
    {
        *pReason = "cannot be read";
        return false;
    }
    return ReadSsd(data.data(), data.size(), pReason);
}

bool CScenario::ReadSsd(const unsigned char* pData, size_t nSize, std::string* pReason)
{
    // Cleared first, so a refused file leaves both counts at 0 and not at those of an earlier
    // load.
    entityRecords = triggerRecords = 0;
    STFloorFile file;
    if (!ReadFloorFile(pData, nSize, &file, pReason))
        return false;
    // Only the counts are kept; the records themselves go with the local file on return.
    entityRecords = static_cast<unsigned int>(file.entities.size());
    triggerRecords = static_cast<unsigned int>(file.triggers.size());
    return true;
}

std::vector<unsigned char> CScenario::MakeEmptyFloorFile()
{
    return WriteFloorFile(STFloorFile());
}
