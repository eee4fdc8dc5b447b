/*
 * CSyncedAction: a scene of actions played in step by several characters (see the header).
 */
#include "entities/SyncedAction.h"

#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"

namespace
{
// Below this length the half-way direction is taken as no direction at all.
constexpr float MIN_HALFWAY_LENGTH = 0.00001f;

// The answer may be null, and the callers that care about hidden entities test the flag
// themselves.
CBaseEntity* FindVisible(const CKvoString& name)
{
    return CGameWorld::GetInstance()->FindEntity(name.GetText(), false);
}
} // namespace

CSyncedAction::CSyncedAction(const char* pszOwnerName) : ownerName(pszOwnerName) {}

CBaseEntity* CSyncedAction::GetOwner() const
{
    CBaseEntity* pOwner = FindVisible(ownerName);
    return (pOwner && !pOwner->hidden) ? pOwner : nullptr;
}

// Only stores the scene; SetActive(true) starts it from these values. Further participants must be
// added after this call, since it empties the linked list.
void CSyncedAction::Set(const char* pszPartnerName, const char* pszActionName,
                        const CVector3D& vTargetPosition, const CVector3D& vTargetDirection,
                        float fMoveSpeed, float fTurnSpeed, bool bMoves, bool bTurns,
                        int nStartFrame)
{
    partnerName = "";
    linkedNames.Clear();
    partnerName = pszPartnerName;
    AddLinkedName(pszPartnerName);
    actionName = pszActionName;
    targetPosition = vTargetPosition;
    targetDirection = vTargetDirection;
    moveSpeed = fMoveSpeed;
    turnSpeed = fTurnSpeed;
    moves = bMoves;
    turns = bTurns;
    startFrame = nStartFrame;
}

void CSyncedAction::AddLinkedName(const char* pszName)
{
    for (auto* p = linkedNames.GetHead(); p; p = p->next)
        if (KvoCompareNoCase(p->value.GetText(), pszName) == 0)
            return;
    linkedNames.PushBack(CKvoString(pszName));
}

void CSyncedAction::SetActive(bool bActive, bool bForce)
{
    if (active == bActive)
        return;
    // Written before the linked records are visited, so a partner's record that calls back into
    // this one finds it already off and returns.
    active = bActive;
    if (bActive)
    {
        CBaseEntity* pOwner = GetOwner();
        if (!pOwner || !pOwner->actions)
        {
            active = false;
            return;
        }
        CActionController* pActions = pOwner->actions;
        CAction* pAction = pActions->GetAction(actionName.GetText());
        // An action that is already current is not set again; only its time is moved below.
        if (pAction && pAction != pActions->current)
            pActions->SetAction(pAction);
        // Frame 15 starts the action at 15 / 30 = 0.5 seconds.
        if (pActions->current)
            pActions->current->elapsed = static_cast<float>(startFrame) / FRAMES_PER_SECOND;
        return;
    }
    // The linked records switch each other off; one already off ends the recursion.
    const CKvoList<CKvoString> names = linkedNames;
    // The walk uses the copy, so a call below that changes this record's list cannot pull the node
    // from under it.
    for (auto* p = names.GetHead(); p; p = p->next)
    {
        CBaseEntity* pEntity = FindVisible(p->value);
        if (!pEntity || pEntity->hidden)
            continue;
        // The partner's record goes first and walks its own names. With A and B linked to each
        // other, switching A off makes B's record send A to its default action unforced, then B is
        // sent to its own with bForce.
        auto* pCharacter = dynamic_cast<CCharacterEntity*>(pEntity);
        if (pCharacter && pCharacter->syncedAction)
            pCharacter->syncedAction->SetActive(false, false);
        if (pEntity->IsAlive() && pEntity->actions)
            pEntity->actions->PlayDefaultAction(bForce);
    }
}

// Does not test the active flag, so the caller decides when to run it. The early exits clear only
// this record's flag; they neither switch off linked records nor start default actions, as
// SetActive(false) does.
void CSyncedAction::Update(float dt)
{
    if (!CGameWorld::GetInstance()->currentScenario)
    {
        active = false;
        return;
    }
    CBaseEntity* pOwner = GetOwner();
    if (!pOwner)
    {
        active = false;
        return;
    }
    CActionController* pActions = pOwner->actions;
    // An owner without a controller skips the name test and can still be moved and turned.
    if (pActions)
    {
        // The scene ends when the owner's own action changed.
        if (actionName.GetLength() == 0 || !pActions->current ||
            !(pActions->current->name == actionName))
        {
            active = false;
            return;
        }
    }
    // Blends by a share of the distance left, so the slide slows as it nears the target: speed 10
    // with dt 0.02 gives a weight of 0.2.
    if (moves)
        pOwner->SetPositionNow(LerpVector(pOwner->position, targetPosition, moveSpeed * dt));
    if (turns)
    {
        CVector3D vFacing = pOwner->facing;
        vFacing.Normalize();
        // Opposite directions cancel to a zero vector, which has no direction to normalise, hence
        // the length test. Facing (1, 0, 0) with target (0, 0, 1) gives (0.5, 0, 0.5), long enough
        // to be normalised.
        CVector3D vHalfway = (vFacing + targetDirection) / 2.0f;
        if (vHalfway.GetMagnitude() < MIN_HALFWAY_LENGTH)
            vHalfway = targetDirection;
        else
            vHalfway.Normalize();
        CVector3D vNew = LerpVector(vFacing, vHalfway, turnSpeed * dt);
        vNew.Normalize();
        pOwner->FaceDirection(vNew);
        pOwner->heading = vNew;
    }
    // Advanced after the name test, so an action that changes during this call is noticed by the
    // next Update.
    if (pActions)
        pActions->Update(dt);
}

void CSyncedAction::SetFrame(int nFrame)
{
    const float fTime = static_cast<float>(nFrame) / FRAMES_PER_SECOND;
    CBaseEntity* pOwner = GetOwner();
    if (pOwner && pOwner->actions && pOwner->actions->current)
        pOwner->actions->current->elapsed = fTime;
    CKvoList<CCharacterEntity*> linked = GetLinkedEntities();
    // Each character's own current action is moved, whatever its name and whether or not its
    // record is active.
    for (auto* p = linked.GetHead(); p; p = p->next)
        if (p->value->actions && p->value->actions->current)
            p->value->actions->current->elapsed = fTime;
}

CBaseEntity* CSyncedAction::GetPartner() const
{
    // Unlike the owner and linked lookups, this does not filter out a partner whose hidden flag is
    // set.
    return FindVisible(partnerName);
}

CKvoList<CCharacterEntity*> CSyncedAction::GetLinkedEntities() const
{
    CKvoList<CCharacterEntity*> result;
    for (auto* p = linkedNames.GetHead(); p; p = p->next)
    {
        CBaseEntity* pEntity = FindVisible(p->value);
        // The cast of a null pointer is null, so a missing name and an entity that is no character
        // drop out at the same test.
        auto* pCharacter = dynamic_cast<CCharacterEntity*>(pEntity);
        if (pCharacter && !pCharacter->hidden)
            result.PushBack(pCharacter);
    }
    return result;
}
