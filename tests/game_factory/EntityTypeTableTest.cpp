/*
 * The type table on its own: which row (numbered from 1, in test order) and class a type name
 * ends at, over every row, the names that must fall through to later rows, and the rows' extra
 * conditions (the current sequence, the story state).
 */
#include "story/TimeLine.h"
#include "supply/EntityTypeTable.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

// Held as a plain int so a case can put it in its conditions and also form the neighbouring value,
// ZOMBIE_FIRE + 1, which must not match.
constexpr int ZOMBIE_FIRE = static_cast<int>(ETimeLine::ZombieFire);

// One lookup and its expected result. The conditions come last and have a default, so most cases
// give just the name, row and class.
struct RowCase
{
    const char* typeName;
    // Counted from 1, while FindEntityTypeRow counts from 0, so the test adds 1 before comparing.
    // A row inserted in the middle of the table shifts this number in every case after it.
    int row;
    // Compared as exact text with the row's label, which need not be a single class: it is empty
    // for the point markers and names two classes where the row can make either.
    const char* className;
    STEntityTypeConditions conditions = {};
};

// Each case is looked up on its own, so their order here has no effect. The whiskybottle cases
// show a condition at work: with {ZOMBIE_FIRE, 0} the name stops at row 9, but with default
// conditions or ZOMBIE_FIRE + 1 it falls through to row 62.
const RowCase kCases[] = {
    {"workplace", 1, ""},
    {"sodapoint", 1, ""},
    {"coffeepoint", 1, ""},
    {"toiletpoint", 1, ""},
    {"heli_tail", 2, "CHeliTail"},
    {"newspaper", 3, "CNewsPaper"},
    {"emergencyswitch", 4, "CEmergencySwitch"},
    {"cables", 5, "CCables"},
    {"fireext", 6, "CFireExtinguisher"},
    {"whiskysplat", 7, "CWhiskySplat"},
    {"cupboard", 8, "CCupboard"},
    {"whiskybottle", 9, "CBezierEntity", {ZOMBIE_FIRE, 0}},
    {"whiskybottle", 62, "CBaseEntity"},
    {"whiskybottle", 62, "CBaseEntity", {ZOMBIE_FIRE + 1, 0}},
    {"detonator", 10, "CBezierEntity"},
    {"dynamite", 10, "CBezierEntity"},
    {"lighter", 10, "CBezierEntity"},
    {"dickheaddummy", 10, "CBezierEntity"},
    {"van", 11, "CVan"},
    {"floorsign", 12, "CFloorSign"},
    {"explodingfloor7", 13, "CExplodingFloor"},
    {"firezone", 14, "CFireZone"},
    {"dick_zombie", 15, "CDickZombie"},
    {"brad_zombie", 16, "CBradZombie"},
    {"zombie_agent", 17, "CZombieAgent"},
    {"zombie_final", 18, "CZombie"},
    {"zombie2_final", 18, "CZombie"},
    {"dickzombie", 18, "CZombie"},
    {"chair", 19, "CChair"},
    {"chair1", 19, "CChair"},
    {"chair3", 19, "CChair"},
    {"wastebin", 20, "CWasteBin"},
    {"computer1", 21, "CComputer"},
    {"whiskytable", 22, "CWhiskyTable"},
    {"coffeetable", 23, "CTable"},
    {"desk3", 24, "CTable"},
    {"sofa", 25, "CSofa"},
    {"sofabig", 25, "CSofa"},
    {"roofaac", 26, "CRoofAAC"},
    {"corner_ext", 27, "CExteriorWallCorner"},
    {"sodamachine2", 28, "CSodaMachine"},
    {"server", 29, "CServer"},
    {"tvsurveillance", 30, "CTVSurveillance"},
    {"kvo", 31, "CHalvornBanner"},
    {"coffeemachine", 32, "CCoffeeMachine"},
    {"can1", 33, "CDrink"},
    {"can2", 33, "CDrink"},
    {"cup", 33, "CDrink"},
    {"exteriorwindow", 34, "CExteriorWindow"},
    {"blockablewindow", 35, "CExteriorBlockableWindow"},
    {"serverentrance", 36, "CServerEntrance"},
    {"exteriordoor", 37, "CExteriorDoor"},
    {"roofwall", 38, "CRoofWall"},
    {"exteriorwall", 39, "CWall"},
    {"wallbig", 40, "CWall or CCrystalWall"},
    {"doorframe1", 40, "CWall or CCrystalWall"},
    {"crystalwall", 40, "CWall or CCrystalWall"},
    {"toilet", 41, "CToilet"},
    {"floor", 42, "CFloor"},
    {"carpet", 42, "CFloor"},
    {"floor2tiles", 42, "CFloor"},
    {"lockdownwindow1", 43, "CBaseEntity (unregistered)"},
    {"serverentrancedoor2", 44, "CBaseEntity (unregistered)"},
    {"exteriordoordoor1", 45, "CBaseEntity (unregistered)"},
    {"stairs7", 46, "CStairs"},
    {"lift", 47, "CLift"},
    {"door", 48, "CDoor"},
    {"doorroof", 48, "CDoor"},
    {"arnold_final", 49, "CDuvidiRoride"},
    {"pawn_final", 50, "CPawn"},
    {"pawn2_final", 50, "CPawn"},
    {"agent", 51, "CAgent"},
    {"dick_final", 52, "CDick or CDickAfterFinal"},
    {"brad_final", 53, "CBrad"},
    {"mike", 54, "CMike"},
    {"dickhead", 55, "CDickhead"},
    {"plant1", 56, "CPlant"},
    {"plant2", 56, "CPlant"},
    {"picture4", 57, "CPicture"},
    {"helicopter", 58, "CHelicopter"},
    {"exteriorframe", 59, "CExterior"},
    {"blocker", 60, "CDynamicCollisionEntity"},
    {"workoutbank", 61, "CBaseEntity"},
    // Names that fall through every earlier row.
    {"poster", 62, "CBaseEntity"},
    {"burntfloor", 62, "CBaseEntity"},
    {"computer1_piece1", 62, "CBaseEntity"},
    {"desk3_plank", 62, "CBaseEntity"},
    {"desk1_leg", 62, "CBaseEntity"},
    {"sofa_cushion", 62, "CBaseEntity"},
    {"sofa_leg", 62, "CBaseEntity"},
    {"", 62, "CBaseEntity"},
    // Exact rows ignore near misses and other letter cases; substring rows do not ignore case.
    {"Chair1", 62, "CBaseEntity"},
    {"chair4", 62, "CBaseEntity"},
    {"ZOMBIE_final", 62, "CBaseEntity"},
    {"doors", 62, "CBaseEntity"},
};

TEST(EntityTypeTable, EachTypeNameEndsAtItsRowAndClass)
{
    // A set, because several cases share a row: the four point names add only the value 1.
    std::set<int> reached;
    for (const RowCase& c : kCases)
    {
        // Adds the type name to any failure in this pass of the loop, since the checks below don't
        // print it.
        SCOPED_TRACE(c.typeName);
        const int nIndex = FindEntityTypeRow(c.typeName, c.conditions);
        // A mismatch here doesn't stop the test, so the class is still compared and the row that
        // was actually found goes into the set.
        EXPECT_EQ(nIndex + 1, c.row);
        EXPECT_STREQ(GetEntityTypeRow(nIndex).className, c.className);
        reached.insert(nIndex + 1);
    }
    // Fixes the table's size, so adding a row fails here until this count, the one below and the
    // cases are updated.
    EXPECT_EQ(GetEntityTypeRowCount(), 62);
    // With 62 rows in the table, 62 distinct results mean that each row was reached by at least
    // one case.
    EXPECT_EQ(reached.size(), 62u) << "a row no case reaches";
}

TEST(EntityTypeTable, ANullNameIsTheCatchAll)
{
    // The last row has index 61, row 62 in the cases above, which is also where the empty name
    // ends.
    EXPECT_EQ(FindEntityTypeRow(nullptr, {}), GetEntityTypeRowCount() - 1);
}

TEST(EntityTypeTable, OnlyThePointMarkersHaveNoCreator)
{
    // Comparing two bools checks both directions: index 0 must have no creator, and every other
    // row must have one, including those labelled unregistered.
    for (int i = 0; i < GetEntityTypeRowCount(); ++i)
        EXPECT_EQ(GetEntityTypeRow(i).create == nullptr, i == 0) << "row " << i + 1;
}

} // namespace
