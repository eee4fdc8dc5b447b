/*
 * CRawMouseInput: button edges and movement of the mice, gathered between two frames.
 */
#pragma once

class CRawMouseInput
{
public:
    // The device asks for (false, false, true). A second call warns and returns false.
    static bool Init(bool systemMouse, bool remoteDesktopMouse, bool individualMice);
    // Frees the per-mouse records; Init may run again afterwards.
    static void Release();
    static int GetCount();

private:
    static bool s_bInitialised;
};
