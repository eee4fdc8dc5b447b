// The floor file's reader and writer (see FloorFileRecords.h).
#include "floor/FloorFileRecords.h"

#include "shared/ByteCursor.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace
{
// The three floats go into locals first, so *pVector keeps its old value when the bytes run out
// partway. Whether the numbers are finite is checked later, once the whole record is read.
bool ReadVector(CByteCursor& cursor, CVector3D* pVector)
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (!cursor.ReadFloat(&x) || !cursor.ReadFloat(&y) || !cursor.ReadFloat(&z))
        return false;
    pVector->Set(x, y, z);
    return true;
}

// Must keep the x, y, z order of ReadVector: the format has no field tags, so a swapped pair would
// read back without an error as a different vector.
void WriteVector(CByteWriter& writer, const CVector3D& vector)
{
    writer.WriteFloat(vector.x);
    writer.WriteFloat(vector.y);
    writer.WriteFloat(vector.z);
}

// Reads a record count and refuses one that the bytes left cannot hold at the smallest
// record size, before anything is reserved for it.
bool ReadCount(CByteCursor& cursor, size_t nSmallestRecord, const char* pszWhat, uint32_t* pCount)
{
    if (!cursor.ReadU32(pCount))
        return false;
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. An entity
    // record takes at least 2 + 2 + 52 = 56 bytes, so with 100 bytes left 100 / 56 gives 1 and a
    // count of 2 is refused. A count of 0 passes even at the end of the data.
    if (*pCount > cursor.Remaining() / nSmallestRecord)
    {
        cursor.Fail(std::string("a count of ") + std::to_string(*pCount) + " " + pszWhat +
                    " is more than the " + std::to_string(cursor.Remaining()) +
                    " bytes left can hold");
        return false;
    }
    return true;
}

// The && chain reads the fields in file order and stops at the first that fails. The four vectors
// and the health are the 13 floats in FLOOR_FILE_ENTITY_FIXED, so a new field has to be added
// there and in WriteFloorFile too.
bool ReadEntity(CByteCursor& cursor, STFloorEntityRecord* pRecord)
{
    return cursor.ReadCountedString(&pRecord->typeName, FLOOR_FILE_MAX_NAME) &&
           cursor.ReadCountedString(&pRecord->name, FLOOR_FILE_MAX_NAME) &&
           ReadVector(cursor, &pRecord->position) && ReadVector(cursor, &pRecord->heading) &&
           ReadVector(cursor, &pRecord->facing) && ReadVector(cursor, &pRecord->rotation) &&
           cursor.ReadFloat(&pRecord->health);
}

bool IsFinite(const CVector3D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The first field of the record holding a number that is not finite ("" for none): such a
// number would reach the tile grid, the collision queries and the physics.
std::string NonFiniteField(const STFloorEntityRecord& record)
{
    // The table's order decides which field is reported when several are bad: a record with a bad
    // heading and a bad health names the heading.
    const std::pair<const char*, bool> fields[] = {
        {"position", IsFinite(record.position)},  {"heading", IsFinite(record.heading)},
        {"facing", IsFinite(record.facing)},      {"rotation", IsFinite(record.rotation)},
        {"health", std::isfinite(record.health)},
    };
    for (const auto& [name, finite] : fields)
        if (!finite)
            return name;
    return "";
}

std::string NonFiniteField(const STFloorTriggerRecord& record)
{
    if (!IsFinite(record.centre))
        return "centre";
    return IsFinite(record.size) ? "" : "size";
}

bool ReadTrigger(CByteCursor& cursor, STFloorTriggerRecord* pRecord)
{
    return cursor.ReadCountedString(&pRecord->name, FLOOR_FILE_MAX_NAME) &&
           ReadVector(cursor, &pRecord->centre) && ReadVector(cursor, &pRecord->size);
}

// The list receives the full name, not the cut one, so the caller can tell which it was. With a
// null pCut the name is still written cut, but nobody is told.
void WriteName(CByteWriter& writer, const std::string& name, std::vector<std::string>* pCut)
{
    if (!writer.WriteCountedString(name, FLOOR_FILE_MAX_NAME) && pCut)
        pCut->push_back(name);
}
} // namespace

bool ReadFloorFile(const unsigned char* pData, size_t nSize, STFloorFile* pFile,
                   std::string* pReason)
{
    // Emptied first so that a reused *pFile starts from default records when the vectors are
    // resized below.
    pFile->entities.clear();
    pFile->triggers.clear();
    CByteCursor cursor(pData, nSize);
    std::string where;
    std::string refused; // a record read whole whose numbers are not all finite
    uint32_t nEntities = 0;
    bool bRead = ReadCount(cursor, FLOOR_FILE_ENTITY_FIXED, "entities", &nEntities);
    if (bRead)
        pFile->entities.resize(nEntities);
    // bRead carries the outcome through the whole function: once it is false, both loops and the
    // later checks are passed over, so the first failure is the one reported.
    for (uint32_t i = 0; bRead && i < nEntities; ++i)
    {
        // Bound before the record is filled; it stays valid because the vector is not resized
        // inside the loop.
        const STFloorEntityRecord& record = pFile->entities[i];
        bRead = ReadEntity(cursor, &pFile->entities[i]);
        // Two kinds of failure are kept apart. A failed read has its reason in the cursor and
        // needs only the record's position in front; a bad number was read without trouble, so its
        // whole message is built here in refused.
        if (!bRead)
            where = "entity record " + std::to_string(i) + ", ";
        else if (const std::string field = NonFiniteField(record); !field.empty())
        {
            refused = "entity record " + std::to_string(i) + " \"" + record.name + "\" (" +
                      record.typeName + "): its " + field + " is not a finite number";
            bRead = false;
        }
    }
    uint32_t nTriggers = 0;
    // The && keeps the trigger count from being read after a bad entity, when the cursor is not at
    // the end of the entity list.
    bRead = bRead && ReadCount(cursor, FLOOR_FILE_TRIGGER_FIXED, "triggers", &nTriggers);
    if (bRead)
        pFile->triggers.resize(nTriggers);
    for (uint32_t i = 0; bRead && i < nTriggers; ++i)
    {
        const STFloorTriggerRecord& record = pFile->triggers[i];
        bRead = ReadTrigger(cursor, &pFile->triggers[i]);
        if (!bRead)
            where = "trigger record " + std::to_string(i) + ", ";
        else if (const std::string field = NonFiniteField(record); !field.empty())
        {
            refused = "trigger record " + std::to_string(i) + " \"" + record.name + "\": its " +
                      field + " is not a finite number";
            bRead = false;
        }
    }
    // Both lists are complete here, so any byte left over means the counts and the contents
    // disagree.
    if (bRead && cursor.Remaining() != 0)
    {
        cursor.Fail(std::to_string(cursor.Remaining()) + " bytes after the last record");
        bRead = false;
    }
    // A failure drops the records already read, so the caller gets a whole floor or none. *pReason
    // is written only on this path.
    if (!bRead)
    {
        pFile->entities.clear();
        pFile->triggers.clear();
        *pReason = refused.empty() ? where + cursor.Error() : refused;
    }
    return bRead;
}

// Writes fields in exactly the order ReadFloorFile takes them; the two must change together.
std::vector<unsigned char> WriteFloorFile(const STFloorFile& file,
                                          std::vector<std::string>* pCutNames)
{
    CByteWriter writer;
    writer.WriteU32(static_cast<uint32_t>(file.entities.size()));
    for (const STFloorEntityRecord& record : file.entities)
    {
        // Both names may be too long, so one entity can add two entries to pCutNames.
        WriteName(writer, record.typeName, pCutNames);
        WriteName(writer, record.name, pCutNames);
        WriteVector(writer, record.position);
        WriteVector(writer, record.heading);
        WriteVector(writer, record.facing);
        WriteVector(writer, record.rotation);
        writer.WriteFloat(record.health);
    }
    writer.WriteU32(static_cast<uint32_t>(file.triggers.size()));
    for (const STFloorTriggerRecord& record : file.triggers)
    {
        WriteName(writer, record.name, pCutNames);
        WriteVector(writer, record.centre);
        WriteVector(writer, record.size);
    }
    return writer.TakeBytes();
}
