/*
 * Starting values of the machines.
 */
#include "props/Machines.h"

namespace
{

// Both drink machines: sturdy, hit by melee blows, and in the camera's way.
void SetMachineStart(CDynamicCollisionEntity& machine)
{
    machine.health = 100.0f;
    machine.maxHealth = 100.0f;
    machine.heightOffset = 0.0f;
    machine.meleeTarget = true;
    machine.cameraObstacle = true;
}

} // namespace

CSodaMachine::CSodaMachine()
{
    SetMachineStart(*this);
}

CCoffeeMachine::CCoffeeMachine()
{
    SetMachineStart(*this);
}
