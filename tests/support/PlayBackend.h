/*
 * What carries out a play script's commands. The real program's backend sends key events,
 * moves the virtual pad and reads the window; the fake device's writes the input record.
 * RunDuePlayCommands gives one pass's due commands to a backend; the commands on the game
 * itself (level, spawn, watch) it carries out alike for both.
 */
#pragma once

#include "PlayScript.h"

#include <string>

class IPlayBackend
{
  public:
    virtual ~IPlayBackend() = default;
    virtual void Key(int virtualKey, bool extended, bool down) = 0;
    virtual void Pad(int button, bool down) = 0; // an EPadButton
    virtual void Stick(bool right, float x, float y) = 0;
    virtual void Trigger(bool right, float value) = 0;
    virtual void Shot(const std::string& name) = 0;
    virtual void Probe(const std::string& line) = 0;
    virtual void Quit() = 0;
    // A command the game could not carry out (an unknown floor or type), with its reason.
    virtual void Problem(const std::string& message) = 0;
};

// Carries out the commands due at this pass; returns true when one of them was `quit`.
bool RunDuePlayCommands(CPlayScheduler& scheduler, IPlayBackend& backend, int framesDrawn,
                        const std::string& mode);
