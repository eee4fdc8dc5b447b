/*
 * The short-lived effects the world keeps in its pools: floor and wall splats, shots and foam
 * puffs. Each restores its own state when it is given back to its pool.
 */
#pragma once

#include "entities/BaseEntity.h"

class CFloorSplat : public CBaseEntity
{
  public:
    void ResetForPool() override;
};

class CWallSplat : public CBaseEntity
{
  public:
    CWallSplat();

    void ResetForPool() override;

    float age = 0.0f; // seconds
    CVector3D modelScale{1.0f, 1.0f, 1.0f};
};

class CShot : public CBaseEntity
{
  public:
    void ResetForPool() override;
};

class CFoam : public CBaseEntity
{
  public:
    void ResetForPool() override;
};
