// The ride in the lift from one floor to another (see TimeLineChangeLevelInLift.h).
#include "story/sequences/TimeLineChangeLevelInLift.h"

#include "story/sequences/FloorRequest.h"

void CTimeLineChangeLevelInLift::Prepare(CLift* pLift, int nFromFloor, int nToFloor)
{
    lift = pLift;
    fromFloor = nFromFloor;
    toFloor = nToFloor;
}

void CTimeLineChangeLevelInLift::Start()
{
    CTimeLine::Start();
    RequestFloorChange(toFloor, true);
}
