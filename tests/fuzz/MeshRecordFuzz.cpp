// Fuzz target: one mesh record and the skin block that may follow it, read by CMesh from a
// memory file as a model and its skeleton file feed it; tangents are derived as for a
// normal-mapped material.
#include "FuzzSupport.h"

#include "materials/MaterialManager.h"
#include "models/GPUMeshManager.h"
#include "models/Mesh.h"
#include "shared/maths/Matrix4x4.h"

namespace
{
CNullMeshBackend g_Backend;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CGPUMeshManager::UseBackend(&g_Backend);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    STMemoryFile file = FuzzMemoryFile(data, size);
    CMatrix4x4 identity;
    identity.Identity();
    {
        CMesh mesh;
        if (mesh.Load(&file, &identity, "fuzz"))
        {
            mesh.ComputeTangents();
            mesh.LoadSkin(&file, "fuzz");
        }
    }
    file.Release();
    CGPUMeshManager::DestroyInstance();
    CMaterialManager::DestroyInstance();
    return 0;
}
