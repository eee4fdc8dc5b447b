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
    // The stairs' climb up or down starts it: from their floor to the next one that way.
    void OnSignal(EStorySignal signal, CBaseEntity* pSource) override;
    // Requests the floor change to toFloor; the world performs it at its next update.
    void Start() override;

    int32_t fromFloor = 0;
    int32_t toFloor = 0;
};
