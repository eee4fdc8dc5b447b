/*
 * Jamming a desk leg into the blockable window; its steps watch the window's shutter.
 */
#pragma once

#include "story/TimeLine.h"

class CTimeLineBlockWindow : public CTimeLine
{
  public:
    // The shutter swing at or below which the player may start to place the leg, while the
    // shutter is falling and while it is rising.
    static constexpr float PLACE_SWING_FALLING = 0.5f;
    static constexpr float PLACE_SWING_RISING = 0.15f;

    CTimeLineBlockWindow() : CTimeLine(ETimeLine::BlockWindow) {}

    bool legPlacingStarted = false;
};
