// Fuzz target: a ".skel" skeleton file beside a sound two-mesh model, read as the model load
// reads it (the bone tree, the mesh count, every mesh's skin block), then an instance of the
// skeleton built, moved by a bone override and its palette computed.
#include "FuzzSupport.h"

#include "animation/Bone.h"
#include "animation/SkeletonInstance.h"
#include "materials/MaterialManager.h"
#include "models/GPUMeshManager.h"
#include "models/Model.h"
#include "models/ModelFile.h"
#include "models/ModelManager.h"

#include <cstdlib>
#include <filesystem>

namespace
{
CNullMeshBackend g_Backend;

STModelFileMesh Triangle(const char* name)
{
    STModelFileMesh mesh;
    mesh.name = name;
    mesh.material = "fuzz_skin";
    mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    mesh.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    mesh.uvs = {0, 0, 1, 0, 0, 1};
    mesh.indices = {0, 1, 2};
    return mesh;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::filesystem::current_path(FuzzScratchFolder());
    CGPUMeshManager::UseBackend(&g_Backend);
    STModelFileMaterial material;
    material.name = "fuzz_skin";
    std::vector<char> model;
    std::string why;
    if (!WriteModelFile("fuzz", {material}, {Triangle("body"), Triangle("head")}, &model, &why))
        std::abort();
    FuzzWriteFile("fuzz.cds", reinterpret_cast<const uint8_t*>(model.data()), model.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWriteFile("fuzz.skel", data, size);
    CModel* model = CModelManager::GetInstance()->GetModel("fuzz.cds");
    if (CSkeletonInstance* skeleton = model->CreateSkeletonInstance())
    {
        const CVector3D angles(0.5f, -0.25f, 1.0f);
        if (CBone* root = model->GetRootBone(skeleton))
            skeleton->SetBoneRotation(root->m_szName, &angles);
        model->RefreshPalette(skeleton);
        delete skeleton;
    }
    CModelManager::DestroyInstance();
    CGPUMeshManager::DestroyInstance();
    CMaterialManager::DestroyInstance();
    return 0;
}
