// CModel's skeleton: reading the skeleton file with its skin blocks, and what the model's
// objects ask of the animation library.
#include "animation/AnimationLibrary.h"
#include "animation/AnimationResource.h"
#include "animation/SkeletonFile.h"
#include "animation/SkeletonInstance.h"
#include "models/Model.h"
#include "shared/EngineLog.h"
#include "shared/MemoryFile.h"

#include <cstdio>
#include <cstring>
#include <string>

// Gives a model its skeleton and passes its objects' animation requests on to the library. The
// skeleton file is read in order: bone tree, mesh count, then one skin block per mesh. The library
// is stored in the model only once all of that has passed, so after a failed load
// m_pAnimationLibrary is what it was before. The other methods test that pointer or the instance
// for null, and a model without a skeleton simply gets null, -1 or 0 from them.
void CModel::LoadSkeleton(const char* path)
{
    STMemoryFile file;
    if (!ReadAnimationResource(path, &file))
        return;
    CAnimationLibrary* library = new CAnimationLibrary(GetLoadMatrix());
    if (!library->LoadSkeleton(&file, path))
    {
        delete library;
        file.Release();
        return;
    }

    uint32_t meshCount = 0;
    const bool counted = file.Read(&meshCount, 4, 1) == 4;
    // Blocks are matched to meshes by position only, so a differing count would leave no way to
    // pair them.
    if (!counted || meshCount != static_cast<uint32_t>(m_nMeshCount))
    {
        g_EngineLog.Write(
            "---------------ERROR: Meshes pesados distintos de meshes reales--------------\n");
        delete library;
        file.Release();
        return;
    }
    // Every block is checked before any mesh takes its own, so that a damaged file leaves the
    // whole model unskinned rather than some meshes skinned.
    size_t at = static_cast<size_t>(file.position);
    for (int i = 0; i < m_nMeshCount; ++i)
    {
        size_t blockSize = 0;
        std::string why;
        // The check works on the raw bytes through `at` and leaves file.position at the first
        // block, where the LoadSkin loop below has to start.
        if (!CheckSkinBones(file.data + at, static_cast<size_t>(file.size) - at,
                            library->GetBoneCount(), &blockSize, &why))
        {
            fprintf(stderr,
                    "V7REngine: the skeleton file %s is damaged (skin block %d: %s); the model "
                    "has no skeleton\n",
                    path, i, why.c_str());
            delete library;
            file.Release();
            return;
        }
        at += blockSize;
    }
    for (int i = 0; i < m_nMeshCount; ++i)
        m_ppMeshes[i]->LoadSkin(&file, path);
    file.Release();
    m_pAnimationLibrary = library;
}

CSkeletonInstance* CModel::CreateSkeletonInstance()
{
    return m_pAnimationLibrary ? new CSkeletonInstance(m_pAnimationLibrary) : nullptr;
}

float CModel::GetAnimationStart(const char* animation)
{
    const SkelAnimInfo* info =
        m_pAnimationLibrary ? m_pAnimationLibrary->FindAnimation(animation) : nullptr;
    // The same -1 answers for a missing skeleton and for an animation that is not loaded.
    return info ? info->start : -1.0f;
}

float CModel::GetAnimationEnd(const char* animation)
{
    const SkelAnimInfo* info =
        m_pAnimationLibrary ? m_pAnimationLibrary->FindAnimation(animation) : nullptr;
    return info ? info->end : -1.0f;
}

void CModel::SetAnimation(const char* animation, float time, CSkeletonInstance* skeleton)
{
    if (m_pAnimationLibrary && skeleton && animation)
        m_pAnimationLibrary->SetAnimation(animation, time, skeleton);
}

void CModel::RefreshPalette(CSkeletonInstance* skeleton)
{
    if (skeleton)
        skeleton->BuildPalette();
}

CBone* CModel::GetRootBone(CSkeletonInstance* skeleton)
{
    return skeleton ? skeleton->GetRootBone() : nullptr;
}

int CModel::LoadAnimation(const char* animation)
{
    if (!m_pAnimationLibrary || !animation)
        return 0;
    const CKvoString path = GetAnimationPath(animation);
    // An animation whose name is loaded already also counts as success; 0 means no skeleton, or a
    // file that is not found or damaged.
    return m_pAnimationLibrary->LoadAnimation(path.GetText()) ? 1 : 0;
}
