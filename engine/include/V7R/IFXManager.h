/*
 * IFXManager: the particle effects the game asks for by type id and position.
 */
#pragma once

#include "V7R/V7RForward.h"

class IModel;

class IFXManager
{
  public:
    virtual ~IFXManager() = default;

    // Returns the slot of the (last) effect made, -1 when no slot was free. outSlots, when
    // given, receives the first slot and, for two-effect types, the second.
    virtual int CreateEffect(int type, const CVector3D* position, float duration, IModel* model,
                             const CVector3D* vector, int* outSlots) = 0;
    virtual void SpawnBloodTrail(const CVector3D* position, int count) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void KillEffect(int slot) = 0;
    virtual void Clear() = 0;
};
