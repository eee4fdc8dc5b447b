// CRawMouseInput: the per-mouse records fed by raw mouse packets.
#include "input/RawMouseInput.h"

#include "platform/Platform.h"

#include <cstdio>
#include <vector>

namespace
{

// Gathers raw mouse packets into one record per device and hands out the totals on request. Init
// lists the devices and fixes the order of g_Mice, ProcessInput finds the record by device handle,
// and the getters look it up by index through Find. Movement is consumed by reading it, whereas
// button flags stay until ResetButtons, so button readers must run before that call. The records
// are unguarded globals shared by all the static methods.
constexpr int BUTTONS = 3;
constexpr int MAX_MICE = 16;

struct STRawMouse
{
    uintptr_t device;
    int x;
    int y;
    bool absolute;
    bool down[BUTTONS];
    bool up[BUTTONS];
};

bool g_bInitialised = false;
std::vector<STRawMouse> g_Mice;

STRawMouse* Find(int mouse)
{
    // Both bounds are checked, so before Init and after Release, when the list is empty, every
    // index gives null. The pointer refers into the vector and is good until the list is rebuilt
    // or cleared.
    if (mouse < 0 || mouse >= static_cast<int>(g_Mice.size()))
    {
        return nullptr;
    }
    return &g_Mice[mouse];
}

} // namespace

bool CRawMouseInput::Init(bool systemMouse, bool remoteDesktopMouse, bool individualMice)
{
    if (g_bInitialised)
    {
        std::fprintf(stderr,
                     "WARNING: rawmouse init called after initialization already completed.\n");
        return false;
    }
    uintptr_t handles[MAX_MICE];
    const int count = Sys_ListRawMice(handles, MAX_MICE);
    // A failed listing returns before g_bInitialised is set, so Init can be tried again.
    if (count < 0)
    {
        std::fprintf(stderr, "ERROR: Unable to count raw input devices.\n");
        return false;
    }
    g_Mice.clear();
    // The second bound keeps the loop inside handles should the reported count exceed MAX_MICE.
    for (int i = 0; i < count && i < MAX_MICE; ++i)
    {
        STRawMouse mouse = {};
        mouse.device = handles[i];
        g_Mice.push_back(mouse);
    }
    g_bInitialised = true;
    return true;
}

bool CRawMouseInput::ProcessInput(intptr_t handle)
{
    STSysRawMouse packet;
    if (!Sys_GetRawMouseData(handle, &packet))
    {
        std::fprintf(stderr, "ERROR: Unable to add to get raw input header.\n");
        return false;
    }
    for (STRawMouse& mouse : g_Mice)
    {
        // A packet from a device that was not in the list at Init matches no record; it is dropped
        // and the call still returns true.
        if (mouse.device != packet.device)
        {
            continue;
        }
        if (packet.absolute)
        {
            mouse.absolute = true;
        }
        // Absolute packets carry a position, so they overwrite; relative ones carry steps and are
        // summed. Steps of 3 and -1 between two reads give 2.
        if (mouse.absolute)
        {
            mouse.x = packet.x;
            mouse.y = packet.y;
        }
        else
        {
            mouse.x += packet.x;
            mouse.y += packet.y;
        }
        static constexpr uint16_t DOWN[BUTTONS] = {SYS_RI_LEFT_DOWN, SYS_RI_RIGHT_DOWN,
                                                   SYS_RI_MIDDLE_DOWN};
        static constexpr uint16_t UP[BUTTONS] = {SYS_RI_LEFT_UP, SYS_RI_RIGHT_UP, SYS_RI_MIDDLE_UP};
        for (int b = 0; b < BUTTONS; ++b)
        {
            // Down and up are separate latches, so a click that begins and ends between two resets
            // leaves both set and is not missed.
            if (packet.buttonFlags & DOWN[b])
            {
                mouse.down[b] = true;
            }
            if (packet.buttonFlags & UP[b])
            {
                mouse.up[b] = true;
            }
        }
    }
    return true;
}

int CRawMouseInput::IsButtonPressed(int mouse, int button)
{
    const STRawMouse* record = Find(mouse);
    // The whole && chain is the condition of the ?:, so a bad mouse or button index gives 0 before
    // down is indexed.
    return record != nullptr && button >= 0 && button < BUTTONS && record->down[button] ? 1 : 0;
}

int CRawMouseInput::IsButtonReleased(int mouse, int button)
{
    const STRawMouse* record = Find(mouse);
    return record != nullptr && button >= 0 && button < BUTTONS && record->up[button] ? 1 : 0;
}

int CRawMouseInput::GetDeltaX(int mouse)
{
    STRawMouse* record = Find(mouse);
    if (record == nullptr)
    {
        return 0;
    }
    const int x = record->x;
    // A relative total restarts from 0 so that movement is not counted twice; a position has to
    // survive the read. The Y total is separate and is not reset here.
    if (!record->absolute)
    {
        record->x = 0;
    }
    return x;
}

int CRawMouseInput::GetDeltaY(int mouse)
{
    STRawMouse* record = Find(mouse);
    if (record == nullptr)
    {
        return 0;
    }
    const int y = record->y;
    if (!record->absolute)
    {
        record->y = 0;
    }
    return y;
}

bool CRawMouseInput::IsAbsolute(int mouse)
{
    const STRawMouse* record = Find(mouse);
    return record != nullptr && record->absolute;
}

void CRawMouseInput::ResetButtons()
{
    // Movement and the absolute flag are left as they are.
    for (STRawMouse& mouse : g_Mice)
    {
        for (int b = 0; b < BUTTONS; ++b)
        {
            mouse.down[b] = false;
            mouse.up[b] = false;
        }
    }
}

int CRawMouseInput::GetCount()
{
    return static_cast<int>(g_Mice.size());
}

void CRawMouseInput::Release()
{
    g_Mice.clear();
    g_bInitialised = false;
}
