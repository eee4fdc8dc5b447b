/*
 * The start of a scripted run straight into play: the loading the intro does (every resource
 * and sound of the archives, then the floors), then play from the checkpoint, without the
 * intro's logo, advice, fades and title zoom, which only cost the run time. Test programs only;
 * the game program always plays its intro.
 */
#pragma once

// Call while the intro is the current mode, before its frame: loads as the intro would and
// asks for play, which begins after this frame. False (and nothing done) in any other mode.
bool StartPlayWithoutIntro();
