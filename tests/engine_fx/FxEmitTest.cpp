// Emitters and particles: emission by rate and time step, endless and running-out lives, the
// trail's moving emitter, animated particles' end, the Bezier drop's arrival, settling
// particles, and how quads are grouped into the particle caches.
#include "FxFixture.h"

#include "billboards/Billboard.h"
#include "fx/AnimatedParticle.h"
#include "fx/BezierParticle.h"
#include "fx/FXEmitter.h"
#include "fx/Particle.h"

#include <GL/gl.h>

namespace
{
const CVector3D kOrigin(0.0f, 0.0f, 0.0f);
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// An emitter of long-lived particles, so every emission stays countable.
CFXEmitter MakeEmitter(float life, float rate, const CVector3D& velocity = kOrigin,
                       FXSpawnCallback spawn = &CFXEmitterFunctors::SpawnRising)
{
    return CFXEmitter(life, "Textures/FX/glow.tga", &kOrigin, &velocity, &kOrigin, rate, kWhite,
                      100.0f, 10.0f, GL_ONE, GL_ONE, spawn, &CParticleFunctors::Shrink, nullptr,
                      nullptr);
}
} // namespace

TEST_F(FxTest, EmissionFollowsRateAndTimeStepAndDropsTheRemainder)
{
    struct STCase
    {
        float rate;
        float dt;
        int updates;
        int emitted;
    };
    const STCase cases[] = {
        {200.0f, 0.033f, 1, 6},                        // T(0.033 / 0.005)
        {100.0f, 0.033f, 1, 3},  {50.0f, 0.01f, 1, 0}, // half an interval gathered
        {50.0f, 0.01f, 2, 1},                          // a whole one after two updates
        {200.0f, 0.033f, 2, 12}, // the 0.003 s left over are not carried into the next update
        {1.0f, 0.5f, 3, 1},
    };
    for (const STCase& c : cases)
    {
        m_pFX->Clear();
        CFXEmitter emitter = MakeEmitter(10.0f, c.rate);
        for (int i = 0; i < c.updates; ++i)
            emitter.Update(c.dt);
        EXPECT_EQ(m_pFX->GetLiveParticleCount(), c.emitted)
            << "rate " << c.rate << ", " << c.updates << " x " << c.dt << " s";
    }
}

TEST_F(FxTest, EndlessEmitterRunsUntilStopped)
{
    CFXEmitter emitter = MakeEmitter(-1.0f, 100.0f);
    for (int i = 0; i < 100; ++i)
        emitter.Update(0.1f);
    EXPECT_FALSE(emitter.IsFinished());
    EXPECT_EQ(m_pFX->GetLiveParticleCount(), 1000);

    emitter.Stop();
    EXPECT_TRUE(emitter.IsFinished());
    emitter.Update(0.1f);
    EXPECT_EQ(m_pFX->GetLiveParticleCount(), 1000);
}

TEST_F(FxTest, EmitterWhoseLifeRunsOutEmitsNothingInThatUpdate)
{
    CFXEmitter emitter = MakeEmitter(0.05f, 100.0f);
    emitter.Update(0.03f);
    EXPECT_EQ(m_pFX->GetLiveParticleCount(), 3);
    EXPECT_FALSE(emitter.IsFinished());
    emitter.Update(0.03f);
    EXPECT_EQ(m_pFX->GetLiveParticleCount(), 3);
    EXPECT_TRUE(emitter.IsFinished());
}

TEST_F(FxTest, TrailMovesItsEmitterByTheVelocityPerParticle)
{
    CFXEmitter emitter =
        MakeEmitter(10.0f, 100.0f, CVector3D(0.0f, 0.0f, 10.0f), &CFXEmitterFunctors::SpawnTrail);
    emitter.Update(0.03f);
    EXPECT_EQ(m_pFX->GetLiveParticleCount(), 3);
    EXPECT_FLOAT_EQ(emitter.m_Position.z, 30.0f);
    EXPECT_EQ(emitter.m_SpawnPoint, kOrigin);
}

TEST_F(FxTest, EmittersStopWhenThePoolIsExhausted)
{
    CFXEmitter emitter = MakeEmitter(-1.0f, 1000.0f);
    for (int i = 0; i < 10; ++i)
        emitter.Update(1.0f);
    EXPECT_EQ(m_pFX->GetLiveParticleCount(), CFXManager::MAX_PARTICLES);
    EXPECT_EQ(CFXManager::GetFreeParticle(), -1);
}

TEST_F(FxTest, EverySpawnTakesOneFreeParticleAndTheFollowingOnesNeedAReadModel)
{
    using F = CFXEmitterFunctors;
    const struct
    {
        const char* name;
        FXSpawnCallback spawn;
        bool follows; // starts its particles at the followed model
    } spawns[] = {
        {"scattered", &F::SpawnScattered, false},
        {"scattered wide", &F::SpawnScatteredWide, false},
        {"around", &F::SpawnAround, false},
        {"trail", &F::SpawnTrail, false},
        {"rising", &F::SpawnRising, false},
        {"rising scattered", &F::SpawnRisingScattered, false},
        {"burst", &F::SpawnBurst, false},
        {"burst slow", &F::SpawnBurstSlow, false},
        {"sky star", &F::SpawnSkyStar, false},
        {"ring", &F::SpawnRing, true},
        {"attached", &F::SpawnAttached, true},
        {"attached growing", &F::SpawnAttachedGrowing, true},
    };
    CFXEmitterFunctors& functors = CFXEmitterFunctors::GetInstance();
    CFakeModel model;
    model.MoveTo(50.0f, 0.0f, 0.0f);
    const CVector3D velocity(0.0f, 10.0f, 0.0f);
    for (const auto& s : spawns)
    {
        SCOPED_TRACE(s.name);
        auto make = [&](IModel* followed)
        {
            return CFXEmitter(10.0f, "Textures/FX/glow.tga", &kOrigin, &velocity, &kOrigin, 100.0f,
                              kWhite, 100.0f, 10.0f, GL_ONE, GL_ONE, s.spawn,
                              &CParticleFunctors::Shrink, followed, nullptr);
        };
        // Following nothing, or a model not read yet, those that follow one emit nothing. (A
        // new pass frees the pool the last case used up.)
        m_pFX->Clear();
        m_pFX->Step(0.0f);
        CFXEmitter loose = make(nullptr);
        EXPECT_EQ((functors.*s.spawn)(&loose, 0.01f), !s.follows);
        CFXEmitter held = make(&model);
        EXPECT_EQ((functors.*s.spawn)(&held, 0.01f), !s.follows);
        EXPECT_EQ(m_pFX->GetLiveParticleCount(), s.follows ? 0 : 2);

        m_pFX->Clear();
        held.TrackModel();
        held.Update(0.05f); // five emissions
        EXPECT_EQ(m_pFX->GetLiveParticleCount(), 5);

        // With the pool used up nothing more is emitted, and nothing is harmed.
        CFXEmitter filler = MakeEmitter(-1.0f, 1000.0f);
        while (CFXManager::GetFreeParticle() >= 0)
            filler.Update(1.0f);
        EXPECT_FALSE((functors.*s.spawn)(&held, 0.01f));
        held.Update(0.05f);
        EXPECT_EQ(m_pFX->GetLiveParticleCount(), CFXManager::MAX_PARTICLES);
    }
}

TEST_F(FxTest, AnimatedParticleEndsAfterItsFramesOrWithItsLife)
{
    // Type 5's fireball: 16 frames at 60 frames per second, 16/60 s at most.
    int out[2];
    m_pFX->CreateEffect(5, &kOrigin, 5.0f, nullptr, nullptr, out);
    auto* fireball = dynamic_cast<CAnimatedParticle*>(m_pFX->GetEffect(out[0]));
    ASSERT_NE(fireball, nullptr);
    EXPECT_EQ(fireball->m_nCurrentFrame, 0);

    // Passes step at most 1/30 s.
    m_pFX->Step(0.025f);
    m_pFX->Step(0.025f); // frame 3
    EXPECT_EQ(fireball->m_nCurrentFrame, 3);
    EXPECT_FLOAT_EQ(fireball->m_pBillboard->m_pTexCoords[0], 3.0f / 16.0f);
    EXPECT_FLOAT_EQ(fireball->m_pBillboard->m_pTexCoords[2], 4.0f / 16.0f);

    for (int i = 0; i < 21; ++i) // 0.26 s in all
        m_pFX->Step(0.01f);
    EXPECT_EQ(m_pFX->GetEffect(out[0]), fireball);
    m_pFX->Step(0.01f); // 0.27 s: past the last frame
    EXPECT_EQ(m_pFX->GetEffect(out[0]), nullptr);

    // With a shorter life it ends with its life.
    m_pFX->CreateEffect(5, &kOrigin, 0.1f, nullptr, nullptr, out);
    const int slot = out[0];
    for (int i = 0; i < 3; ++i)
        m_pFX->Step(0.03f);
    EXPECT_NE(m_pFX->GetEffect(slot), nullptr);
    m_pFX->Step(0.03f);
    EXPECT_EQ(m_pFX->GetEffect(slot), nullptr);
}

TEST_F(FxTest, BezierDropArrivesAtItsEndPointAndFallsBeyondIt)
{
    const CVector3D at(5.0f, 100.0f, -5.0f);
    const int slot = m_pFX->CreateEffect(51, &at, 1.0f, nullptr, nullptr, nullptr);
    auto* drop = dynamic_cast<CBezierParticle*>(m_pFX->GetEffect(slot));
    ASSERT_NE(drop, nullptr);
    EXPECT_GE(drop->m_fSpeed, 1.5f);
    EXPECT_LE(drop->m_fSpeed, 2.5f);
    EXPECT_EQ(drop->m_Start, at);
    EXPECT_FLOAT_EQ(drop->m_End.y, at.y);
    EXPECT_NEAR(drop->m_End.x, at.x, 40.0f);
    EXPECT_NEAR(drop->m_End.z, at.z, 40.0f);
    EXPECT_GE(drop->m_Control.y, at.y + 60.0f);

    drop->m_fSpeed = 2.0f;
    for (int i = 0; i < 20; ++i)
        m_pFX->Step(0.025f);
    m_pFX->Step(0.0f); // at 0.5 s the curve parameter is 1
    const CVector3D* position = drop->GetPosition();
    EXPECT_NEAR(drop->m_fT, 1.0f, 1e-5f);
    EXPECT_NEAR(drop->m_fSize, 4.0f, 1e-4f);
    // Drawn with its trail: the particle and five smaller quads behind it.
    EXPECT_EQ(QuadsInCaches(), 6);

    // The draw left it at the trail's last point; the update puts it back on the curve.
    m_pFX->UpdateAll(0.0f);
    EXPECT_NEAR(position->x, drop->m_End.x, 1e-3f);
    EXPECT_NEAR(position->y, drop->m_End.y, 1e-3f);
    EXPECT_NEAR(position->z, drop->m_End.z, 1e-3f);

    for (int i = 0; i < 8; ++i)
        m_pFX->Step(0.025f);
    m_pFX->UpdateAll(0.0f);
    EXPECT_LT(position->y, drop->m_End.y) << "it goes on along the curve, below its end";
    EXPECT_NE(m_pFX->GetEffect(slot), nullptr);
}

TEST_F(FxTest, SettlingParticlesLieFlatBelowSixteen)
{
    CParticle particle;
    const CVector3D start(0.0f, 0.0f, 0.0f);
    particle.Init(&start, 10.0f, 5.0f, &CParticleFunctors::ShrinkMoveAndSettle, 0, kWhite, 0.0f,
                  0.0f, 1.0f, 1.0f);
    for (auto [height, flat] : {std::pair{15.0f, 1}, {15.99f, 1}, {16.0f, 0}, {17.0f, 0}})
    {
        const CVector3D at(0.0f, height, 0.0f);
        particle.SetPosition(&at);
        particle.Update(0.0f);
        EXPECT_EQ(particle.GetBillboard()->m_bLieFlat, flat) << "at height " << height;
    }
}

TEST_F(FxTest, QuadsAreGroupedByMaterialUntilTheCachesRunOut)
{
    float positions[12] = {};
    const unsigned int indices[6] = {0, 1, 2, 1, 3, 2};
    float uv[8] = {};
    float colours[12] = {};
    auto add = [&](int material, bool own)
    { m_pFX->AddToParticleCache(material, 4, positions, 6, indices, uv, colours, 1.0f, own); };

    // One material shares a cache until it is full (1024 quads of 4096 vertices).
    for (int i = 0; i < 1025; ++i)
        add(7, false);
    EXPECT_EQ(m_pFX->GetCache(0)->GetVertexCount(), 4096);
    EXPECT_EQ(m_pFX->GetCache(1)->GetVertexCount(), 4);
    EXPECT_EQ(m_pFX->GetCache(1)->GetMaterial(), 7);

    // A quad with its own cache shares with nothing, and nothing joins it.
    add(8, true);
    add(8, false);
    EXPECT_EQ(m_pFX->GetCache(2)->GetVertexCount(), 4);
    EXPECT_EQ(m_pFX->GetCache(3)->GetVertexCount(), 4);

    // 124 caches are left; the 125th new material finds none and its quad is dropped.
    for (int material = 100; material < 225; ++material)
        add(material, false);
    EXPECT_EQ(m_pFX->GetCache(127)->GetMaterial(), 223);
    EXPECT_EQ(QuadsInCaches(), 1025 + 2 + 124);

    // The next pass starts from empty caches.
    m_pFX->Step(0.01f);
    EXPECT_EQ(QuadsInCaches(), 0);
}
