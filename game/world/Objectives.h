/*
 * The objective of a story state on a floor: a hint text ("|" marks the highlighted words)
 * with its seconds, or a timeline to start instead, or nothing.
 */
#pragma once

#include "story/TimeLine.h"

struct STObjective
{
    static constexpr float DEFAULT_SECONDS = 5.0f;

    const char* text = nullptr; // null: no hint
    float seconds = DEFAULT_SECONDS;
    bool startsTimeLine = false; // timeLine starts instead of a hint
    ETimeLine timeLine = ETimeLine::Intro;
};

// The counters of the story that two states read: the zombie Brad still to deal with (state
// 9), and how often the state-13 objective was shown on the fifth floor, this time included.
struct STObjectiveCounters
{
    int bradZombies = 0;
    int zombieDickShown = 0;
};

// Floor file names compare ignoring letter case.
STObjective ChooseObjective(const char* pszFloorFile, int storyState,
                            const STObjectiveCounters& counters);
