/*
 * Arnold's helicopter lands; the briefing follows. Until the story code gives it its steps, it
 * counts the landings.
 */
#pragma once

#include "story/TimeLine.h"

#include <cstdint>

class CTimeLineHelicopterArnold : public CTimeLine
{
  public:
    CTimeLineHelicopterArnold() : CTimeLine(ETimeLine::HelicopterArnold) {}
    // It waits for the helicopter's landing.
    void OnSignal(EStorySignal signal, CBaseEntity*) override
    {
        if (signal == EStorySignal::HelicopterLanded)
            OnHelicopterLanded();
    }
    // The helicopter finished landing during this sequence: the briefing follows.
    virtual void OnHelicopterLanded() { ++landings; }

    int32_t landings = 0;
};
