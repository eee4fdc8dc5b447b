/*
 * EBehaviourType: the kinds of AI behaviour, the key under which a controller registers each
 * behaviour. 0 stops the controller; no behaviour uses 23.
 */
#pragma once

#include <cstdint>

enum class EBehaviourType : int32_t
{
    None = 0,
    Wander = 1,
    PawnAttack = 2,
    Work = 3,
    TalkTo = 4,
    TakeDecision = 5,
    GoToWork = 6,
    GoToDrink = 7,
    Flee = 8,
    ChaseAndAttackEnemy = 9,
    ChasePlayerForItem = 10,
    GoToThrowDrink = 11,
    GoToFixWasteBin = 12,
    GoToFixComputer = 13,
    GoToAndCallback = 14, // a scripted walk to a destination
    TeamFollowPlayer = 15,
    AgentWander = 16,
    AgentTakeDecision = 17,
    AgentChaseAndAttackEnemy = 18,
    GoToPee = 19,
    AgentPatrol = 20,
    DoNothing = 21,
    BradChaseAndAttackEnemy = 22,
    // 23 is not used.
    GoToLKP = 24,
    AgentGetAlerted = 25,
    AgentFollowPlayer = 26,
    ZombiePowerOff = 27,
    ZombieFakeWork = 28,
};
