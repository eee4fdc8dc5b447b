// Fuzz target: "model.ini" through the parser the model loader calls; the names it keeps must
// be terminated inside their fields.
#include "FuzzSupport.h"

#include "models/ModelFile.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    STMemoryFile file = FuzzMemoryFile(data, size);
    STModelIni ini;
    ParseModelIni(&file, "model.ini", &ini);
    file.Release();
    if (!std::memchr(ini.shader, 0, sizeof(ini.shader)) ||
        !std::memchr(ini.texture, 0, sizeof(ini.texture)))
        std::abort();
    return 0;
}
