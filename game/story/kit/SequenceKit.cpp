// The sequences' shared steps and look-ups (see SequenceKit.h).
#include "story/kit/SequenceKit.h"

#include "ai/core/AIBase.h"
#include "entities/CharacterEntity.h"
#include "props/Vehicles.h"
#include "shared/Functor.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"
#include "story/cast/Arnold.h"
#include "story/cast/Dick.h"
#include "story/cast/DickZombie.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

namespace
{
constexpr const char* DICK_NAME = "DICK";
constexpr const char* ARNOLD_NAME = "ARNOLD_RIZADI";
constexpr const char* DICK_ZOMBIE_NAME = "DICKZOMBIE";
constexpr const char* HELICOPTER_NAME = "HELICOPTER";
} // namespace

namespace SequenceKit
{
void Face(CBaseEntity& who, const CBaseEntity& target)
{
    CVector3D toward = target.position - who.position;
    toward.y = 0.0f;
    // A target straight above or below also leaves nothing after flattening. Normalizing a zero
    // vector gives no usable direction, so he keeps the one he has.
    if (toward.GetSqrMagnitude() <= 0.0f)
        return;
    toward.Normalize();
    who.SetDirection(toward);
}

void LookAt(CCharacterEntity& who, const CBaseEntity* pTarget, float fSeconds)
{
    // The target is kept by name, not by pointer. A null target clears both the name and the time,
    // whatever time was passed.
    who.lookTargetName = pTarget ? pTarget->name : CKvoString("");
    who.lookTime = pTarget ? fSeconds : 0.0f;
}

void WalkTo(CBaseEntity& who, const CVector3D& point, IFunctor* pThen, int nMode)
{
    if (!who.ai)
    {
        // A caller may rely on the step being gone after this, so it must not use or delete it
        // again. A null step is fine here, as deleting null does nothing.
        delete pThen;
        return;
    }
    who.ai->GoToAndCallback(point, pThen, "", 0.0f, nMode);
}

void SayLine(CCharacterEntity& who, const STSequenceLine& line, IFunctor* pOnEnd)
{
    // The line's speaker field is not read: the caller must pass the entity that matches it.
    who.Say(CKvoString(line.text), CKvoString(line.listener), pOnEnd, false, 0.0f, 0.0f);
}

bool PlaySoundIfPresent(CBaseEntity* pAt, const char* pszName)
{
    return PlaySoundAt(pAt, pszName);
}

CBaseEntity* Named(const char* pszName, bool bIncludeHidden)
{
    return CGameWorld::GetInstance()->FindEntity(pszName, bIncludeHidden);
}

CBaseEntity* NamedOnFloor(CScenario* pFloor, const char* pszName)
{
    // The floor's own name table is searched, not the whole world, and a null floor simply finds
    // nothing.
    auto* pEntry = pFloor ? pFloor->entitiesByName.Find(pszName) : nullptr;
    return pEntry ? pEntry->value : nullptr;
}

CDick* Dick()
{
    // Each call searches afresh and keeps no pointer. Hidden entities are left out by default, so
    // null can also mean that he is hidden.
    return Find<CDick>(DICK_NAME);
}

CDuvidiRoride* Arnold()
{
    return Find<CDuvidiRoride>(ARNOLD_NAME);
}

CDickZombie* DickZombie()
{
    return Find<CDickZombie>(DICK_ZOMBIE_NAME);
}

CHelicopter* Helicopter(bool bIncludeHidden)
{
    return Find<CHelicopter>(HELICOPTER_NAME, bIncludeHidden);
}
} // namespace SequenceKit
