/*
 * What the security agent and the infected agent share of their pistol: the shot from the
 * muzzle and the gun leaving the holder's hand as a flying item.
 */
#pragma once

class CBaseEntity;
class CCharacterEntity;

// One shot from the pistol's muzzle along the rendered facing to the first wall, from the
// world's shot pool (none when the pool is empty). The sound is attenuated by distance unless
// the rooftop's zombies appear and the shooter is not always attenuated.
void FireAgentShot(CBaseEntity& shooter, bool alwaysAttenuated);
// A "gun" item from the holder's left hand, thrown along its rendered facing at that speed
// (backwards when negative) and a little up; null when no gun could be made.
CBaseEntity* ThrowAgentGun(CCharacterEntity& holder, float fThrowSpeed);
