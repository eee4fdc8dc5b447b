// The default bodies of the behaviour slots that do something (see AIBehaviour.h).
#include "ai/core/AIBehaviour.h"

#include "ai/core/AIBase.h"
#include "entities/BaseEntity.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

bool CAIBehaviour::RepathAfterStuck()
{
    // True here means there is nothing more to do, which spares the callers a TakeDecision on a
    // null controller.
    if (!controller || !controller->owner)
        return true;
    CBaseEntity* pOwner = controller->owner;
    pOwner->moveSpeed = 0.0f;
    if (CScenario* pFloor = controller->GetFloor())
    {
        CTile* pTile = pFloor->GetTileAt(pOwner->position);
        // Only x and z move to the tile centre and the height is kept; on a closed tile the owner
        // stays where he is.
        if (pTile && !pTile->closed)
            pOwner->SetPosition(CVector3D(pTile->centre.x, pOwner->position.y, pTile->centre.z));
    }
    // Copied by value, since the waypoint it comes from may be freed while the new path is
    // planned. Without waypoints the goal is the owner's own position.
    const CVector3D destination = controller->waypoints.GetTail()
                                      ? controller->waypoints.GetTail()->value.position
                                      : pOwner->position;
    pathOk = controller->RepathAvoidingCurrent(destination);
    if (pathOk)
        return true;
    controller->ClearPath();
    return false;
}

void CAIBehaviour::OnStuck()
{
    if (!RepathAfterStuck())
        controller->TakeDecision();
}

void CAIBehaviour::StartOverAfterStuck()
{
    if (!controller || !controller->owner)
        return;
    controller->ClearPath();
    controller->SnapToWalkableTile();
    controller->owner->moveSpeed = 0.0f;
    // Called directly because SetBehaviour ignores a request for the type already running.
    Enter();
}

void CAIBehaviour::OnEnemySeen(CBaseEntity* pEntity)
{
    if (controller)
        controller->OnEnemySeen(pEntity);
}
