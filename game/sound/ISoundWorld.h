/*
 * What the sound code needs to know about the game's state, asked through one narrow
 * interface: the silence conditions (a fade running, a floor change pending), where the player
 * and the camera are, which game mode is current, and the clock its throttling runs on. The game
 * world installs its implementation with SetSoundWorld; until it does, a default answers "nobody
 * there, nothing pending, no mode". Tests install their own to drive the sound code directly.
 */
#pragma once

#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

class CScenario;

class ISoundWorld
{
  public:
    virtual ~ISoundWorld() = default;

    // True while the world has a floor reload or a floor change pending.
    virtual bool IsFloorChangePending() = 0;
    // True while a fade runs (the device's fade power differs from the world's fade target).
    virtual bool IsFading() = 0;
    // The player's position and floor; false when there is no player yet.
    virtual bool GetPlayer(CVector3D& position, const CScenario*& floor) = 0;
    // The game camera's position and view direction.
    virtual void GetCamera(CVector3D& position, CVector3D& direction) = 0;
    // The current game mode's name ("" when none).
    virtual CKvoString GetModeName() = 0;

    // Seconds on the game clock, continuous (no jumps at minute or hour boundaries); wraps to
    // 0 once a day. The default reads the game program's frame clock.
    virtual double GetSeconds();
};

// The installed implementation (never null: the default one when none was installed).
ISoundWorld* GetSoundWorld();
// Installs an implementation (null restores the default). The caller keeps ownership.
void SetSoundWorld(ISoundWorld* world);

// Seconds elapsed from `earlier` to `now` on the clock of ISoundWorld::GetSeconds, counting
// a wrap at midnight as time gone by.
double SoundSecondsSince(double now, double earlier);
