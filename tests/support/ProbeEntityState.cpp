// A watched entity's own state for probes (see ProbeEntityState.h): a door tells whether it is
// latched, a closable wall (and so a server-room door or a window) its state number, a lift
// the state number of its doors, the helicopter its flight state.
#include "ProbeEntityState.h"

#include "props/Building.h"
#include "props/Vehicles.h"
#include "props/Walls.h"

std::string ProbeEntityState(const CBaseEntity& entity)
{
    if (const auto* pDoor = dynamic_cast<const CDoor*>(&entity))
        return pDoor->latched ? "latched" : "open";
    if (const auto* pWall = dynamic_cast<const CClosableWall*>(&entity))
        return std::to_string(static_cast<int>(pWall->state));
    if (const auto* pHelicopter = dynamic_cast<const CHelicopter*>(&entity))
        return std::to_string(pHelicopter->state);
    if (const auto* pLift = dynamic_cast<const CLift*>(&entity))
        return std::to_string(static_cast<int>(pLift->doorState));
    return "-";
}
