// CFXManager: the effect table, the slots, the particle pool and the thread come with the
// effects work. Until then no effect is made: every creation finds no slot.
#include "fx/FXManager.h"

void CFXManager::CreateParticlePool() {}

void CFXManager::StopThread() {}

void CFXManager::Draw() {}

void CFXManager::ReleaseThread() {}

void CFXManager::AddToParticleCache(int material, unsigned int vertexCount, const float* vertices,
                                    unsigned int indexCount, const unsigned int* indices,
                                    const float* texCoords, const float* colours, float alpha,
                                    bool ownCache)
{
}

int CFXManager::CreateEffect(int type, const CVector3D* position, float duration, IModel* model,
                             const CVector3D* vector, int* outSlots)
{
    return -1;
}

void CFXManager::SpawnBloodTrail(const CVector3D* position, int count) {}

void CFXManager::Pause() {}

void CFXManager::Resume() {}

void CFXManager::KillEffect(int slot) {}

void CFXManager::Clear() {}
