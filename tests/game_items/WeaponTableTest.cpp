/*
 * The weapon table against its balance sheet: every one of the 56 rows with every column, the
 * build order, and the cases the rest of the game leans on (bare hands under the empty name,
 * cover rules, the gun and the extinguisher without a second wide attack).
 */
#include "world/GameWorld.h"
#include "supply/WeaponDefinition.h"
#include "supply/WeaponTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Three floats that a row fills with a nested brace list in x, y, z order, such as {0.05f, 0.025f,
// 0.05f}. ExpectVec compares them with the CVector3D of a record, one component at a time.
struct Vec
{
    float x, y, z;
};

// The flight values of one row, filled by position. A new member in the middle would shift the
// values after it in all rows, and two swapped neighbours of the same type would still compile and
// compare the wrong columns. The settle rotation has no member here because the row test expects
// zero for it throughout.
struct ItemParams
{
    // Radii run from 0.1 for can1 and cup to 12 for fireext, and bounce factors from 0.25 for
    // fireext to 0.6 for the planks.
    float radius, bounceFactor;
    // Only whiskybottle has a maximum of one bounce; the other rows allow three to five. The spin
    // flags are 3 except for desk1_leg, desk7_leg, gun and fireext with 2 and desk8_leg with 4.
    int maxBounces, spinFlags;
    Vec spinRates;
    // The bounces before settling are not limited by maxBounces: desk7_leg has 10 against a
    // maximum of 4, and fireext 5 against 3. A check that one stays below the other would
    // therefore reject rows that are expected as they stand.
    int settleFlags, randomOrientationBits, bouncesBeforeSettling;
    // Zero in the four rows that keep the default flight values (bare hands, dickhead, carry and
    // lighter); the largest is 6.5, for the three chairs.
    float heightOffset;
};

// One row as the balance sheet gives it. Attach meshes are comma-separated; values a row leaves
// unset appear as the record's defaults, and the three the sheet leaves open as 0 and false.
struct Expected
{
    // Serves as the lookup key, as the name the record itself must carry, and as the row's place
    // in the build order. The rows must therefore stay in the order in which the table is built,
    // and no name may appear twice.
    const char* itemName;
    // The order of the names counts, since Join lists the meshes as the record holds them:
    // "fistR,fistL" would fail for bare hands. The hand meshes are not the same everywhere;
    // fireext and lighter pair fistL with handR, and the pictures use handL and handR.
    const char* attachMeshes;
    // Several items share one suffix: all three chairs have "chair", and the computers have
    // "plank". It is empty for bare hands and for short pieces such as chair1_leg.
    const char* locomotionSuffix;
    // Independent of the locomotion suffix: chair1_leg has none of those but "stick" here, and
    // wastebin changes from "wastebin" to "plank". An empty text does not mean that cover is
    // forbidden, as chair1 has none and still allows it.
    const char* stealthSuffix;
    const char* wideAttack;
    // Follows from the wide attack's name, so "attackwstick" gives "attackw2stick". The
    // extinguisher has "attackwfireext" as its direct attack and an empty wide attack, so nothing
    // is derived for it although that name has a second attack when passed as the wide one.
    const char* secondWideAttack;
    // Does not fix the finisher type: "attackdplank2" goes with 6 for desk1_plank but with 7 for
    // computer, and "attackdpicture" with either 6 or 7. Both columns have to be kept in step by
    // hand.
    const char* directAttack;
    // Empty for bare hands, dickhead and lighter. The carry row names "carryend" both here and as
    // its leave action.
    const char* throwAction;
    const char* leaveAction;
    // Holds firstStart, firstEnd, secondStart, secondEnd and resumeFrame in that order; the row
    // test unpacks it by index. It depends only on the wide attack, so all "attackwplank" rows
    // have {9, 13, 7, 10, 4}, and rows whose wide attack is empty or "shoot" have five zeros.
    int combo[5];
    // Zero in exactly the rows whose combo window is all zeros, such as can1 and gun. The others
    // use 1 to 8, and 8 belongs to wastebin alone.
    int finisherType;
    bool noCollision;
    ItemParams item;
    // Not tied to the item class: computer is a "plank" but is taken with "pickchair", and
    // chair1_leg uses "pick" where chair3_leg uses "pickstick". Rows with an empty use action also
    // have no class and a use reach of zero.
    const char* useAction;
    // Shared by the chairs ("chair"), the computers ("plank") and the pictures ("picture"). In the
    // remaining rows that have a class, it equals the item name.
    const char* itemClass;
    // The use reach is 10 or 20 where there is a use action. The throw speed is 100 by default,
    // 150 for whiskybottle, and 200 or 250 for the rest; dickhead has 200 although it has no throw
    // action.
    float useReach, throwSpeed;
    // Only the three computers and six pictures can go on a desk, and all nine are also marked as
    // placed on the floor. The two flags are therefore not alternatives.
    bool deskPlaceable, placedOnFloor;
    // Goes together with the length that follows: rows with a zero point have a zero length.
    // Otherwise the point is {0, 5, 16}, except for gun with {0, 3, 20} and length 12.
    Vec probe;
    float probeLength;
    // Health and wear belong together: chair3 has 40 and 5, which makes eight blows if each takes
    // the full wear, while computer has 30 and 20, which makes two. For gun and carry the wear is
    // zero. Only fireext has a charge, 20. The reach goes from 1 for can1, cup and carry up to 32
    // for the desk legs.
    float health, wear, charge, damage, reach, strikeRadius;
    // Group 2 is used by the chairs, 1 by whiskybottle, and 0 by fireext and the items whose names
    // end in "_leg"; the rest keep the default 3.
    int hitSoundGroup;
    // Cover is forbidden for dickhead, computer, carry and lighter. The five rows marked as
    // dropped (can1, cup and the three chairs) all allow it, so the second flag adds a step to
    // entering cover and does not replace the first.
    bool stealthAllowed, droppedForStealth;
};

// clang-format off
// name, attach meshes, locomotion / stealth suffix, wide / second wide / direct attack, throw /
// leave action, combo window, finisher, no-collision;
// radius, bounce factor, max bounces, spin flags, spin rates, settle flags, random bits,
// bounces before settling, height offset;
// use action, item class, use reach, throw speed, desk-placeable, placed-on-floor, probe point,
// probe length; health, wear, charge, damage, reach, strike radius, hit sound group, stealth
// allowed, dropped for stealth.
const Expected kRows[] = {
    {"", "fistL,fistR", "", "", "", "", "", "", "", {0, 0, 0, 0, 0}, 0, false,
     {2.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.05f}, 5, 2, 0, 0.0f},
     "", "", 0.0f, 100.0f, false, false, {0.0f, 0.0f, 0.0f}, 0.0f,
     100.0f, 10.0f, 0.0f, 0.0f, 16.0f, 3.0f, 3, true, false},
    {"can1", "fistL,fistR,can1", "drink", "", "", "", "", "throwdrink", "leavedrink", {0, 0, 0, 0, 0}, 0, true,
     {0.1f, 0.45f, 4, 3, {0.25f, 0.1f, 0.0f}, 1, 2, 1, 3.25f},
     "pickdrink", "can1", 10.0f, 250.0f, false, false, {0.0f, 0.0f, 0.0f}, 0.0f,
     30.0f, 5.0f, 0.0f, 1.0f, 1.0f, 1.0f, 3, true, true},
    {"cup", "fistL,fistR,cup", "drink", "", "", "", "", "throwdrink", "leavedrink", {0, 0, 0, 0, 0}, 0, true,
     {0.1f, 0.45f, 4, 3, {0.25f, 0.1f, 0.0f}, 1, 2, 1, 3.25f},
     "pickdrink", "cup", 10.0f, 250.0f, false, false, {0.0f, 0.0f, 0.0f}, 0.0f,
     30.0f, 5.0f, 0.0f, 1.0f, 1.0f, 1.0f, 3, true, true},
    {"chair1", "fistL,fistR,chair1", "chair", "", "attackwchair", "attackw2chair", "attackdchair", "throwchair", "leavechair", {9, 12, 9, 12, 4}, 7, false,
     {6.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.0f}, 5, 0, 1, 6.5f},
     "pickchair", "chair", 20.0f, 200.0f, false, true, {0.0f, 5.0f, 16.0f}, 10.0f,
     30.0f, 5.0f, 0.0f, 10.0f, 16.0f, 4.0f, 2, true, true},
    {"chair2", "fistL,fistR,chair2", "chair", "", "attackwchair", "attackw2chair", "attackdchair", "throwchair", "leavechair", {9, 12, 9, 12, 4}, 7, false,
     {6.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.0f}, 5, 0, 1, 6.5f},
     "pickchair", "chair", 20.0f, 200.0f, false, true, {0.0f, 5.0f, 16.0f}, 10.0f,
     30.0f, 5.0f, 0.0f, 15.0f, 16.0f, 4.0f, 2, true, true},
    {"chair3", "fistL,fistR,chair3", "chair", "", "attackwchair", "attackw2chair", "attackdchair", "throwchair", "leavechair", {9, 12, 9, 12, 4}, 7, false,
     {6.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.0f}, 5, 0, 1, 6.5f},
     "pickchair", "chair", 20.0f, 200.0f, false, true, {0.0f, 5.0f, 16.0f}, 10.0f,
     40.0f, 5.0f, 0.0f, 20.0f, 16.0f, 4.0f, 2, true, true},
    {"dickhead", "handL,handR,dickhead,wastebin", "dickhead", "", "", "", "", "", "", {0, 0, 0, 0, 0}, 0, false,
     {2.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.05f}, 5, 2, 0, 0.0f},
     "", "", 0.0f, 200.0f, false, false, {0.0f, 5.0f, 16.0f}, 10.0f,
     100.0f, 10.0f, 0.0f, 0.0f, 16.0f, 4.0f, 3, false, false},
    {"wastebin", "handL,handR,wastebin", "wastebin", "plank", "attackwwastebin", "attackw2wastebin", "attackdwastebin", "throwwastebin", "leavewastebin", {9, 13, 7, 10, 4}, 8, false,
     {6.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.0f}, 5, 0, 1, 6.0f},
     "pickwastebin", "wastebin", 20.0f, 200.0f, false, true, {0.0f, 5.0f, 16.0f}, 10.0f,
     40.0f, 5.0f, 0.0f, 10.0f, 16.0f, 4.0f, 3, true, false},
    {"computer", "fistL,fistR,computer", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank2", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 7, false,
     {6.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.0f}, 5, 0, 1, 6.0f},
     "pickchair", "plank", 20.0f, 200.0f, true, true, {0.0f, 5.0f, 16.0f}, 10.0f,
     30.0f, 20.0f, 0.0f, 10.0f, 16.0f, 4.0f, 3, false, false},
    {"computer1", "fistL,fistR,computer1", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank2", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 7, false,
     {6.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.0f}, 5, 0, 1, 6.0f},
     "pickchair", "plank", 20.0f, 200.0f, true, true, {0.0f, 5.0f, 16.0f}, 10.0f,
     30.0f, 20.0f, 0.0f, 10.0f, 16.0f, 4.0f, 3, true, false},
    {"computer2", "fistL,fistR,computer2", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank2", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 7, false,
     {6.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.0f}, 5, 0, 1, 6.0f},
     "pickchair", "plank", 20.0f, 200.0f, true, true, {0.0f, 5.0f, 16.0f}, 10.0f,
     30.0f, 20.0f, 0.0f, 10.0f, 16.0f, 4.0f, 3, true, false},
    {"desk1_plank", "fistL,fistR,desk1_plank", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank2", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 6, true,
     {2.0f, 0.6f, 5, 3, {0.05f, 0.1f, 0.0f}, 1, 2, 4, 1.5f},
     "pickplank", "desk1_plank", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"desk2_plank", "fistL,fistR,desk2_plank", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank2", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 6, true,
     {2.0f, 0.6f, 5, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 3, 2.0f},
     "pickplank", "desk2_plank", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"desk3_plank", "fistL,fistR,desk3_plank", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 5, true,
     {3.0f, 0.6f, 5, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 3, 2.0f},
     "pickplank", "desk3_plank", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     30.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"desk3_plank2", "fistL,fistR,desk3_plank2", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank2", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 6, true,
     {3.0f, 0.6f, 5, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 3, 2.0f},
     "pickplank", "desk3_plank2", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     30.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"desk7_plank", "fistL,fistR,desk7_plank", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 5, true,
     {3.0f, 0.6f, 5, 3, {-0.1f, 0.1f, 0.0f}, 1, 0, 3, 2.0f},
     "pickplank", "desk7_plank", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     50.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"chair1_cushion", "fistL,fistR,chair1_cushion", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank2", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 6, true,
     {2.0f, 0.6f, 5, 3, {0.15f, 0.1f, 0.0f}, 1, 3, 3, 2.0f},
     "pickplank", "chair1_cushion", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     30.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"chair2_cushion", "fistL,fistR,chair2_cushion", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank2", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 6, true,
     {3.0f, 0.6f, 5, 3, {0.05f, 0.1f, 0.0f}, 1, 3, 3, 2.0f},
     "pickplank", "chair2_cushion", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     30.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"chair2_cushion2", "fistL,fistR,chair2_cushion2", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank2", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 6, true,
     {3.0f, 0.6f, 5, 3, {0.05f, 0.1f, 0.0f}, 1, 3, 4, 2.0f},
     "pickplank", "chair2_cushion2", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     30.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"chair3_cushion", "fistL,fistR,chair3_cushion", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank2", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 6, true,
     {3.0f, 0.5f, 5, 3, {0.05f, 0.15f, 0.0f}, 1, 3, 3, 2.5f},
     "pickplank", "chair3_cushion", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     30.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"sofa_cushion", "fistL,fistR,sofa_cushion", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank2", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 6, true,
     {3.0f, 0.5f, 5, 3, {0.05f, 0.15f, 0.0f}, 1, 3, 3, 2.5f},
     "pickplank", "sofa_cushion", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     30.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"computer1_piece1", "fistL,fistR,computer1_piece1", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank2", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 6, true,
     {2.0f, 0.6f, 3, 3, {0.15f, 0.1f, 0.0f}, 1, 3, 3, 2.0f},
     "pickplank", "computer1_piece1", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"computer1_piece2", "fistL,fistR,computer1_piece2", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank2", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 6, true,
     {2.0f, 0.6f, 4, 3, {0.15f, 0.1f, 0.0f}, 1, 3, 3, 2.0f},
     "pickplank", "computer1_piece2", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"computer2_piece1", "fistL,fistR,computer2_piece1", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank2", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 6, true,
     {2.0f, 0.6f, 3, 3, {0.15f, 0.1f, 0.0f}, 1, 3, 3, 2.0f},
     "pickplank", "computer2_piece1", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"computer2_piece2", "fistL,fistR,computer2_piece2", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank2", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 6, true,
     {2.0f, 0.6f, 4, 3, {0.15f, 0.1f, 0.0f}, 1, 3, 3, 2.0f},
     "pickplank", "computer2_piece2", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"door_plank", "fistL,fistR,door_plank", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 5, true,
     {2.0f, 0.6f, 3, 3, {0.15f, 0.1f, 0.0f}, 1, 3, 3, 2.0f},
     "pickplank", "door_plank", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"plant1_plank", "fistL,fistR,plant1_plank", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 5, true,
     {2.0f, 0.6f, 3, 3, {0.15f, 0.1f, 0.0f}, 1, 3, 3, 2.0f},
     "pickplank", "plant1_plank", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"plant2_plank", "fistL,fistR,plant2_plank", "plank", "plank", "attackwplank", "attackw2plank", "attackdplank", "throwplank", "leaveplank", {9, 13, 7, 10, 4}, 5, true,
     {2.0f, 0.6f, 3, 3, {0.15f, 0.1f, 0.0f}, 1, 3, 3, 2.0f},
     "pickplank", "plant2_plank", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 5.0f, 16.0f, 4.0f, 3, true, false},
    {"desk1_leg", "fistL,fistR,desk1_leg", "stick", "stick", "attackwstick", "attackw2stick", "attackdstick", "throwstick", "leavestick", {8, 11, 6, 10, 4}, 1, true,
     {2.0f, 0.4f, 4, 2, {0.0f, 0.1f, 0.0f}, 0, 0, 3, 2.0f},
     "pickstick", "desk1_leg", 20.0f, 200.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     50.0f, 5.0f, 0.0f, 10.0f, 32.0f, 4.0f, 0, true, false},
    {"desk7_leg", "fistL,fistR,desk7_leg", "stick", "stick", "attackwstick", "attackw2stick", "attackdstick", "throwstick", "leavestick", {8, 11, 6, 10, 4}, 1, true,
     {2.5f, 0.4f, 4, 2, {0.0f, 0.1f, 0.0f}, 2, 0, 10, 2.0f},
     "pickstick", "desk7_leg", 20.0f, 200.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     50.0f, 5.0f, 0.0f, 10.0f, 32.0f, 4.0f, 0, true, false},
    {"desk8_leg", "fistL,fistR,desk8_leg", "stick", "stick", "attackwstick", "attackw2stick", "attackdstick", "throwstick", "leavestick", {8, 11, 6, 10, 4}, 1, true,
     {5.0f, 0.5f, 5, 4, {0.1f, -0.1f, -0.025f}, 6, 2, 1, 4.0f},
     "pickstick", "desk8_leg", 20.0f, 200.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     50.0f, 5.0f, 0.0f, 15.0f, 32.0f, 4.0f, 0, true, false},
    {"desk1_piece", "fistL,fistR,desk1_piece", "stick", "stick", "attackwstick", "attackw2stick", "attackdstick", "throwstick", "leavestick", {8, 11, 6, 10, 4}, 2, true,
     {2.0f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 2.0f},
     "pickstick", "desk1_piece", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 15.0f, 24.0f, 4.0f, 3, true, false},
    {"desk2_piece", "fistL,fistR,desk2_piece", "stick", "stick", "attackwstick", "attackw2stick", "attackdstick", "throwstick", "leavestick", {8, 11, 6, 10, 4}, 2, true,
     {2.0f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 2.0f},
     "pickstick", "desk2_piece", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 10.0f, 24.0f, 4.0f, 3, true, false},
    {"desk3_piece", "fistL,fistR,desk3_piece", "stick", "stick", "attackwstick", "attackw2stick", "attackdstick", "throwstick", "leavestick", {8, 11, 6, 10, 4}, 2, true,
     {2.5f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 2.0f},
     "pickstick", "desk3_piece", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 10.0f, 24.0f, 4.0f, 3, true, false},
    {"desk7_piece", "fistL,fistR,desk7_piece", "stick", "stick", "attackwstick", "attackw2stick", "attackdstick", "throwstick", "leavestick", {8, 11, 6, 10, 4}, 2, true,
     {2.0f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 3.0f},
     "pickstick", "desk7_piece", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 10.0f, 24.0f, 4.0f, 3, true, false},
    {"sofa_leg", "fistL,fistR,sofa_leg", "stick", "stick", "attackwstick", "attackw2stick", "attackdstick", "throwstick", "leavestick", {8, 11, 6, 10, 4}, 1, true,
     {2.0f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 3.0f},
     "pickstick", "sofa_leg", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 10.0f, 24.0f, 4.0f, 0, true, false},
    {"coffeetable_leg", "fistL,fistR,coffeetable_leg", "stick", "stick", "attackwstick", "attackw2stick", "attackdstick", "throwstick", "leavestick", {8, 11, 6, 10, 4}, 1, true,
     {2.0f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 3.0f},
     "pickstick", "coffeetable_leg", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 10.0f, 18.0f, 4.0f, 0, true, false},
    {"door_piece2", "fistL,fistR,door_piece2", "stick", "stick", "attackwstick", "attackw2stick", "attackdstick", "throwstick", "leavestick", {8, 11, 6, 10, 4}, 2, true,
     {2.0f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 2.0f},
     "pickstick", "door_piece2", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     40.0f, 5.0f, 0.0f, 15.0f, 24.0f, 4.0f, 3, true, false},
    {"chair1_leg", "fistL,fistR,chair1_leg", "", "stick", "attackw", "attackw2", "attackd", "throwstick", "leavestick", {9, 12, 7, 10, 3}, 1, true,
     {2.0f, 0.5f, 5, 3, {-0.15f, 0.1f, 0.0f}, 1, 1, 3, 2.0f},
     "pick", "chair1_leg", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     20.0f, 5.0f, 0.0f, 5.0f, 12.0f, 4.0f, 0, true, false},
    {"chair3_leg", "fistL,fistR,chair3_leg", "", "stick", "attackw", "attackw2", "attackdstick3", "throwstick", "leavestick", {9, 12, 7, 10, 3}, 3, true,
     {2.0f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 3.0f},
     "pickstick", "chair3_leg", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     20.0f, 5.0f, 0.0f, 5.0f, 12.0f, 4.0f, 0, true, false},
    {"chair1_piece", "fistL,fistR,chair1_piece", "", "stick", "attackw", "attackw2", "attackdstick4", "throwstick", "leavestick", {9, 12, 7, 10, 3}, 4, true,
     {2.0f, 0.45f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 2.0f},
     "pick", "chair1_piece", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     30.0f, 5.0f, 0.0f, 5.0f, 12.0f, 4.0f, 3, true, false},
    {"chair3_piece", "fistL,fistR,chair3_piece", "", "stick", "attackw", "attackw2", "attackdstick4", "throwstick", "leavestick", {9, 12, 7, 10, 3}, 4, true,
     {2.0f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 2.0f},
     "pick", "chair3_piece", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     30.0f, 5.0f, 0.0f, 5.0f, 12.0f, 4.0f, 3, true, false},
    {"door_piece", "fistL,fistR,door_piece", "", "stick", "attackw", "attackw2", "attackdstick4", "throwstick", "leavestick", {9, 12, 7, 10, 3}, 4, true,
     {2.0f, 0.45f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 2.0f},
     "pick", "door_piece", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     30.0f, 5.0f, 0.0f, 5.0f, 12.0f, 4.0f, 3, true, false},
    {"plant1_piece", "fistL,fistR,plant1_piece", "", "stick", "attackw", "attackw2", "attackdstick4", "throwstick", "leavestick", {9, 12, 7, 10, 3}, 4, true,
     {2.0f, 0.45f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 2.0f},
     "pick", "plant1_piece", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     30.0f, 5.0f, 0.0f, 5.0f, 12.0f, 4.0f, 3, true, false},
    {"plant2_piece", "fistL,fistR,plant2_piece", "", "stick", "attackw", "attackw2", "attackdstick4", "throwstick", "leavestick", {9, 12, 7, 10, 3}, 4, true,
     {2.0f, 0.45f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 2.0f},
     "pick", "plant2_piece", 10.0f, 250.0f, false, true, {0.0f, 0.0f, 0.0f}, 0.0f,
     30.0f, 5.0f, 0.0f, 5.0f, 12.0f, 4.0f, 3, true, false},
    {"whiskybottle", "fistL,fistR,whiskybottle", "", "stick", "attackw", "attackw2", "attackdstick4", "throwstick", "leavestick", {9, 12, 7, 10, 3}, 4, true,
     {2.0f, 0.45f, 1, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 2.0f},
     "pick", "whiskybottle", 10.0f, 150.0f, false, false, {0.0f, 0.0f, 0.0f}, 0.0f,
     5.0f, 5.0f, 0.0f, 5.0f, 12.0f, 4.0f, 1, true, false},
    {"carry", "fistL,fistR", "carry", "", "", "", "", "carryend", "carryend", {0, 0, 0, 0, 0}, 0, true,
     {2.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.05f}, 5, 2, 0, 0.0f},
     "", "", 0.0f, 100.0f, false, false, {0.0f, 0.0f, 0.0f}, 0.0f,
     30.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 3, false, false},
    {"gun", "fistL,fistR,gun", "gun", "gun", "shoot", "", "attackgun", "throwgun", "leavegun", {0, 0, 0, 0, 0}, 0, true,
     {3.0f, 0.4f, 4, 2, {0.0f, -0.1f, 0.0f}, 0, 0, 3, 2.0f},
     "pickgun", "gun", 10.0f, 250.0f, false, true, {0.0f, 3.0f, 20.0f}, 12.0f,
     20.0f, 0.0f, 0.0f, 5.0f, 12.0f, 4.0f, 3, true, false},
    {"fireext", "fistL,handR,fireext", "fireext", "fireext", "", "", "attackwfireext", "throwfireext", "leavefireext", {0, 0, 0, 0, 0}, 0, true,
     {12.0f, 0.25f, 3, 2, {0.0f, 0.1f, 0.0f}, 1, 2, 5, 5.25f},
     "pickfireext", "fireext", 10.0f, 200.0f, false, true, {0.0f, 5.0f, 16.0f}, 6.0f,
     20.0f, 5.0f, 20.0f, 30.0f, 12.0f, 4.0f, 0, true, false},
    {"lighter", "fistL,handR,lighter", "lighter", "", "", "", "", "", "", {0, 0, 0, 0, 0}, 0, false,
     {2.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.05f}, 5, 2, 0, 0.0f},
     "", "", 0.0f, 100.0f, false, false, {0.0f, 5.0f, 16.0f}, 6.0f,
     100.0f, 10.0f, 0.0f, 0.0f, 16.0f, 3.0f, 3, false, false},
    {"picture1", "handL,handR,picture1", "picture", "plank", "attackwpicture", "attackw2picture", "attackdpicture", "throwpicture", "leavepicture", {8, 12, 10, 12, 4}, 6, false,
     {6.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.0f}, 5, 0, 1, 6.0f},
     "pickpicture", "picture", 20.0f, 200.0f, true, true, {0.0f, 5.0f, 16.0f}, 10.0f,
     30.0f, 20.0f, 0.0f, 10.0f, 16.0f, 4.0f, 3, true, false},
    {"picture2", "handL,handR,picture2", "picture", "plank", "attackwpicture", "attackw2picture", "attackdpicture", "throwpicture", "leavepicture", {8, 12, 10, 12, 4}, 7, false,
     {6.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.0f}, 5, 0, 1, 6.0f},
     "pickpicture", "picture", 20.0f, 200.0f, true, true, {0.0f, 5.0f, 16.0f}, 10.0f,
     30.0f, 20.0f, 0.0f, 10.0f, 16.0f, 4.0f, 3, true, false},
    {"picture3", "handL,handR,picture3", "picture", "plank", "attackwpicture", "attackw2picture", "attackdpicture", "throwpicture", "leavepicture", {8, 12, 10, 12, 4}, 6, false,
     {6.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.0f}, 5, 0, 1, 6.0f},
     "pickpicture", "picture", 20.0f, 200.0f, true, true, {0.0f, 5.0f, 16.0f}, 10.0f,
     30.0f, 20.0f, 0.0f, 10.0f, 16.0f, 4.0f, 3, true, false},
    {"picture4", "handL,handR,picture4", "picture", "plank", "attackwpicture", "attackw2picture", "attackdpicture", "throwpicture", "leavepicture", {8, 12, 10, 12, 4}, 6, false,
     {6.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.0f}, 5, 0, 1, 6.0f},
     "pickpicture", "picture", 20.0f, 200.0f, true, true, {0.0f, 5.0f, 16.0f}, 10.0f,
     30.0f, 20.0f, 0.0f, 10.0f, 16.0f, 4.0f, 3, true, false},
    {"picture5", "handL,handR,picture5", "picture", "plank", "attackwpicture", "attackw2picture", "attackdpicture", "throwpicture", "leavepicture", {8, 12, 10, 12, 4}, 7, false,
     {6.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.0f}, 5, 0, 1, 6.0f},
     "pickpicture", "picture", 20.0f, 200.0f, true, true, {0.0f, 5.0f, 16.0f}, 10.0f,
     30.0f, 20.0f, 0.0f, 10.0f, 16.0f, 4.0f, 3, true, false},
    {"picture6", "handL,handR,picture6", "picture", "plank", "attackwpicture", "attackw2picture", "attackdpicture", "throwpicture", "leavepicture", {8, 12, 10, 12, 4}, 7, false,
     {6.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.0f}, 5, 0, 1, 6.0f},
     "pickpicture", "picture", 20.0f, 200.0f, true, true, {0.0f, 5.0f, 16.0f}, 10.0f,
     30.0f, 20.0f, 0.0f, 10.0f, 16.0f, 4.0f, 3, true, false},

};
// clang-format on

std::string Join(const CKvoList<CKvoString>& list)
{
    // The comma goes in front of each name but the first, so no trailing one has to be removed.
    // For the can1 row the result is "fistL,fistR,can1", the same form as the expected column, and
    // an empty list gives an empty string.
    std::string joined;
    // Wrapping the text in std::string makes the + below a string concatenation; two plain
    // character pointers could not be added.
    for (auto* p = list.GetHead(); p; p = p->next)
        joined += (joined.empty() ? "" : ",") + std::string(p->value.GetText());
    return joined;
}

// Uses EXPECT rather than ASSERT, so a wrong x does not hide a wrong y or z. A failure is reported
// at a line of this function, which is the same for each caller; the caller's SCOPED_TRACE tells
// which item it was, and the printed values help to tell which vector.
void ExpectVec(const CVector3D& actual, const Vec& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// Gives each test a freshly built table of its own, apart from the one in the world, so a test may
// empty it without affecting the next. Tests reach the records through Get, or walk the table's
// linked entries when order matters.
class WeaponTable : public testing::Test
{
  protected:
    void SetUp() override { BuildWeaponTable(table); }
    // Also runs after the test that has already emptied the table, so DeleteWeaponTable must
    // accept an empty table.
    void TearDown() override { DeleteWeaponTable(table); }

    // Looks a record up and hands it back by reference, so callers can read fields without a null
    // check. An unknown name is recorded as a failure, and the caller goes on with a blank record.
    // EXPECT is needed here because the ASSERT macros only work in functions that return void.
    const CWeaponDefinition& Get(const char* pszName)
    {
        // Find gives the table entry, not the definition; the definition is the pointer in the
        // entry's value, and the name is in its key.
        auto* pEntry = table.Find(pszName);
        EXPECT_NE(pEntry, nullptr) << pszName;
        // Static because the function returns a reference: a local record would be gone by the
        // time the caller reads it.
        static const CWeaponDefinition s_Missing("", "", "", "", "", "");
        return pEntry ? *pEntry->value : s_Missing;
    }

    // The values are plain pointers, so destroying the hash alone cannot be relied on to free the
    // definitions; SetUp and TearDown pair the build with DeleteWeaponTable.
    CKvoHash<CWeaponDefinition*> table;
};

TEST_F(WeaponTable, EveryRowHoldsTheValuesOfTheBalanceSheet)
{
    // Guards the test data itself: a row lost from kRows would otherwise just be compared no more.
    // The u suffix makes the literal unsigned like std::size, which avoids a signed comparison.
    ASSERT_EQ(std::size(kRows), 56u);
    // With 56 different names each found below, an equal count also rules out an additional record
    // that kRows does not know about.
    EXPECT_EQ(table.GetCount(), 56u);
    for (const Expected& e : kRows)
    {
        // The quotes keep the bare-hands row readable in a failure message, where its name shows
        // as item "".
        SCOPED_TRACE(std::string("item \"") + e.itemName + "\"");
        // If the name is missing, this is the blank record from Get, so one missing row brings a
        // series of further failures; the first message, which names the item, is the one to read.
        const CWeaponDefinition& d = Get(e.itemName);
        EXPECT_STREQ(d.itemName.GetText(), e.itemName);
        // Join returns a std::string, so EXPECT_EQ compares the text. The fields around it come as
        // character pointers, for which EXPECT_EQ would compare addresses, and so they use
        // EXPECT_STREQ.
        EXPECT_EQ(Join(d.attachMeshes), e.attachMeshes);
        EXPECT_STREQ(d.locomotionSuffix.GetText(), e.locomotionSuffix);
        EXPECT_STREQ(d.stealthSuffix.GetText(), e.stealthSuffix);
        EXPECT_STREQ(d.wideAttack.GetText(), e.wideAttack);
        EXPECT_STREQ(d.secondWideAttack.GetText(), e.secondWideAttack);
        EXPECT_STREQ(d.directAttack.GetText(), e.directAttack);
        EXPECT_STREQ(d.throwAction.GetText(), e.throwAction);
        EXPECT_STREQ(d.leaveAction.GetText(), e.leaveAction);
        // Unpacks the array in the order given at Expected. For chair1 it is 9, 12, 9, 12 and 4,
        // so mixing up the first and second range would pass there; a plank row with 9, 13, 7, 10
        // catches it.
        EXPECT_EQ(d.comboWindow.firstStart, e.combo[0]);
        EXPECT_EQ(d.comboWindow.firstEnd, e.combo[1]);
        EXPECT_EQ(d.comboWindow.secondStart, e.combo[2]);
        EXPECT_EQ(d.comboWindow.secondEnd, e.combo[3]);
        EXPECT_EQ(d.comboWindow.resumeFrame, e.combo[4]);
        EXPECT_EQ(d.finisherType, e.finisherType);
        EXPECT_EQ(d.noCollision, e.noCollision);
        EXPECT_FLOAT_EQ(d.radius, e.item.radius);
        EXPECT_FLOAT_EQ(d.bounceFactor, e.item.bounceFactor);
        EXPECT_EQ(d.maxBounces, e.item.maxBounces);
        // Has no column because the value is the same for all items. The settle rotation and the
        // two landing flags below are handled in the same way; an item that needs another value
        // needs a new column first.
        EXPECT_FALSE(d.noSpin);
        EXPECT_EQ(d.spinFlags, e.item.spinFlags);
        ExpectVec(d.spinRates, e.item.spinRates);
        EXPECT_EQ(d.settleFlags, e.item.settleFlags);
        // The braces build a temporary Vec that lives until the call returns, which is long enough
        // for the reference parameter.
        ExpectVec(d.settleRotation, {0.0f, 0.0f, 0.0f});
        EXPECT_FALSE(d.killOnLanding);
        EXPECT_TRUE(d.usableOnLanding);
        EXPECT_EQ(d.randomOrientationBits, e.item.randomOrientationBits);
        EXPECT_EQ(d.bouncesBeforeSettling, e.item.bouncesBeforeSettling);
        EXPECT_FLOAT_EQ(d.heightOffset, e.item.heightOffset);
        EXPECT_STREQ(d.useAction.GetText(), e.useAction);
        EXPECT_STREQ(d.itemClass.GetText(), e.itemClass);
        EXPECT_FLOAT_EQ(d.useReach, e.useReach);
        EXPECT_FLOAT_EQ(d.throwSpeed, e.throwSpeed);
        EXPECT_EQ(d.deskPlaceable, e.deskPlaceable);
        EXPECT_EQ(d.placedOnFloor, e.placedOnFloor);
        ExpectVec(d.pullBackProbePoint, e.probe);
        EXPECT_FLOAT_EQ(d.pullBackLength, e.probeLength);
        // From here the short column names stand for longer record fields: health for
        // initialHealth, wear for wearPerHit and charge for initialCharge.
        EXPECT_FLOAT_EQ(d.initialHealth, e.health);
        EXPECT_FLOAT_EQ(d.wearPerHit, e.wear);
        EXPECT_FLOAT_EQ(d.initialCharge, e.charge);
        EXPECT_FLOAT_EQ(d.damage, e.damage);
        EXPECT_FLOAT_EQ(d.reach, e.reach);
        EXPECT_FLOAT_EQ(d.strikeRadius, e.strikeRadius);
        EXPECT_EQ(d.hitSoundGroup, e.hitSoundGroup);
        EXPECT_EQ(d.stealthAllowed, e.stealthAllowed);
        EXPECT_EQ(d.droppedForStealth, e.droppedForStealth);
    }
}

TEST_F(WeaponTable, IsBuiltInItsFixedOrderBareHandsFirstPicturesLast)
{
    // Collected by following the entries from the head, so the test requires the hash to hand its
    // entries out in the order in which they were added, and not by hash value. Code that walks
    // the table sees the same order.
    std::vector<std::string> built;
    for (auto* p = table.GetHead(); p; p = p->next)
        built.push_back(p->key);
    std::vector<std::string> expected;
    for (const Expected& e : kRows)
        expected.push_back(e.itemName);
    // Comparing whole vectors checks length and position together: the first name must be "" and
    // the last "picture6". A row inserted in the middle has to be inserted at the same place in
    // kRows.
    EXPECT_EQ(built, expected);
}

TEST_F(WeaponTable, TheCasesTheHoldersLeanOn)
{
    // The empty name is bare hands: two fists, no attacks, cover allowed.
    const CWeaponDefinition& hands = Get("");
    // The values in this test are written out and not read from kRows, so a wrong number entered
    // both in the table and in kRows is still caught for these items.
    EXPECT_EQ(Join(hands.attachMeshes), "fistL,fistR");
    EXPECT_STREQ(hands.wideAttack.GetText(), "");
    EXPECT_STREQ(hands.directAttack.GetText(), "");
    EXPECT_TRUE(hands.stealthAllowed);

    // A chair3 deals 20, wears 5 per blow and has 40 condition.
    EXPECT_FLOAT_EQ(Get("chair3").damage, 20.0f);
    // Together with the health on the next line this gives 40 / 5 = 8 blows at full wear; changing
    // either value changes how long the chair lasts.
    EXPECT_FLOAT_EQ(Get("chair3").wearPerHit, 5.0f);
    EXPECT_FLOAT_EQ(Get("chair3").initialHealth, 40.0f);

    // A thrown chair1 sounds with group 2 (impact group 33), a desk1_leg with 0 (group 34).
    EXPECT_EQ(Get("chair1").hitSoundGroup, 2);
    EXPECT_EQ(Get("desk1_leg").hitSoundGroup, 0);

    // Entering cover: drinks and chairs are put down first; a bare computer forbids it.
    EXPECT_TRUE(Get("can1").droppedForStealth);
    // Checks chair2 and not chair1, so the flag is shown to hold beyond the first chair.
    EXPECT_TRUE(Get("chair2").droppedForStealth);
    // Apart from the names and the mesh, the computer and computer1 rows differ in this flag
    // alone, so the two must not be merged into one shared set of values.
    EXPECT_FALSE(Get("computer").stealthAllowed);
    EXPECT_TRUE(Get("computer1").stealthAllowed);

    // The extinguisher sprays with its direct attack and chains nothing; the gun shoots.
    EXPECT_STREQ(Get("fireext").wideAttack.GetText(), "");
    // The name looks like a wide attack but sits in the direct column; moved to the wide column it
    // would bring "attackw2fireext" and a combo window with it.
    EXPECT_STREQ(Get("fireext").directAttack.GetText(), "attackwfireext");
    EXPECT_STREQ(Get("fireext").secondWideAttack.GetText(), "");
    EXPECT_STREQ(Get("gun").wideAttack.GetText(), "shoot");
    // "shoot" is not one of the names that chain, so the constructor leaves the second attack
    // empty.
    EXPECT_STREQ(Get("gun").secondWideAttack.GetText(), "");

    // A name outside the table finds nothing.
    EXPECT_EQ(table.Find("can2"), nullptr);
}

TEST_F(WeaponTable, DeleteEmptiesTheTable)
{
    // Called here by the test itself; TearDown then calls it a second time on the emptied table.
    DeleteWeaponTable(table);
    // Count and head are both checked, because a count reset to zero with entries still linked
    // would leave a walk over the table reading deleted definitions.
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(table.GetHead(), nullptr);
}

// The world builds the table at start-up, finds definitions by item name and deletes them when
// it goes (a leak here shows in the sanitizer build).
TEST(WorldWeaponTable, TheWorldBuildsFindsAndDeletesItsDefinitions)
{
    // Uses the world's single instance and not the fixture's table, so this test covers the
    // world's own build, lookup and release.
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->CreateWeaponDefinitions();
    // The count is exact, so the build must leave no additional entries in the world's table.
    EXPECT_EQ(pWorld->weaponDefinitions.GetCount(), 56u);
    // ASSERT, because the next line reads through the returned pointer and would crash on null.
    ASSERT_NE(pWorld->FindWeaponDefinition("chair3"), nullptr);
    EXPECT_FLOAT_EQ(pWorld->FindWeaponDefinition("chair3")->damage, 20.0f);
    // The empty name is a real key, the one for bare hands. It must be told apart from the null
    // name below, which finds nothing and must not be treated as empty.
    EXPECT_NE(pWorld->FindWeaponDefinition(""), nullptr);
    EXPECT_EQ(pWorld->FindWeaponDefinition("can2"), nullptr);
    EXPECT_EQ(pWorld->FindWeaponDefinition(nullptr), nullptr);
    // Ends the instance together with its definitions. The pWorld pointer is invalid from here on,
    // so no check may follow this line.
    CGameWorld::DestroyInstance();
}

} // namespace
