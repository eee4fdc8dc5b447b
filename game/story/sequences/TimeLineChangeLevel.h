/*
 * The stairs: the floor change from one floor number to another.
 */
#pragma once

#include "story/TimeLine.h"

#include <cstdint>

class CTimeLineChangeLevel : public CTimeLine
{
  public:
    CTimeLineChangeLevel() : CTimeLine(ETimeLine::ChangeLevel) {}
    // Requests the floor change to toFloor; the world performs it at its next update.
    void Start() override;

    int32_t fromFloor = 0;
    int32_t toFloor = 0;
};
