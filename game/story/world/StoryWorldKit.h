/*
 * What the scripted world changes share: the look-up of an entity by name (visible ones, then
 * those still waiting to be added), the "ensure" rule (made only when the name is missing), a
 * plain creation with rotation (0, 0, 0), a kill of whatever bears a name, a character's
 * action switched only when it has it, and the story's uniform draw in 0..1.
 */
#pragma once

#include "shared/maths/Vector3D.h"

class CActionController;
class CBaseEntity;
class CScenario;

namespace StoryWorldKit
{
// The entity of that name, visible or waiting to be added; null when there is none.
CBaseEntity* Find(const char* pszName);
template <class T> T* FindAs(const char* pszName)
{
    return dynamic_cast<T*>(Find(pszName));
}
// A new entity of the type at the position, rotation (0, 0, 0), on the floor (null: the
// current one); given the name when one is passed. Null when the factory makes nothing.
CBaseEntity* Create(const char* pszType, const CVector3D& position, const char* pszName = nullptr,
                    CScenario* pFloor = nullptr);
// The entity of that name; made by Create only when there is none.
CBaseEntity* Ensure(const char* pszName, const char* pszType, const CVector3D& position,
                    CScenario* pFloor = nullptr);
// Kills the entity of that name when there is one.
void KillIfExists(const char* pszName);
// Switches to the action when the entity has it and it is not already current.
void SwitchAction(CBaseEntity* pEntity, const char* pszAction);
// (rand & 0x7FFF) / 32767: the story's uniform draw in 0..1.
float Draw01();
} // namespace StoryWorldKit
