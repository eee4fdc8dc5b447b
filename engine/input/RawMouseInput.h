/*
 * CRawMouseInput: button edges and movement of each mouse, from the raw mouse packets that
 * arrive with SYS_WM_INPUT messages. One record per mouse of the platform's list, in list
 * order, so a mouse index is a position in that list. Indices at or above the count read as
 * no buttons and no movement. Main thread only.
 */
#pragma once

#include <cstdint>

class CRawMouseInput
{
  public:
    // The device asks for (false, false, true): no combined record, the remote-desktop mouse
    // left out, one record per mouse. A second call warns and returns false.
    static bool Init(bool systemMouse, bool remoteDesktopMouse, bool individualMice);
    // Adds one packet to the record of its mouse; false when the packet cannot be read.
    static bool ProcessInput(intptr_t handle);
    // Went-down and went-up flags of button 0 (left), 1 (right) or 2 (middle).
    static int IsButtonPressed(int mouse, int button);
    static int IsButtonReleased(int mouse, int button);
    // Movement gathered since the last call (reset by the call), or the position for a mouse
    // that reports absolute coordinates.
    static int GetDeltaX(int mouse);
    static int GetDeltaY(int mouse);
    // The mouse has reported absolute coordinates (its deltas are then positions).
    static bool IsAbsolute(int mouse);
    // Clears the went-down and went-up flags of every mouse.
    static void ResetButtons();
    static int GetCount();
    // Frees the records; Init may run again afterwards.
    static void Release();
};
