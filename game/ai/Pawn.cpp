/*
 * Starting values of the office worker (its operations: PawnThink.cpp, PawnBody.cpp,
 * PawnLooks.cpp, PawnProtest.cpp) and of the characters built on it.
 */
#include "ai/Pawn.h"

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
    riseCountdown = RISE_MINIMUM + float(KvoRand() & 0x7FFF) / float(KVO_RAND_MAX) * RISE_SPREAD;
}

CDuvidiRoride::CDuvidiRoride()
{
    kind = EEntityKind::Character;
}

CDick::CDick()
{
    moveSpeed = 80.0f;
    turnSpeed = 20.0f;
}

CDickAfterFinal::CDickAfterFinal()
{
    kind = EEntityKind::Zombie;
    moveSpeed = 70.0f;
    turnSpeed = 6.0f;
    health = 400.0f;
    maxHealth = 400.0f;
}

CBrad::CBrad()
{
    moveSpeed = 80.0f;
    turnSpeed = 20.0f;
}

CBradZombie::CBradZombie()
{
    moveSpeed = 80.0f;
    turnSpeed = 20.0f;
    radius = 12.0f;
}
