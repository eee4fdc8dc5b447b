// Fuzz target: an ".anm" animation file loaded into the animation library of a small sound
// skeleton, as a model loads its animations, then an instance posed at times inside, at the
// ends of and beyond the animation's length.
#include "FuzzSupport.h"

#include "animation/AnimationLibrary.h"
#include "animation/SkeletonFile.h"
#include "animation/SkeletonInstance.h"

#include <cstdlib>

namespace
{
std::vector<char> g_Skeleton;

STSkeletonFileBone Bone(const char* name, int paletteIndex, float turn)
{
    STSkeletonFileBone bone;
    bone.name = name;
    bone.paletteIndex = paletteIndex;
    bone.id = paletteIndex + 1;
    bone.rotation[1] = turn;
    bone.position[1] = 1.0f;
    return bone;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A root with two children, the first with a child of its own: four tracks per animation.
    STSkeletonFileBone root = Bone("root", 0, 0.0f);
    STSkeletonFileBone spine = Bone("spine", 1, 0.5f);
    spine.children.push_back(Bone("head", 2, -0.25f));
    root.children.push_back(spine);
    root.children.push_back(Bone("tail", 3, 1.0f));
    std::string why;
    if (!WriteSkeletonFile("fuzz", root, {}, &g_Skeleton, &why))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMatrix4x4 identity;
    identity.Identity();
    CAnimationLibrary library(identity);
    STMemoryFile skeleton =
        FuzzMemoryFile(reinterpret_cast<const uint8_t*>(g_Skeleton.data()), g_Skeleton.size());
    if (!library.LoadSkeleton(&skeleton, "fuzz.skel"))
        std::abort();
    skeleton.Release();

    STMemoryFile file = FuzzMemoryFile(data, size);
    const SkelAnimInfo* info = library.LoadAnimation(&file, "fuzz.anm");
    file.Release();
    if (!info)
        return 0;
    CSkeletonInstance instance(&library);
    for (float share : {0.0f, 0.3f, 1.0f, 2.5f, -1.0f})
        library.SetAnimation(info->name, info->length * share, &instance);
    library.SetAnimation(info->name, 1e30f, &instance);
    return 0;
}
