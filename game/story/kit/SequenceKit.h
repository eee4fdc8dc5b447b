/*
 * The kit every sequence shares. One sequence file has one shape:
 *
 *   1. a `static const` table of its lines (STSequenceLine), which the sequence table test reads;
 *   2. its steps as rows over one context, spaced on the game's running time, each step one of
 *      the helpers below (a face, a look, a walk then the next step, a line, a sound);
 *   3. OnSignal for what it waits on: the bodies raise signals (StorySignals.h), it never polls
 *      them, and a signal that starts it is in its row of the sequence table (SequenceTable.h);
 *   4. what it changes in the bodies as settings (StorySettings.h), set when it starts and
 *      cleared when it stops;
 *   5. its camera rows in story/shots/.
 *
 * It reaches the cast and the story's props through the typed look-ups below, never by a name
 * look-up followed by a cast. Today's stand-ins in story/sequences/ have no lines or steps yet:
 * each has its row, its settings and OnSignal for what it waits on.
 */
#pragma once

#include "shared/maths/Vector3D.h"
#include "entities/Gaits.h"

#include <cstdint>

class CBaseEntity;
class CCharacterEntity;
class CDick;
class CDickZombie;
class CDuvidiRoride;
class CHelicopter;
class CScenario;
class IFunctor;

// One line of a sequence's lines table: who says what to whom.
struct STSequenceLine
{
    const char* speaker;  // entity name
    const char* listener; // entity name; "" for nobody
    const char* text;
};

namespace SequenceKit
{
// --- Steps.
// X faces Y: turns toward Y along the floor (no turn when they stand on one spot).
void Face(CBaseEntity& who, const CBaseEntity& target);
// X's head follows Y for that long; a null Y ends the look.
void LookAt(CCharacterEntity& who, const CBaseEntity* pTarget, float fSeconds);
// X walks (GAIT_WALK) or runs (GAIT_RUN) to the point, then the next step runs. The step is owned
// from the call on: without a controller it is deleted and never runs.
void WalkTo(CBaseEntity& who, const CVector3D& point, IFunctor* pThen, int nMode = GAIT_WALK);
// X says the line to its listener; the next step (owned, may be null) runs when it is over.
void SayLine(CCharacterEntity& who, const STSequenceLine& line, IFunctor* pOnEnd);
// The named sound at the entity when the sound is there; true when it plays.
bool PlaySoundIfPresent(CBaseEntity* pAt, const char* pszName);
// A looping sound a step started stops with StopLoopingSound (sound/SoundManager.h).

// --- Typed look-ups of the cast and the story's props, null when missing or of another kind.
CBaseEntity* Named(const char* pszName, bool bIncludeHidden = false);
template <class T> T* Find(const char* pszName, bool bIncludeHidden = false)
{
    return dynamic_cast<T*>(Named(pszName, bIncludeHidden));
}
// The entity of that name on the floor (hidden or not), of that kind.
CBaseEntity* NamedOnFloor(CScenario* pFloor, const char* pszName);
template <class T> T* FindOnFloor(CScenario* pFloor, const char* pszName)
{
    return dynamic_cast<T*>(NamedOnFloor(pFloor, pszName));
}
CDick* Dick();
CDuvidiRoride* Arnold();
CDickZombie* DickZombie();
CHelicopter* Helicopter(bool bIncludeHidden = false);
} // namespace SequenceKit
