/*
 * Orrin warns Dick; from a late step on the building's doors stay shut.
 */
#pragma once

#include "story/TimeLine.h"

#include <cstdint>

class CTimeLineOrrinWarnsDick : public CTimeLine
{
  public:
    CTimeLineOrrinWarnsDick() : CTimeLine(ETimeLine::OrrinWarnsDick) {}
    void Start() override;

    int32_t phase = 0; // the step reached
};
