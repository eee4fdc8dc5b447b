// Fuzz target: a floor file (".ssd") read through the floor's own loader, as the game world
// loads its floors; the records counted must be those a file of that size can hold.
#include "FuzzSupport.h"

#include "world/Scenario.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteFile("floor0.ssd", data, size);
    CScenario floor;
    std::string reason;
    const bool loaded = floor.Load(path.c_str(), &reason);
    // Every entity record takes at least 56 bytes, every trigger record 26.
    if (size_t(floor.entityRecords) * 56 + size_t(floor.triggerRecords) * 26 > size ||
        (!loaded && reason.empty()) || floor.fileName != "floor0.ssd")
        std::abort();
    return 0;
}
