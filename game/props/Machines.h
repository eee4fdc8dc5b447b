/*
 * The machines: soda and coffee machines, the server and the surveillance desk. Stand-ins that
 * carry their base class, kind and starting values; their behaviour comes with the props code.
 */
#pragma once

#include "entities/DynamicCollisionEntity.h"

class CSmartPoint;

// A drink machine may be used once the clock value is at least this far past its last use.
constexpr float MACHINE_USE_INTERVAL = 30.0f; // clock units

class CSodaMachine : public CDynamicCollisionEntity
{
  public:
    CSodaMachine();

    CSmartPoint* usePoint = nullptr; // its "sodapoint", owned
    bool broken = false;
};

class CCoffeeMachine : public CDynamicCollisionEntity
{
  public:
    CCoffeeMachine();

    CSmartPoint* usePoint = nullptr; // its "coffeepoint", owned
    bool broken = false;
};

class CServer : public CDynamicCollisionEntity
{
};

class CTVSurveillance : public CDynamicCollisionEntity
{
};
