// The floor-change sequences' request to the world (see FloorRequest.h).
#include "story/sequences/FloorRequest.h"

#include "floor/FloorFiles.h"
#include "world/GameWorld.h"

void RequestFloorChange(int nFloor, bool bByLift)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->nextFloorRequest = FloorFileName(nFloor);
    pWorld->floorChangeByLift = bByLift;
}
