// The floor-change sequences' request to the world (see FloorRequest.h).
#include "story/sequences/FloorRequest.h"

#include "ai/workers/Pawn.h"
#include "floor/FloorFiles.h"
#include "player/Player.h"
#include "world/GameWorld.h"

void RequestFloorChange(int nFloor, bool bByLift)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->nextFloorRequest = FloorFileName(nFloor);
    pWorld->floorChangeByLift = bByLift;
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
