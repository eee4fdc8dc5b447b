/*
 * An office worker who walks into a latched door opens it himself: he turns to its handle,
 * plays the door's use action and, at the action's frame 6, uses the door (which swings away
 * from him). The frame's row is a handler of its own so that the worker's frame-event table
 * can hold it.
 */
#include "ai/Pawn.h"

#include "entities/ActionController.h"
#include "entities/FrameEvents.h"
#include "entities/SyncedAction.h"
#include "props/Building.h"

namespace
{
// Where the worker reaches for the door, in the door's model space.
const CVector3D DOOR_HANDLE(20.0f, 0.0f, 0.0f);
constexpr int USE_FRAME = 6;

const STFrameEventRow<CPawn> DOOR_USE_ROWS[] = {
    {0,
     EFrameMatch::Part,
     "interact",
     USE_FRAME,
     USE_FRAME,
     -1,
     nullptr,
     {},
     &CPawn::UseTargetAtFrame},
};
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

EFrameFlow CPawn::UseTargetAtFrame(CPawn& self, const char*, int)
{
    if (CBaseEntity* pTarget = self.GetTarget())
        pTarget->InteractBy(&self);
    self.targetName = "";
    return EFrameFlow::Next;
}

void CPawn::OnActionFrame(const char* pszAction, int nFrame)
{
    CCharacterEntity::OnActionFrame(pszAction, nFrame);
    CallFrameEvents(DOOR_USE_ROWS, *this, pszAction, nFrame);
}
