/*
 * The action set every character registers and the melee frame windows of its attacks, as
 * data rows: CreateActions adds the rows in table order, OnActionFrame looks the windows up.
 */
#pragma once

#include <climits>
#include <cstddef>

class CAction;
class CActionController;

// One action as CActionController::AddAction takes it.
struct STActionRow
{
    const char* name;
    const char* nextName; // "" = back to the default action
    bool loop;
    int priority;
    float speedFactor;
    bool locked;
    bool noCollision;
    bool pushable;
};

// Frames first..last inclusive; an empty window has last < first.
struct STFrameWindow
{
    int first;
    int last;

    bool Holds(int frame) const { return frame >= first && frame <= last; }
};

constexpr STFrameWindow NO_FRAMES = {1, 0};
constexpr int LAST_FRAME = INT_MAX; // "from frame n on"

// The frames of one attack in which it strikes, shows its trail, holds the attacker in place,
// blocks his steering and may start a finisher.
struct STMeleeWindows
{
    const char* action;
    STFrameWindow strike;
    STFrameWindow trail;
    STFrameWindow noMove;
    STFrameWindow noMoveLate;
    STFrameWindow noSteer;
    STFrameWindow finisher;
};

// Adds one row to the controller (its fields as AddAction takes them); answers the action.
CAction* AddActionRow(CActionController& actions, const STActionRow& row);
// Adds the rows in table order.
void AddActionRows(CActionController& actions, const STActionRow* pRows, size_t count);
template <size_t N> void AddActionRows(CActionController& actions, const STActionRow (&rows)[N])
{
    AddActionRows(actions, rows, N);
}

// The base action set in registration order.
const STActionRow* GetCharacterActionRows(size_t* pCount);
// The melee windows of the attacks; null for an action without any.
const STMeleeWindows* FindMeleeWindows(const char* pszAction);
