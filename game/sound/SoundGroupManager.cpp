/*
 * Sound groups: throttled random variants per entity, the listener placement and the
 * distance rule.
 */
#include "sound/SoundGroupManager.h"

#include "sound/ISoundWorld.h"
#include "sound/SoundManager.h"
#include "entities/BaseEntity.h"
#include "shared/Random.h"

namespace
{
// Both limits are squared, 300 * 300 and 64 * 64, so PlayPositioned can compare them with a
// squared distance and needs no square root.
constexpr float CUT_OFF_SQR = 90000.0f;  // 300 units: not heard at all from here on
constexpr float FULL_GAIN_SQR = 4096.0f; // 64 units: full gain within
} // namespace

CSoundGroupManager::CSoundGroupManager() : m_TimeStamps(1001)
{
    // The null entries let GetGroup answer "no group" and make the deletes in CreateGroups
    // harmless on its first run.
    for (CSoundGroup*& group : m_pGroups)
        group = nullptr;
}

CSoundGroupManager::~CSoundGroupManager()
{
    for (CSoundGroup*& group : m_pGroups)
    {
        delete group;
        group = nullptr;
    }
    m_TimeStamps.Clear();
}

// Running this again drops each group's variants, intervals and last play time, and pointers
// handed out earlier by GetGroup dangle. The per-entity stamps are kept.
void CSoundGroupManager::CreateGroups()
{
    for (CSoundGroup*& group : m_pGroups)
    {
        delete group;
        group = new CSoundGroup;
    }
}

CSoundGroup* CSoundGroupManager::GetGroup(int group) const
{
    return group >= 0 && group < SOUND_GROUP_COUNT ? m_pGroups[group] : nullptr;
}

void CSoundGroupManager::AddVariant(int group, const char* fileName)
{
    CSoundGroup* g = GetGroup(group);
    if (!g || !fileName)
        return;
    const unsigned int count = g->m_Variants.GetCount();
    for (unsigned int i = 0; i < count; ++i)
        if (g->m_Variants.At(i) == fileName)
            return;
    g->m_Variants.At(count) = fileName;
}

void CSoundGroupManager::SetIntervals(int group, float entityInterval, float groupInterval)
{
    if (CSoundGroup* g = GetGroup(group))
    {
        g->m_fEntityInterval = entityInterval;
        g->m_fGroupInterval = groupInterval;
    }
}

bool CSoundGroupManager::IsSilenced()
{
    ISoundWorld* world = GetSoundWorld();
    return world->IsFloorChangePending() || world->IsFading();
}

// Picks the listener's place in order: the given listener, the player when on the sounding
// entity's floor, else the camera. The facing follows the camera, except that a given listener
// faces +z.
void CSoundGroupManager::GetListenerFrame(CBaseEntity* listener, CBaseEntity* soundEntity,
                                          CVector3D& position, CVector3D& at)
{
    ISoundWorld* world = GetSoundWorld();
    CVector3D cameraPosition, cameraDirection;
    world->GetCamera(cameraPosition, cameraDirection);
    // OpenAL wants the direction the listener faces. The listener faces the way the camera
    // looks, so left and right on screen are left and right in the ears.
    at = cameraDirection;
    // A zero vector has no direction to normalise, so +z stands in.
    if (at.GetSqrMagnitude() == 0.0f)
        at = CVector3D(0, 0, 1);
    at.Normalize();

    if (listener)
    {
        position = listener->position;
        at = CVector3D(0, 0, 1);
        return;
    }
    CVector3D playerPosition;
    const CScenario* playerFloor = nullptr;
    if (soundEntity && world->GetPlayer(playerPosition, playerFloor) &&
        soundEntity->floor == playerFloor)
    {
        position = playerPosition;
        return;
    }
    position = cameraPosition;
}

bool CSoundGroupManager::PlayPositioned(const char* name, const CVector3D& soundPosition,
                                        const CVector3D& listenerPosition, const CVector3D& at,
                                        bool loop, bool attenuate)
{
    float gain = 1.0f;
    if (attenuate)
    {
        // Height is left out. At 150 units d2 is 22500 and the gain 1 - 0.25 = 0.75; at 64 units
        // it is about 0.954, a small step down from full gain.
        const float dx = soundPosition.x - listenerPosition.x;
        const float dz = soundPosition.z - listenerPosition.z;
        const float d2 = dx * dx + dz * dz;
        if (d2 >= CUT_OFF_SQR)
            return false;
        if (d2 >= FULL_GAIN_SQR)
            gain = 1.0f - d2 / CUT_OFF_SQR;
    }
    CSoundManager* sounds = CSoundManager::GetInstance();
    // OpenAL has one listener for all sources, so this also shifts how sounds already playing are
    // heard. A sound past the cut-off has returned above and leaves the listener alone.
    sounds->SetListener(CVector3D(0, 0, 0), at, listenerPosition, CVector3D(0, 1, 0));
    return sounds->Play(soundPosition, name, gain, loop);
}

bool CSoundGroupManager::PlayGroupSound(int group, CBaseEntity* entity, bool loop, bool attenuate,
                                        CBaseEntity* listener)
{
    if (IsSilenced() || !entity)
        return false;
    CSoundGroup* g = GetGroup(group);
    if (!g)
        return false;

    ISoundWorld* world = GetSoundWorld();
    const float now = float(world->GetSeconds());
    // An elapsed time equal to the interval passes here but fails the entity test below.
    // SoundSecondsSince covers midnight: a stamp of 86399.5 read at 0.5 gives 1 second.
    if (g->m_fGroupInterval > SoundSecondsSince(now, g->m_fLastPlayTime))
        return false;

    const char* entityName = entity->name.GetText();
    if (!entityName)
        return false;
    // Stamps are kept by name, so entities sharing a name share the throttle.
    if (CKvoHashEntry<CSoundGroupTimeStamps>* stamps = m_TimeStamps.Find(entityName))
    {
        float& stamp = stamps->value.m_fTimes[group];
        if (!(g->m_fEntityInterval < SoundSecondsSince(now, stamp)))
            return false;
        // The stamp moves before the variant and the distance are checked, so a play that fails
        // further down still holds this entity back.
        stamp = now;
    }
    else
    {
        CSoundGroupTimeStamps fresh;
        fresh.m_fTimes[group] = now;
        m_TimeStamps.Add(entityName, fresh);
    }

    const unsigned int count = g->m_Variants.GetCount();
    if (count == 0)
        return false;
    // The empty group has returned above, so the modulus is not zero; with 3 variants a draw of 7
    // picks index 1.
    const CKvoString& variant = g->m_Variants.At(unsigned(KvoRand()) % count);
    if (variant.GetLength() == 0)
        return false;

    CVector3D position, at;
    GetListenerFrame(listener, entity, position, at);
    const bool played =
        PlayPositioned(variant.GetText(), entity->position, position, at, loop, attenuate);
    // Only a sound that really started holds the whole group back.
    if (played)
        g->m_fLastPlayTime = now;
    return played;
}

// Unlike PlayGroupSound, this neither reads nor writes a time stamp, so repeated calls are not
// throttled.
bool CSoundGroupManager::PlaySound(CBaseEntity* entity, const char* name, bool loop, bool attenuate,
                                   CBaseEntity* listener)
{
    if (IsSilenced() || !entity || !name)
        return false;
    CVector3D position, at;
    GetListenerFrame(listener, entity, position, at);
    return PlayPositioned(name, entity->position, position, at, loop, attenuate);
}

// With no entity whose floor could be compared, GetListenerFrame puts the listener at the camera
// even when there is a player.
bool CSoundGroupManager::PlayBradExplosion(const CVector3D& position)
{
    if (IsSilenced())
        return false;
    CVector3D listenerPosition, at;
    GetListenerFrame(nullptr, nullptr, listenerPosition, at);
    return PlayPositioned("bradexplosion", position, listenerPosition, at, false, true);
}

bool PlayGroupAt(int group, CBaseEntity* pEntity)
{
    // HasInstance is asked first, so without a manager the answer is false and GetInstance is not
    // reached.
    return CSoundGroupManager::HasInstance() &&
           CSoundGroupManager::GetInstance()->PlayGroupSound(group, pEntity, false, true, nullptr);
}

bool PlaySoundAt(CBaseEntity* pEntity, const char* pszName)
{
    return CSoundGroupManager::HasInstance() &&
           CSoundGroupManager::GetInstance()->PlaySound(pEntity, pszName, false, true, nullptr);
}
