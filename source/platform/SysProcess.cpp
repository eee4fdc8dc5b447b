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

} // namespace

int Sys_AddStopHook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> lock(HookMutex());
    int id = g_NextHookId++;
    Hooks().push_back({id, std::move(hook)});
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
    // Take the hooks out first: a hook may unregister others or itself.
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
