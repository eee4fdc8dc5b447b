/*
 * CFXManager: every particle effect of the game, in 256 effect slots and a pool of 8192
 * reusable particles, built by type id from the effect table and drawn through 128 particle
 * caches grouped by material.
 *
 * Two threads meet here. The main thread creates, kills and clears effects (during the game
 * update) and draws the caches (during the frame). The effects thread (CFXThread) runs one pass
 * per frame: it advances the engine's clock, updates every effect and pooled particle, and
 * rebuilds the caches. The pass holds the slot lock; the main thread's CreateEffect, KillEffect
 * and Clear take it too, so no effect or particle is changed or deleted while the pass uses it.
 * The caches are read by the draw only once the pass is done; a draw that would wait longer
 * than 100 ms for the pass draws no effects that frame. What the pass reads of the rest of the
 * engine (the camera, the effects switch, the followed models) the main thread hands it when it
 * releases the pass.
 *
 * In the synchronous mode (tests, and runs without the thread) the pass runs on the caller's
 * thread: at the frame's end, or through Step.
 *
 * Created on first use; the device's shutdown stops the thread first of all, then deletes the
 * manager.
 */
#pragma once

#include "V7R/IFXManager.h"
#include "fx/FXMaterials.h"
#include "shared/Singleton.h"
#include "shared/maths/Matrix4x4.h"

#include <atomic>
#include <functional>
#include <mutex>

class CFXThread;
class CParticle;
class CVertexCache;
class IFXEffect;
class IParticle;

class CFXManager : public IFXManager, public ISingleton<CFXManager>
{
  public:
    static constexpr int MAX_EFFECTS = 256;
    static constexpr int MAX_PARTICLES = 8192;
    static constexpr int MAX_CACHES = 128;
    static constexpr int CACHE_VERTICES = 4096;

    // Draws the caches: the OpenGL flush by default; tests replace it.
    using PFN_DrawCaches = void (*)(CVertexCache* const* caches, int count);

    CFXManager();
    ~CFXManager() override;
    CFXManager(const CFXManager&) = delete;
    CFXManager& operator=(const CFXManager&) = delete;

    // Makes the particle pool (once) and starts the effects thread, unless synchronous.
    void CreateParticlePool();
    // Stops the effects thread and waits for it; nothing of the engine is read by it
    // afterwards and nothing releases it again. True when it has ended.
    bool StopThread();
    // Main thread: draws what the last pass built, waiting at most 100 ms for a running pass
    // (and drawing nothing this time when it is still running). The caches stay as they are
    // until the next pass, so a second draw in one frame (the highlight target's) shows the
    // effects too.
    void Draw();
    // Main thread, at the end of a frame: hands the pass its inputs and releases it, when the
    // last one is finished; runs it at once when synchronous.
    void ReleaseThread();
    // Main thread: the view the next pass turns the particles toward.
    void SetViewMatrix(const CMatrix4x4& view);

    // Effects thread, during a pass: a quad into the first cache of its material with room,
    // else the first empty one (always an empty one with ownCache). Dropped, with a warning
    // to the engine log, when none is left.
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
    // Main thread, before a model is deleted: the emitters that follow it let go of it (and
    // the attached ones emit nothing more), so no pass reads the freed model.
    void ForgetModel(const IModel* model);

    // Round-robin searches. -1 when every slot is taken / no pooled particle is free.
    int AllocEffectSlot();
    int NextFreeParticle();
    // The spawn callbacks' way to a free pooled particle.
    static int GetFreeParticle();
    // Null outside 0 .. MAX_PARTICLES - 1.
    IParticle* GetParticle(int index);

    // The pass: update, then build the caches anew. Both do nothing while paused or while
    // the effects are switched off (and nothing is then drawn).
    void UpdateAll(float dt);
    void BuildAll();
    // The effects thread's pass: the engine clock advances, then the pass with its time step.
    void RunThreadPass();

    // The view of the running pass.
    const CMatrix4x4& GetPassView() const { return m_PassView; }
    CFXMaterials& GetMaterials() { return m_Materials; }

    // Tests and runs without a thread. Set before CreateParticlePool.
    void SetSynchronous(bool synchronous) { m_bSynchronous = synchronous; }
    bool IsSynchronous() const { return m_bSynchronous; }
    // Synchronous mode: hands the pass its inputs and runs it with the given time step.
    void Step(float dt);
    // Called at the start of every pass, on the thread that runs it (tests slow passes down).
    void SetPassHook(std::function<void()> hook) { m_PassHook = std::move(hook); }
    static void SetCacheDrawer(PFN_DrawCaches drawer);

    // What the slots and the pool hold (main thread; waits for a running pass).
    IFXEffect* GetEffect(int slot);
    int GetLiveEffectCount();
    int GetLiveParticleCount();
    CVertexCache* GetCache(int index) const;
    bool IsPaused() const { return m_bPaused.load(); }
    // Whether a pass is running at this moment.
    bool IsPassRunning() const { return m_bPassRunning.load(); }
    CFXThread* GetThread() const { return m_pThread; }

  private:
    // Main thread, no pass running: what the pass reads of the rest of the engine.
    void PreparePass();
    // Under the slot lock.
    void RunPass(float dt);
    void KillSlot(int slot);
    void EmptyCaches();
    static void DrawCachesGL(CVertexCache* const* caches, int count);

    IFXEffect* m_pSlots[MAX_EFFECTS] = {};
    CParticle* m_pParticles[MAX_PARTICLES] = {};
    CVertexCache* m_pCaches[MAX_CACHES] = {};
    int m_nNextSlot = 0;
    int m_nNextParticle = 0;
    CFXThread* m_pThread = nullptr;
    std::atomic<bool> m_bPaused{false};

    // Guards the slots, the pool and the round-robin positions.
    std::mutex m_SlotLock;
    bool m_bPoolCreated = false;
    bool m_bSynchronous = false;
    // Set while the pass is inside its update and build.
    std::atomic<bool> m_bPassRunning{false};
    // No particle was free in this pass so far: further searches give up at once.
    bool m_bPoolExhausted = false;
    // Caches in use this pass (they fill in order), and which of them hold an own-cache quad.
    int m_nCachesUsed = 0;
    bool m_bOwnCache[MAX_CACHES] = {};

    // Main thread's values, handed to the pass when it is released.
    CMatrix4x4 m_NextView;
    CMatrix4x4 m_PassView;
    bool m_bPassEffectsOn = true;

    CFXMaterials m_Materials;
    std::function<void()> m_PassHook;
};
