/*
 * A clock for CTimer that stands still until a test moves it: 60 ticks a second, so one tick
 * is exactly the float 1/60 s the frame cap uses. A wait of the timer moves it too (by at
 * least one tick), so a capped frame always ends.
 */
#pragma once

#include "shared/Timer.h"

#include <algorithm>
#include <cmath>

class CFakeTimerClock : public ITimerClock
{
  public:
    static constexpr int64_t TICKS_PER_SECOND = 60;

    bool QueryFrequency(int64_t* frequency) override
    {
        *frequency = TICKS_PER_SECOND;
        return true;
    }
    int64_t ReadCounter() override { return counter; }
    void Sleep(double seconds) override
    {
        counter += std::max<int64_t>(1, static_cast<int64_t>(std::ceil(seconds * 60.0)));
    }
    void Advance(int64_t ticks) { counter += ticks; }

    int64_t counter = 0;
};
