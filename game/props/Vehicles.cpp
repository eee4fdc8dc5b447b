/*
 * Starting values of the helicopter and the stand-in bodies of its operations.
 */
#include "props/Vehicles.h"

#include "entities/EntityKind.h"

CHelicopter::CHelicopter()
{
    kind = EEntityKind::Helicopter;
}

void CHelicopter::FlyAway() {}
