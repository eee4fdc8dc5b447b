/*
 * The floor file ("scenarios/floorN.ssd"): its records and their one reader and writer, used by
 * the floor when it loads and saves and by the content builder that makes the floors.
 *
 * Little-endian and packed, without header: a uint32 entity count; per entity a uint16-counted
 * type name and name (no terminator), position, heading, facing and rotation (3 floats each)
 * and health (a float); then a uint32 trigger count; per trigger a uint16-counted name, centre
 * and size (3 floats each). Names hold at most 255 bytes.
 */
#pragma once

#include "shared/maths/Vector3D.h"

#include <cstddef>
#include <string>
#include <vector>

// Longest type, entity or trigger name a floor file holds.
constexpr size_t FLOOR_FILE_MAX_NAME = 255;
// Bytes of an entity record besides its two names, and of a trigger record besides its name.
constexpr size_t FLOOR_FILE_ENTITY_FIXED = 2 + 2 + 13 * 4;
constexpr size_t FLOOR_FILE_TRIGGER_FIXED = 2 + 6 * 4;

struct STFloorEntityRecord
{
    std::string typeName; // the factory key ("chair1"); empty records are read and skipped
    std::string name;
    CVector3D position;
    CVector3D heading;
    CVector3D facing;
    CVector3D rotation; // Euler angles in radians
    float health = 0.0f;
};

struct STFloorTriggerRecord
{
    std::string name;
    CVector3D centre;
    CVector3D size; // full extents
};

struct STFloorFile
{
    std::vector<STFloorEntityRecord> entities;
    std::vector<STFloorTriggerRecord> triggers;
};

// Reads a whole floor file. False for a damaged one (cut short, a name longer than 255 bytes,
// a count its bytes cannot hold, bytes after the last record), with the reason and its byte
// position in *pReason, and for one with a number that is not finite (NaN or endless) in a
// record, with the record, its name and the field in *pReason; *pFile is then empty.
bool ReadFloorFile(const unsigned char* pData, size_t nSize, STFloorFile* pFile,
                   std::string* pReason);

// The bytes of a floor file. A name longer than 255 bytes is written cut to 255; each one cut
// is appended to *pCutNames when given.
std::vector<unsigned char> WriteFloorFile(const STFloorFile& file,
                                          std::vector<std::string>* pCutNames = nullptr);
