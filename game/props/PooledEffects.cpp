/*
 * The pooled effects' starting values and their give-back resets.
 */
#include "props/PooledEffects.h"

void CFloorSplat::ResetForPool() {}

CWallSplat::CWallSplat()
{
    rotationMode = 1; // faces its wall at once
    castsShadow = false;
}

void CWallSplat::ResetForPool() {}

void CShot::ResetForPool() {}

void CFoam::ResetForPool() {}
