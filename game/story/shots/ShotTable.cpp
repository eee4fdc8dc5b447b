/*
 * Every sequence's camera work, listed once: the rows of each live in their own file; the
 * sequences whose every shot is a routine of the camera's own are named here.
 */
#include "story/shots/SequenceShots.h"

// Finds a sequence's camera work, then the row for a shot number within it. FindSequenceShots
// scans a table of pointers by sequence, and FindShotRow scans that entry's rows; both return the
// first match or null. A new sequence has to be declared here and added to ALL_SHOTS, or its rows
// are never found. The definitions say extern as well, because a const at namespace scope
// otherwise has internal linkage and these declarations would not link.
extern const STSequenceShots INITIAL_SHOTS;
extern const STSequenceShots FRED_SHOTS;
extern const STSequenceShots ORRIN_WARNS_DICK_SHOTS;
extern const STSequenceShots BUILDING_EXPLODES_SHOTS;
extern const STSequenceShots TAKE_DICK_HEAD_OUT_SHOTS;
extern const STSequenceShots ZOMBIES_APPEAR_IN_ROOF_SHOTS;
extern const STSequenceShots HELICOPTER_HIT_SHOTS;
extern const STSequenceShots CONVINCE_BRAD_SHOTS;
extern const STSequenceShots KILL_BRAD_ZOMBIE_SHOTS;
extern const STSequenceShots AGENTS_ZOMBIE_AMBUSH_SHOTS;
extern const STSequenceShots DICK_HEAD_ESCAPES_SHOTS;
extern const STSequenceShots PICK_DYNAMITE_SHOTS;
extern const STSequenceShots FIRST_AGENT_SHOTS;
extern const STSequenceShots STEALTH_TUTO_SHOTS;
extern const STSequenceShots ZOMBIE_FIRE_SHOTS;
extern const STSequenceShots BLOCK_WINDOW_SHOTS;
extern const STSequenceShots FINAL_STEALTH_SHOTS;
extern const STSequenceShots AGENTS_ARRIVE_SHOTS;
extern const STSequenceShots FINAL_SHOTS;

namespace
{
// With no rows and a count of 0, FindShotRow returns null without touching the pointer; the
// Special key is what marks the camera's own routine.
const STSequenceShots JUMP_TO_HELICOPTER_SHOTS = {
    ETimeLine::JumpToHelicopter, EShotKey::Special, false, {-1, -1}, nullptr, 0};
const STSequenceShots ZOMBIES_KILL_BRAD_SHOTS = {
    ETimeLine::ZombiesKillBrad, EShotKey::Special, false, {-1, -1}, nullptr, 0};
const STSequenceShots HELICOPTER_ARNOLD_SHOTS = {
    ETimeLine::HelicopterArnold, EShotKey::Special, false, {-1, -1}, nullptr, 0};

// Holds only addresses, so it does not depend on the order in which the files' objects are
// initialised.
const STSequenceShots* const ALL_SHOTS[] = {
    &INITIAL_SHOTS,
    &FRED_SHOTS,
    &ORRIN_WARNS_DICK_SHOTS,
    &BUILDING_EXPLODES_SHOTS,
    &TAKE_DICK_HEAD_OUT_SHOTS,
    &ZOMBIES_APPEAR_IN_ROOF_SHOTS,
    &HELICOPTER_HIT_SHOTS,
    &CONVINCE_BRAD_SHOTS,
    &KILL_BRAD_ZOMBIE_SHOTS,
    &AGENTS_ZOMBIE_AMBUSH_SHOTS,
    &DICK_HEAD_ESCAPES_SHOTS,
    &PICK_DYNAMITE_SHOTS,
    &FIRST_AGENT_SHOTS,
    &STEALTH_TUTO_SHOTS,
    &ZOMBIE_FIRE_SHOTS,
    &BLOCK_WINDOW_SHOTS,
    &FINAL_STEALTH_SHOTS,
    &AGENTS_ARRIVE_SHOTS,
    &FINAL_SHOTS,
    &JUMP_TO_HELICOPTER_SHOTS,
    &ZOMBIES_KILL_BRAD_SHOTS,
    &HELICOPTER_ARNOLD_SHOTS,
};
} // namespace

const STSequenceShots* FindSequenceShots(ETimeLine sequence)
{
    for (const STSequenceShots* pShots : ALL_SHOTS)
        if (pShots->sequence == sequence)
            return pShots;
    return nullptr;
}

const STShotRow* FindShotRow(const STSequenceShots& shots, int number)
{
    // The alias is applied once and not followed further: in BlockWindow 6 becomes 4. The default
    // of -1 switches it off.
    const int shot =
        shots.aliasNumber >= 0 && number == shots.aliasNumber ? shots.aliasRow : number;
    // Compares the shot field, not the index, so rows may stand in any order and leave gaps.
    for (std::size_t i = 0; i < shots.rowCount; ++i)
        if (shots.rows[i].shot == shot)
            return &shots.rows[i];
    return nullptr;
}
