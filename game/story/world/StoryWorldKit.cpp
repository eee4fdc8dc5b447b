// The world changes' shared look-ups and creations (see StoryWorldKit.h).
#include "story/world/StoryWorldKit.h"

#include "entities/ActionController.h"
#include "entities/BaseEntity.h"
#include "shared/Random.h"
#include "world/GameWorld.h"

namespace StoryWorldKit
{
CBaseEntity* Find(const char* pszName)
{
    return CGameWorld::GetInstance()->FindEntity(pszName, false);
}

CBaseEntity* Create(const char* pszType, const CVector3D& position, const char* pszName,
                    CScenario* pFloor)
{
    const CVector3D rotation(0.0f, 0.0f, 0.0f);
    CBaseEntity* pEntity =
        CGameWorld::GetInstance()->CreateEntity(pszType, &position, &rotation, pFloor);
    // Assigned only after CreateEntity has returned, so nothing during creation can rely on this
    // name. With a null name the entity keeps whatever creation gave it.
    if (pEntity && pszName)
        pEntity->name = pszName;
    return pEntity;
}

CBaseEntity* Ensure(const char* pszName, const char* pszType, const CVector3D& position,
                    CScenario* pFloor)
{
    // A found entity is returned as it stands: the type, position and floor asked for are not
    // applied to it.
    if (CBaseEntity* pFound = Find(pszName))
        return pFound;
    return Create(pszType, position, pszName, pFloor);
}

void KillIfExists(const char* pszName)
{
    if (CBaseEntity* pEntity = Find(pszName))
        pEntity->Kill();
}

void SwitchAction(CBaseEntity* pEntity, const char* pszAction)
{
    if (!pEntity || !pEntity->actions)
        return;
    CAction* pAction = pEntity->actions->GetAction(pszAction);
    if (pAction && pEntity->actions->current != pAction)
        pEntity->actions->SetAction(pAction);
}

float Draw01()
{
    // Converted to float before dividing, as an integer division would give 0 for all but the top
    // draw. A draw of 16384 out of 32767 gives about 0.5; both 0 and 1 can come out.
    return static_cast<float>(KvoRand()) / static_cast<float>(KVO_RAND_MAX);
}
} // namespace StoryWorldKit
