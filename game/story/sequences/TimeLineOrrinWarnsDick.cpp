// Orrin warns Dick; from a late step on the building's doors stay shut (see
// TimeLineOrrinWarnsDick.h).
#include "story/sequences/TimeLineOrrinWarnsDick.h"

void CTimeLineOrrinWarnsDick::Start()
{
    phase = 0;
    CTimeLine::Start();
}
