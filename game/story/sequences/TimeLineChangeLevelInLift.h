/*
 * The ride in the lift from one floor to another.
 */
#pragma once

#include "story/TimeLine.h"

#include <cstdint>

class CLift;

class CTimeLineChangeLevelInLift : public CTimeLine
{
  public:
    CTimeLineChangeLevelInLift() : CTimeLine(ETimeLine::ChangeLevelInLift) {}
    // The floor chosen in the closed cabin starts it: from the lift's floor to the chosen one.
    void OnSignal(EStorySignal signal, CBaseEntity* pSource) override;
    // Sets up the ride before the sequence is played; the world keeps the cabin it leaves
    // from, where the lift on the new floor looks for it.
    virtual void Prepare(CLift* pLift, int nFromFloor, int nToFloor);
    // Requests the floor change by lift to toFloor.
    void Start() override;

    CLift* lift = nullptr; // not owned
    int32_t fromFloor = 0;
    int32_t toFloor = 0;
};
