// The library's two exports. Only these leave the library: everything else is hidden, so the
// game's copy of the shared library and the engine's never meet.
#include "device/V7REngineOGL.h"

#define V7R_EXPORT extern "C" __attribute__((visibility("default")))

V7R_EXPORT int CreateRenderDevice(void* module, IRenderDevice** out)
{
    if (out == nullptr || *out != nullptr)
    {
        return 2;
    }
    *out = CV7REngineOGL::GetInstance();
    return 0;
}

V7R_EXPORT int ReleaseRenderDevice(IRenderDevice** device)
{
    if (device == nullptr || *device == nullptr)
    {
        return 2;
    }
    // Through the singleton when it is the device, so its pointer is cleared with it.
    if (CV7REngineOGL::HasInstance() &&
        *device == static_cast<IRenderDevice*>(CV7REngineOGL::GetInstance()))
    {
        CV7REngineOGL::DestroyInstance();
    }
    else
    {
        delete *device;
    }
    return 0;
}
