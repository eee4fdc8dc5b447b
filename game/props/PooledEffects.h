/*
 * The short-lived effects the world keeps in its pools: floor and wall splats, shots and foam
 * puffs. Each restores its own state when it is given back to its pool.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "shared/KvoString.h"

// Where a shot or a foam puff flies: from its start to its end, `length` the horizontal
// distance between them.
struct STProjectilePath
{
    CVector3D start{0.0f, 0.0f, 0.0f};
    CVector3D end{0.0f, 0.0f, 0.0f};
    float length = 0.0f;
    float travelled = 0.0f;
};

class CFloorSplat : public CBaseEntity
{
  public:
    void ResetForPool() override;

    CVector3D scale{0.2f, 1.0f, 0.2f}; // the decal's size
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

    STProjectilePath path;
    CKvoString shooterName; // who fired it
};

class CFoam : public CBaseEntity
{
  public:
    void ResetForPool() override;

    STProjectilePath path;
    CBaseEntity* sprayer = nullptr; // who holds the extinguisher
};
