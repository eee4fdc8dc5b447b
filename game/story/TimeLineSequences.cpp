// The hooks of the sequences called by type, and the floor changes (see TimeLineSequences.h).
#include "story/TimeLineSequences.h"

#include "ai/Pawn.h"
#include "entities/BaseEntity.h"
#include "player/Player.h"
#include "shared/Timer.h"
#include "world/GameWorld.h"

#include <cstdio>

namespace
{
void RequestFloor(int nFloor, bool bByLift)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->nextFloorRequest = FloorFileName(nFloor);
    pWorld->floorChangeByLift = bByLift;
    // The two flags are set as opposites, so a request by stairs also clears a lift flag left by
    // an earlier request.
    pWorld->floorChangeByStairs = !bByLift;
    // The player goes along, with his team and whom he carries.
    if (CPlayer* pPlayer = pWorld->player)
    {
        pWorld->AddFloorTraveller(pPlayer);
        for (auto* pNode = pPlayer->teamMates.GetHead(); pNode; pNode = pNode->next)
            pWorld->AddFloorTraveller(pNode->value);
        if (pPlayer->carriedCharacter)
            pWorld->AddFloorTraveller(pPlayer->carriedCharacter);
    }
}
} // namespace

void CTimeLineConvinceBrad::OnZombieDelivered(CBaseEntity* pZombie)
{
    // A null zombie still counts as a delivery; only the name is missing.
    ++zombiesDelivered;
    deliveredZombieName = pZombie ? pZombie->name.GetText() : "";
}

void CTimeLineDickToLift::FollowPlayer()
{
    const float clock = CTimer::GetInstance().m_fClock;
    // A dropped request leaves lastFollowClock alone, so steady calls still count about once a
    // second: after one at 10.0, a call at 10.6 is dropped and one at 11.0 counts.
    if (clock - lastFollowClock < FOLLOW_INTERVAL_CLOCK)
        return;
    lastFollowClock = clock;
    ++followRequests;
}

void CTimeLineChangeLevel::Start()
{
    CTimeLine::Start();
    // toFloor is read here, so the caller must set it before playing the sequence.
    RequestFloor(toFloor, false);
}

void CTimeLineUseVendingMachine::Prepare(CBaseEntity* pMachine, const CKvoString& actionName)
{
    m_machine = pMachine;
    m_actionName = actionName;
    ++prepareCalls;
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
    // Reset before the base Start, because that calls BuildEvents, which must find the sequence at
    // its first step.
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
