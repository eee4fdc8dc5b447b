// One pass of the effects (every pooled particle updated, turned toward the camera and added to
// the particle caches) with 1,000 live particles and with the most the manager holds: its whole
// pool of 8,192 plus 256 animated particles in the effect slots. "per_particle" is the time of a
// pass divided by the particles in it.
#include "fx/FXManager.h"
#include "fx/Particle.h"
#include "materials/MaterialManager.h"
#include "settings/EngineSettings.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"

#include <benchmark/benchmark.h>

namespace
{

bool FakeLoad(const char*, GLuint* texture)
{
    *texture = 1;
    return true;
}

CFilePacker* NoArchives()
{
    return nullptr;
}

void EffectsPass(benchmark::State& state)
{
    const int pooled = static_cast<int>(state.range(0));
    const int inSlots = static_cast<int>(state.range(1));
    KvoSrand(7);
    CMaterialManager::SetTextureLoader(&FakeLoad);
    CMaterialManager::SetArchiveSource(&NoArchives);
    CEngineSettings::GetInstance()->m_bEffects = true;
    CFXManager* fx = CFXManager::GetInstance();
    fx->SetSynchronous(true);
    fx->CreateParticlePool();
    CMatrix4x4 view;
    view.RotaY(0.3f);
    view.Translate(0.0f, -100.0f, 500.0f);
    fx->SetViewMatrix(view);

    const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const CVector3D up(0.0f, 10.0f, 0.0f);
    for (int i = 0; i < pooled; ++i)
    {
        const float x = RandomFloat(-200.0f, 200.0f);
        const float z = RandomFloat(-200.0f, 200.0f);
        const CVector3D at(x, RandomFloat(20.0f, 200.0f), z);
        IParticle* p = fx->GetParticle(i);
        p->Init(&at, 20.0f, 1.0e6f, &CParticleFunctors::ShrinkMoveAndSettle, i % 8, colour, 0.0f,
                0.0f, 1.0f, 1.0f);
        p->SetVelocity(&up);
        p->SetAcceleration(&up);
    }
    const CVector3D origin(0.0f, 50.0f, 0.0f);
    for (int i = 0; i < inSlots; ++i)
        fx->CreateEffect(6, &origin, 1.0e6f, nullptr, nullptr, nullptr);

    for (auto _ : state)
        fx->Step(1.0f / 60.0f);

    const int particles = pooled + inSlots;
    state.counters["particles"] = particles;
    state.counters["per_particle"] = benchmark::Counter(
        particles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    CFXManager::DestroyInstance();
    CMaterialManager::DestroyInstance();
    CEngineSettings::DestroyInstance();
}

} // namespace

BENCHMARK(EffectsPass)->Args({1000, 0})->Args({8192, 256})->Unit(benchmark::kMicrosecond);
