/*
 * The menus' sounds: every GUI sound is a 2D play of a named sound at full gain, without
 * loop. Tests may listen to what the screens ask to hear, whether or not a sound device
 * plays it.
 */
#pragma once

// Plays the named sound at the listener; false when no sound of that name is loaded.
bool PlayGuiSound(const char* pszName);

// Tests: called with every name PlayGuiSound is given (null removes the listener).
void SetGuiSoundListener(void (*pfnListener)(const char* pszName));
