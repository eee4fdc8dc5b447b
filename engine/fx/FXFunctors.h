/*
 * The callbacks of the effects: what an emitter does each time it emits a particle
 * (CFXEmitterFunctors) and what a particle does on each update (CParticleFunctors). Each effect
 * type picks one of each from the effect table. Emitters and particles hold them as plain
 * member-function pointers and call them on the static singletons; the callbacks keep no state
 * of their own, so both threads may use them.
 */
#pragma once

#include "shared/Singleton.h"

class CFXEmitter;
class CParticle;

class CFXEmitterFunctors : public ISingletonStatic<CFXEmitterFunctors>
{
  public:
    // Each takes a free particle of the manager's pool and starts it from the emitter's state;
    // false (and nothing emitted) when the pool has no free particle, or when the callback
    // follows a model and the emitter has none.
    bool SpawnScattered(CFXEmitter* emitter, float dt);
    bool SpawnAround(CFXEmitter* emitter, float dt);
    bool SpawnScatteredWide(CFXEmitter* emitter, float dt);
    // Moves the emitter by its velocity (per particle, not per second) and emits there.
    bool SpawnTrail(CFXEmitter* emitter, float dt);
    bool SpawnRising(CFXEmitter* emitter, float dt);
    bool SpawnRisingScattered(CFXEmitter* emitter, float dt);
    bool SpawnBurst(CFXEmitter* emitter, float dt);
    bool SpawnBurstSlow(CFXEmitter* emitter, float dt);
    // Around the followed model, flying away from the spawn point.
    bool SpawnRing(CFXEmitter* emitter, float dt);
    // At the followed model's attach point.
    bool SpawnAttached(CFXEmitter* emitter, float dt);
    bool SpawnAttachedGrowing(CFXEmitter* emitter, float dt);
    // A star on a sphere of radius 5000 about the world origin.
    bool SpawnSkyStar(CFXEmitter* emitter, float dt);
};

class CParticleFunctors : public ISingletonStatic<CParticleFunctors>
{
  public:
    void ShrinkAndMove(CParticle* particle, float dt);
    void PuffAndDrift(CParticle* particle, float dt);
    void PuffAndSpread(CParticle* particle, float dt);
    void ShrinkAndSway(CParticle* particle, float dt);
    // As ShrinkAndMove; the quad lies flat while the particle is below 16.
    void ShrinkMoveAndSettle(CParticle* particle, float dt);
    void Shrink(CParticle* particle, float dt);
    // CAnimatedParticle only: steps through the frames of its strip, ending after the last.
    void AnimateFrames(CParticle* particle, float dt);
    // CResizingParticle only: grows toward the target size and fades.
    void GrowAndFade(CParticle* particle, float dt);
    // CBezierParticle only: flies along its curve, growing.
    void FollowBezier(CParticle* particle, float dt);
    // Grows to its size at half its life, then shrinks back.
    void Pulse(CParticle* particle, float dt);
};

using FXSpawnCallback = bool (CFXEmitterFunctors::*)(CFXEmitter* emitter, float dt);
using FXParticleCallback = void (CParticleFunctors::*)(CParticle* particle, float dt);
