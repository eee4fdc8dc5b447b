/*
 * CSoundGroupManager: the noises entities make. A group is a numbered set of interchangeable
 * WAV variants; a play picks one at random, is refused while the group sounded too recently
 * (by anybody) or the same entity played it too recently, places the listener and plays the
 * variant at the entity through the sound manager, softer with horizontal distance and not at
 * all from 300 units on. Nothing plays during a fade or while a floor change is pending.
 */
#pragma once

#include "sound/SoundGroups.h"
#include "shared/KvoHash.h"
#include "shared/KvoString.h"
#include "shared/KvoVector.h"
#include "shared/Singleton.h"
#include "shared/maths/Vector3D.h"

class CBaseEntity;

struct CSoundGroup
{
    float m_fEntityInterval = 0.2f; // least time between two plays by one entity (must exceed)
    float m_fGroupInterval = 0.2f;  // least time between two plays by anybody (at least this)
    float m_fLastPlayTime = 0.0f;
    CKvoVector<CKvoString> m_Variants;
};

// When one entity last played each group.
struct CSoundGroupTimeStamps
{
    float m_fTimes[SOUND_GROUP_COUNT] = {};
};

class CSoundGroupManager : public ISingleton<CSoundGroupManager>
{
  public:
    CSoundGroupManager();
    ~CSoundGroupManager();

    void CreateGroups();
    // Appends a variant unless the group already holds that name (case ignored).
    void AddVariant(int group, const char* fileName);
    void SetIntervals(int group, float entityInterval, float groupInterval);

    bool PlayGroupSound(int group, CBaseEntity* entity, bool loop, bool attenuate,
                        CBaseEntity* listener);
    bool PlaySound(CBaseEntity* entity, const char* name, bool loop, bool attenuate,
                   CBaseEntity* listener);
    bool PlayBradExplosion(const CVector3D& position);

    // Null for an index outside 0..53 or before CreateGroups.
    CSoundGroup* GetGroup(int group) const;
    CKvoHash<CSoundGroupTimeStamps>& GetTimeStamps() { return m_TimeStamps; }

  private:
    static bool IsSilenced();
    static void GetListenerFrame(CBaseEntity* listener, CBaseEntity* soundEntity,
                                 CVector3D& position, CVector3D& at);
    static bool PlayPositioned(const char* name, const CVector3D& soundPosition,
                               const CVector3D& listenerPosition, const CVector3D& at, bool loop,
                               bool attenuate);

    CKvoHash<CSoundGroupTimeStamps> m_TimeStamps;
    CSoundGroup* m_pGroups[SOUND_GROUP_COUNT];
};

// A one-shot of the group at the entity, softer with distance, when the manager is there; true
// when it plays. Every body's sounds at itself go through these two.
bool PlayGroupAt(int group, CBaseEntity* pEntity);
// The named sound likewise.
bool PlaySoundAt(CBaseEntity* pEntity, const char* pszName);
