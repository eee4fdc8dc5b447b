// The palette of a skeleton instance for the skinned mesh draws.
#include "models/SkinPalette.h"

#include "animation/SkeletonInstance.h"

const float* GetSkinPalette(const CSkeletonInstance* skeleton, int* matrixCount)
{
    if (!skeleton || skeleton->GetBoneCount() == 0)
    {
        *matrixCount = 0;
        return nullptr;
    }
    *matrixCount = skeleton->GetBoneCount();
    return skeleton->GetPalette();
}
