/*
 * Frame events as data. A character class keeps one table of rows, each saying on which frames
 * of which action something happens: a sound group, a named sound, an effect at a bone, or a
 * named handler. CallFrameEvents walks the table in its order once per animation frame; a new
 * character adds rows, not a chain of tests.
 */
#pragma once

#include <climits>
#include <cstddef>

class CBaseEntity;

// How a row's action text is compared with the current action's name.
enum class EFrameMatch
{
    AnyAction, // every action (the row has no text)
    Whole,     // the whole name: "fencejump"
    Part,      // the text anywhere in the name: "lowstealthinitleft" has "stealthinit"
};

// What a row tells the walk once it has acted.
enum class EFrameFlow
{
    Next,     // go on with the next row
    StepDone, // skip the rest of this step's rows (they were alternatives)
    Stop,     // the frame's events end here
};

// An effect at a point of the model: the bone's translation plus an offset, in model space.
struct STFrameEffect
{
    int id = -1; // an EEffectId; -1 for none
    const char* bone = nullptr;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float scale = 1.0f;
};

template <class T> struct STFrameEventRow
{
    int step;           // the rows run in table order; rows of one step share this number
    EFrameMatch match;  //
    const char* action; // null for EFrameMatch::AnyAction
    int firstFrame;     // the frames the row acts on, both included
    int lastFrame;
    int soundGroup = -1;         // an ESoundGroup played at the entity; -1 for none
    const char* sound = nullptr; // a named sound played at the entity
    STFrameEffect effect = {};   // an effect spawned at the entity's bone
    EFrameFlow (*handler)(T& self, const char* action, int frame) = nullptr;
};

// Every frame of an action.
constexpr int ALL_FRAMES_FIRST = INT_MIN;
constexpr int ALL_FRAMES_LAST = INT_MAX;

bool FrameRowNameMatches(EFrameMatch match, const char* rowAction, const char* action);
// A row's sound, named sound and effect; returns whether it made a sound.
bool PlayFrameRowOutputs(CBaseEntity& self, int soundGroup, const char* sound,
                         const STFrameEffect& effect);

// Walks the rows for one frame of an action. A row that matches makes its outputs and then runs
// its handler, whose answer steers the walk; a row without a handler that made a sound ends its
// step (one sound per step), any other goes on.
template <class T, std::size_t N>
void CallFrameEvents(const STFrameEventRow<T> (&rows)[N], T& self, const char* action, int frame)
{
    const char* name = action ? action : "";
    bool skipping = false;
    int skippedStep = 0;
    for (const STFrameEventRow<T>& row : rows)
    {
        if (skipping && row.step == skippedStep)
            continue;
        skipping = false;
        if (frame < row.firstFrame || frame > row.lastFrame ||
            !FrameRowNameMatches(row.match, row.action, name))
            continue;
        const bool sounded = PlayFrameRowOutputs(self, row.soundGroup, row.sound, row.effect);
        EFrameFlow flow = sounded ? EFrameFlow::StepDone : EFrameFlow::Next;
        if (row.handler)
            flow = row.handler(self, name, frame);
        if (flow == EFrameFlow::Stop)
            return;
        if (flow == EFrameFlow::StepDone)
        {
            skipping = true;
            skippedStep = row.step;
        }
    }
}

// Which of the two names of an action change a change row looks at.
enum class EActionSide
{
    Old, // the action that ended
    New, // the action that begins
};

template <class T> struct STActionChangeRow
{
    int step;          // as for frame rows: table order, alternatives share a step
    EActionSide side;  //
    EFrameMatch match; //
    const char* action;
    int soundGroup = -1; // an ESoundGroup played at the entity; -1 for none
    EFrameFlow (*handler)(T& self, const char* oldAction, const char* newAction) = nullptr;
};

// Walks the rows for one change of action, as CallFrameEvents walks frame rows.
template <class T, std::size_t N>
void CallActionChangeEvents(const STActionChangeRow<T> (&rows)[N], T& self, const char* oldAction,
                            const char* newAction)
{
    const char* oldName = oldAction ? oldAction : "";
    const char* newName = newAction ? newAction : "";
    bool skipping = false;
    int skippedStep = 0;
    for (const STActionChangeRow<T>& row : rows)
    {
        if (skipping && row.step == skippedStep)
            continue;
        skipping = false;
        if (!FrameRowNameMatches(row.match, row.action,
                                 row.side == EActionSide::Old ? oldName : newName))
            continue;
        const bool sounded = PlayFrameRowOutputs(self, row.soundGroup, nullptr, {});
        EFrameFlow flow = sounded ? EFrameFlow::StepDone : EFrameFlow::Next;
        if (row.handler)
            flow = row.handler(self, oldName, newName);
        if (flow == EFrameFlow::Stop)
            return;
        if (flow == EFrameFlow::StepDone)
        {
            skipping = true;
            skippedStep = row.step;
        }
    }
}

// The short words the row tables are written in; a table's file says
// `using namespace FrameRowWords;`.
namespace FrameRowWords
{
constexpr int ALL = ALL_FRAMES_FIRST;
constexpr int END = ALL_FRAMES_LAST;
constexpr EFrameMatch WHOLE = EFrameMatch::Whole;
constexpr EFrameMatch PART = EFrameMatch::Part;
constexpr EFrameMatch ANY = EFrameMatch::AnyAction;
constexpr EActionSide OLD = EActionSide::Old;
constexpr EActionSide NEW = EActionSide::New;
} // namespace FrameRowWords
