/*
 * The pooled effects' starting values and their give-back resets.
 */
#include "props/PooledEffects.h"

void CFloorSplat::ResetForPool()
{
    scale = CVector3D(0.2f, 1.0f, 0.2f);
}

CWallSplat::CWallSplat()
{
    rotationMode = 1; // faces its wall at once
    castsShadow = false;
}

void CWallSplat::ResetForPool() {}

void CShot::ResetForPool()
{
    path = STProjectilePath();
    shooterName = "";
}

void CFoam::ResetForPool()
{
    path = STProjectilePath();
    sprayer = nullptr;
}
