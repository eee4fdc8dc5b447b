/*
 * The outputs every frame-event row may have: sounds at the entity and effects at its bones.
 */
#include "entities/FrameEvents.h"

#include "V7R/IModel.h"
#include "sound/SoundGroupManager.h"
#include "entities/BaseEntity.h"
#include "shared/maths/Matrix4x4.h"
#include "world/GameWorld.h"

#include <cstring>

// The comparisons are case-sensitive, and an AnyAction row must return before them because its
// text is null.
bool FrameRowNameMatches(EFrameMatch match, const char* rowAction, const char* action)
{
    switch (match)
    {
    case EFrameMatch::AnyAction:
        return true;
    case EFrameMatch::Whole:
        return std::strcmp(action, rowAction) == 0;
    case EFrameMatch::Part:
        return std::strstr(action, rowAction) != nullptr;
    }
    return false;
}

bool PlayFrameRowOutputs(CBaseEntity& self, int soundGroup, const char* sound,
                         const STFrameEffect& effect)
{
    // Decided by what the row asks for, before the manager is looked up, so the event walk skips
    // the same alternatives when no sound manager exists.
    const bool sounded = soundGroup >= 0 || sound;
    if (sounded && CSoundGroupManager::HasInstance())
    {
        CSoundGroupManager* pGroups = CSoundGroupManager::GetInstance();
        if (soundGroup >= 0)
            pGroups->PlayGroupSound(soundGroup, &self, false, true, nullptr);
        if (sound)
            pGroups->PlaySound(&self, sound, false, true, nullptr);
    }
    if (effect.id >= 0)
    {
        CVector3D local(effect.x, effect.y, effect.z);
        // Only the bone's translation is added, so its rotation does not turn the offset: a bone
        // at (0, 1, 0) with offset (0, 0.5, 0) gives (0, 1.5, 0). Without a model or bone name the
        // offset counts from the entity's origin.
        if (self.model && effect.bone)
        {
            CMatrix4x4 m;
            m.Identity();
            self.model->GetBoneMatrix(&m, effect.bone);
            local = local + m.GetTranslation();
        }
        CVector3D world;
        self.LocalToWorld(world, local);
        CGameWorld::GetInstance()->SpawnEffect(world, effect.id, effect.scale, nullptr, nullptr,
                                               nullptr);
    }
    // An effect alone answers false, so it does not by itself end the step.
    return sounded;
}
