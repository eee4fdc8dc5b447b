// The building blows up, the helicopter close by (see TimeLineBuildingExplodes.h).
#include "story/sequences/TimeLineBuildingExplodes.h"

void CTimeLineBuildingExplodes::Start()
{
    phase = 0;
    exteriorDestroyed = false;
    CTimeLine::Start();
}
