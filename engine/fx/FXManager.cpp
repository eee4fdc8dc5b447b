// CFXManager: effect slots, the particle pool, the particle caches and the pass.
#include "fx/FXManager.h"

#include "batch/VertexCache.h"
#include "fx/EffectTable.h"
#include "fx/FXEmitter.h"
#include "fx/FXFunctors.h"
#include "fx/FXThread.h"
#include "fx/Particle.h"
#include "materials/Material.h"
#include "settings/EngineSettings.h"
#include "shared/EngineLog.h"
#include "shared/Timer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

namespace
{
// The longest time step of a pass: a stalled frame does not throw particles far.
constexpr float kMaxPassStep = 0.033333335f;

// Null selects DrawCachesGL when Draw runs. The pointer is file-wide and not a manager member, so
// a drawer that was set outlives the manager.
CFXManager::PFN_DrawCaches g_DrawCaches = nullptr;
} // namespace

CFXManager::CFXManager()
{
    // All caches are allocated here once and then reused; a pass only changes their material and
    // contents.
    for (int i = 0; i < MAX_CACHES; ++i)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "Particle cache(%i)", i);
        m_pCaches[i] = new CVertexCache(name, CACHE_VERTICES, VERTEX_CACHE_MESH);
    }
    m_NextView.Identity();
    m_PassView.Identity();
    // The thread object exists from here on, but it is started by CreateParticlePool.
    m_pThread = new CFXThread(this);
}

CFXManager::~CFXManager()
{
    // The thread has to end before the deletes below, because a pass walks the slots, the pool and
    // the caches.
    StopThread();
    delete m_pThread;
    m_pThread = nullptr;
    for (IFXEffect*& effect : m_pSlots)
    {
        delete effect;
        effect = nullptr;
    }
    for (CParticle*& particle : m_pParticles)
    {
        delete particle;
        particle = nullptr;
    }
    for (CVertexCache*& cache : m_pCaches)
    {
        delete cache;
        cache = nullptr;
    }
}

void CFXManager::CreateParticlePool()
{
    if (!m_bPoolCreated)
    {
        std::lock_guard<std::mutex> lock(m_SlotLock);
        for (CParticle*& particle : m_pParticles)
            particle = new CParticle;
        m_bPoolCreated = true;
    }
    // A thread id of 0 means the thread has not been started. The test sits outside the pool
    // check, so a later call can still start the thread when the pool already exists, and a
    // running or stopped one is not started again.
    if (!m_bSynchronous && m_pThread->IsDone() && !m_pThread->IsStopped() &&
        m_pThread->m_uiThreadId == 0)
    {
        // exit() destroys function-local statics in reverse order of construction, the
        // device's stop hook among them. The ones a pass reads are built before the thread
        // and that hook, so they outlive the thread rather than die under a running pass.
        (void)CTimer::GetInstance();
        (void)CFXEmitterFunctors::GetInstance();
        (void)CParticleFunctors::GetInstance();
        if (m_pThread->Start())
            m_pThread->SetPriority(15);
    }
}

bool CFXManager::StopThread()
{
    return m_pThread ? m_pThread->Stop() : true;
}

void CFXManager::SetViewMatrix(const CMatrix4x4& view)
{
    // Kept apart from m_PassView, so a view set while a pass is running does not change that pass.
    m_NextView = view;
}

void CFXManager::PreparePass()
{
    m_PassView = m_NextView;
    // The settings may not exist yet; the effects are on by default.
    m_bPassEffectsOn =
        !CEngineSettings::HasInstance() || CEngineSettings::GetInstance()->m_bEffects;
    std::lock_guard<std::mutex> lock(m_SlotLock);
    for (IFXEffect* effect : m_pSlots)
    {
        // dynamic_cast yields null both for an empty slot and for an effect that is not an
        // emitter, so neither needs a test of its own.
        if (CFXEmitter* emitter = dynamic_cast<CFXEmitter*>(effect))
            emitter->TrackModel();
    }
}

void CFXManager::ReleaseThread()
{
    if (m_bSynchronous)
    {
        // Without a pool there is nothing to emit into; the clock is not advanced here either.
        if (!m_bPoolCreated)
            return;
        CTimer& timer = CTimer::GetInstance();
        timer.Update();
        Step(timer.GetDelta());
        return;
    }
    // While the last pass is still running this frame releases none. PreparePass must also wait
    // for it, since it overwrites the view and the effects switch that the pass reads.
    if (!m_pThread->IsDone() || m_pThread->IsStopped() || m_pThread->m_uiThreadId == 0)
        return;
    PreparePass();
    m_pThread->Release();
}

void CFXManager::Step(float dt)
{
    // The engine clock is left alone; dt is the caller's value, still capped in UpdateAll.
    PreparePass();
    RunPass(dt);
}

void CFXManager::RunThreadPass()
{
    CTimer& timer = CTimer::GetInstance();
    timer.Update();
    RunPass(timer.GetDelta());
}

void CFXManager::RunPass(float dt)
{
    // Held for the whole pass, hook included. std::mutex is not recursive, so nothing called from
    // a pass may use CreateEffect, KillEffect, Clear or another method that takes this lock.
    std::lock_guard<std::mutex> lock(m_SlotLock);
    m_bPassRunning.store(true);
    if (m_PassHook)
        m_PassHook();
    UpdateAll(dt);
    BuildAll();
    m_bPassRunning.store(false);
}

void CFXManager::UpdateAll(float dt)
{
    // BuildAll reads the flag again for itself, so a pause that arrives between the two lets this
    // update finish but leaves the caches empty.
    if (m_bPaused.load())
        return;
    // A step of 0.1 s becomes about 0.033 s, so below 30 passes a second the effects run slower
    // than the clock.
    dt = std::min(dt, kMaxPassStep);
    if (!m_bPassEffectsOn)
        return;
    // Particles may have died or been cleared since the last pass, so the searches are allowed
    // again.
    m_bPoolExhausted = false;
    // Effects go before particles: a particle started in this loop gets its first update in the
    // same pass.
    for (IFXEffect* effect : m_pSlots)
    {
        if (effect && !effect->IsFinished())
            effect->Update(dt);
    }
    for (CParticle* particle : m_pParticles)
    {
        if (particle && particle->m_fLife > 0.0f)
            particle->Update(dt);
    }
    // Finished effects are removed only after both loops. KillSlot is used because the lock is
    // already held. Particles belong to the pool and not to a slot, so those already emitted live
    // on.
    for (int i = 0; i < MAX_EFFECTS; ++i)
    {
        if (m_pSlots[i] && m_pSlots[i]->IsFinished())
            KillSlot(i);
    }
}

void CFXManager::EmptyCaches()
{
    // A cache without a material empties without drawing (and without OpenGL).
    for (int i = 0; i < m_nCachesUsed; ++i)
    {
        // The material has to be cleared before the flush, which would otherwise draw. Only the
        // first m_nCachesUsed caches can hold anything, so the rest are left out.
        m_pCaches[i]->SetMaterial(MATERIAL_NONE);
        m_pCaches[i]->Flush();
        m_bOwnCache[i] = false;
    }
    m_nCachesUsed = 0;
}

void CFXManager::BuildAll()
{
    // Last pass's quads go even when nothing is built: a paused or switched-off frame shows no
    // effects, and a frame whose draw was skipped does not show them twice.
    EmptyCaches();
    if (m_bPaused.load() || !m_bPassEffectsOn)
        return;
    for (IFXEffect* effect : m_pSlots)
    {
        if (effect)
            effect->Render();
    }
    for (CParticle* particle : m_pParticles)
    {
        if (particle && particle->m_fLife > 0.0f)
            particle->Render();
    }
}

void CFXManager::AddToParticleCache(int material, unsigned int vertexCount, const float* vertices,
                                    unsigned int indexCount, const unsigned int* indices,
                                    const float* texCoords, const float* colours, float alpha,
                                    bool ownCache)
{
    CVertexCache* target = nullptr;
    if (!ownCache)
    {
        for (int i = 0; i < m_nCachesUsed && !target; ++i)
        {
            CVertexCache* cache = m_pCaches[i];
            // Both limits must hold. With a capacity of 4096, a cache holding 4092 vertices still
            // takes a quad of 4, while one holding 4093 does not; the index limit is then 12288.
            if (!m_bOwnCache[i] && cache->GetMaterial() == material &&
                cache->GetVertexCount() + static_cast<int>(vertexCount) <= cache->GetCapacity() &&
                cache->GetIndexCount() + static_cast<int>(indexCount) <= 3 * cache->GetCapacity())
                target = cache;
        }
    }
    if (!target)
    {
        // Reached only when no shared cache had room, so quads that fit a cache already in use are
        // still accepted when all 128 are taken.
        if (m_nCachesUsed == MAX_CACHES)
        {
            g_EngineLog.Write("WARNING: No hay caches libres para FX\n");
            return;
        }
        // The flag keeps later quads of the same material out of this cache. m_nCachesUsed is both
        // the count and the index of the next empty cache.
        m_bOwnCache[m_nCachesUsed] = ownCache;
        target = m_pCaches[m_nCachesUsed++];
        target->SetMaterial(material);
    }
    // Room was tested for shared caches only; a single call must therefore fit into an empty
    // cache.
    target->Append(static_cast<int>(vertexCount), vertices, colours, static_cast<int>(indexCount),
                   indices, texCoords, alpha);
}

void CFXManager::Draw()
{
    // There is a pass to wait for only when the thread was started and not stopped; otherwise the
    // caches are drawn straight away.
    if (!m_bSynchronous && m_pThread->m_uiThreadId != 0 && !m_pThread->IsStopped() &&
        !m_pThread->WaitDone())
        return; // the pass is still filling the caches
    (g_DrawCaches ? g_DrawCaches : &DrawCachesGL)(m_pCaches, MAX_CACHES);
}

void CFXManager::DrawCachesGL(CVertexCache* const* caches, int count)
{
    // Particles are unlit and do not write depth; both come back as they were.
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    // The caches keep their quads for a second draw this frame; the next pass empties them.
    CEngineSettings* settings = CEngineSettings::GetInstance();
    const bool keep = settings->m_bKeepCaches;
    const bool keepThisFrame = settings->m_bKeepCachesThisFrame;
    settings->m_bKeepCaches = true;
    settings->m_bKeepCachesThisFrame = true;
    for (int i = 0; i < count; ++i)
        caches[i]->Flush();
    // The switches are global settings, so they are put back for whatever else reads them.
    settings->m_bKeepCaches = keep;
    settings->m_bKeepCachesThisFrame = keepThisFrame;
    if (lighting)
        glEnable(GL_LIGHTING);
    glDepthMask(depthWrites);
}

void CFXManager::SetCacheDrawer(PFN_DrawCaches drawer)
{
    g_DrawCaches = drawer;
}

int CFXManager::AllocEffectSlot()
{
    for (int n = 0; n < MAX_EFFECTS; ++n)
    {
        // The search starts after the last slot handed out and wraps round: with m_nNextSlot at
        // 255 and slot 255 taken, slot 0 is tried next, and the following search starts at 1. The
        // slot is not reserved, so the caller must hold the slot lock until it has stored its
        // effect.
        const int i = (m_nNextSlot + n) % MAX_EFFECTS;
        if (!m_pSlots[i])
        {
            m_nNextSlot = (i + 1) % MAX_EFFECTS;
            return i;
        }
    }
    return -1;
}

int CFXManager::NextFreeParticle()
{
    // Before the pool is made its entries are null, and the loop below would read through them.
    if (m_bPoolExhausted || !m_bPoolCreated)
        return -1;
    for (int n = 0; n < MAX_PARTICLES; ++n)
    {
        const int i = (m_nNextParticle + n) % MAX_PARTICLES;
        // A particle counts as free when its life is 0 or less. It stays free until the caller
        // gives it life.
        if (m_pParticles[i]->m_fLife <= 0.0f)
        {
            m_nNextParticle = (i + 1) % MAX_PARTICLES;
            return i;
        }
    }
    // Spares each further emission of this pass a scan of all 8192 particles.
    m_bPoolExhausted = true;
    return -1;
}

int CFXManager::GetFreeParticle()
{
    return GetInstance()->NextFreeParticle();
}

IParticle* CFXManager::GetParticle(int index)
{
    return index >= 0 && index < MAX_PARTICLES ? m_pParticles[index] : nullptr;
}

int CFXManager::CreateEffect(int type, const CVector3D* position, float duration, IModel* model,
                             const CVector3D* vector, int* outSlots)
{
    // The effects are built before the slot lock is taken, so a running pass holds up only
    // the storing of them.
    const CVector3D where = position ? *position : CVector3D(0.0f, 0.0f, 0.0f);
    // An unknown type gives null here; both effects are then null, yet a slot number is still
    // returned.
    const STFXEffectType* entry = FindEffectType(type);
    IFXEffect* first = entry ? BuildEffect(entry->first, &where, duration, model, vector) : nullptr;
    IFXEffect* second = entry && entry->second.kind != FX_RECIPE_NONE
                            ? BuildEffect(entry->second, &where, duration, model, vector)
                            : nullptr;
    // Taken from the recipe and not from the pointer, so a second effect that could not be built
    // still gets its slot number.
    const bool twoEffects = entry && entry->second.kind != FX_RECIPE_NONE;

    std::lock_guard<std::mutex> lock(m_SlotLock);
    const int slot = AllocEffectSlot();
    if (slot < 0)
    {
        delete first;
        delete second;
        return -1;
    }
    // An id without an effect, or an effect whose memory could not be had, leaves the slot
    // empty; the slot is still the result.
    m_pSlots[slot] = first;
    if (outSlots)
        outSlots[0] = slot;
    if (!twoEffects)
        return slot;

    const int secondSlot = AllocEffectSlot();
    if (secondSlot < 0)
    {
        // The first effect stays and runs.
        delete second;
        if (outSlots)
            outSlots[0] = -1;
        return -1;
    }
    m_pSlots[secondSlot] = second;
    if (outSlots)
        outSlots[1] = secondSlot;
    // For a pair the result is the second slot; the first is reported only through outSlots, which
    // needs room for two. With slots 10 and 11 free and the search at 10, outSlots becomes 10, 11
    // and the result is 11.
    return secondSlot;
}

void CFXManager::SpawnBloodTrail(const CVector3D* position, int count)
{
    // Each call takes the lock by itself, so a pass may run between two of them. A count of 0 or
    // less creates nothing.
    for (int i = 0; i < count; ++i)
        CreateEffect(51, position, 1.0f, nullptr, nullptr, nullptr);
}

void CFXManager::Pause()
{
    m_bPaused.store(true);
}

void CFXManager::Resume()
{
    m_bPaused.store(false);
}

void CFXManager::KillSlot(int slot)
{
    // The caller holds the slot lock. An empty slot is ignored, so killing twice does no harm.
    if (IFXEffect* effect = m_pSlots[slot])
    {
        effect->Stop();
        delete effect;
        m_pSlots[slot] = nullptr;
    }
}

void CFXManager::KillEffect(int slot)
{
    if (slot < 0 || slot >= MAX_EFFECTS)
        return;
    // Waits for a running pass to end. Slot numbers are reused, so one kept after its effect has
    // finished may name a newer effect.
    std::lock_guard<std::mutex> lock(m_SlotLock);
    KillSlot(slot);
}

void CFXManager::ForgetModel(const IModel* model)
{
    if (!model)
        return;
    // Once this returns, no emitter in a slot points to the model, and the caller may delete it.
    std::lock_guard<std::mutex> lock(m_SlotLock);
    for (IFXEffect* effect : m_pSlots)
    {
        CFXEmitter* emitter = dynamic_cast<CFXEmitter*>(effect);
        if (emitter && emitter->m_pModel == model)
            emitter->m_pModel = nullptr;
    }
}

void CFXManager::Clear()
{
    std::lock_guard<std::mutex> lock(m_SlotLock);
    for (IFXEffect*& effect : m_pSlots)
    {
        delete effect;
        effect = nullptr;
    }
    for (CParticle* particle : m_pParticles)
    {
        // Pooled particles are not deleted; a life of 0 hands them back to NextFreeParticle.
        if (particle)
            particle->SetLife(0.0f);
    }
}

IFXEffect* CFXManager::GetEffect(int slot)
{
    if (slot < 0 || slot >= MAX_EFFECTS)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_SlotLock);
    // The lock ends with the return, so the pointer holds only until a pass, KillEffect or Clear
    // deletes the effect.
    return m_pSlots[slot];
}

int CFXManager::GetLiveEffectCount()
{
    std::lock_guard<std::mutex> lock(m_SlotLock);
    return static_cast<int>(
        std::count_if(std::begin(m_pSlots), std::end(m_pSlots), [](IFXEffect* e) { return e; }));
}

int CFXManager::GetLiveParticleCount()
{
    std::lock_guard<std::mutex> lock(m_SlotLock);
    return static_cast<int>(std::count_if(std::begin(m_pParticles), std::end(m_pParticles),
                                          [](CParticle* p) { return p && p->m_fLife > 0.0f; }));
}

CVertexCache* CFXManager::GetCache(int index) const
{
    // Takes no lock; the contents are steady only while no pass is running.
    return index >= 0 && index < MAX_CACHES ? m_pCaches[index] : nullptr;
}
