/*
 * CResolutionManager: the display modes the system offers, as names "W x H", and the switch of
 * the display to one of them. One static instance for the whole life of the library; its lists
 * are filled when the engine settings are initialised.
 */
#pragma once

#include "platform/Platform.h"
#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/KvoVector.h"
#include "shared/Singleton.h"

class CResolutionManager : public ISingletonStatic<CResolutionManager>
{
  public:
    CResolutionManager();

    // Reads every mode of the main display, of every colour depth, and names the 32-bit ones.
    void EnumerateModes();
    // Switches to the first 32-bit mode of exactly that size and copies the size into the
    // engine settings. A size that is not listed changes nothing; a switch refused in every
    // form returns the display to its desktop mode and changes nothing either. The bits per
    // pixel are not read: the modes named are the 32-bit ones.
    void SetMode(int width, int height, int bitsPerPixel);
    // "W x H"; anything else changes nothing.
    void SetModeByName(const char* name);

    // Splits "W x H" into its two integers; false unless the name has exactly two parts.
    static bool ParseModeName(const char* name, int* width, int* height);

    // The last mode applied successfully (zero until one is).
    STSysDisplayMode m_CurrentMode;
    // Every mode the display reported, in its order.
    CKvoVector<STSysDisplayMode> m_Modes;
    // Distinct names of the 32-bit modes, in first-seen order.
    CKvoList<CKvoString> m_ModeNames;
};
