/*
 * CFXManager: every particle effect of the game, in 256 effect slots and a pool of reusable
 * particles, updated for the next frame on a worker thread while the main thread runs the game.
 * Created on first use, deleted by the device's shutdown once its thread has stopped.
 */
#pragma once

#include "V7R/IFXManager.h"
#include "shared/Singleton.h"

class CFXManager : public IFXManager, public ISingleton<CFXManager>
{
public:
    // Makes the particle pool and starts the effects thread.
    void CreateParticlePool();
    // Stops the effects thread and waits for it; nothing of the engine is read by it afterwards.
    void StopThread();
    // Draws what the last pass of the thread built.
    void Draw();
    // Lets the thread run its pass for the next frame.
    void ReleaseThread();
    // A billboard's quad into a particle cache of its material (a cache of its own with
    // ownCache); the colours are red, green, blue per vertex. Dropped when no cache is free.
    void AddToParticleCache(int material, unsigned int vertexCount, const float* vertices,
                            unsigned int indexCount, const unsigned int* indices,
                            const float* texCoords, const float* colours, float alpha,
                            bool ownCache);

    int CreateEffect(int type, const CVector3D* position, float duration, IModel* model,
                     const CVector3D* vector, int* outSlots) override;
    void SpawnBloodTrail(const CVector3D* position, int count) override;
    void Pause() override;
    void Resume() override;
    void KillEffect(int slot) override;
    void Clear() override;
};
