// Fuzz target: a model folder's "material.mtl" read from disk and applied by the material
// manager, as a model load does it. Textures are named, never loaded.
#include "FuzzSupport.h"

#include "materials/MaterialManager.h"

namespace
{
bool NameTexture(const char* path, GLuint* texture)
{
    *texture = 1;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CMaterialManager::SetTextureLoader(&NameTexture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWriteFile("material.mtl", data, size);
    CMaterialManager* materials = CMaterialManager::GetInstance();
    materials->ApplyMaterialFile("fuzz", FuzzScratchFolder().c_str(), 0, nullptr);
    CMaterialManager::DestroyInstance();
    return 0;
}
