/*
 * Starting values of the vehicles and the stand-in bodies of their operations.
 */
#include "props/Vehicles.h"

#include "entities/EntityKind.h"

CHelicopter::CHelicopter()
{
    kind = EEntityKind::Helicopter;
}

void CHelicopter::FlyAway() {}

CVan::CVan()
{
    kind = EEntityKind::Van;
}
