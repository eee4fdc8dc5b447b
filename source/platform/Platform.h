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

// A file open for reading at given offsets, without a stdio buffer. -1 is no file.
using SysReadFile = int;

// What tells one file apart from another (device and inode, which no other file can take while
// this one is open) and from its own earlier versions (size, modification time).
struct STSysFileIdentity
{
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t modifiedNanoseconds = 0;

    bool operator==(const STSysFileIdentity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedNanoseconds == other.modifiedNanoseconds;
    }
};

// Opens `path` (resolved as Sys_OpenFile does) for reading and fills *identity (when given)
// from the open file. -1 when it cannot be opened or is not a regular file. Thread-safe.
SysReadFile Sys_OpenForReading(const char* path, STSysFileIdentity* identity);

// Reads exactly `size` bytes at `offset` of an open file; false on an error or when the file
// ends before them. Thread-safe (reads do not share a file position).
bool Sys_ReadAt(SysReadFile file, int64_t offset, void* buffer, size_t size);

// Closes a file of Sys_OpenForReading; nothing for -1.
void Sys_CloseForReading(SysReadFile file);

// The identity of the file at `path` (resolved as Sys_OpenFile does); false when there is no
// regular file there. Thread-safe.
bool Sys_GetFileIdentity(const char* path, STSysFileIdentity* identity);

// Replaces the file at `path` (resolved as Sys_OpenFile does) with `size` bytes: they are
// written and flushed to a temporary file beside it, which is then renamed over it, so a
// failed write leaves the old file whole. False, with the reason in *reason when given, when
// anything failed; the temporary file is then removed. Thread-safe for different paths.
bool Sys_WriteFileReplacing(const char* path, const void* data, size_t size, std::string* reason);

// Test hook: while `bytes` is 0 or more, every Sys_WriteFileReplacing writes at most that many
// bytes of a longer file and then fails as a full disk does; a negative value (the default)
// turns it off. Thread-safe.
void Sys_FailWritesAfter(int64_t bytes);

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

// ---- Input: keys, mice, game controllers, joysticks -----------------------------------------

// Keys and mice reach the engine as window messages numbered and packed as on the platform the
// input code was written for: key messages carry Windows virtual-key codes, the wheel comes in
// steps of 120 per notch, and raw mouse packets carry button edges and relative movement.

// Input messages, numbered as the engine's input code knows them.
enum ESysInputMessage : uint32_t
{
    SYS_WM_INPUT = 0x00FF,      // lParam: a raw mouse packet handle for Sys_GetRawMouseData
    SYS_WM_KEYDOWN = 0x0100,    // wParam: virtual key; lParam: key flags (below)
    SYS_WM_KEYUP = 0x0101,      // likewise
    SYS_WM_SYSKEYDOWN = 0x0104, // Alt, F10, or any key while an Alt key is held
    SYS_WM_SYSKEYUP = 0x0105,   // likewise
    SYS_WM_MOUSEMOVE = 0x0200,  // lParam: cursor x in the low 16 bits, y in the high 16 bits
    SYS_WM_MOUSEWHEEL = 0x020A, // wParam: signed wheel delta in the high 16 bits
};

// Bits of the lParam of key messages. The low 16 bits hold the repeat count (always 1).
constexpr intptr_t SYS_KEY_EXTENDED = 1 << 24;  // right Ctrl, right Alt, arrows, keypad Enter...
constexpr intptr_t SYS_KEY_ALT_DOWN = 1 << 29;  // an Alt key is held
constexpr intptr_t SYS_KEY_WAS_DOWN = 1 << 30;  // auto-repeat, and every key-up
constexpr intptr_t SYS_KEY_RELEASED = 1u << 31; // key-up messages

// Windows virtual-key codes used by name. Letters and digits are their upper-case ASCII codes.
enum ESysVirtualKey : int
{
    SYS_VK_BACK = 0x08,
    SYS_VK_TAB = 0x09,
    SYS_VK_RETURN = 0x0D,
    SYS_VK_SHIFT = 0x10,   // both Shift keys
    SYS_VK_CONTROL = 0x11, // both Ctrl keys; the right one has SYS_KEY_EXTENDED
    SYS_VK_MENU = 0x12,    // both Alt keys; the right one has SYS_KEY_EXTENDED
    SYS_VK_PAUSE = 0x13,
    SYS_VK_CAPITAL = 0x14,
    SYS_VK_ESCAPE = 0x1B,
    SYS_VK_SPACE = 0x20,
    SYS_VK_PRIOR = 0x21,
    SYS_VK_NEXT = 0x22,
    SYS_VK_END = 0x23,
    SYS_VK_HOME = 0x24,
    SYS_VK_LEFT = 0x25,
    SYS_VK_UP = 0x26,
    SYS_VK_RIGHT = 0x27,
    SYS_VK_DOWN = 0x28,
    SYS_VK_SNAPSHOT = 0x2C,
    SYS_VK_INSERT = 0x2D,
    SYS_VK_DELETE = 0x2E,
    SYS_VK_NUMPAD0 = 0x60,
    SYS_VK_MULTIPLY = 0x6A,
    SYS_VK_ADD = 0x6B,
    SYS_VK_SUBTRACT = 0x6D,
    SYS_VK_DECIMAL = 0x6E,
    SYS_VK_DIVIDE = 0x6F,
    SYS_VK_F1 = 0x70,
    SYS_VK_F10 = 0x79,
    SYS_VK_F13 = 0x7C,
    SYS_VK_NUMLOCK = 0x90,
    SYS_VK_SCROLL = 0x91,
    SYS_VK_APPS = 0x5D,
    SYS_VK_OEM_1 = 0xBA,     // ;
    SYS_VK_OEM_PLUS = 0xBB,  // =
    SYS_VK_OEM_COMMA = 0xBC, // ,
    SYS_VK_OEM_MINUS = 0xBD, // -
    SYS_VK_OEM_PERIOD = 0xBE,
    SYS_VK_OEM_2 = 0xBF, // /
    SYS_VK_OEM_3 = 0xC0, // `
    SYS_VK_OEM_4 = 0xDB, // [
    SYS_VK_OEM_5 = 0xDC, // backslash
    SYS_VK_OEM_6 = 0xDD, // ]
    SYS_VK_OEM_7 = 0xDE, // '
    SYS_VK_OEM_102 = 0xE2,
};

// The virtual key of a key at the given position (an SDL scancode), and whether its messages
// carry SYS_KEY_EXTENDED; 0 for keys the game never sees (the Windows keys among them).
int Sys_ScancodeToVirtualKey(int scancode, bool* extended);

// Button edges of a raw mouse packet, with the values raw input gives them.
enum ESysRawMouseButton : uint16_t
{
    SYS_RI_LEFT_DOWN = 0x0001,
    SYS_RI_LEFT_UP = 0x0002,
    SYS_RI_RIGHT_DOWN = 0x0004,
    SYS_RI_RIGHT_UP = 0x0008,
    SYS_RI_MIDDLE_DOWN = 0x0010,
    SYS_RI_MIDDLE_UP = 0x0020,
};

struct STSysRawMouse
{
    uintptr_t device; // one of the handles of Sys_ListRawMice
    int32_t x;        // movement since the last packet (or a position when absolute)
    int32_t y;
    uint16_t buttonFlags; // ESysRawMouseButton bits
    bool absolute;
};

// The platform merges every pointing device into one mouse. It is listed at position 1, the
// mouse index the window messages name; position 0 is a device that never moves. Fills up to
// `capacity` handles and returns the number of mice (2).
int Sys_ListRawMice(uintptr_t* handles, int capacity);

// Copies the packet behind the lParam of a SYS_WM_INPUT message; false for a null handle. The
// handle is valid while its message is being handled.
bool Sys_GetRawMouseData(intptr_t handle, STSysRawMouse* out);

// The left Alt key is held now (the state of the last event handled). Main thread only.
bool Sys_IsLeftAltDown();

// A game controller's state in the units and bit layout of the pads the engine was written for:
// sticks -32768..32767 with y up, triggers 0..255.
enum ESysPadButton : uint16_t
{
    SYS_PAD_DPAD_UP = 0x0001,
    SYS_PAD_DPAD_DOWN = 0x0002,
    SYS_PAD_DPAD_LEFT = 0x0004,
    SYS_PAD_DPAD_RIGHT = 0x0008,
    SYS_PAD_START = 0x0010,
    SYS_PAD_BACK = 0x0020,
    SYS_PAD_LEFT_THUMB = 0x0040,
    SYS_PAD_RIGHT_THUMB = 0x0080,
    SYS_PAD_LEFT_SHOULDER = 0x0100,
    SYS_PAD_RIGHT_SHOULDER = 0x0200,
    SYS_PAD_A = 0x1000,
    SYS_PAD_B = 0x2000,
    SYS_PAD_X = 0x4000,
    SYS_PAD_Y = 0x8000,
};

struct STSysPadState
{
    uint16_t buttons; // ESysPadButton bits
    uint8_t leftTrigger;
    uint8_t rightTrigger;
    int16_t thumbLX;
    int16_t thumbLY;
    int16_t thumbRX;
    int16_t thumbRY;
};

// Reads the user-th attached game controller (0 = the first); false, with *out zeroed, when
// there is none. Starts the controller subsystem on first use. Main thread only.
bool Sys_ReadPad(int user, STSysPadState* out);

// Sets the rumble of the user-th controller (left = low-frequency motor); it lasts until the
// next call or at most half a second. False when there is no such controller.
bool Sys_SetPadRumble(int user, uint16_t leftMotor, uint16_t rightMotor);

// A joystick that is not a game controller, read as the engine's joystick code expects it.
struct STSysJoystickState
{
    int32_t x;            // -1000 (left) .. 1000
    int32_t y;            // -1000 (up) .. 1000
    uint8_t buttons[128]; // bit 7 set while the button is down
};

enum ESysJoystickResult
{
    SYS_JOYSTICK_OK,
    SYS_JOYSTICK_LOST,   // unplugged, or not acquired yet
    SYS_JOYSTICK_FAILED, // no joystick open, or the subsystem could not start
};

// Opens the first attached joystick that is not a game controller; false when there is none.
bool Sys_OpenJoystick();

// Whether the open joystick can be read now (SYS_JOYSTICK_LOST after it was unplugged).
ESysJoystickResult Sys_PollJoystick();

// One attempt to get the lost joystick back (the same device, plugged in again); never waits.
ESysJoystickResult Sys_AcquireJoystick();

// Reads the open joystick; false, leaving *out as it was, when it cannot be read.
bool Sys_ReadJoystick(STSysJoystickState* out);

// Closes the joystick; a lost one is forgotten.
void Sys_CloseJoystick();

// Tests: queue the event a key or the mouse makes, as the device would; the message watches see
// it at once. Keys are named by virtual key and extended bit; buttons 0 left, 1 right, 2 middle.
void Sys_PushKeyEvent(int vk, bool extended, bool down, bool repeat);
void Sys_PushMouseMotion(int x, int y, int dx, int dy);
void Sys_PushMouseButton(int button, bool down);
void Sys_PushMouseWheel(int notches);
