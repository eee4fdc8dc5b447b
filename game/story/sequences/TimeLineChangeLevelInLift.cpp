// The ride in the lift from one floor to another (see TimeLineChangeLevelInLift.h).
#include "story/sequences/TimeLineChangeLevelInLift.h"

#include "story/sequences/FloorRequest.h"

#include "player/Player.h"
#include "props/Building.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

// Turns the floor chosen in the lift into a floor change. RaiseStorySignal delivers the signal
// before it plays the sequence, so Prepare has stored the cabin and both floors when Start
// requests toFloor. A source that is not a lift, or one without a floor, leaves the stored ride
// unchanged.
void CTimeLineChangeLevelInLift::OnSignal(EStorySignal signal, CBaseEntity* pSource)
{
    auto* pLift = dynamic_cast<CLift*>(pSource);
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (signal == EStorySignal::LiftRideChosen && pLift && pLift->floor && pPlayer)
        Prepare(pLift, pLift->floor->floorIndex, pPlayer->selectedFloor);
}

void CTimeLineChangeLevelInLift::Prepare(CLift* pLift, int nFromFloor, int nToFloor)
{
    lift = pLift;
    CGameWorld::GetInstance()->rideCabin = pLift;
    fromFloor = nFromFloor;
    toFloor = nToFloor;
}

void CTimeLineChangeLevelInLift::Start()
{
    CTimeLine::Start();
    RequestFloorChange(toFloor, true);
}
