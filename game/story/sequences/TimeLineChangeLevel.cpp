// The stairs: the floor change from one floor number to another (see TimeLineChangeLevel.h).
#include "story/sequences/TimeLineChangeLevel.h"

#include "story/sequences/FloorRequest.h"

#include "entities/BaseEntity.h"
#include "floor/Scenario.h"

void CTimeLineChangeLevel::OnSignal(EStorySignal signal, CBaseEntity* pSource)
{
    const bool up = signal == EStorySignal::StairsClimbedUp;
    if ((!up && signal != EStorySignal::StairsClimbedDown) || !pSource || !pSource->floor)
        return;
    fromFloor = pSource->floor->floorIndex;
    toFloor = fromFloor + (up ? 1 : -1);
}

void CTimeLineChangeLevel::Start()
{
    CTimeLine::Start();
    RequestFloorChange(toFloor, false);
}
