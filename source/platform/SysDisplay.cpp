// Display modes of the main display, the switch between them, and placing the GL window and the
// cursor in it, on SDL2. Full screen is a full-screen window of the chosen size: SDL picks the
// display mode nearest to it.
#include "platform/Platform.h"

#include <SDL.h>

#include <vector>

namespace
{

std::vector<STSysDisplayMode> g_Modes; // the real display's modes, read at index 0
std::vector<STSysDisplayMode> g_Fake;  // the test's modes
bool g_bFake = false;
// Consulted only while g_bFake is set; null then means that every switch succeeds.
SysDisplayModeSwitch g_FakeSwitch = nullptr;

STSysDisplayMode FromSDL(const SDL_DisplayMode& mode)
{
    return STSysDisplayMode{mode.w, mode.h, static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8,
                            mode.refresh_rate};
}

// Reads the main display's mode list, starting video for the time of the query when nothing
// else has started it.
void ReadModes()
{
    g_Modes.clear();
    // True when this call has to start video itself; only then is it stopped again below, so a
    // subsystem in use elsewhere keeps running.
    const bool bStarted = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (bStarted && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "display modes: %s\n", SDL_GetError());
        return;
    }
    // SDL returns a negative count on error; the loop then does not run and the list stays empty.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode;
        // Unreadable or zero-sized modes are left out, so positions in g_Modes can differ from
        // SDL's own indices.
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0)
            g_Modes.push_back(FromSDL(mode));
    }
    if (bStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Compares the size only: a listed 1920 x 1080 at 60 Hz also accepts a request for 1920 x 1080 at
// 144 Hz.
bool IsListed(const STSysDisplayMode& mode)
{
    for (const STSysDisplayMode& m : g_Modes)
    {
        if (m.width == mode.width && m.height == mode.height)
            return true;
    }
    return false;
}

} // namespace

bool Sys_GetDisplayMode(int index, STSysDisplayMode* mode)
{
    if (index < 0 || !mode)
        return false;
    if (g_bFake)
    {
        if (index >= static_cast<int>(g_Fake.size()))
            return false;
        *mode = g_Fake[index];
        return true;
    }
    // Index 0 reads the list afresh and higher indices use that copy, so a caller counting up from
    // 0 sees one consistent list. Asking for a higher index first does not trigger a read.
    if (index == 0)
        ReadModes();
    if (index >= static_cast<int>(g_Modes.size()))
        return false;
    *mode = g_Modes[index];
    return true;
}

bool Sys_ChangeDisplayMode(const STSysDisplayMode* mode)
{
    // The fake switch comes before any SDL call and also receives the null that asks for the
    // desktop mode.
    if (g_bFake)
        return g_FakeSwitch ? g_FakeSwitch(mode) : true;

    SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr;
    if (!window)
    {
        if (!mode)
            return true;
        // The list may not have been read yet, as only index 0 of Sys_GetDisplayMode fills it
        // otherwise.
        if (g_Modes.empty())
            ReadModes();
        return IsListed(*mode);
    }
    if (!mode)
        return SDL_SetWindowFullscreen(window, 0) == 0;

    // Fields left at zero, the pixel format among them, let SDL fall back to the desktop's values.
    SDL_DisplayMode wanted{};
    wanted.w = mode->width;
    wanted.h = mode->height;
    wanted.refresh_rate = mode->refreshRate;
    SDL_DisplayMode closest;
    if (!SDL_GetClosestDisplayMode(0, &wanted, &closest))
    {
        std::fprintf(stderr, "display mode %i x %i: %s\n", mode->width, mode->height,
                     SDL_GetError());
        return false;
    }
    // The display mode is set before going full screen, because SDL applies it when the window is
    // in real full screen.
    if (SDL_SetWindowDisplayMode(window, &closest) != 0)
        return false;
    SDL_SetWindowSize(window, mode->width, mode->height);
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
    {
        std::fprintf(stderr, "full screen %i x %i: %s\n", mode->width, mode->height,
                     SDL_GetError());
        return false;
    }
    return true;
}

void Sys_PlaceCurrentWindow(int x, int y, int width, int height)
{
    SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr;
    if (!window)
        return;
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, x, y);
}

void Sys_SetFakeDisplayModes(const STSysDisplayMode* modes, int count,
                             SysDisplayModeSwitch changeResult)
{
    g_bFake = modes != nullptr;
    // A null list or a count of 0 or less gives an empty range. A non-null list with count 0 still
    // turns the fake on, as a display without modes.
    g_Fake.assign(modes ? modes : nullptr, modes ? modes + (count > 0 ? count : 0) : nullptr);
    g_FakeSwitch = changeResult;
}

void Sys_WarpCursor(int x, int y)
{
    SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr;
    if (window)
        SDL_WarpMouseInWindow(window, x, y);
}
