/*
 * The type table: the ordered list of tests that turns an entity's type name into the class
 * that is made for it. Tests are case-sensitive, either on the whole name or on a substring of
 * it; the first row that passes decides, so the order is part of the behaviour ("zombie_agent"
 * must be tried before "zombie", "exteriorwall" before "wall", "wall" before "exterior"). The
 * last row passes every name and makes a plain registered entity.
 *
 * Adding an entity type is one line in EntityTypeTable.cpp (and the class's own files, whose
 * constructor holds its kind and starting values).
 */
#pragma once

#include <cstdint>

class CBaseEntity;
class CEntityFactory;
class IRenderDevice;

enum class ETypeTest : uint8_t
{
    Exact,     // the type name equals a key
    Substring, // a key occurs anywhere in the type name
};

// What the rows' extra conditions read of the running game.
struct STEntityTypeConditions
{
    int currentTimeLine = -1; // id of the current scripted sequence; -1 none
    int storyState = 0;
};

// Makes the row's entity, registered unless the row says otherwise; null makes nothing.
using TEntityTypeCreate = CBaseEntity* (*)(CEntityFactory& factory, IRenderDevice* pDevice,
                                           const char* pszTypeName,
                                           const STEntityTypeConditions& conditions);

constexpr int ENTITY_TYPE_MAX_KEYS = 4;
constexpr int ENTITY_TYPE_MAX_ABSENT = 3;

struct STEntityTypeRow
{
    ETypeTest test;
    const char* keys[ENTITY_TYPE_MAX_KEYS];     // the row passes when any key matches
    const char* absent[ENTITY_TYPE_MAX_ABSENT]; // substrings that must not occur
    const char* refusedName;                    // an exact name the row never takes; or null
    int timeLine;                               // only while this sequence is current; -1 any
    const char* className;                      // what is made, for readers and messages
    TEntityTypeCreate create;                   // null for the point markers
};

// The rows in test order, the catch-all last.
int GetEntityTypeRowCount();
const STEntityTypeRow& GetEntityTypeRow(int nIndex);

// Index of the first row that passes the type name (a null name counts as "").
int FindEntityTypeRow(const char* pszTypeName, const STEntityTypeConditions& conditions);
