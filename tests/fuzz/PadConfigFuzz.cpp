// Fuzz target: "padconfig.cfg" through the pad manager's reader; an accepted file names only
// joystick buttons that exist.
#include "FuzzSupport.h"

#include "input/GamepadManager.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteFile("padconfig.cfg", data, size);
    STPadConfig config = CGamepadManager::DefaultConfig();
    CGamepadManager::ReadConfigFile(path.c_str(), &config, true);
    for (int32_t button : config.buttons)
        if (button < 0 || button >= 128)
            std::abort();
    return 0;
}
