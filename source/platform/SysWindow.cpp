// The window, its OpenGL context and the event watch, on SDL2; and the interactive form of the
// message box, which needs a display.
#include "platform/Platform.h"
#include "platform/SysInputEvents.h"

#include <SDL.h>

#include <cstdio>

// Owns an SDL window with its OpenGL context, and hands SDL's events to registered handlers as
// window messages. Video must be started before a watch can be added; a window is then created
// hidden, given a context, made current and shown. Handlers are not called from the polling loop:
// EventWatch runs while SDL adds an event to its queue, and Sys_PumpEvents merely empties that
// queue. All watches share one fixed array behind a single SDL watch. Destroying a window ends its
// context first.
struct SysWindow
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

namespace
{

constexpr int MAX_WATCHES = 8;

struct STWatch
{
    int id;
    SysMessageHandler handler;
    void* user;
};

// A null handler marks a free slot.
STWatch g_Watches[MAX_WATCHES] = {};
// Starts at 1 because Sys_AddMessageWatch returns 0 for failure.
int g_NextWatchId = 1;
bool g_WatchInstalled = false;

// SDL_GetError gives the latest error text, so call this before another SDL call can replace it.
void Report(const char* what)
{
    std::fprintf(stderr, "%s: %s\n", what, SDL_GetError());
}

// SDL events that mean something to the engine, as window messages; false for the others.
bool Translate(const SDL_Event& event, STSysMessage& out)
{
    // Cleared first, so the parameters a case does not set are 0.
    out = STSysMessage{};
    switch (event.type)
    {
    case SDL_QUIT:
        out.message = SYS_WM_CLOSE;
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE:
            out.message = SYS_WM_CLOSE;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.message = SYS_WM_SIZE;
            // Width in the low 16 bits, height in the high ones: 800 x 600 becomes 600 * 65536 +
            // 800 = 39322400.
            out.lParam = static_cast<intptr_t>((event.window.data1 & 0xffff) |
                                               ((event.window.data2 & 0xffff) << 16));
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.message = SYS_WM_ACTIVATE;
            out.wParam = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0;
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// SDL ignores the result of an event watch, so returning 0 does not drop the event. A pushed event
// reaches the handlers before the push returns.
int SDLCALL EventWatch(void*, SDL_Event* event)
{
    STSysMessage messages[SYS_MAX_INPUT_MESSAGES];
    STSysRawMouse packet; // behind a SYS_WM_INPUT message while it is handled
    // Window events are tried first; the input translation runs when they do not match, so an
    // event never yields both kinds.
    const int count =
        Translate(*event, messages[0]) ? 1 : SysTranslateInputEvent(*event, messages, &packet);
    if (count == 0)
    {
        return 0;
    }
    // Copy first: a handler may end the process or remove watches.
    STWatch watches[MAX_WATCHES];
    // Watches added or removed by a handler take effect from the next event on.
    for (int i = 0; i < MAX_WATCHES; ++i)
    {
        watches[i] = g_Watches[i];
    }
    // Messages form the outer loop: every handler gets the raw mouse packet before any of them
    // gets the cursor move.
    for (int m = 0; m < count; ++m)
    {
        for (const STWatch& watch : watches)
        {
            if (watch.handler != nullptr)
            {
                watch.handler(watch.user, messages[m]);
            }
        }
    }
    return 0;
}

ESysMessageBoxAnswer SdlDialog(const char* caption, const char* text, ESysMessageBoxButtons buttons,
                               ESysMessageBoxAnswer defaultAnswer)
{
    SDL_MessageBoxButtonData data[2] = {};
    int count = 0;
    if (buttons == SYS_MESSAGEBOX_YESNO)
    {
        const Uint32 enter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // Enter picks the default answer. Neither button is tied to Escape here, unlike the single
        // OK button below.
        data[0] = {defaultAnswer == SYS_ANSWER_NO ? 0u : enter, SYS_ANSWER_YES, "Yes"};
        data[1] = {defaultAnswer == SYS_ANSWER_NO ? enter : 0u, SYS_ANSWER_NO, "No"};
        count = 2;
    }
    else
    {
        data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                       SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                   SYS_ANSWER_OK, "OK"};
        count = 1;
    }
    SDL_MessageBoxData box = {};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = caption != nullptr ? caption : "";
    box.message = text != nullptr ? text : "";
    box.numbuttons = count;
    box.buttons = data;
    // SDL reports -1 when the box is closed without a button, which the test below treats like a
    // failure.
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0)
    {
        // No dialog could be shown (or it was closed without a button): go on as unattended.
        std::fprintf(stderr, "MRVN message box: %s\n%s\n", box.title, box.message);
        return defaultAnswer;
    }
    // The button ids given above are the answer values themselves, so the cast needs no lookup.
    return static_cast<ESysMessageBoxAnswer>(pressed);
}

// Message boxes can come before any window (the engine loader's errors), so the dialog is
// installed as soon as this file is part of the program.
[[maybe_unused]] const bool g_DialogInstalled = (Sys_SetMessageBoxDialog(&SdlDialog), true);

} // namespace

bool Sys_InitVideo()
{
    Sys_SetMessageBoxDialog(&SdlDialog);
    // SDL counts these starts, so each success needs its own Sys_QuitVideo.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        Report("Cannot start the video subsystem");
        return false;
    }
    return true;
}

void Sys_QuitVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Video may still be running for another user of it. The SDL watch is taken off when the last
    // one has quit, and the next Sys_AddMessageWatch installs it again.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && g_WatchInstalled)
    {
        SDL_DelEventWatch(&EventWatch, nullptr);
        g_WatchInstalled = false;
    }
}

SysWindow* Sys_CreateWindow(const char* title, int width, int height)
{
    // The attributes are global to SDL and are read when the window is created, so they must be
    // set before it; the reset removes what earlier code left there.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Hidden until Sys_ShowWindow, so the context can be set up before anything is seen.
    SDL_Window* window = SDL_CreateWindow(title != nullptr ? title : "", 0, 0, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr)
    {
        Report("Cannot create the window");
        return nullptr;
    }
    SysWindow* result = new SysWindow;
    result->window = window;
    return result;
}

void Sys_ShowWindow(SysWindow* window)
{
    if (window == nullptr)
    {
        return;
    }
    SDL_ShowWindow(window->window);
    SDL_RaiseWindow(window->window);
    SDL_SetWindowInputFocus(window->window);
}

bool Sys_SetWindowFullscreen(SysWindow* window, bool fullscreen)
{
    if (window == nullptr)
    {
        return false;
    }
    // This flag is SDL's real full screen, which can change the display mode, not the borderless
    // desktop kind.
    if (SDL_SetWindowFullscreen(window->window, fullscreen ? SDL_WINDOW_FULLSCREEN : 0) != 0)
    {
        Report("Cannot switch to full screen");
        return false;
    }
    return true;
}

// Gives the size in pixels to draw on, which on high-density displays can exceed the size the
// window was created with. Without a window both are 0, and either pointer may be null.
void Sys_GetWindowSize(SysWindow* window, int* width, int* height)
{
    int w = 0;
    int h = 0;
    if (window != nullptr)
    {
        SDL_GL_GetDrawableSize(window->window, &w, &h);
    }
    if (width != nullptr)
    {
        *width = w;
    }
    if (height != nullptr)
    {
        *height = h;
    }
}

void Sys_DestroyWindow(SysWindow* window)
{
    if (window == nullptr)
    {
        return;
    }
    // The context goes first, since releasing it still needs the SDL window.
    Sys_DestroyGLContext(window);
    SDL_DestroyWindow(window->window);
    delete window;
}

bool Sys_CreateGLContext(SysWindow* window)
{
    if (window == nullptr)
    {
        return false;
    }
    // An existing context is kept, so a second call succeeds without making another.
    if (window->context == nullptr)
    {
        window->context = SDL_GL_CreateContext(window->window);
        if (window->context == nullptr)
        {
            Report("Cannot create the OpenGL context");
            return false;
        }
    }
    return true;
}

bool Sys_MakeGLContextCurrent(SysWindow* window)
{
    if (window == nullptr || window->context == nullptr)
    {
        return false;
    }
    if (SDL_GL_MakeCurrent(window->window, window->context) != 0)
    {
        Report("Cannot make the OpenGL context current");
        return false;
    }
    return true;
}

// True also when there is nothing to destroy. False means that the context could not be released
// from this thread; it is deleted and forgotten even then.
bool Sys_DestroyGLContext(SysWindow* window)
{
    if (window == nullptr || window->context == nullptr)
    {
        return true;
    }
    bool released = true;
    if (SDL_GL_GetCurrentContext() == window->context &&
        SDL_GL_MakeCurrent(window->window, nullptr) != 0)
    {
        Report("Cannot release the OpenGL context");
        released = false;
    }
    SDL_GL_DeleteContext(window->context);
    window->context = nullptr;
    return released;
}

void Sys_SwapWindow(SysWindow* window)
{
    if (window != nullptr)
    {
        SDL_GL_SwapWindow(window->window);
    }
}

// Acts on the context current in the calling thread, so Sys_MakeGLContextCurrent must come first.
bool Sys_SetSwapInterval(int interval)
{
    return SDL_GL_SetSwapInterval(interval) == 0;
}

void Sys_DisableScreenSaver()
{
    SDL_DisableScreenSaver();
}

void Sys_ShowCursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// Returns an id for Sys_RemoveMessageWatch, or 0 when the handler is null, video is not started or
// all slots are taken.
int Sys_AddMessageWatch(SysMessageHandler handler, void* user)
{
    if (handler == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return 0;
    }
    for (STWatch& watch : g_Watches)
    {
        if (watch.handler == nullptr)
        {
            if (!g_WatchInstalled)
            {
                SDL_AddEventWatch(&EventWatch, nullptr);
                g_WatchInstalled = true;
            }
            watch = {g_NextWatchId++, handler, user};
            return watch.id;
        }
    }
    std::fprintf(stderr, "Too many window message watches\n");
    return 0;
}

void Sys_RemoveMessageWatch(int id)
{
    for (STWatch& watch : g_Watches)
    {
        // Free slots have id 0, so the test for 0 keeps a failed add's result from matching them.
        if (id != 0 && watch.id == id)
        {
            watch = STWatch{};
        }
    }
}

int Sys_PumpEvents()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
    {
        return 0;
    }
    int count = 0;
    SDL_Event event;
    // The events are dropped here because EventWatch has already passed them on; the count tells
    // the caller whether anything arrived.
    while (SDL_PollEvent(&event) != 0)
    {
        ++count;
    }
    return count;
}

// Comes back through Translate as SYS_WM_CLOSE, the same message as a click on the window's close
// button.
void Sys_PushCloseEvent()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
    {
        return;
    }
    SDL_Event event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}
