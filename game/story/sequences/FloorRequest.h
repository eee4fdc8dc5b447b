// The floor-change sequences' request to the world, performed at its next update.
#pragma once

void RequestFloorChange(int nFloor, bool bByLift);
