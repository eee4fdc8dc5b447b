/*
 * CKeyboardState: the keyboard playing the first pad when no pad delivers input (Enter and left
 * Ctrl are A, left Alt B, Shift Y, Esc Start, Tab Back, the arrows the left stick). Created on
 * first use; it lives until the library is unloaded.
 */
#pragma once

#include "shared/Singleton.h"

class CKeyboardState : public ISingleton<CKeyboardState>
{
public:
    bool IsInUse() const { return m_bInUse != 0; }
    void SetInUse(bool inUse) { m_bInUse = inUse ? 1 : 0; }

private:
    unsigned char m_bInUse = 0;
};
