/*
 * The sequence table: one {id, maker} row a sequence with a class of its own, and the signals
 * that start it. A new sequence adds its row and its class, nothing else; an id without a row
 * is a plain CTimeLine. The table has room for all 48.
 */
#pragma once

#include "story/TimeLine.h"

#include <cstdint>

struct STSequenceRow
{
    ETimeLine id;
    CTimeLine* (*make)(); // null: an empty row
    uint32_t startedBy;   // StorySignalBit of each signal that starts it; 0 for none
};

// The rows, TIMELINE_COUNT of them; the empty ones have no maker.
const STSequenceRow* SequenceRows();
// The row of that id, or null when the id has none.
const STSequenceRow* FindSequenceRow(ETimeLine id);
// The row's sequence, or a plain one for an id without a row.
CTimeLine* MakeSequence(ETimeLine id);
