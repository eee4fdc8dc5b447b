/*
 * EBehaviourType: the AI behaviours a character's controller can run, by the numbers the
 * characters and the world test. 0 stops the controller.
 */
#pragma once

#include <cstdint>

enum class EBehaviourType : int32_t
{
    None = 0,
    GoToAndCallback = 14, // a scripted walk to a destination
    TeamFollowPlayer = 15,
    AgentChaseAndAttackEnemy = 18,
};
