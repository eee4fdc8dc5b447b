// CRawMouseInput: the platform has one merged mouse; its records come with the input work.
#include "input/RawMouseInput.h"

#include <cstdio>

bool CRawMouseInput::s_bInitialised = false;

bool CRawMouseInput::Init(bool systemMouse, bool remoteDesktopMouse, bool individualMice)
{
    if (s_bInitialised)
    {
        std::fprintf(stderr, "WARNING: rawmouse init called after initialization already completed.\n");
        return false;
    }
    s_bInitialised = true;
    return true;
}

void CRawMouseInput::Release()
{
    s_bInitialised = false;
}

int CRawMouseInput::GetCount()
{
    return 0;
}
