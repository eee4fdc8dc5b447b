// The spawn and update callbacks of the effects. R(a, b) below is RandomFloat, a fresh draw
// each time, and the draws are taken in the order they are written; T truncates toward zero.
#include "fx/FXFunctors.h"

#include "billboards/Billboard.h"
#include "fx/AnimatedParticle.h"
#include "fx/BezierParticle.h"
#include "fx/FXEmitter.h"
#include "fx/FXManager.h"
#include "fx/ResizingParticle.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"

#include <algorithm>
#include <cmath>

namespace
{

// Gives particles their starting state and then changes them on each update. A spawn callback
// takes a free particle from the pool, draws its random parts from the emitter's settings and
// hands them to Launch, which also installs the emitter's particle callback; that callback later
// resizes, moves or animates the particle. Spawn callbacks return false when they made nothing.
// Most update callbacks work on any particle, but AnimateFrames, GrowAndFade and FollowBezier cast
// to one class and must be paired with it. The update callbacks size the quad through the
// billboard, mostly leaving m_fSize as the base value.
float R(float a, float b)
{
    return RandomFloat(a, b);
}

// Used on life spreads, where it removes the variation of short lives: 0.5 / 3 becomes 0, while 10
// / 3 becomes 3.
float T(float x)
{
    return std::trunc(x);
}

// (R(-k, k), R(-k, k), R(-k, k)), drawn x, y, z.
CVector3D Jitter(float k)
{
    const float x = R(-k, k);
    const float y = R(-k, k);
    const float z = R(-k, k);
    return CVector3D(x, y, z);
}

// A free particle of the pool, null when there is none.
IParticle* TakeParticle()
{
    const int index = CFXManager::GetFreeParticle();
    return index < 0 ? nullptr : CFXManager::GetInstance()->GetParticle(index);
}

// Init receives the emitter's material and colour and the full texture rectangle, so spawns
// needing another colour or rectangle call Init themselves.
void Start(IParticle* p, CFXEmitter* e, const CVector3D& position, float size, float life)
{
    p->Init(&position, size, life, e->m_pfnParticle, e->m_nMaterial, e->m_fColour, 0.0f, 0.0f, 1.0f,
            1.0f);
}

// A started particle given its whole state. The caller draws the random parts first, in the
// order it writes them; starting and placing a particle draws nothing, so the sequence holds.
void Launch(IParticle* p, CFXEmitter* e, const CVector3D& position, float size, float life,
            float fullLife, const CVector3D& velocity, const CVector3D& acceleration)
{
    Start(p, e, position, size, life);
    p->SetLife(fullLife);
    p->SetPosition(&position);
    p->SetSize(size, size);
    p->SetVelocity(&velocity);
    // A pooled particle would otherwise keep the acceleration of its previous use.
    p->SetAcceleration(&acceleration);
}

// Spreads positions over a square in x and z and keeps the spawn point's height.
bool Scattered(CFXEmitter* e, float spread)
{
    IParticle* p = TakeParticle();
    if (!p)
        return false;
    const float L = e->m_fParticleLife, S = e->m_fParticleSize;
    const float dx = R(-spread, spread);
    const float dz = R(-spread, spread);
    const CVector3D position = e->m_SpawnPoint + CVector3D(dx, 0.0f, dz);
    // A life of 10 gives 7 to 13; a life below 3 stays exact.
    const float fullLife = L + R(T(-L / 3.0f), T(L / 3.0f));
    // The jitter scales with speed: a velocity of (0, 20, 0) varies by up to 2 on each axis.
    const CVector3D velocity = e->m_Velocity + Jitter(e->m_Velocity.GetMagnitude() / 10.0f);
    Launch(p, e, position, S, L, fullLife, velocity, e->m_Acceleration);
    return true;
}

// Throws particles in random directions from a small box around the spawn point. The emitter's own
// velocity is not used; speed bounds each axis.
bool Burst(CFXEmitter* e, float speed)
{
    IParticle* p = TakeParticle();
    if (!p)
        return false;
    const float L = e->m_fParticleLife, S = e->m_fParticleSize;
    const CVector3D position = e->m_SpawnPoint + Jitter(10.0f);
    const float size = S + R(-S / 5.0f, S / 5.0f);
    const float life = L + R(-L / 5.0f, L / 5.0f);
    // The second spread has an effect only when life reaches 2, so a particle life of 1 varies
    // just by the fifth drawn above.
    const float fullLife = life + R(T(-life / 2.0f), T(life / 2.0f));
    const CVector3D velocity = Jitter(speed);
    Launch(p, e, position, size, life, fullLife, velocity, e->m_Acceleration);
    return true;
}

// The emitter's model has been read since it was made.
bool Follows(const CFXEmitter* e)
{
    return e->m_pModel != nullptr && e->HasModelReading();
}

// Shared end of the two attached spawns. They draw position and size before the pool is asked, so
// those draws are spent even when no particle is free.
bool Attached(CFXEmitter* e, const CVector3D& position, float size)
{
    IParticle* p = TakeParticle();
    if (!p)
        return false;
    const float L = e->m_fParticleLife;
    const float life = L + R(-L / 2.0f, L / 2.0f);
    const CVector3D& V = e->m_Velocity;
    // The emitter's velocity sets only the width of the spread: (0, 100, 0) gives y between -10
    // and 10, with x and z at 0. Any steady rise comes from the acceleration.
    const float vx = R(-V.x / 10.0f, V.x / 10.0f);
    const float vy = R(-V.y / 10.0f, V.y / 10.0f);
    const float vz = R(-V.z / 10.0f, V.z / 10.0f);
    const CVector3D velocity(vx, vy, vz);
    Launch(p, e, position, size, life, life, velocity, e->m_Acceleration);
    return true;
}

// The quad of a particle at size s, without changing the particle's size field.
void QuadSize(CParticle* p, float s)
{
    p->m_pBillboard->SetSize(s, s);
}

// Moves the billboard by the current velocity, so callers update the velocity first.
void Move(CParticle* p, float dt)
{
    const CVector3D step = p->m_Velocity * dt;
    p->m_pBillboard->Translate(&step);
}

} // namespace

bool CFXEmitterFunctors::SpawnScattered(CFXEmitter* emitter, float dt)
{
    return Scattered(emitter, 10.0f);
}

bool CFXEmitterFunctors::SpawnScatteredWide(CFXEmitter* emitter, float dt)
{
    return Scattered(emitter, 50.0f);
}

bool CFXEmitterFunctors::SpawnAround(CFXEmitter* e, float dt)
{
    IParticle* p = TakeParticle();
    if (!p)
        return false;
    const float L = e->m_fParticleLife, S = e->m_fParticleSize;
    const float a1 = R(0.0f, 6.28f);
    const float r1 = R(4.0f, 16.0f);
    const float a2 = R(0.0f, 6.28f);
    const float r2 = R(4.0f, 16.0f);
    // The two axes use separate angles and radii, so each offset lies within 16 units but the
    // points do not form a circle.
    const CVector3D position =
        e->m_SpawnPoint + CVector3D(std::cos(a1) * r1, 0.0f, std::cos(a2) * r2);
    const float fullLife = L + R(-L / 3.0f, L / 3.0f);
    Launch(p, e, position, S, L, fullLife, e->m_Velocity, e->m_Acceleration);
    return true;
}

bool CFXEmitterFunctors::SpawnTrail(CFXEmitter* e, float dt)
{
    IParticle* p = TakeParticle();
    if (!p)
        return false;
    const float L = e->m_fParticleLife, S = e->m_fParticleSize;
    // The emitter itself advances by its whole velocity for each particle, not scaled by dt, so
    // several spawns in one update are laid out along a line.
    e->m_Position += e->m_Velocity;
    const float size = S + R(-S / 5.0f, S / 5.0f);
    const float life = L + R(-L / 5.0f, L / 5.0f);
    const float fullLife = life + R(T(-life / 3.0f), T(life / 3.0f));
    const float m = e->m_Velocity.GetMagnitude();
    // Particles drift back against the emitter's travel. The jitter is as large as the speed, so
    // an emitter that stands still adds none.
    const CVector3D velocity = -e->m_Velocity + Jitter(m);
    const CVector3D acceleration = e->m_Acceleration + Jitter(m);
    Launch(p, e, e->m_Position, size, life, fullLife, velocity, acceleration);
    return true;
}

bool CFXEmitterFunctors::SpawnRising(CFXEmitter* e, float dt)
{
    IParticle* p = TakeParticle();
    if (!p)
        return false;
    const float L = e->m_fParticleLife, S = e->m_fParticleSize;
    const float size = S + R(-S / 2.0f, S / 2.0f);
    // Only the vertical speed varies, by up to 1 either way; life is exactly the emitter's.
    const CVector3D velocity = e->m_Velocity + CVector3D(0.0f, R(-1.0f, 1.0f), 0.0f);
    Launch(p, e, e->m_Position, size, L, L, velocity, e->m_Acceleration);
    return true;
}

bool CFXEmitterFunctors::SpawnRisingScattered(CFXEmitter* e, float dt)
{
    IParticle* p = TakeParticle();
    if (!p)
        return false;
    const float L = e->m_fParticleLife, S = e->m_fParticleSize;
    // Started before the random draws, unlike the spawns that use Launch; the real position is set
    // below once its offsets are known.
    Start(p, e, e->m_Position, S, L);
    p->SetLife(L);
    const float dx = R(-10.0f, 10.0f);
    const float dz = R(-10.0f, 10.0f);
    const CVector3D position = e->m_Position + CVector3D(dx, 0.0f, dz);
    p->SetPosition(&position);
    p->SetSize(S, S);
    const CVector3D velocity = e->m_Velocity + CVector3D(0.0f, R(-1.0f, 1.0f), 0.0f);
    p->SetVelocity(&velocity);
    p->SetAcceleration(&e->m_Acceleration);
    return true;
}

bool CFXEmitterFunctors::SpawnBurst(CFXEmitter* emitter, float dt)
{
    return Burst(emitter, 100.0f);
}

bool CFXEmitterFunctors::SpawnBurstSlow(CFXEmitter* emitter, float dt)
{
    return Burst(emitter, 10.0f);
}

bool CFXEmitterFunctors::SpawnRing(CFXEmitter* e, float dt)
{
    // Tested before taking a particle, because m_ModelPosition is not meaningful until the model
    // has been read.
    if (!Follows(e))
        return false;
    IParticle* p = TakeParticle();
    if (!p)
        return false;
    const float L = e->m_fParticleLife, S = e->m_fParticleSize;
    const float a1 = R(0.0f, 6.28f);
    const float a2 = R(0.0f, 6.28f);
    // The offset lies in the x-y plane around the model, up to 200 on each axis independently.
    const CVector3D position =
        e->m_ModelPosition + CVector3D(std::cos(a2), std::sin(a1), 0.0f) * 200.0f;
    const float size = S + R(-S / 5.0f, S / 5.0f);
    const float life = L + R(-L / 5.0f, L / 5.0f);
    const float fullLife = life + R(T(-life / 2.0f), T(life / 2.0f));
    // The direction is measured from the fixed spawn point, not from the model, so it shifts as
    // the model moves away.
    CVector3D away = position - e->m_SpawnPoint;
    away.Normalize();
    const CVector3D velocity = away * 200.0f;
    const CVector3D still(0.0f, 0.0f, 0.0f);
    Launch(p, e, position, size, life, fullLife, velocity, still);
    return true;
}

bool CFXEmitterFunctors::SpawnAttached(CFXEmitter* e, float dt)
{
    if (!Follows(e))
        return false;
    const float S = e->m_fParticleSize;
    CVector3D position = e->m_AttachPoint;
    const float r = R(4.0f, 8.0f);
    const float a = R(0.0f, 6.28f);
    // Places the particle on a level circle of radius 4 to 8 around the attach point.
    position.x -= std::sin(a) * r;
    position.z += std::cos(a) * r;
    const float size = S + R(-S / 3.0f, S / 3.0f);
    return Attached(e, position, size);
}

bool CFXEmitterFunctors::SpawnAttachedGrowing(CFXEmitter* e, float dt)
{
    if (!Follows(e))
        return false;
    const float S = e->m_fParticleSize;
    // Grows with the emitter's age: 0.2 up to 0.05 s, 4 at 1 s, and 10 from 2.5 s on.
    const float k = std::clamp(4.0f * e->m_fElapsed, 0.2f, 10.0f);
    const float r = (3.0f * R(0.0f, 1.0f) + 2.0f) * k;
    CVector3D position = e->m_AttachPoint;
    const float a = R(0.0f, 6.28f);
    position.x -= std::sin(a) * r;
    position.y += R(-r, r);
    position.z += std::cos(a) * r;
    // The same factor scales radius and size. For a base size of 8 at 1 s the radius is 8 to 20
    // and the size 36 to 40.
    const float size = (S + 1.0f + R(0.0f, 1.0f)) * k;
    return Attached(e, position, size);
}

bool CFXEmitterFunctors::SpawnSkyStar(CFXEmitter* e, float dt)
{
    IParticle* p = TakeParticle();
    if (!p)
        return false;
    const float L = e->m_fParticleLife, S = e->m_fParticleSize;
    // A random direction scaled to 5000 puts the star on a sphere around the world origin,
    // wherever the emitter stands.
    CVector3D position = Jitter(1.0f);
    position.Normalize();
    position *= 5000.0f;
    const float size = R(S / 2.0f, S);
    // Chooses one of six cells side by side in the texture; cell 2 spans u from 0.333 to 0.5.
    const int c = KvoRand() % 6;
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    p->Init(&position, size, L, e->m_pfnParticle, e->m_nMaterial, white, c / 6.0f, 0.0f,
            c / 6.0f + 1.0f / 6.0f, 1.0f);
    const float red = R(0.0f, 1.0f);
    const float green = R(0.0f, 1.0f);
    const float blue = R(0.0f, 1.0f);
    p->SetColor(red, green, blue, 1.0f);
    p->SetLife(L + R(T(-L / 3.0f), T(L / 3.0f)));
    p->SetSize(size, size);
    p->SetAcceleration(&e->m_Acceleration);
    return true;
}

void CParticleFunctors::ShrinkAndMove(CParticle* p, float dt)
{
    QuadSize(p, p->m_fSize * p->LifeRatio());
    // Velocity changes before the move, so this update's acceleration already counts in the step.
    p->m_Velocity += p->m_Acceleration * dt;
    Move(p, dt);
}

void CParticleFunctors::PuffAndDrift(CParticle* p, float dt)
{
    const float r = p->LifeRatio();
    // The quad swells as the ratio falls: 1.25 times the size at 0.8 and nearly 2 times just above
    // 0.5, then it steps to 3 times and stays there.
    QuadSize(p, r > 0.5f ? p->m_fSize / r : 3.0f * p->m_fSize);
    if (r < 0.2f)
        p->m_Velocity += ((p->m_Acceleration + Jitter(10.0f)) * dt) * 2.0f;
    else if (r < 0.6f)
        p->m_Velocity += (p->m_Acceleration * dt) * 2.0f;
    else
        p->m_Velocity += p->m_Acceleration * dt;
    Move(p, dt);
}

void CParticleFunctors::PuffAndSpread(CParticle* p, float dt)
{
    const float r = p->LifeRatio();
    // Here the growth meets its limit without a step, since dividing by 0.5 already doubles the
    // size.
    QuadSize(p, r > 0.5f ? p->m_fSize / r : 2.0f * p->m_fSize);
    // Below this ratio the acceleration counts double and gains a fresh sideways push on every
    // update, which makes the puff spread.
    if (r < 0.66f)
    {
        const float sx = R(-20.0f, 20.0f);
        const float sz = R(-20.0f, 20.0f);
        p->m_Velocity += ((p->m_Acceleration + CVector3D(sx, 0.0f, sz)) * dt) * 2.0f;
    }
    else
    {
        p->m_Velocity += p->m_Acceleration * dt;
    }
    Move(p, dt);
}

void CParticleFunctors::ShrinkAndSway(CParticle* p, float dt)
{
    QuadSize(p, p->m_fSize * p->LifeRatio());
    // The acceleration is added whole on every update; only the sway is scaled by dt.
    p->m_Velocity +=
        p->m_Acceleration + CVector3D(4.0f * std::sin(10.0f * p->m_fLife), 0.0f, 0.0f) * dt;
    Move(p, dt);
}

void CParticleFunctors::ShrinkMoveAndSettle(CParticle* p, float dt)
{
    ShrinkAndMove(p, dt);
    // Tested after the move and on every update, so a particle that rises to 16 or above stops
    // lying flat.
    p->m_pBillboard->m_bLieFlat = p->GetPosition()->y < 16.0f ? 1 : 0;
}

void CParticleFunctors::Shrink(CParticle* p, float dt)
{
    QuadSize(p, p->m_fSize * p->LifeRatio());
}

void CParticleFunctors::AnimateFrames(CParticle* particle, float dt)
{
    CAnimatedParticle* p = static_cast<CAnimatedParticle*>(particle);
    // Uses elapsed life, not a count of updates, so a slow update skips frames instead of slowing
    // the animation.
    const int frame = static_cast<int>((p->m_fTotalLife - p->m_fLife) *
                                       static_cast<float>(p->m_nFramesPerSecond));
    if (frame >= p->m_nFrameCount)
    {
        p->SetLife(0.0f);
        return;
    }
    // The atlas width cancels out and leaves 1 / frame count: 16 frames give 0.0625, so frame 5
    // starts at u 0.3125.
    const float w = (p->m_fAtlasWidth / p->m_nFrameCount) / p->m_fAtlasWidth;
    if (frame != p->m_nCurrentFrame)
    {
        p->m_nCurrentFrame = frame;
        p->m_fUMin = w * frame;
        p->SetUVRect(p->m_fUMin, 0.0f, p->m_fUMin + w, 1.0f);
    }
}

void CParticleFunctors::GrowAndFade(CParticle* particle, float dt)
{
    CResizingParticle* p = static_cast<CResizingParticle*>(particle);
    // The share of the remaining distance covered now: 0.08 for a dt of 0.016. From 0.2 s up it is
    // 1 and the size lands on the target without overshooting.
    const float k = std::clamp(5.0f * dt, 0.0f, 1.0f);
    p->m_fSize = (1.0f - k) * p->m_fSize + k * p->m_fTargetSize;
    QuadSize(p, p->m_fSize);
    // The target is tested first to avoid dividing by zero. Past three quarters of it, 1650 for a
    // target of 2200, alpha loses 5 percent per update, whatever dt is.
    if (p->m_fTargetSize > 0.0f && p->m_fSize / p->m_fTargetSize > 0.75f)
        p->m_fAlpha *= 0.95f;
    const float a = 1.0f - p->LifeRatio();
    // In the second half of life alpha is also capped by the life left, so at a ratio of 0.3 it is
    // at most 0.3 and the ring is gone by the end.
    if (a > 0.5f)
        p->m_fAlpha = std::min(p->m_fAlpha, 1.0f - a);
}

void CParticleFunctors::FollowBezier(CParticle* particle, float dt)
{
    CBezierParticle* p = static_cast<CBezierParticle*>(particle);
    const float u = p->m_fT < 0.0f ? 0.0f : p->m_fT;
    // The size is proportional to the curve parameter: nothing at the start, the maximum at 1, and
    // larger still if the flight continues past the end point.
    p->m_fSize = p->m_fMaximumSize * u;
    QuadSize(p, p->m_fSize);
    const CVector3D point = QuadraticBezier(p->m_Start, p->m_Control, p->m_End, u);
    p->SetPosition(&point);
    // Advanced last, so the first update shows the start of the arc. Speeds of 1.5 to 2.5 reach
    // the end point in about 0.67 to 0.4 s.
    p->m_fT += p->m_fSpeed * dt;
}

void CParticleFunctors::Pulse(CParticle* p, float dt)
{
    const float age = p->m_fTotalLife - p->m_fLife;
    const float half = p->m_fTotalLife / 2.0f;
    // Avoids dividing by zero for a particle without a life span.
    if (half <= 0.0f)
        return;
    // Rises linearly to full size at half life and falls back to 0. With a life of 2.5 s the quad
    // is half size at 0.625 s and again at 1.875 s.
    QuadSize(p, age < half ? p->m_fSize * age / half : p->m_fSize * (1.0f - (age - half) / half));
}
