// The stairs: the floor change from one floor number to another (see TimeLineChangeLevel.h).
#include "story/sequences/TimeLineChangeLevel.h"

#include "story/sequences/FloorRequest.h"

void CTimeLineChangeLevel::Start()
{
    CTimeLine::Start();
    RequestFloorChange(toFloor, false);
}
