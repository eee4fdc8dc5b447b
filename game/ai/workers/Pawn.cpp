/*
 * Starting values of the office worker (its operations: PawnThink.cpp, PawnBody.cpp,
 * PawnLooks.cpp, PawnProtest.cpp).
 */
#include "ai/workers/Pawn.h"

#include "entities/EntityKind.h"
#include "shared/Random.h"

CPawn::CPawn()
{
    kind = EEntityKind::OfficeWorker;
    health = START_HEALTH;
    maxHealth = START_HEALTH;
    moveSpeed = 70.0f;
    radius = NORMAL_RADIUS;
    heightOffset = 10.0f;
    turnSpeed = 6.0f;
    // Workers and agents turn smoothly toward their facing; their shots and throws leave along
    // the rendered direction, so it must follow the facing from the start.
    rotationMode = 0;
    riseCountdown = RISE_MINIMUM + float(KvoRand() & 0x7FFF) / float(KVO_RAND_MAX) * RISE_SPREAD;
}

void CPawn::SetStartValues(EEntityKind startKind, float startHealth, float speed, float startRadius)
{
    kind = startKind;
    moveInput = CVector3D(0.0f, 0.0f, 0.0f);
    health = startHealth;
    maxHealth = startHealth;
    timer = 0.0f;
    moveSpeed = speed;
    currentSpeed = speed;
    radius = startRadius;
    normalRadius = startRadius;
}
