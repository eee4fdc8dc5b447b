// Dick follows the player to the lift (see TimeLineDickToLift.h).
#include "story/sequences/TimeLineDickToLift.h"

#include "shared/Timer.h"

void CTimeLineDickToLift::FollowPlayer()
{
    const float clock = CTimer::GetInstance().m_fClock;
    if (clock - lastFollowClock < FOLLOW_INTERVAL_CLOCK)
        return;
    lastFollowClock = clock;
    ++followRequests;
}
