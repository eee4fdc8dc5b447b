/*
 * Small pieces the office worker's daily behaviours share: countdowns that stop at 0, the
 * owner as a character, looking up and releasing the objects they claim, what the hands hold,
 * panic on the floor, the wall test between two points and playing an action once.
 */
#pragma once

#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

class CAIBase;
class CBaseEntity;
class CCharacterEntity;
class CScenario;

namespace OfficeLife
{
// Counts the timer down by dt while it is not negative, stopping at 0; true when it is 0.
bool CountDown(float& timer, float dt);
// The same for a stepping timer: when it reaches 0 it starts again at the interval and answers
// true (the step is due).
bool StepDue(float& timer, float interval, float dt);
CCharacterEntity* OwnerCharacter(const CAIBase* pController);
// The entity of that name when it is on the world's list, shown and not killed; else null.
CBaseEntity* FindLive(const CKvoString& name);
// The same, or else one made and still waiting to join the world.
CBaseEntity* FindLiveOrPending(const CKvoString& name);
// Gives the named object's claim back (its user name emptied) and forgets the name.
void Release(CKvoString& name);
// The owner holds a drink ("can1", "can2", "cup"), a chair, or nothing at all.
bool HoldsDrink(const CCharacterEntity* pCharacter);
bool HoldsChair(const CCharacterEntity* pCharacter);
bool HoldsNothing(const CCharacterEntity* pCharacter);
// The floor holds zombies or agents: nobody goes about his business.
bool IsPanic(const CScenario* pFloor);
// Plays the action when the entity has it and it is not current (no priority rule).
void PlayIfNotCurrent(CBaseEntity* pEntity, const char* pszAction);
// Back to the entity's default action when that is not current.
void PlayDefault(CBaseEntity* pEntity);
// Turns the owner (movement wish and facing) toward a point.
void Face(CBaseEntity* pOwner, const CVector3D& point);
} // namespace OfficeLife
