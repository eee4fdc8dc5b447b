// Loads the engine library by name as the game does, starts the device with its own window,
// draws a few empty frames and releases it, printing what it got:
//   init=<result> gl=<version> size=<w>x<h> viewport=<w>x<h> frames=<n>
// With --close-after N it asks the window to close after N frames, which ends the program at
// once with status 0 ("closing" is the last line then).
#include "V7R/IRenderDevice.h"
#include "platform/Platform.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    int frames = 3;
    int closeAfter = -1;
    for (int i = 1; i + 1 < argc; ++i)
    {
        if (std::strcmp(argv[i], "--close-after") == 0)
        {
            closeAfter = std::atoi(argv[i + 1]);
            frames = closeAfter + 100;
        }
    }

    const std::string path = std::string(MRVN_RUN_DIR) + "/libV7REngine.so";
    void* library = Sys_LoadLibrary(path.c_str());
    if (library == nullptr)
    {
        std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), Sys_GetLibraryError());
        return 1;
    }
    auto create = reinterpret_cast<PFN_CreateRenderDevice>(
        Sys_GetLibrarySymbol(library, "CreateRenderDevice"));
    auto release = reinterpret_cast<PFN_ReleaseRenderDevice>(
        Sys_GetLibrarySymbol(library, "ReleaseRenderDevice"));
    IRenderDevice* device = nullptr;
    if (create == nullptr || release == nullptr || create(nullptr, &device) != 0)
    {
        std::fprintf(stderr, "no device from %s\n", path.c_str());
        return 1;
    }

    const int init = device->Init(16, nullptr);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int width = 0;
    int height = 0;
    device->GetScreenSize(&width, &height);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::printf("init=%d gl=%s size=%dx%d viewport=%dx%d\n", init,
                version != nullptr ? version : "none", width, height, viewport[2], viewport[3]);
    std::fflush(stdout);
    if (init != 0)
    {
        release(&device);
        return 1;
    }

    int drawn = 0;
    for (int frame = 0; frame < frames; ++frame)
    {
        if (frame == closeAfter)
        {
            std::printf("closing\n");
            std::fflush(stdout);
            Sys_PushCloseEvent();
        }
        Sys_PumpEvents();
        if (!device->IsRenderSuspended())
        {
            device->BeginScene(true, true, true);
            device->EndScene();
            ++drawn;
        }
        if (closeAfter >= 0)
        {
            Sys_Sleep(20);
        }
    }
    if (closeAfter >= 0)
    {
        std::printf("still running after the close request\n");
        return 3;
    }
    std::printf("frames=%d\n", drawn);
    release(&device);
    return 0;
}
