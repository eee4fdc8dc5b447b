// The walk over frame-event rows: which rows act on a frame of an action, in table order, and
// how a row ends its step or the whole frame.
#include "entities/FrameEvents.h"

#include "TestReset.h"
#include "sound/SoundGroups.h"
#include "entities/BaseEntity.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string g_log;

template <char TAG, EFrameFlow FLOW> EFrameFlow Note(CBaseEntity&, const char*, int)
{
    g_log += TAG;
    return FLOW;
}

constexpr EFrameMatch WHOLE = EFrameMatch::Whole;
constexpr EFrameMatch PART = EFrameMatch::Part;
constexpr EFrameMatch ANY = EFrameMatch::AnyAction;
constexpr int ALL = ALL_FRAMES_FIRST;
constexpr int END = ALL_FRAMES_LAST;

const STFrameEventRow<CBaseEntity> ROWS[] = {
    {1, WHOLE, "walk", 5, 5, -1, nullptr, {}, &Note<'A', EFrameFlow::Next>},
    {1, PART, "alk", 5, 7, -1, nullptr, {}, &Note<'B', EFrameFlow::StepDone>},
    {1, PART, "walk", ALL, END, -1, nullptr, {}, &Note<'C', EFrameFlow::Next>},
    {2, ANY, nullptr, ALL, END, -1, nullptr, {}, &Note<'D', EFrameFlow::Next>},
    {3, WHOLE, "stop", ALL, END, -1, nullptr, {}, &Note<'S', EFrameFlow::Stop>},
    // A sound row is one of its step's alternatives: once it sounds the step is over.
    {4, WHOLE, "walk", 9, 9, SOUND_GROUP_FOOTSTEPS},
    {4, PART, "walk", 9, 9, -1, nullptr, {}, &Note<'F', EFrameFlow::Next>},
    {5, ANY, nullptr, ALL, END, -1, nullptr, {}, &Note<'E', EFrameFlow::Next>},
};

struct STFrameCase
{
    const char* action;
    int frame;
    const char* acted;
};

TEST(FrameEventsTest, RowsActInOrderAndSteerTheWalk)
{
    const STFrameCase cases[] = {
        {"walk", 5, "ABDE"},    // whole and part names; a step ended by B skips C
        {"walk", 4, "CDE"},     // outside B's frames C acts
        {"walk", 8, "CDE"},     // and after them
        {"talk", 6, "BDE"},     // "alk" anywhere in the name
        {"walkfast", 5, "BDE"}, // not the whole name "walk": A stays quiet
        {"stop", 1, "DS"},      // a stop ends the frame
        {nullptr, 0, "DE"},     // no action at all: only the rows for every action
        {"walk", 9, "CDE"},     // the footstep ends step 4 before F
    };
    {
        CBaseEntity entity;
        for (const STFrameCase& c : cases)
        {
            g_log.clear();
            CallFrameEvents(ROWS, entity, c.action, c.frame);
            EXPECT_EQ(g_log, c.acted) << (c.action ? c.action : "(none)") << " frame " << c.frame;
        }
    }
    ResetGameSingletons();
}
} // namespace
