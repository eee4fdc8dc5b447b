// Fuzz target: the engine's read of the display mode from "options.cvk" in the save folder,
// against a fixed list of display modes; the mode picked must be a real one.
#include "FuzzSupport.h"

#include "platform/Platform.h"
#include "settings/EngineSettings.h"

#include <cstdlib>

namespace
{
const STSysDisplayMode kModes[] = {
    {640, 480, 32, 60},  {800, 600, 32, 60},  {1024, 768, 32, 60},  {1280, 720, 16, 60},
    {1280, 720, 32, 60}, {1600, 900, 32, 60}, {1920, 1080, 32, 60}, {800, 480, 32, 0},
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("XDG_DOCUMENTS_DIR", FuzzScratchFolder().c_str(), 1);
    Sys_SetFakeDisplayModes(kModes, int(sizeof(kModes) / sizeof(kModes[0])), nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWriteFileAt(Sys_GetSaveFolder() + "options.cvk", data, size);
    CEngineSettings& settings = *CEngineSettings::GetInstance();
    settings.Init();
    bool known = false;
    for (const STSysDisplayMode& mode : kModes)
        known = known || (mode.width == settings.m_nWidth && mode.height == settings.m_nHeight);
    if (!known)
        std::abort();
    return 0;
}
