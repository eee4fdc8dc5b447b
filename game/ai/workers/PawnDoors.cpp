/*
 * An office worker who walks into a latched door opens it himself: he turns to its handle,
 * plays the door's use action and, at the action's frame 6, uses the door (which swings away
 * from him; the worker's frame-event table holds that row).
 */
#include "ai/workers/Pawn.h"

#include "entities/ActionController.h"
#include "entities/SyncedAction.h"
#include "props/Building.h"

namespace
{
// Where the worker reaches for the door, in the door's model space.
const CVector3D DOOR_HANDLE(20.0f, 0.0f, 0.0f);
} // namespace

void CPawn::OnBlockedByDoor(CBaseEntity* pDoorEntity)
{
    auto* pDoor = dynamic_cast<CDoor*>(pDoorEntity);
    if (!pDoor || (syncedAction && syncedAction->active) || !pDoor->latched)
        return;
    targetName = pDoor->name;

    CVector3D handle;
    pDoor->LocalToWorld(handle, DOOR_HANDLE);
    CVector3D toHandle(handle.x - position.x, 0.0f, handle.z - position.z);
    if (toHandle.GetMagnitude() > 0.0f)
    {
        toHandle.Normalize();
        heading = toHandle;
        SetDirection(toHandle);
    }

    if (!actions)
        return;
    const CKvoString use = pDoor->GetInteractAction(this);
    CAction* pUse = use.GetLength() > 0 ? actions->GetAction(use.GetText()) : nullptr;
    if (pUse && actions->current != pUse)
        actions->SetAction(pUse);
}
