// The two functions the engine library exports. The device itself is not built yet, so there
// is nothing to create or release: both answer 2.
#define V7R_EXPORT extern "C" __attribute__((visibility("default")))

V7R_EXPORT int CreateRenderDevice(void** out) { return 2; }
V7R_EXPORT int ReleaseRenderDevice(void** device) { return 2; }
