// Fuzz target: a ".cds" model file loaded through the model manager from a loose file, as the
// game loads a model: the file checks, the material records, the mesh records onto a GPU
// backend that stores nothing, the bounding box.
#include "FuzzSupport.h"

#include "device/V7REngineOGL.h"
#include "materials/MaterialManager.h"
#include "models/GPUMeshManager.h"
#include "models/Model.h"
#include "models/ModelManager.h"

#include <filesystem>

namespace
{
CNullMeshBackend g_Backend;

bool NameTexture(const char* path, GLuint* texture)
{
    *texture = 1;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Models name their folder's files relative to the working folder.
    std::filesystem::current_path(FuzzScratchFolder());
    CGPUMeshManager::UseBackend(&g_Backend);
    CMaterialManager::SetTextureLoader(&NameTexture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWriteFile("fuzz.cds", data, size);
    CModelManager::GetInstance()->GetModel("fuzz.cds");
    CModelManager::DestroyInstance();
    CGPUMeshManager::DestroyInstance();
    CMaterialManager::DestroyInstance();
    return 0;
}
