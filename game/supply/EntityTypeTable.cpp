/*
 * The type table's rows, one per line, and the walk that finds the first row a type name
 * passes.
 */
#include "supply/EntityTypeTable.h"

#include "ai/agents/Agent.h"
#include "ai/workers/Pawn.h"
#include "ai/zombies/Zombie.h"
#include "ai/zombies/ZombieAgent.h"
#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/EntityKind.h"
#include "props/Building.h"
#include "props/Decor.h"
#include "props/Furniture.h"
#include "props/Machines.h"
#include "props/Vehicles.h"
#include "props/Walls.h"
#include "story/StoryStates.h"
#include "story/TimeLine.h"
#include "supply/EntityFactory.h"

#include <cstring>
#include <iterator>

namespace
{

// From this story state on, "dick_final" is Dick after the finale.
constexpr int ZOMBIE_FIRE = static_cast<int>(ETimeLine::ZombieFire);

// Adapts a factory method that takes only the device to the signature the rows store. The method
// is a template argument, not a run-time value, so each instance is an ordinary function whose
// address fits TEntityTypeCreate. The type name and conditions are dropped, so a row that needs
// them has its own function below. The result converts to CBaseEntity*, which is why the headers
// of the created classes are included here.
template <auto Creator>
CBaseEntity* Use(CEntityFactory& factory, IRenderDevice* pDevice, const char*,
                 const STEntityTypeConditions&)
{
    // The inner parentheses are required: a call binds tighter than .* does.
    return (factory.*Creator)(pDevice);
}

// Glass when the name says so; a door frame is a wall of its own kind.
CBaseEntity* WallOrCrystalWall(CEntityFactory& factory, IRenderDevice* pDevice,
                               const char* pszTypeName, const STEntityTypeConditions&)
{
    // Tested before the door frame, so a name holding both "crystal" and "doorframe" gives a
    // crystal wall and its kind is left alone.
    if (std::strstr(pszTypeName, "crystal"))
        return factory.CreateCrystalWall(pDevice);
    CWall* pWall = factory.CreateWall(pDevice);
    // The kind is replaced after creation, because a door frame shares the class CWall and differs
    // from it here only by this value. "doorframe2" becomes a DoorFrame, while "wall2" keeps the
    // kind it was created with.
    if (std::strstr(pszTypeName, "doorframe"))
        pWall->kind = EEntityKind::DoorFrame;
    return pWall;
}

// One row covers both classes, so the row index for "dick_final" does not reveal which one is
// made; the story state passed in at creation does. The comparison is >=, so every later state
// also gives the after-finale class. An entity already made is not exchanged when the state moves
// on.
CBaseEntity* DickByStoryState(CEntityFactory& factory, IRenderDevice* pDevice, const char*,
                              const STEntityTypeConditions& conditions)
{
    if (conditions.storyState >= STORY_STATE_AFTER_FINALE)
        return factory.CreateDickAfterFinal(pDevice);
    return factory.CreateDick(pDevice);
}

// The moving leaves a closable wall asks for: they belong to that wall, not to the world.
CBaseEntity* UnregisteredPlain(CEntityFactory& factory, IRenderDevice* pDevice, const char*,
                               const STEntityTypeConditions&)
{
    // The rows using this stand before the "exterior" row for a reason: "exteriordoordoor"
    // contains "exterior" and would otherwise become a CExterior. "lockdownwindow" would fall
    // through to the last row and be registered.
    return factory.CreatePlainEntity(false, pDevice);
}

// Differs from UnregisteredPlain only in the flag. It serves the last row, so a misspelt type name
// still yields a plain entity instead of an error.
CBaseEntity* RegisteredPlain(CEntityFactory& factory, IRenderDevice* pDevice, const char*,
                             const STEntityTypeConditions&)
{
    return factory.CreatePlainEntity(true, pDevice);
}

using F = CEntityFactory;
// Short names that keep each row on one line. Prefer EQ where longer names share the same text:
// "door" as a substring would also take "serverentrancedoor" if its row came first. Key and absent
// places a row leaves out are null, which Passes relies on.
constexpr ETypeTest EQ = ETypeTest::Exact;
constexpr ETypeTest IN = ETypeTest::Substring;

// clang-format off
const STEntityTypeRow kRows[] = {
    // test, keys, absent substrings, refused name, timeline, class, creator
    {EQ, {"workplace", "sodapoint", "coffeepoint", "toiletpoint"}, {}, nullptr, -1, "", nullptr},
    {EQ, {"heli_tail"}, {}, nullptr, -1, "CHeliTail", Use<&F::CreateHeliTail>},
    {EQ, {"newspaper"}, {}, nullptr, -1, "CNewsPaper", Use<&F::CreateNewsPaper>},
    {EQ, {"emergencyswitch"}, {}, nullptr, -1, "CEmergencySwitch", Use<&F::CreateEmergencySwitch>},
    {EQ, {"cables"}, {}, nullptr, -1, "CCables", Use<&F::CreateCables>},
    {EQ, {"fireext"}, {}, nullptr, -1, "CFireExtinguisher", Use<&F::CreateFireExtinguisher>},
    {EQ, {"whiskysplat"}, {}, nullptr, -1, "CWhiskySplat", Use<&F::CreateWhiskySplat>},
    {EQ, {"cupboard"}, {}, nullptr, -1, "CCupboard", Use<&F::CreateCupboard>},
    {EQ, {"whiskybottle"}, {}, nullptr, ZOMBIE_FIRE, "CBezierEntity", Use<&F::CreateBezierEntity>},
    {EQ, {"detonator", "dynamite", "lighter", "dickheaddummy"}, {}, nullptr, -1, "CBezierEntity", Use<&F::CreateBezierEntity>},
    {EQ, {"van"}, {}, nullptr, -1, "CVan", Use<&F::CreateVan>},
    {EQ, {"floorsign"}, {}, nullptr, -1, "CFloorSign", Use<&F::CreateFloorSign>},
    {IN, {"explodingfloor"}, {}, nullptr, -1, "CExplodingFloor", Use<&F::CreateExplodingFloor>},
    {EQ, {"firezone"}, {}, nullptr, -1, "CFireZone", Use<&F::CreateFireZone>},
    {EQ, {"dick_zombie"}, {}, nullptr, -1, "CDickZombie", Use<&F::CreateDickZombie>},
    {EQ, {"brad_zombie"}, {}, nullptr, -1, "CBradZombie", Use<&F::CreateBradZombie>},
    {IN, {"zombie_agent"}, {}, nullptr, -1, "CZombieAgent", Use<&F::CreateZombieAgent>},
    {IN, {"zombie"}, {}, nullptr, -1, "CZombie", Use<&F::CreateZombie>},
    {EQ, {"chair", "chair1", "chair2", "chair3"}, {}, nullptr, -1, "CChair", Use<&F::CreateChair>},
    {EQ, {"wastebin"}, {}, nullptr, -1, "CWasteBin", Use<&F::CreateWasteBin>},
    {IN, {"computer"}, {"piece"}, nullptr, -1, "CComputer", Use<&F::CreateComputer>},
    {EQ, {"whiskytable"}, {}, nullptr, -1, "CWhiskyTable", Use<&F::CreateWhiskyTable>},
    {EQ, {"coffeetable"}, {}, nullptr, -1, "CTable", Use<&F::CreateTable>},
    {IN, {"desk"}, {"leg", "plank", "piece"}, nullptr, -1, "CTable", Use<&F::CreateTable>},
    {IN, {"sofa"}, {"leg", "cushion"}, nullptr, -1, "CSofa", Use<&F::CreateSofa>},
    {EQ, {"roofaac"}, {}, nullptr, -1, "CRoofAAC", Use<&F::CreateRoofAAC>},
    {EQ, {"corner_ext"}, {}, nullptr, -1, "CExteriorWallCorner", Use<&F::CreateExteriorWallCorner>},
    {IN, {"sodamachine"}, {}, nullptr, -1, "CSodaMachine", Use<&F::CreateSodaMachine>},
    {EQ, {"server"}, {}, nullptr, -1, "CServer", Use<&F::CreateServer>},
    {EQ, {"tvsurveillance"}, {}, nullptr, -1, "CTVSurveillance", Use<&F::CreateTVSurveillance>},
    {EQ, {"kvo"}, {}, nullptr, -1, "CHalvornBanner", Use<&F::CreateHalvornBanner>},
    {EQ, {"coffeemachine"}, {}, nullptr, -1, "CCoffeeMachine", Use<&F::CreateCoffeeMachine>},
    {EQ, {"can1", "can2", "cup"}, {}, nullptr, -1, "CDrink", Use<&F::CreateDrink>},
    {EQ, {"exteriorwindow"}, {}, nullptr, -1, "CExteriorWindow", Use<&F::CreateExteriorWindow>},
    {EQ, {"blockablewindow"}, {}, nullptr, -1, "CExteriorBlockableWindow", Use<&F::CreateExteriorBlockableWindow>},
    {EQ, {"serverentrance"}, {}, nullptr, -1, "CServerEntrance", Use<&F::CreateServerEntrance>},
    {EQ, {"exteriordoor"}, {}, nullptr, -1, "CExteriorDoor", Use<&F::CreateExteriorDoor>},
    {EQ, {"roofwall"}, {}, nullptr, -1, "CRoofWall", Use<&F::CreateRoofWall>},
    {EQ, {"exteriorwall"}, {}, nullptr, -1, "CWall", Use<&F::CreateWall>},
    {IN, {"wall", "doorframe"}, {}, nullptr, -1, "CWall or CCrystalWall", WallOrCrystalWall},
    {EQ, {"toilet"}, {}, nullptr, -1, "CToilet", Use<&F::CreateToilet>},
    {IN, {"floor", "carpet"}, {}, "burntfloor", -1, "CFloor", Use<&F::CreateFloor>},
    {IN, {"lockdownwindow"}, {}, nullptr, -1, "CBaseEntity (unregistered)", UnregisteredPlain},
    {IN, {"serverentrancedoor"}, {}, nullptr, -1, "CBaseEntity (unregistered)", UnregisteredPlain},
    {IN, {"exteriordoordoor"}, {}, nullptr, -1, "CBaseEntity (unregistered)", UnregisteredPlain},
    {IN, {"stairs"}, {}, nullptr, -1, "CStairs", Use<&F::CreateStairs>},
    {EQ, {"lift"}, {}, nullptr, -1, "CLift", Use<&F::CreateLift>},
    {EQ, {"door", "doorroof"}, {}, nullptr, -1, "CDoor", Use<&F::CreateDoor>},
    {EQ, {"arnold_final"}, {}, nullptr, -1, "CDuvidiRoride", Use<&F::CreateDuvidiRoride>},
    {EQ, {"pawn_final", "pawn2_final"}, {}, nullptr, -1, "CPawn", Use<&F::CreatePawn>},
    {EQ, {"agent"}, {}, nullptr, -1, "CAgent", Use<&F::CreateAgent>},
    {EQ, {"dick_final"}, {}, nullptr, -1, "CDick or CDickAfterFinal", DickByStoryState},
    {EQ, {"brad_final"}, {}, nullptr, -1, "CBrad", Use<&F::CreateBrad>},
    {EQ, {"mike"}, {}, nullptr, -1, "CMike", Use<&F::CreateMike>},
    {EQ, {"dickhead"}, {}, nullptr, -1, "CDickhead", Use<&F::CreateDickhead>},
    {EQ, {"plant1", "plant2"}, {}, nullptr, -1, "CPlant", Use<&F::CreatePlant>},
    {IN, {"picture"}, {}, nullptr, -1, "CPicture", Use<&F::CreatePicture>},
    {EQ, {"helicopter"}, {}, nullptr, -1, "CHelicopter", Use<&F::CreateHelicopter>},
    {IN, {"exterior"}, {}, nullptr, -1, "CExterior", Use<&F::CreateExterior>},
    {EQ, {"blocker"}, {}, nullptr, -1, "CDynamicCollisionEntity", Use<&F::CreateBlocker>},
    {EQ, {"workoutbank"}, {}, nullptr, -1, "CBaseEntity", RegisteredPlain},
    {IN, {""}, {}, nullptr, -1, "CBaseEntity", RegisteredPlain},
};
// clang-format on

bool Matches(ETypeTest test, const char* pszKey, const char* pszTypeName)
{
    if (test == ETypeTest::Exact)
        return std::strcmp(pszTypeName, pszKey) == 0;
    // The key is looked for inside the name, not the other way round: key "desk" accepts "desk2",
    // but key "zombie_agent" does not accept "zombie".
    return std::strstr(pszTypeName, pszKey) != nullptr;
}

// Every veto is checked before the keys, so a matching key cannot rescue a row that a condition
// rules out. A refused name is not an error; the walk goes on to the rows below.
bool Passes(const STEntityTypeRow& row, const char* pszTypeName,
            const STEntityTypeConditions& conditions)
{
    // A negative row value means no condition. "whiskybottle" becomes a CBezierEntity only while
    // the ZOMBIE_FIRE sequence is current; at other times no later key fits it and it ends as a
    // plain entity from the last row.
    if (row.timeLine >= 0 && conditions.currentTimeLine != row.timeLine)
        return false;
    // This compares the whole name, unlike the absent substrings. "burntfloor" is refused by the
    // floor row although it contains "floor", but "burntfloor2" would be made a CFloor.
    if (row.refusedName && std::strcmp(pszTypeName, row.refusedName) == 0)
        return false;
    // One hit is enough to refuse. "computerpiece" contains "computer" but also "piece", so it
    // ends as a plain entity. The null test covers unused places, as in the sofa row, which fills
    // two of three; strstr must not be given null.
    for (const char* pszAbsent : row.absent)
        if (pszAbsent && std::strstr(pszTypeName, pszAbsent))
            return false;
    // The keys are alternatives that share the row's one test kind, so types needing different
    // tests need separate rows. Unused places are null and skipped.
    for (const char* pszKey : row.keys)
        if (pszKey && Matches(row.test, pszKey, pszTypeName))
            return true;
    return false;
}

} // namespace

// The count comes from the array itself, so adding a row needs no change here.
int GetEntityTypeRowCount()
{
    return static_cast<int>(std::size(kRows));
}

// The index is not checked: it must be from 0 to GetEntityTypeRowCount() - 1, which each result of
// FindEntityTypeRow is. The row is static, so the reference stays valid.
const STEntityTypeRow& GetEntityTypeRow(int nIndex)
{
    return kRows[nIndex];
}

// Gives a valid index for every name, so the caller needs no "not found" case. It must still test
// the row's create for null before calling it: "workplace" stops at row 0, which makes nothing.
int FindEntityTypeRow(const char* pszTypeName, const STEntityTypeConditions& conditions)
{
    // strcmp and strstr need a real string, so null is replaced before any row is tried.
    const char* pszName = pszTypeName ? pszTypeName : "";
    const int nLast = GetEntityTypeRowCount() - 1;
    // Stops short of the last row, which is returned below without being tested. A new row
    // therefore goes above it; appended at the end, it would receive every unmatched name.
    for (int i = 0; i < nLast; ++i)
        if (Passes(kRows[i], pszName, conditions))
            return i;
    return nLast;
}
