// Non-portable system services, implemented on SDL2 and POSIX. This is the only header of the
// platform layer that other modules include; no SDL or POSIX call is made outside this folder.
// Every function says in one line what it guarantees. Names carry the Sys_ prefix.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// ---- Clock and sleep -------------------------------------------------------------------------

// Monotonic counter in ticks of Sys_GetCounterFrequency(); never goes back. Thread-safe.
int64_t Sys_GetCounter();

// Ticks per second of Sys_GetCounter(); always 1e9. Thread-safe.
int64_t Sys_GetCounterFrequency();

// Suspends the calling thread for at least the given microseconds; 0 or less only yields.
void Sys_SleepMicroseconds(int64_t microseconds);

// Suspends the calling thread for at least the given milliseconds; 0 only yields.
void Sys_Sleep(uint32_t milliseconds);

// ---- Files and folders -----------------------------------------------------------------------

// Resolves a resource path as a case-blind file system would: '\' becomes '/', the exact path
// is tried first, then each component that does not exist is matched ignoring ASCII case (the
// first such name in byte order wins). `resolved` always receives the path to use: the
// components found in their stored spelling, the rest as given. True when the whole path
// names an existing file or folder. Thread-safe.
bool Sys_ResolvePath(const char* path, std::string& resolved);

// fopen through Sys_ResolvePath: reading finds "Resources.cvk" when asked for "resources.cvk";
// writing replaces an existing file of another spelling instead of adding a second one.
// Null when the file cannot be opened (or path or mode is null). Thread-safe.
FILE* Sys_OpenFile(const char* path, const char* mode);

// Creates a folder and its missing parents; true when the folder exists afterwards.
bool Sys_CreateFolders(const char* path);

// The folder of the player's files ("options.cvk", "padconfig.cfg", "progress.sav"), ending
// in '/': the documents folder ($XDG_DOCUMENTS_DIR, else the DOCUMENTS entry of
// $HOME/.config/user-dirs.dirs, else $HOME/Documents) + "/MRVN/", created with its parents on
// every call; "./" when there is no home. Reads the environment on every call.
std::string Sys_GetSaveFolder();

// ---- Message boxes ---------------------------------------------------------------------------

enum ESysMessageBoxButtons
{
    SYS_MESSAGEBOX_OK,
    SYS_MESSAGEBOX_YESNO,
};

enum ESysMessageBoxAnswer
{
    SYS_ANSWER_OK,
    SYS_ANSWER_YES,
    SYS_ANSWER_NO,
};

// The interactive dialog behind Sys_MessageBox; the window code installs it.
using SysMessageBoxDialog = ESysMessageBoxAnswer (*)(const char* caption, const char* text,
                                                     ESysMessageBoxButtons buttons,
                                                     ESysMessageBoxAnswer defaultAnswer);

// Shows a message and returns the answer. Never blocks an unattended run: there (and while no
// dialog is installed) the caption and text go to stderr and the default answer comes back.
// For Yes/No boxes callers pass as default the answer that lets the program go on.
ESysMessageBoxAnswer Sys_MessageBox(const char* caption, const char* text,
                                    ESysMessageBoxButtons buttons,
                                    ESysMessageBoxAnswer defaultAnswer);

// Installs the interactive dialog; null removes it. Not thread-safe: call at start-up.
void Sys_SetMessageBoxDialog(SysMessageBoxDialog dialog);

// True when nobody can answer a dialog: $CI or $MRVN_UNATTENDED is set (not "0"), or there is
// neither $DISPLAY nor $WAYLAND_DISPLAY; Sys_SetUnattended overrides the guess.
bool Sys_IsUnattended();

// Forces the unattended answer: 1 unattended, 0 attended, -1 back to the guess from the
// environment (tests).
void Sys_SetUnattended(int unattended);

// ---- End of the process ----------------------------------------------------------------------

// Registers work that must run before the process ends normally (stopping a thread that must
// not outlive static destruction); returns an id for Sys_RemoveStopHook. Thread-safe. Hooks
// still registered also run from exit(), whichever copy of this layer (the game's or the
// engine's) or other code called it.
int Sys_AddStopHook(std::function<void()> hook);

// Unregisters a stop hook; unknown ids are ignored. Thread-safe.
void Sys_RemoveStopHook(int id);

// The ordinary end of the program: runs every registered stop hook once (the latest first),
// then exit(0), which runs the atexit work. Returns only when a test replaced the exit.
void Sys_EndProcess();

// Replaces the exit(0) at the end of Sys_EndProcess (tests); null restores it.
void Sys_SetProcessExit(void (*exitFunction)(int status));


// ---- Shared libraries -------------------------------------------------------------------------

// Folder of the running program (from /proc/self/exe), with a trailing '/'; "./" when unknown.
const char* Sys_GetProgramFolder();

// Loads a shared library by path with every symbol bound now and kept local to it; null on
// failure (Sys_GetLibraryError says why). A loaded library is never unloaded.
void* Sys_LoadLibrary(const char* pszPath);

// Address of an exported symbol; null when the library is null or does not export the name.
void* Sys_GetLibrarySymbol(void* pLibrary, const char* pszName);

// Text of the last failed Sys_LoadLibrary on this thread; "" when none failed.
const char* Sys_GetLibraryError();

// ---- Display modes ----------------------------------------------------------------------------

// One display mode of the main display. Bits per pixel count the bytes of a pixel as the
// display stores them (a 24-bit colour in 4 bytes is 32).
struct STSysDisplayMode
{
    int width;
    int height;
    int bitsPerPixel;
    int refreshRate; // Hz, 0 when unknown
};

// Display mode number index of the main display, in the display's own order; false once index
// is past the last mode (or video cannot start). Main thread only.
bool Sys_GetDisplayMode(int index, STSysDisplayMode* mode);

// Switches the display to a mode: the window whose OpenGL context is current goes full screen
// at that size; with no such window the mode is only checked against the list. Null returns to
// the desktop mode. False when refused. Main thread only.
bool Sys_ChangeDisplayMode(const STSysDisplayMode* mode);

// Moves and sizes the window whose OpenGL context is current on this thread (client area, in
// pixels); does nothing when there is none. Main thread only.
void Sys_PlaceCurrentWindow(int x, int y, int width, int height);

// Tests: replaces the display's modes with a copy of the given list, and the outcome of mode
// switches with changeResult (null: every switch succeeds). A null list restores the real
// display.
using SysDisplayModeSwitch = bool (*)(const STSysDisplayMode* mode);
void Sys_SetFakeDisplayModes(const STSysDisplayMode* modes, int count,
                             SysDisplayModeSwitch changeResult);

// Moves the mouse cursor to (x, y) in the client area of the window whose OpenGL context is
// current on this thread; does nothing when there is none. Main thread only.
void Sys_WarpCursor(int x, int y);

// ---- Window, OpenGL context and events --------------------------------------------------------

// A top-level window with its OpenGL context. Main thread only, like everything below.
struct SysWindow;

// Starts the video subsystem (reference-counted: pair with Sys_QuitVideo); false, with the
// reason on stderr, when no display can be opened.
bool Sys_InitVideo();

// Ends one Sys_InitVideo; the subsystem stops with the last.
void Sys_QuitVideo();

// Creates a hidden window of the given client size whose pixel format offers OpenGL 2.0 with a
// compatibility profile, 8-8-8 colour, 24-bit depth and double buffering; null (reason on
// stderr) on failure.
SysWindow* Sys_CreateWindow(const char* title, int width, int height);

// Shows the window, raises it and gives it the input focus.
void Sys_ShowWindow(SysWindow* window);

// Full screen at the window's size (the display switches to the nearest mode), or back to a
// window; false (reason on stderr) when refused.
bool Sys_SetWindowFullscreen(SysWindow* window, bool fullscreen);

// The size of the window's drawable area in pixels.
void Sys_GetWindowSize(SysWindow* window, int* width, int* height);

// Destroys a window made by Sys_CreateWindow (its context first); null is ignored.
void Sys_DestroyWindow(SysWindow* window);

// Creates the window's OpenGL context (current afterwards); false (reason on stderr) on failure.
bool Sys_CreateGLContext(SysWindow* window);

// Makes the window's context current on the calling thread; false (reason on stderr) on failure.
bool Sys_MakeGLContextCurrent(SysWindow* window);

// Releases the window's context from the thread and deletes it; true when there was none.
bool Sys_DestroyGLContext(SysWindow* window);

// Presents the back buffer of the window.
void Sys_SwapWindow(SysWindow* window);

// Asks for buffer swaps synchronised to the display (1) or not (0); false when the driver
// refuses, which is not an error (virtual displays do).
bool Sys_SetSwapInterval(int interval);

// Keeps the screen saver and display power-down off while the program runs.
void Sys_DisableScreenSaver();

// Shows or hides the mouse cursor over the program's windows.
void Sys_ShowCursor(bool show);

// Window messages, numbered as the engine's input code knows them.
enum ESysMessage : uint32_t
{
    SYS_WM_SIZE = 0x0005,     // lParam: width in the low 16 bits, height in the high 16 bits
    SYS_WM_ACTIVATE = 0x0006, // wParam: 1 gained the focus, 0 lost it
    SYS_WM_CLOSE = 0x0010,    // the window (or the session) asked the program to end
};

struct STSysMessage
{
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

using SysMessageHandler = void (*)(void* user, const STSysMessage& message);

// Calls the handler for every event of the process that maps to a window message, as the event
// is queued: on the thread that drains events (Sys_PumpEvents) or pushes them. Returns an id
// for Sys_RemoveMessageWatch, 0 when video is not started.
int Sys_AddMessageWatch(SysMessageHandler handler, void* user);

// Stops a watch; unknown ids are ignored.
void Sys_RemoveMessageWatch(int id);

// Drains every pending event, so that the watches see them; returns how many there were.
// Never waits.
int Sys_PumpEvents();

// Queues the request to end the program that closing the window makes (tests).
void Sys_PushCloseEvent();
