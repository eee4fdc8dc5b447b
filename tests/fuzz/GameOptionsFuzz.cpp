// Fuzz target: the game's "options.cvk" reader; whatever the file holds, every value must come
// out inside the range its users index with.
#include "FuzzSupport.h"

#include "app/GameOptions.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteFile("options.cvk", data, size);
    GameOptions options;
    GameOptions::LoadFrom(path.c_str(), options);
    const bool inRange =
        options.displayMode >= 0 && options.frameRateMode >= 0 && options.frameRateMode <= 2 &&
        options.soundVolume >= 0 && options.soundVolume <= 10 && options.musicVolume >= 0 &&
        options.musicVolume <= 10 && options.difficulty >= 0 && options.difficulty <= 2 &&
        options.textSpeed >= 0 && options.textSpeed <= 2 && options.textSize >= 0 &&
        options.textSize <= 3 && options.padVibration >= 0 && options.padVibration <= 1 &&
        options.meleeCamera >= 0 && options.meleeCamera <= 1;
    if (!inRange)
        std::abort();
    return 0;
}
