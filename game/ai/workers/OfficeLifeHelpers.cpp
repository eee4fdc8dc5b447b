// What the office worker's daily behaviours share (see OfficeLifeHelpers.h).
#include "ai/workers/OfficeLifeHelpers.h"

#include "ai/core/AIBase.h"
#include "ai/workers/TakeDecisionBehaviour.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "floor/Quad.h"
#include "floor/Scenario.h"
#include "world/GameWorld.h"
#include "shared/maths/MathHelpers.h"

#include <strings.h>

namespace OfficeLife
{
// A timer below zero is switched off: it is left alone and never reports true. Reaching zero is
// clamped, so 0.25 less 0.5 gives exactly 0 and the comparison holds. It then stays true at every
// call until the caller reloads the timer.
bool CountDown(float& timer, float dt)
{
    if (timer >= 0.0f)
    {
        timer -= dt;
        if (timer < 0.0f)
            timer = 0.0f;
    }
    return timer == 0.0f;
}

// Reloads with the full interval and drops any overshoot, so a long frame gives one step, not
// several.
bool StepDue(float& timer, float interval, float dt)
{
    if (!CountDown(timer, dt))
        return false;
    timer = interval;
    return true;
}

// Null without a controller, without an owner, or when the owner is no character.
CCharacterEntity* OwnerCharacter(const CAIBase* pController)
{
    return pController ? dynamic_cast<CCharacterEntity*>(pController->owner) : nullptr;
}

CBaseEntity* FindLive(const CKvoString& name)
{
    if (name.GetLength() == 0)
        return nullptr;
    CBaseEntity* pEntity = CGameWorld::GetInstance()->FindEntity(name.GetText(), false);
    return pEntity && !pEntity->killed && !pEntity->hidden ? pEntity : nullptr;
}

// Also finds an entity still waiting in the world's pending list, where names are compared without
// regard to case.
CBaseEntity* FindLiveOrPending(const CKvoString& name)
{
    if (CBaseEntity* pEntity = FindLive(name))
        return pEntity;
    if (name.GetLength() == 0)
        return nullptr;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    for (auto* pNode = pWorld->pendingEntities.GetHead(); pNode; pNode = pNode->next)
        if (!pNode->value->hidden && !pNode->value->killed &&
            strcasecmp(pNode->value->name.GetText(), name.GetText()) == 0)
            return pNode->value;
    return nullptr;
}

// Wipes the user whoever that is, so the name must be one the caller has claimed himself. The name
// is emptied even when the object is gone, which makes a second call harmless.
void Release(CKvoString& name)
{
    if (name.GetLength() == 0)
        return;
    if (CBaseEntity* pObject = CGameWorld::GetInstance()->FindEntity(name.GetText(), true))
        pObject->userName = "";
    name = "";
}

bool HoldsDrink(const CCharacterEntity* pCharacter)
{
    return CAITakeDecisionBehaviour::Holds(pCharacter, CAITakeDecisionBehaviour::DRINKS);
}

bool HoldsChair(const CCharacterEntity* pCharacter)
{
    return CAITakeDecisionBehaviour::Holds(pCharacter, CAITakeDecisionBehaviour::CHAIRS);
}

bool HoldsNothing(const CCharacterEntity* pCharacter)
{
    return pCharacter && pCharacter->GetHeldItemName()[0] == '\0';
}

bool IsPanic(const CScenario* pFloor)
{
    // One zombie or agent on the floor is enough; no floor means no panic.
    return pFloor && (pFloor->zombiesByName.GetCount() > 0 || pFloor->agentsByName.GetCount() > 0);
}

void PlayIfNotCurrent(CBaseEntity* pEntity, const char* pszAction)
{
    if (!pEntity || !pEntity->actions)
        return;
    CActionController& actions = *pEntity->actions;
    CAction* pAction = actions.GetAction(pszAction);
    // An action already running isn't restarted, and an unknown name changes nothing.
    if (pAction && actions.current != pAction)
        actions.SetAction(pAction);
}

void PlayDefault(CBaseEntity* pEntity)
{
    if (pEntity && pEntity->actions)
        PlayIfNotCurrent(pEntity, pEntity->actions->defaultName.GetText());
}

void Face(CBaseEntity* pOwner, const CVector3D& point)
{
    if (!pOwner)
        return;
    const CVector3D d = FlatUnit(point - pOwner->position);
    // Standing right on the point gives no direction, so he keeps the one he has.
    if (d.GetSqrMagnitude() == 0.0f)
        return;
    // The move input is set along with the facing, not the facing alone.
    pOwner->moveInput = d;
    pOwner->SetDirection(d);
}
} // namespace OfficeLife
