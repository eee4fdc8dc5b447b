/*
 * A fake device that takes a play script's input as the platform delivers it (key events, the
 * first game controller's buttons, sticks and triggers), so that the engine's own input code
 * makes the input record from it. The headless play device is one (HeadlessPlayDevice.h).
 */
#pragma once

class IScriptInput
{
  public:
    virtual ~IScriptInput() = default;
    virtual void Key(int virtualKey, bool extended, bool down) = 0;
    virtual void PadButton(int button, bool down) = 0; // an EPadButton
    virtual void Stick(bool right, float x, float y) = 0;
    virtual void Trigger(bool right, float value) = 0;
};
