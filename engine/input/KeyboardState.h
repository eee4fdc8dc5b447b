/*
 * CKeyboardState: the keyboard playing the first pad when no pad delivers input. Enter and left
 * Ctrl are A, left Alt is B, Shift is Y, Shift while A is held (or left Ctrl while Y is held) is
 * X, Esc is Start, Tab is Back and the arrows are the left stick. Key messages set the flags
 * below; each poll copies them into the first player record. Created on first use.
 */
#pragma once

#include "V7R/STInputState.h"
#include "shared/Singleton.h"

#include <cstdint>

class CKeyboardState : public ISingleton<CKeyboardState>
{
  public:
    bool IsInUse() const { return m_bInUse != 0; }
    void SetInUse(bool inUse) { m_bInUse = inUse ? 1 : 0; }

    // Left Alt as B, from its current state. While Alt stays down, every call presses B again.
    void UpdateLeftAlt(bool down);
    // One key message: a virtual key, the message's key flags, and which edge it is.
    void OnKey(int key, intptr_t flags, bool down, bool up);
    // Copies the mapped buttons and the arrows (as the left stick) into the record.
    void FillPlayerInput(STPlayerInput* record) const;
    // End of a frame: pressed and released bytes go; held bytes (and the arrows, unless
    // clearArrows) stay.
    void ResetFrame(bool clearArrows);

    // The flags, in their fixed order.
    uint8_t m_bInUse = 0;
    uint8_t m_bLeftAltWasDown = 0;
    uint8_t m_bLeft = 0;
    uint8_t m_bRight = 0;
    uint8_t m_bUp = 0;
    uint8_t m_bDown = 0;
    uint8_t m_bAPressed = 0;
    uint8_t m_bAHeld = 0;
    uint8_t m_bAReleased = 0;
    uint8_t m_bBPressed = 0;
    uint8_t m_bBHeld = 0;
    uint8_t m_bBReleased = 0;
    uint8_t m_bXPressed = 0;
    uint8_t m_bXHeld = 0;
    uint8_t m_bXReleased = 0;
    uint8_t m_bYPressed = 0;
    uint8_t m_bYHeld = 0;
    uint8_t m_bYReleased = 0;
    uint8_t m_bStartPressed = 0;
    uint8_t m_bStartReleased = 0;
    uint8_t m_bBackPressed = 0;
    uint8_t m_bBackReleased = 0;
};
