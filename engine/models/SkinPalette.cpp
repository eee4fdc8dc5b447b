// The palette of a skeleton instance for the skinned mesh draws.
#include "models/SkinPalette.h"

const float* GetSkinPalette(const CSkeletonInstance* skeleton, int* matrixCount)
{
    // No model has a skeleton instance yet: models load without their skeletons.
    (void)skeleton;
    *matrixCount = 0;
    return nullptr;
}
