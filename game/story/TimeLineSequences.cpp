// The hooks of the sequences called by type, and the floor changes (see TimeLineSequences.h).
#include "story/TimeLineSequences.h"

#include "entities/BaseEntity.h"
#include "shared/Timer.h"
#include "world/GameWorld.h"

#include <cstdio>

namespace
{
constexpr int FLOOR_COUNT = 8;

void RequestFloor(int nFloor, bool bByLift)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->nextFloorRequest = FloorFileName(nFloor);
    pWorld->floorChangeByLift = bByLift;
}
} // namespace

CKvoString FloorFileName(int nFloor)
{
    if (nFloor < 0 || nFloor >= FLOOR_COUNT)
        return CKvoString("");
    char szName[16];
    std::snprintf(szName, sizeof(szName), "floor%d.ssd", nFloor);
    return CKvoString(szName);
}

void CTimeLineConvinceBrad::OnZombieDelivered(CBaseEntity* pZombie)
{
    ++zombiesDelivered;
    deliveredZombieName = pZombie ? pZombie->name.GetText() : "";
}

void CTimeLineDickToLift::FollowPlayer()
{
    const float clock = CTimer::GetInstance().m_fClock;
    if (clock - lastFollowClock < FOLLOW_INTERVAL_CLOCK)
        return;
    lastFollowClock = clock;
    ++followRequests;
}

void CTimeLineChangeLevel::Start()
{
    CTimeLine::Start();
    RequestFloor(toFloor, false);
}

void CTimeLineChangeLevelInLift::Prepare(CLift* pLift, int nFromFloor, int nToFloor)
{
    lift = pLift;
    fromFloor = nFromFloor;
    toFloor = nToFloor;
}

void CTimeLineChangeLevelInLift::Start()
{
    CTimeLine::Start();
    RequestFloor(toFloor, true);
}

void CTimeLineOrrinWarnsDick::Start()
{
    phase = 0;
    CTimeLine::Start();
}

void CTimeLineBuildingExplodes::Start()
{
    phase = 0;
    exteriorDestroyed = false;
    CTimeLine::Start();
}

void CTimeLineFinal::Start()
{
    phase = 0;
    CTimeLine::Start();
}
