// The floor's entity registry and its floor-file reader (see Scenario.h).
#include "world/Scenario.h"

#include "entities/BaseEntity.h"
#include "platform/Platform.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t ENTITY_FLOATS_BYTES = 13 * 4; // position, heading, facing, rotation, health
constexpr size_t TRIGGER_FLOATS_BYTES = 6 * 4; // centre, size
// A floor file is far smaller than this; anything bigger is not one.
constexpr long MAX_FILE_SIZE = 64L * 1024 * 1024;

// Reads little-endian values off a byte range; every read is checked against the end.
class CRecordCursor
{
  public:
    CRecordCursor(const unsigned char* pData, size_t nSize) : m_pData(pData), m_nSize(nSize) {}

    bool ReadU32(uint32_t* pValue)
    {
        if (m_nSize - m_nAt < 4)
            return false;
        const unsigned char* p = m_pData + m_nAt;
        *pValue =
            uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        m_nAt += 4;
        return true;
    }
    bool ReadU16(uint16_t* pValue)
    {
        if (m_nSize - m_nAt < 2)
            return false;
        *pValue = uint16_t(m_pData[m_nAt] | m_pData[m_nAt + 1] << 8);
        m_nAt += 2;
        return true;
    }
    bool Skip(size_t nBytes)
    {
        if (m_nSize - m_nAt < nBytes)
            return false;
        m_nAt += nBytes;
        return true;
    }
    // A counted name: false when it is cut off or longer than a floor file allows.
    bool SkipName()
    {
        uint16_t nLength = 0;
        return ReadU16(&nLength) && nLength <= CScenario::MAX_NAME_LENGTH && Skip(nLength);
    }
    size_t Remaining() const { return m_nSize - m_nAt; }

  private:
    const unsigned char* m_pData;
    size_t m_nSize;
    size_t m_nAt = 0;
};
} // namespace

CScenario::CScenario() : entitiesByName(1001), usableByName(201), triggersByName(101) {}

void CScenario::RemoveEntity(CBaseEntity* pEntity)
{
    if (!pEntity || !pEntity->name.GetText())
        return;
    auto* pEntry = entitiesByName.Find(pEntity->name.GetText());
    if (pEntry && pEntry->value == pEntity)
        entitiesByName.Remove(pEntity->name.GetText());
    usableByName.Remove(pEntity->name.GetText());
}

void CScenario::Update(float dt)
{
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
    const char* pSlash = std::strrchr(path, '/');
    fileName = pSlash ? pSlash + 1 : path;

    FILE* pFile = Sys_OpenFile(path, "rb");
    if (!pFile)
    {
        *pReason = "cannot be opened";
        return false;
    }
    std::vector<unsigned char> data;
    bool bRead = std::fseek(pFile, 0, SEEK_END) == 0;
    const long nSize = bRead ? std::ftell(pFile) : -1;
    bRead = bRead && nSize >= 0 && nSize <= MAX_FILE_SIZE && std::fseek(pFile, 0, SEEK_SET) == 0;
    if (bRead)
    {
        data.resize(static_cast<size_t>(nSize));
        bRead = std::fread(data.data(), 1, data.size(), pFile) == data.size();
    }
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
    entityRecords = triggerRecords = 0;
    CRecordCursor cursor(pData, pData ? nSize : 0);
    uint32_t nEntities = 0;
    if (!cursor.ReadU32(&nEntities))
    {
        *pReason = "is too short for a floor file";
        return false;
    }
    for (uint32_t i = 0; i < nEntities; ++i)
    {
        if (!cursor.SkipName() || !cursor.SkipName() || !cursor.Skip(ENTITY_FLOATS_BYTES))
        {
            *pReason = "has a damaged entity record " + std::to_string(i);
            return false;
        }
        ++entityRecords;
    }
    uint32_t nTriggers = 0;
    if (!cursor.ReadU32(&nTriggers))
    {
        *pReason = "ends before its trigger count";
        return false;
    }
    for (uint32_t i = 0; i < nTriggers; ++i)
    {
        if (!cursor.SkipName() || !cursor.Skip(TRIGGER_FLOATS_BYTES))
        {
            *pReason = "has a damaged trigger record " + std::to_string(i);
            return false;
        }
        ++triggerRecords;
    }
    if (cursor.Remaining() != 0)
    {
        *pReason = "has bytes after its last record";
        return false;
    }
    return true;
}

std::vector<unsigned char> CScenario::MakeEmptyFloorFile()
{
    // No entities, no triggers.
    return std::vector<unsigned char>(8, 0);
}
