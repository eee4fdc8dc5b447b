/*
 * The weapon table's rows and the loop that turns each row into a CWeaponDefinition: the
 * constructor's six names, the attach meshes in order, the item parameters when the row has
 * them, then the row's other values. A column a row leaves out keeps the record's default.
 */
#include "supply/WeaponTable.h"

#include "supply/WeaponDefinition.h"

#include <optional>

namespace
{

// The flight parameters a row passes to SetItemParameters (the settle rotation is always zero).
struct STItemRow
{
    // Rows fill this struct by position, so the field order is part of the table format. The
    // values of desk1_leg, {2.0f, 0.4f, 4, 2, {0.0f, 0.1f, 0.0f}, 0, 0, 3, 2.0f}, read as radius
    // 2, bounce factor 0.4, at most 4 bounces, spin flags 2, the spin rates, settle flags 0,
    // random-orientation bits 0, 3 bounces before settling and height offset 2. Two swapped
    // int32_t fields would still compile and quietly change the rows.
    float radius;
    float bounceFactor;
    int32_t maxBounces;
    int32_t spinFlags;
    CVector3D spinRates;
    int32_t settleFlags;
    int32_t randomOrientationBits;
    int32_t bouncesBeforeSettling;
    float heightOffset;
};

// Rows name two to four meshes, and only the carried dickhead fills all four places. An
// initialiser with a fifth name does not compile, so a longer list needs this raised first.
constexpr int MAX_ATTACH_MESHES = 4;

// A column can be left out in two ways. A null useAction or itemClass and an empty std::optional
// mean that no value was given, and MakeDefinition then leaves the record alone. The bools,
// finisherType and stealthSuffix are written every time, so for them the default given here
// replaces the record's. The rows use designated initialisers, which C++ requires in declaration
// order, so a member that is moved here must also move in the rows.
struct STWeaponRow
{
    const char* itemName = nullptr;
    const char* attachMeshes[MAX_ATTACH_MESHES] = {}; // in order; unused entries null
    // The strings from here to leaveAction are handed on without a null test, so they must never
    // be null; useAction and itemClass are the two that may be.
    const char* locomotionSuffix = "";
    const char* stealthSuffix = "";
    const char* wideAttack = "";
    const char* directAttack = "";
    const char* throwAction = "";
    const char* leaveAction = "";
    const char* useAction = nullptr; // null: the record's empty default
    // Null keeps the record's own class. The class need not match the item name: drinks, planks,
    // sticks and small pieces use their name, while the three chairs share "chair" and the
    // computers go under "plank".
    const char* itemClass = nullptr;
    // Bare hands, the dickhead, carry and the lighter have none, and SetItemParameters is then not
    // called for them.
    std::optional<STItemRow> item = std::nullopt;
    bool noCollision = false;
    std::optional<float> useReach = std::nullopt;
    std::optional<float> throwSpeed = std::nullopt;
    bool deskPlaceable = false;
    bool placedOnFloor = false;
    // Every row that sets this sets pullBackLength too. A row with just one of them would combine
    // its own value with the record's default for the other.
    std::optional<CVector3D> pullBackProbePoint = std::nullopt;
    std::optional<float> pullBackLength = std::nullopt;
    std::optional<float> initialHealth = std::nullopt;
    // The gun and carry rows give 0.0f here. That is a value and not an omission, so 0 is written
    // to the record; with a plain float, zero could not be told from a missing column.
    std::optional<float> wearPerHit = std::nullopt;
    std::optional<float> initialCharge = std::nullopt;
    std::optional<float> damage = std::nullopt;
    std::optional<float> reach = std::nullopt;
    std::optional<float> strikeRadius = std::nullopt;
    // Group 0 is a real choice, used by the desk legs for one, so a missing group has to be an
    // empty optional and not zero.
    std::optional<int32_t> hitSoundGroup = std::nullopt;
    // Takes plain numbers as well as the named constants: the plank, stick and small piece rows
    // pass 1 to 6 directly, so renumbering the constants would not carry over to them.
    int32_t finisherType = FinisherNone;
    // Off unless a row says otherwise, which leaves it off for the dickhead, carry and the
    // lighter; "computer" passes false explicitly.
    bool stealthAllowed = false;
    // Only the drinks and the chairs set this, and they set stealthAllowed as well.
    bool droppedForStealth = false;
};

// Shared by the furniture families: the waste bin, the computers and the pictures; the chairs
// sit higher.
const STItemRow kFurnitureItem{6.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.0f}, 5, 0, 1, 6.0f};
// Differs from kFurnitureItem only in the last value, 6.5 against 6.0. A change to the bounce or
// spin meant for all furniture has to be made in both.
const STItemRow kChairItem{6.0f, 0.5f, 4, 3, {0.05f, 0.025f, 0.0f}, 5, 0, 1, 6.5f};
// Goes with a pull-back length of 10 for the furniture families and the dickhead, and of 6 for the
// fire extinguisher and the lighter, so moving this point affects all of them.
const CVector3D kProbeFront{0.0f, 5.0f, 16.0f};
// Used by the gun alone, with a length of 12: lower than kProbeFront in the second component (3
// against 5) and further out in the third (20 against 16).
const CVector3D kProbeGun{0.0f, 3.0f, 20.0f};

// Planks: spin flags 3, settle flags 1.
STItemRow PlankItem(float fRadius, float fBounce, int32_t nMaxBounces, CVector3D vSpin,
                    int32_t nRandom, int32_t nBeforeSettling, float fHeight)
{
    // Filled by position: the 3 lands in spinFlags and the 1 in settleFlags. For desk1_plank the
    // arguments 2.0, 0.6, 5, the spin rates, 2, 4 and 1.5 become radius 2, bounce factor 0.6, 5
    // bounces, flags 3, the spin rates, flags 1, random-orientation bits 2, 4 bounces before
    // settling and height offset 1.5.
    return {fRadius, fBounce, nMaxBounces, 3, vSpin, 1, nRandom, nBeforeSettling, fHeight};
}

// The name serves three purposes, as item name, third attach mesh and item class, so a new plank
// needs a name that fits all three. The direct attack and the finisher go in pairs in the rows
// below: "attackdplank" with 5 and "attackdplank2" with 6.
STWeaponRow Plank(const char* pszName, const char* pszDirectAttack, int32_t nFinisher,
                  float fHealth, const STItemRow& item)
{
    // The columns missing here are deliberate omissions in effect: no pull-back values and no hit
    // sound group, so the record's defaults stay, and deskPlaceable and droppedForStealth come out
    // false.
    return {.itemName = pszName,
            .attachMeshes = {"fistL", "fistR", pszName},
            .locomotionSuffix = "plank",
            .stealthSuffix = "plank",
            .wideAttack = "attackwplank",
            .directAttack = pszDirectAttack,
            .throwAction = "throwplank",
            .leaveAction = "leaveplank",
            .useAction = "pickplank",
            .itemClass = pszName,
            .item = item,
            .noCollision = true,
            .useReach = 10.0f,
            .throwSpeed = 250.0f,
            .placedOnFloor = true,
            .initialHealth = fHealth,
            .wearPerHit = 5.0f,
            .damage = 5.0f,
            .reach = 16.0f,
            .strikeRadius = 4.0f,
            .finisherType = nFinisher,
            .stealthAllowed = true};
}

// Sticks: the hit sound group is left at the default when nSound is negative.
STWeaponRow Stick(const char* pszName, int32_t nFinisher, float fHealth, float fDamage,
                  float fReach, float fThrowSpeed, int32_t nSound, float fUseReach,
                  const STItemRow& item)
{
    // Kept in a local and not returned at once, because the hit sound group is filled in only
    // under a condition. Sticks differ from planks in that throw speed, use reach, damage and
    // reach vary by row.
    STWeaponRow row{.itemName = pszName,
                    .attachMeshes = {"fistL", "fistR", pszName},
                    .locomotionSuffix = "stick",
                    .stealthSuffix = "stick",
                    .wideAttack = "attackwstick",
                    .directAttack = "attackdstick",
                    .throwAction = "throwstick",
                    .leaveAction = "leavestick",
                    .useAction = "pickstick",
                    .itemClass = pszName,
                    .item = item,
                    .noCollision = true,
                    .useReach = fUseReach,
                    .throwSpeed = fThrowSpeed,
                    .placedOnFloor = true,
                    .initialHealth = fHealth,
                    .wearPerHit = 5.0f,
                    .damage = fDamage,
                    .reach = fReach,
                    .strikeRadius = 4.0f,
                    .finisherType = nFinisher,
                    .stealthAllowed = true};
    // The test has to include 0. desk1_leg passes 0 and gets group 0; desk1_piece passes -1, the
    // optional stays empty and the record's default survives. Storing -1 without the test would
    // make it look like a chosen group.
    if (nSound >= 0)
        row.hitSoundGroup = nSound;
    // Copying a row is cheap and owns nothing: its strings are pointers to literals, which live as
    // long as the program.
    return row;
}

// Small pieces: radius 2, spin flags 3, settle flags 1; all but the whisky bottle are set down
// on the floor when dropped.
STWeaponRow SmallPiece(const char* pszName, const char* pszDirectAttack, const char* pszUseAction,
                       int32_t nFinisher, float fHealth, float fThrowSpeed, int32_t nSound,
                       float fBounce, int32_t nMaxBounces, CVector3D vSpin, int32_t nRandom,
                       int32_t nBeforeSettling, float fHeight, bool bPlacedOnFloor)
{
    // A mixed family: stealth, throwing and leaving use the stick names, the wide attack is the
    // plain "attackw", and the direct attack and use action come from the caller. chair3_leg, for
    // example, pairs "attackdstick3" with "pickstick", where the other pieces use "pick".
    STWeaponRow row{.itemName = pszName,
                    .attachMeshes = {"fistL", "fistR", pszName},
                    .locomotionSuffix = "",
                    .stealthSuffix = "stick",
                    .wideAttack = "attackw",
                    .directAttack = pszDirectAttack,
                    .throwAction = "throwstick",
                    .leaveAction = "leavestick",
                    .useAction = pszUseAction,
                    .itemClass = pszName,
                    .item = STItemRow{2.0f, fBounce, nMaxBounces, 3, vSpin, 1, nRandom,
                                      nBeforeSettling, fHeight},
                    .noCollision = true,
                    .useReach = 10.0f,
                    .throwSpeed = fThrowSpeed,
                    .placedOnFloor = bPlacedOnFloor,
                    .initialHealth = fHealth,
                    .wearPerHit = 5.0f,
                    .damage = 5.0f,
                    .reach = 12.0f,
                    .strikeRadius = 4.0f,
                    .finisherType = nFinisher,
                    .stealthAllowed = true};
    // Same rule as in Stick: chair1_leg passes 0 and gets group 0, the whisky bottle passes 1, and
    // the pieces that pass -1 keep the record's default.
    if (nSound >= 0)
        row.hitSoundGroup = nSound;
    return row;
}

// Nothing but the name differs between the two drinks, so any value changed here changes both the
// can and the cup.
STWeaponRow Drink(const char* pszName)
{
    // placedOnFloor is left out and is therefore false, unlike in the plank, stick, chair,
    // computer and picture families. The finisher stays FinisherNone.
    return {.itemName = pszName,
            .attachMeshes = {"fistL", "fistR", pszName},
            .locomotionSuffix = "drink",
            .stealthSuffix = "",
            .wideAttack = "",
            .directAttack = "",
            .throwAction = "throwdrink",
            .leaveAction = "leavedrink",
            .useAction = "pickdrink",
            .itemClass = pszName,
            .item = STItemRow{0.1f, 0.45f, 4, 3, {0.25f, 0.1f, 0.0f}, 1, 2, 1, 3.25f},
            .noCollision = true,
            .useReach = 10.0f,
            .throwSpeed = 250.0f,
            .initialHealth = 30.0f,
            .wearPerHit = 5.0f,
            .damage = 1.0f,
            .reach = 1.0f,
            .strikeRadius = 1.0f,
            .stealthAllowed = true,
            .droppedForStealth = true};
}

// All chairs share one class, one use action and one set of flight parameters; only the name,
// which is also the mesh, the health and the damage tell them apart.
STWeaponRow Chair(const char* pszName, float fHealth, float fDamage)
{
    // noCollision is not named, so chairs get false, where planks, sticks, small pieces and drinks
    // get true. The computers and pictures do the same.
    return {.itemName = pszName,
            .attachMeshes = {"fistL", "fistR", pszName},
            .locomotionSuffix = "chair",
            .stealthSuffix = "",
            .wideAttack = "attackwchair",
            .directAttack = "attackdchair",
            .throwAction = "throwchair",
            .leaveAction = "leavechair",
            .useAction = "pickchair",
            .itemClass = "chair",
            .item = kChairItem,
            .useReach = 20.0f,
            .throwSpeed = 200.0f,
            .placedOnFloor = true,
            .pullBackProbePoint = kProbeFront,
            .pullBackLength = 10.0f,
            .initialHealth = fHealth,
            .wearPerHit = 5.0f,
            .damage = fDamage,
            .reach = 16.0f,
            .strikeRadius = 4.0f,
            .hitSoundGroup = 2,
            .finisherType = FinisherChair,
            .stealthAllowed = true,
            .droppedForStealth = true};
}

// Computers borrow from two families: suffixes, attacks, throw, leave and item class are those of
// planks, while the use action and the finisher are those of chairs. Renaming either family's
// actions therefore reaches these rows too.
STWeaponRow Computer(const char* pszName, bool bStealthAllowed)
{
    // Health 30 and wear 20 are the same as for the pictures; the chairs wear by 5 from a health
    // of 30 or 40.
    return {.itemName = pszName,
            .attachMeshes = {"fistL", "fistR", pszName},
            .locomotionSuffix = "plank",
            .stealthSuffix = "plank",
            .wideAttack = "attackwplank",
            .directAttack = "attackdplank2",
            .throwAction = "throwplank",
            .leaveAction = "leaveplank",
            .useAction = "pickchair",
            .itemClass = "plank",
            .item = kFurnitureItem,
            .useReach = 20.0f,
            .throwSpeed = 200.0f,
            .deskPlaceable = true,
            .placedOnFloor = true,
            .pullBackProbePoint = kProbeFront,
            .pullBackLength = 10.0f,
            .initialHealth = 30.0f,
            .wearPerHit = 20.0f,
            .damage = 10.0f,
            .reach = 16.0f,
            .strikeRadius = 4.0f,
            .finisherType = FinisherChair,
            .stealthAllowed = bStealthAllowed};
}

// Pictures attach to "handL" and "handR", not to the fists, and have their own actions, but use
// the plank suffix for stealth. The finisher is the only value besides the name that varies: the
// first, third and fourth use FinisherPlank2, the others FinisherChair.
STWeaponRow Picture(const char* pszName, int32_t nFinisher)
{
    return {.itemName = pszName,
            .attachMeshes = {"handL", "handR", pszName},
            .locomotionSuffix = "picture",
            .stealthSuffix = "plank",
            .wideAttack = "attackwpicture",
            .directAttack = "attackdpicture",
            .throwAction = "throwpicture",
            .leaveAction = "leavepicture",
            .useAction = "pickpicture",
            .itemClass = "picture",
            .item = kFurnitureItem,
            .useReach = 20.0f,
            .throwSpeed = 200.0f,
            .deskPlaceable = true,
            .placedOnFloor = true,
            .pullBackProbePoint = kProbeFront,
            .pullBackLength = 10.0f,
            .initialHealth = 30.0f,
            .wearPerHit = 20.0f,
            .damage = 10.0f,
            .reach = 16.0f,
            .strikeRadius = 4.0f,
            .finisherType = nFinisher,
            .stealthAllowed = true};
}

// The rows in the order they are built.
const STWeaponRow* Rows(int& nCount)
{
    // Being static inside the function, the array is built once, on the first call, and stays
    // valid until the program ends, so the returned pointer may be kept. The families are expanded
    // by their functions in the order written.
    static const STWeaponRow s_Rows[] = {
        // Bare hands.
        {.itemName = "",
         .attachMeshes = {"fistL", "fistR"},
         .locomotionSuffix = "",
         .stealthSuffix = "",
         .wideAttack = "",
         .directAttack = "",
         .throwAction = "",
         .leaveAction = "",
         .stealthAllowed = true},
        // Drinks.
        Drink("can1"),
        Drink("cup"),
        // Chairs: health and damage.
        Chair("chair1", 30.0f, 10.0f),
        Chair("chair2", 30.0f, 15.0f),
        Chair("chair3", 40.0f, 20.0f),
        // The carried Dickhead.
        {.itemName = "dickhead",
         .attachMeshes = {"handL", "handR", "dickhead", "wastebin"},
         .locomotionSuffix = "dickhead",
         .stealthSuffix = "",
         .wideAttack = "",
         .directAttack = "",
         .throwAction = "",
         .leaveAction = "",
         .throwSpeed = 200.0f,
         .pullBackProbePoint = kProbeFront,
         .pullBackLength = 10.0f,
         .reach = 16.0f,
         .strikeRadius = 4.0f},
        // Waste bin.
        {.itemName = "wastebin",
         .attachMeshes = {"handL", "handR", "wastebin"},
         .locomotionSuffix = "wastebin",
         .stealthSuffix = "plank",
         .wideAttack = "attackwwastebin",
         .directAttack = "attackdwastebin",
         .throwAction = "throwwastebin",
         .leaveAction = "leavewastebin",
         .useAction = "pickwastebin",
         .itemClass = "wastebin",
         .item = kFurnitureItem,
         .useReach = 20.0f,
         .throwSpeed = 200.0f,
         .placedOnFloor = true,
         .pullBackProbePoint = kProbeFront,
         .pullBackLength = 10.0f,
         .initialHealth = 40.0f,
         .wearPerHit = 5.0f,
         .damage = 10.0f,
         .reach = 16.0f,
         .strikeRadius = 4.0f,
         .finisherType = FinisherWasteBin,
         .stealthAllowed = true},
        // Computers: a bare "computer" may not be taken into cover.
        Computer("computer", false),
        Computer("computer1", true),
        Computer("computer2", true),
        // Planks: direct attack, finisher, health, then radius, bounce factor, maximum bounces,
        // spin rates, random-orientation bits, bounces before settling, height offset.
        Plank("desk1_plank", "attackdplank2", 6, 40.0f,
              PlankItem(2.0f, 0.6f, 5, {0.05f, 0.1f, 0.0f}, 2, 4, 1.5f)),
        Plank("desk2_plank", "attackdplank2", 6, 40.0f,
              PlankItem(2.0f, 0.6f, 5, {0.05f, 0.1f, 0.0f}, 0, 3, 2.0f)),
        Plank("desk3_plank", "attackdplank", 5, 30.0f,
              PlankItem(3.0f, 0.6f, 5, {0.05f, 0.1f, 0.0f}, 0, 3, 2.0f)),
        Plank("desk3_plank2", "attackdplank2", 6, 30.0f,
              PlankItem(3.0f, 0.6f, 5, {0.05f, 0.1f, 0.0f}, 0, 3, 2.0f)),
        Plank("desk7_plank", "attackdplank", 5, 50.0f,
              PlankItem(3.0f, 0.6f, 5, {-0.1f, 0.1f, 0.0f}, 0, 3, 2.0f)),
        Plank("chair1_cushion", "attackdplank2", 6, 30.0f,
              PlankItem(2.0f, 0.6f, 5, {0.15f, 0.1f, 0.0f}, 3, 3, 2.0f)),
        Plank("chair2_cushion", "attackdplank2", 6, 30.0f,
              PlankItem(3.0f, 0.6f, 5, {0.05f, 0.1f, 0.0f}, 3, 3, 2.0f)),
        Plank("chair2_cushion2", "attackdplank2", 6, 30.0f,
              PlankItem(3.0f, 0.6f, 5, {0.05f, 0.1f, 0.0f}, 3, 4, 2.0f)),
        Plank("chair3_cushion", "attackdplank2", 6, 30.0f,
              PlankItem(3.0f, 0.5f, 5, {0.05f, 0.15f, 0.0f}, 3, 3, 2.5f)),
        Plank("sofa_cushion", "attackdplank2", 6, 30.0f,
              PlankItem(3.0f, 0.5f, 5, {0.05f, 0.15f, 0.0f}, 3, 3, 2.5f)),
        Plank("computer1_piece1", "attackdplank2", 6, 40.0f,
              PlankItem(2.0f, 0.6f, 3, {0.15f, 0.1f, 0.0f}, 3, 3, 2.0f)),
        Plank("computer1_piece2", "attackdplank2", 6, 40.0f,
              PlankItem(2.0f, 0.6f, 4, {0.15f, 0.1f, 0.0f}, 3, 3, 2.0f)),
        Plank("computer2_piece1", "attackdplank2", 6, 40.0f,
              PlankItem(2.0f, 0.6f, 3, {0.15f, 0.1f, 0.0f}, 3, 3, 2.0f)),
        Plank("computer2_piece2", "attackdplank2", 6, 40.0f,
              PlankItem(2.0f, 0.6f, 4, {0.15f, 0.1f, 0.0f}, 3, 3, 2.0f)),
        Plank("door_plank", "attackdplank", 5, 40.0f,
              PlankItem(2.0f, 0.6f, 3, {0.15f, 0.1f, 0.0f}, 3, 3, 2.0f)),
        Plank("plant1_plank", "attackdplank", 5, 40.0f,
              PlankItem(2.0f, 0.6f, 3, {0.15f, 0.1f, 0.0f}, 3, 3, 2.0f)),
        Plank("plant2_plank", "attackdplank", 5, 40.0f,
              PlankItem(2.0f, 0.6f, 3, {0.15f, 0.1f, 0.0f}, 3, 3, 2.0f)),
        // Sticks: finisher, health, damage, reach, throw speed, hit sound group (-1 default),
        // use reach, then the item parameters.
        Stick("desk1_leg", 1, 50.0f, 10.0f, 32.0f, 200.0f, 0, 20.0f,
              {2.0f, 0.4f, 4, 2, {0.0f, 0.1f, 0.0f}, 0, 0, 3, 2.0f}),
        Stick("desk7_leg", 1, 50.0f, 10.0f, 32.0f, 200.0f, 0, 20.0f,
              {2.5f, 0.4f, 4, 2, {0.0f, 0.1f, 0.0f}, 2, 0, 10, 2.0f}),
        Stick("desk8_leg", 1, 50.0f, 15.0f, 32.0f, 200.0f, 0, 20.0f,
              {5.0f, 0.5f, 5, 4, {0.1f, -0.1f, -0.025f}, 6, 2, 1, 4.0f}),
        Stick("desk1_piece", 2, 40.0f, 15.0f, 24.0f, 250.0f, -1, 10.0f,
              {2.0f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 2.0f}),
        Stick("desk2_piece", 2, 40.0f, 10.0f, 24.0f, 250.0f, -1, 10.0f,
              {2.0f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 2.0f}),
        Stick("desk3_piece", 2, 40.0f, 10.0f, 24.0f, 250.0f, -1, 10.0f,
              {2.5f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 2.0f}),
        Stick("desk7_piece", 2, 40.0f, 10.0f, 24.0f, 250.0f, -1, 10.0f,
              {2.0f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 3.0f}),
        Stick("sofa_leg", 1, 40.0f, 10.0f, 24.0f, 250.0f, 0, 10.0f,
              {2.0f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 3.0f}),
        Stick("coffeetable_leg", 1, 40.0f, 10.0f, 18.0f, 250.0f, 0, 10.0f,
              {2.0f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 3.0f}),
        Stick("door_piece2", 2, 40.0f, 15.0f, 24.0f, 250.0f, -1, 10.0f,
              {2.0f, 0.3f, 4, 3, {0.05f, 0.1f, 0.0f}, 1, 0, 2, 2.0f}),
        // Small pieces: direct attack, use action, finisher, health, throw speed, hit sound
        // group (-1 default), bounce factor, maximum bounces, spin rates, random-orientation
        // bits, bounces before settling, height offset, placed on the floor.
        SmallPiece("chair1_leg", "attackd", "pick", 1, 20.0f, 250.0f, 0, 0.5f, 5,
                   {-0.15f, 0.1f, 0.0f}, 1, 3, 2.0f, true),
        SmallPiece("chair3_leg", "attackdstick3", "pickstick", 3, 20.0f, 250.0f, 0, 0.3f, 4,
                   {0.05f, 0.1f, 0.0f}, 0, 2, 3.0f, true),
        SmallPiece("chair1_piece", "attackdstick4", "pick", 4, 30.0f, 250.0f, -1, 0.45f, 4,
                   {0.05f, 0.1f, 0.0f}, 0, 2, 2.0f, true),
        SmallPiece("chair3_piece", "attackdstick4", "pick", 4, 30.0f, 250.0f, -1, 0.3f, 4,
                   {0.05f, 0.1f, 0.0f}, 0, 2, 2.0f, true),
        SmallPiece("door_piece", "attackdstick4", "pick", 4, 30.0f, 250.0f, -1, 0.45f, 4,
                   {0.05f, 0.1f, 0.0f}, 0, 2, 2.0f, true),
        SmallPiece("plant1_piece", "attackdstick4", "pick", 4, 30.0f, 250.0f, -1, 0.45f, 4,
                   {0.05f, 0.1f, 0.0f}, 0, 2, 2.0f, true),
        SmallPiece("plant2_piece", "attackdstick4", "pick", 4, 30.0f, 250.0f, -1, 0.45f, 4,
                   {0.05f, 0.1f, 0.0f}, 0, 2, 2.0f, true),
        SmallPiece("whiskybottle", "attackdstick4", "pick", 4, 5.0f, 150.0f, 1, 0.45f, 1,
                   {0.05f, 0.1f, 0.0f}, 0, 2, 2.0f, false),
        // Carrying a person.
        {.itemName = "carry",
         .attachMeshes = {"fistL", "fistR"},
         .locomotionSuffix = "carry",
         .stealthSuffix = "",
         .wideAttack = "",
         .directAttack = "",
         .throwAction = "carryend",
         .leaveAction = "carryend",
         .noCollision = true,
         .initialHealth = 30.0f,
         .wearPerHit = 0.0f,
         .damage = 1.0f,
         .reach = 1.0f,
         .strikeRadius = 1.0f},
        // Gun.
        {.itemName = "gun",
         .attachMeshes = {"fistL", "fistR", "gun"},
         .locomotionSuffix = "gun",
         .stealthSuffix = "gun",
         .wideAttack = "shoot",
         .directAttack = "attackgun",
         .throwAction = "throwgun",
         .leaveAction = "leavegun",
         .useAction = "pickgun",
         .itemClass = "gun",
         .item = STItemRow{3.0f, 0.4f, 4, 2, {0.0f, -0.1f, 0.0f}, 0, 0, 3, 2.0f},
         .noCollision = true,
         .useReach = 10.0f,
         .throwSpeed = 250.0f,
         .placedOnFloor = true,
         .pullBackProbePoint = kProbeGun,
         .pullBackLength = 12.0f,
         .initialHealth = 20.0f,
         .wearPerHit = 0.0f,
         .damage = 5.0f,
         .reach = 12.0f,
         .strikeRadius = 4.0f,
         .stealthAllowed = true},
        // Fire extinguisher: its spray is the direct attack.
        {.itemName = "fireext",
         .attachMeshes = {"fistL", "handR", "fireext"},
         .locomotionSuffix = "fireext",
         .stealthSuffix = "fireext",
         .wideAttack = "",
         .directAttack = "attackwfireext",
         .throwAction = "throwfireext",
         .leaveAction = "leavefireext",
         .useAction = "pickfireext",
         .itemClass = "fireext",
         .item = STItemRow{12.0f, 0.25f, 3, 2, {0.0f, 0.1f, 0.0f}, 1, 2, 5, 5.25f},
         .noCollision = true,
         .useReach = 10.0f,
         .throwSpeed = 200.0f,
         .placedOnFloor = true,
         .pullBackProbePoint = kProbeFront,
         .pullBackLength = 6.0f,
         .initialHealth = 20.0f,
         .wearPerHit = 5.0f,
         .initialCharge = 20.0f,
         .damage = 30.0f,
         .reach = 12.0f,
         .strikeRadius = 4.0f,
         .hitSoundGroup = 0,
         .stealthAllowed = true},
        // Lighter.
        {.itemName = "lighter",
         .attachMeshes = {"fistL", "handR", "lighter"},
         .locomotionSuffix = "lighter",
         .stealthSuffix = "",
         .wideAttack = "",
         .directAttack = "",
         .throwAction = "",
         .leaveAction = "",
         .pullBackProbePoint = kProbeFront,
         .pullBackLength = 6.0f},
        // Pictures.
        Picture("picture1", FinisherPlank2),
        Picture("picture2", FinisherChair),
        Picture("picture3", FinisherPlank2),
        Picture("picture4", FinisherPlank2),
        Picture("picture5", FinisherChair),
        Picture("picture6", FinisherChair),
    };
    // Stops the build when a row is added or removed without changing the header's constant. The
    // sum is 1 bare hands, 2 drinks, 3 chairs, the dickhead, the waste bin, 3 computers, 17
    // planks, 10 sticks, 8 small pieces, carry, gun, fire extinguisher, lighter and 6 pictures,
    // which makes 56.
    static_assert(std::size(s_Rows) == WEAPON_TABLE_ROW_COUNT);
    // The array becomes a bare pointer on return, so its length has to travel separately.
    nCount = static_cast<int>(std::size(s_Rows));
    return s_Rows;
}

// Allocates one record and overlays the row on it. The constructor has to run first, because the
// value_or lines below read the record's defaults back out of it. The caller owns the result.
CWeaponDefinition* MakeDefinition(const STWeaponRow& row)
{
    // All six parameters take strings, so a changed order would compile and give the wrong action.
    // The stealth suffix is not among them and is assigned afterwards.
    CWeaponDefinition* pDef =
        new CWeaponDefinition(row.itemName, row.locomotionSuffix, row.wideAttack, row.directAttack,
                              row.throwAction, row.leaveAction);
    // Visits all four places and skips the null ones; bare hands add "fistL" and "fistR" only. A
    // null between two names would move the later mesh up by one, so rows fill the array from the
    // front.
    for (const char* pszMesh : row.attachMeshes)
        if (pszMesh)
            pDef->AddAttachMesh(pszMesh);
    // The optional may only be dereferenced when it holds a value, so this test guards the block.
    if (row.item)
    {
        const STItemRow& item = *row.item;
        // The arguments follow the struct's order, with one extra: the zero settle rotation goes
        // in between settleFlags and randomOrientationBits.
        pDef->SetItemParameters(item.radius, item.bounceFactor, item.maxBounces, item.spinFlags,
                                item.spinRates, item.settleFlags, CVector3D(),
                                item.randomOrientationBits, item.bouncesBeforeSettling,
                                item.heightOffset);
    }
    // Written without a test, so a row that leaves the suffix out still replaces whatever the
    // record had.
    pDef->stealthSuffix = row.stealthSuffix;
    pDef->noCollision = row.noCollision;
    // Null for the same four rows that have no item parameters: bare hands, the dickhead, carry
    // and the lighter.
    if (row.useAction)
        pDef->useAction = row.useAction;
    if (row.itemClass)
        pDef->itemClass = row.itemClass;
    // Passing the field's own value as the fallback makes a missing column a self-assignment. The
    // drinks give 10, so 10 is stored; bare hands give nothing, and the record's default is
    // written back unchanged.
    pDef->useReach = row.useReach.value_or(pDef->useReach);
    pDef->throwSpeed = row.throwSpeed.value_or(pDef->throwSpeed);
    pDef->deskPlaceable = row.deskPlaceable;
    pDef->placedOnFloor = row.placedOnFloor;
    pDef->pullBackProbePoint = row.pullBackProbePoint.value_or(pDef->pullBackProbePoint);
    pDef->pullBackLength = row.pullBackLength.value_or(pDef->pullBackLength);
    pDef->initialHealth = row.initialHealth.value_or(pDef->initialHealth);
    pDef->wearPerHit = row.wearPerHit.value_or(pDef->wearPerHit);
    // Only the fire extinguisher sets a charge, 20; for all other rows the default stays.
    pDef->initialCharge = row.initialCharge.value_or(pDef->initialCharge);
    pDef->damage = row.damage.value_or(pDef->damage);
    pDef->reach = row.reach.value_or(pDef->reach);
    pDef->strikeRadius = row.strikeRadius.value_or(pDef->strikeRadius);
    pDef->hitSoundGroup = row.hitSoundGroup.value_or(pDef->hitSoundGroup);
    // Not optional, so these last three columns overwrite the record even when the row is silent:
    // the lighter ends with FinisherNone and both flags false.
    pDef->finisherType = row.finisherType;
    pDef->stealthAllowed = row.stealthAllowed;
    pDef->droppedForStealth = row.droppedForStealth;
    return pDef;
}

} // namespace

// Does not empty the table first. Each call allocates a fresh set of 56 definitions, so a table
// that was already built should go through DeleteWeaponTable before it is built again.
void BuildWeaponTable(CKvoHash<CWeaponDefinition*>& table)
{
    int nCount = 0;
    const STWeaponRow* pRows = Rows(nCount);
    for (int i = 0; i < nCount; ++i)
    {
        CWeaponDefinition* pDef = MakeDefinition(pRows[i]);
        // The key is read from the finished definition, so it matches the name the record itself
        // carries. From here on the table's pointer is the only one kept.
        table.Add(pDef->itemName.GetText(), pDef);
    }
}

void DeleteWeaponTable(CKvoHash<CWeaponDefinition*>& table)
{
    // Deletes the definitions but not the entries holding them, so p->next can still be read after
    // the delete.
    for (CKvoHashEntry<CWeaponDefinition*>* p = table.GetHead(); p; p = p->next)
        delete p->value;
    // Until this runs the entries point at deleted definitions, so nothing may look into the table
    // between the loop and this call.
    table.Clear();
}
