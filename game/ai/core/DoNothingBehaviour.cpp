// Holding a character still (see DoNothingBehaviour.h).
#include "ai/core/DoNothingBehaviour.h"

#include "ai/core/AIBase.h"
#include "entities/BaseEntity.h"

// Clears the planned path once on entry, then zeroes the owner's input and speed at each update,
// overriding values set in between.
void CAIDoNothingBehaviour::Enter()
{
    if (controller)
        controller->ClearPath();
}

void CAIDoNothingBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    controller->owner->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
    controller->owner->moveSpeed = 0.0f;
}
