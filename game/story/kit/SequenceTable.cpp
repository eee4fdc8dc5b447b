// The sequence table (see SequenceTable.h).
#include "story/kit/SequenceTable.h"

#include "story/sequences/TimeLineBlockWindow.h"
#include "story/sequences/TimeLineBuildingExplodes.h"
#include "story/sequences/TimeLineChangeLevel.h"
#include "story/sequences/TimeLineChangeLevelInLift.h"
#include "story/sequences/TimeLineConvinceBrad.h"
#include "story/sequences/TimeLineDickToLift.h"
#include "story/sequences/TimeLineFinal.h"
#include "story/sequences/TimeLineHelicopterArnold.h"
#include "story/sequences/TimeLineHelicopterHit.h"
#include "story/sequences/TimeLineOrrinWarnsDick.h"
#include "story/sequences/TimeLineUseVendingMachine.h"

namespace
{
// Ties a sequence id to the class that plays it and to the signals that start it. Each filled row
// stores a pointer to an instance of this template, so MakeSequence goes from the id through a
// linear search to the row's maker. RaiseStorySignal walks the same rows through SequenceRows to
// find what a signal starts.
template <class T> CTimeLine* Make()
{
    return new T;
}

using Signal = EStorySignal;

// Rows beyond the listed ones are zeroed by the language, which gives them a null maker and an
// empty signal mask.
const STSequenceRow SEQUENCE_ROWS[TIMELINE_COUNT] = {
    {ETimeLine::UseVendingMachine, &Make<CTimeLineUseVendingMachine>,
     StorySignalBit(Signal::VendingMachineUsed)},
    {ETimeLine::DickToLift, &Make<CTimeLineDickToLift>, 0},
    {ETimeLine::OrrinWarnsDick, &Make<CTimeLineOrrinWarnsDick>, 0},
    {ETimeLine::ChangeLevel, &Make<CTimeLineChangeLevel>,
     StorySignalBit(Signal::StairsClimbedUp) | StorySignalBit(Signal::StairsClimbedDown)},
    {ETimeLine::ChangeLevelInLift, &Make<CTimeLineChangeLevelInLift>,
     StorySignalBit(Signal::LiftRideChosen)},
    {ETimeLine::HelicopterArnold, &Make<CTimeLineHelicopterArnold>, 0},
    {ETimeLine::BuildingExplodes, &Make<CTimeLineBuildingExplodes>, 0},
    {ETimeLine::HelicopterHit, &Make<CTimeLineHelicopterHit>, 0},
    {ETimeLine::ConvinceBrad, &Make<CTimeLineConvinceBrad>, 0},
    {ETimeLine::BlockWindow, &Make<CTimeLineBlockWindow>, 0},
    {ETimeLine::Final, &Make<CTimeLineFinal>, 0},
};
} // namespace

const STSequenceRow* SequenceRows()
{
    return SEQUENCE_ROWS;
}

const STSequenceRow* FindSequenceRow(ETimeLine id)
{
    // The maker is tested because a zeroed row also carries the id of value 0; without the test, a
    // search for that id could return an empty row and MakeSequence would call a null pointer.
    for (const STSequenceRow& row : SEQUENCE_ROWS)
        if (row.make && row.id == id)
            return &row;
    return nullptr;
}

CTimeLine* MakeSequence(ETimeLine id)
{
    const STSequenceRow* pRow = FindSequenceRow(id);
    return pRow ? pRow->make() : new CTimeLine(id);
}
