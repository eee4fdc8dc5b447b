/*
 * CFXEmitter: an effect that emits particles from the manager's pool at a rate, for a life or
 * (built with a negative life) until it is stopped. What each emission does is its spawn
 * callback; what the particles then do is its particle callback. All of its particles share
 * the emitter's one material, so they fall into the same particle cache.
 *
 * An emitter may follow a model: the main thread reads the model between two passes
 * (TrackModel) and the pass emits from that reading, so the effects thread never reads a model
 * the game is moving.
 */
#pragma once

#include "fx/FXEffect.h"
#include "fx/FXFunctors.h"
#include "shared/maths/Vector3D.h"

class IModel;

class CFXEmitter : public IFXEffect
{
  public:
    // The texture name is copied (at most 127 characters); offset is the followed point in the
    // model's own frame, (0, 0, 0) when null.
    CFXEmitter(float life, const char* texture, const CVector3D* position,
               const CVector3D* velocity, const CVector3D* acceleration, float rate,
               const float colour[4], float particleLife, float particleSize, int blendSource,
               int blendDestination, FXSpawnCallback spawn, FXParticleCallback particle,
               IModel* model, const CVector3D* offset);

    // Emits T(accumulated time / interval) particles once a whole interval has gathered while
    // alive; the rest of the gathered time is dropped.
    void Update(float dt) override;
    void Render() override {}
    // Ends an endless emitter too; it emits nothing more.
    void Stop() override;
    bool IsFinished() override { return m_bFinished != 0; }

    // Main thread, between passes: the followed model's attach point and position now.
    void TrackModel();
    // Whether TrackModel has read a model since construction.
    bool HasModelReading() const { return m_bTracked; }

    CVector3D m_Position;
    float m_fLife;
    float m_fElapsed = 0.0f;
    char m_szTexture[128];
    CVector3D m_SpawnPoint;
    CVector3D m_Velocity;
    CVector3D m_Acceleration;
    float m_fRate;
    float m_fColour[4];
    float m_fParticleLife;
    float m_fParticleSize;
    float m_fAccumulator = 0.0f;
    float m_fInterval;
    unsigned char m_bFinished = 0;
    IModel* m_pModel;
    CVector3D m_Offset;
    FXSpawnCallback m_pfnSpawn;
    FXParticleCallback m_pfnParticle;
    int m_nBlendSource;
    int m_nBlendDestination;
    int m_nMaterial;
    unsigned char m_bEndless;

    // The last reading of the followed model: the offset carried into the world by its world
    // matrix, and its position.
    CVector3D m_AttachPoint;
    CVector3D m_ModelPosition;

  private:
    bool m_bTracked = false;
};
