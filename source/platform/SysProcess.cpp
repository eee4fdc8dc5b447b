// The ordinary end of the process. The game ends from deep inside a frame (window closed, the
// fade-out after leaving, the final game over); the threads that stream music and update
// effects must stop before exit() runs static destructors under them.
#include "platform/Platform.h"

#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace
{

struct STStopHook
{
    int id;
    std::function<void()> hook;
};

std::mutex& HookMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<STStopHook>& Hooks()
{
    static std::vector<STStopHook> hooks;
    return hooks;
}

int g_NextHookId = 1;
void (*g_ProcessExit)(int) = nullptr;
bool g_AtExitRegistered = false;

// Runs the hooks still registered, newest first. A hook may unregister others or itself, so
// the list is taken out before any of them runs.
void RunHooks()
{
    std::vector<STStopHook> hooks;
    {
        std::lock_guard<std::mutex> lock(HookMutex());
        hooks.swap(Hooks());
    }
    for (size_t i = hooks.size(); i-- > 0;)
    {
        if (hooks[i].hook)
        {
            hooks[i].hook();
        }
    }
}

} // namespace

int Sys_AddStopHook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> lock(HookMutex());
    // The game program and the engine library each carry their own copy of this layer, and
    // either may end the process. Running each copy's hooks from exit() as well means the
    // other copy's threads are stopped too. exit() destroys statics in reverse order of
    // construction, counting this handler among them: a static that a hooked thread reads
    // must be built before the first hook is added, or it dies while the thread still runs.
    std::vector<STStopHook>& hooks = Hooks(); // built before the handler: destroyed after it
    if (!g_AtExitRegistered)
    {
        g_AtExitRegistered = true;
        std::atexit(RunHooks);
    }
    int id = g_NextHookId++;
    hooks.push_back({id, std::move(hook)});
    return id;
}

void Sys_RemoveStopHook(int id)
{
    std::lock_guard<std::mutex> lock(HookMutex());
    std::vector<STStopHook>& hooks = Hooks();
    for (size_t i = 0; i < hooks.size(); ++i)
    {
        if (hooks[i].id == id)
        {
            hooks.erase(hooks.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void Sys_EndProcess()
{
    RunHooks();
    std::fflush(nullptr);
    if (g_ProcessExit != nullptr)
    {
        g_ProcessExit(0);
        return;
    }
    std::exit(0);
}

void Sys_SetProcessExit(void (*exitFunction)(int status))
{
    g_ProcessExit = exitFunction;
}
